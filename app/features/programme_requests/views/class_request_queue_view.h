#pragma once
// ClassRequestQueueView: "/home/admin/class-requests", one card per class students asked for,
// each with "Publish" (the publish dialog: the stage, the class name and the session) and
// "Turn down" (a note sent to everybody who asked).
//
// Keys: "class-requests-view" (the page frame: "-loading", "-list", "-refresh"),
// "class-requests-error", "class-requests-empty", cards "class-request-<key>" with
// "class-publish-<key>" and "class-decline-<key>" (the item key: parent, programme and stage ids
// joined by "|"); the publish dialog "publish-request-dialog" with "publish-request-stage",
// "publish-request-level", "publish-request-semester", "publish-request-reread",
// "publish-request-stage-name", "publish-request-stage-level", "publish-request-stage-semester",
// "publish-request-asked" (its chips), "publish-request-name", "publish-request-session",
// "publish-request-error", "publish-request-send"; the turn-down dialog "class-decline-dialog"
// with "class-decline-note", "class-decline-error", "class-decline-send".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class ClassRequestQueueController;

class ClassRequestQueueView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassRequestQueueView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ClassRequestQueueController> _controller;
};

} // namespace qm
