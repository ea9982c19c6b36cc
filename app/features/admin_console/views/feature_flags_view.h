#pragma once
// FeatureFlagsView: the switchboard page ("/home/admin/features"). Keys: "features-view",
// "features-list", "flag-<key>" (a switch's card), "flag-switch-<key>", "flag-preview-<key>",
// "flag-busy-<key>", "feature-chat-policy-wording".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class FeatureFlagsController;

class FeatureFlagsView : public QWidget
{
    Q_OBJECT
public:
    explicit FeatureFlagsView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<FeatureFlagsController> _controller;
};

} // namespace qm
