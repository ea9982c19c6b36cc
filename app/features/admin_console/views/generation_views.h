#pragma once
// The generation pages:
//   GenerationApprovalView   "/home/admin/generation-approvals": "approvals-view", "approvals-list",
//                            "approvals-empty", "approvals-error", "request-<sessionId>",
//                            "request-approve-<sessionId>", "request-deny-<sessionId>";
//   GenerationInsightsView   "/home/admin/generation-insights": "insights-view", "insights-list",
//                            "insights-sessions", "insights-no-runs", "insights-kpi-<tile>",
//                            "insights-corpus-<tile>", "insights-trend", "insights-no-trend",
//                            "insights-space-<id>", "insights-materials";
//   GenerationSessionsView   ".../sessions": "sessions-view", "session-<sessionId>",
//                            "session-status-<sessionId>", "session-material-<sessionId>",
//                            "session-outcome-<sessionId>";
//   GenerationMaterialsView  ".../materials": "materials-view", "material-<index>".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class GenerationApprovalController;
class GenerationInsightsController;
class GenerationSessionsController;
class GenerationMaterialsController;

class GenerationApprovalView : public QWidget
{
    Q_OBJECT
public:
    explicit GenerationApprovalView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<GenerationApprovalController> _controller;
};

class GenerationInsightsView : public QWidget
{
    Q_OBJECT
public:
    explicit GenerationInsightsView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<GenerationInsightsController> _controller;
};

class GenerationSessionsView : public QWidget
{
    Q_OBJECT
public:
    explicit GenerationSessionsView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<GenerationSessionsController> _controller;
};

class GenerationMaterialsView : public QWidget
{
    Q_OBJECT
public:
    explicit GenerationMaterialsView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<GenerationMaterialsController> _controller;
};

} // namespace qm
