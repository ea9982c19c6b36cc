#pragma once
// NotificationsView: "Notifications": "Mark all read" in the app bar (enabled while a listed
// notification is unread), the service-team card, the "All" / "Unread" chips, and the list of
// notification cards (or the loader, the error, the empty text). F5 and Ctrl+R reload the list
// and the card.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class NotificationsController;

class NotificationsView : public QWidget
{
    Q_OBJECT
public:
    explicit NotificationsView(const RouteContext& route, QWidget* parent = nullptr);
    NotificationsView(std::shared_ptr<NotificationsController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<NotificationsController> _controller;
};

} // namespace qm
