#pragma once
// ProviderClassesView: the page "/home/provider/classes", "My classes": the form to become a
// provider, the review card, the provider's classes with their price, term and status, and their
// doors (status, students, the class space's subjects, invites and requests, cohort progress);
// "New class" opens the create sheet.
//
// Keys: "provider-list", "provider-refresh", "provider-loading", "provider-error",
// "provider-retry", "provider-become", "provider-review", "provider-action-error",
// "provider-empty", "provider-new-class", "provider-class-<id>", "provider-class-price-<id>",
// "provider-class-status-<id>", "provider-class-toggle-<id>", "provider-class-students-<id>",
// "provider-class-subjects-<id>", "provider-class-invite-<id>", "provider-class-requests-<id>",
// "provider-class-cohort-<id>".
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace qm {

struct RouteContext;
class ProviderClassesController;

class ProviderClassesView : public QWidget
{
    Q_OBJECT
public:
    explicit ProviderClassesView(const RouteContext& route, QWidget* parent = nullptr);
    explicit ProviderClassesView(std::shared_ptr<ProviderClassesController> controller,
                                 QWidget* parent = nullptr);

private:
    void rebuildClasses();

    std::shared_ptr<ProviderClassesController> _controller;
    QVBoxLayout* _classes = nullptr;
};

} // namespace qm
