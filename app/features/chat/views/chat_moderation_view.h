#pragma once
// ChatModerationView: the page of "/home/chat/moderation". Its tabs: "Reports" (reported
// messages) while chat is on, then "People" (names and pictures) once the name-report controller
// has decided the user is staff somewhere. No tab: "Nothing to review."; one tab: that tab
// alone under "Reports"; two: "Moderation" with a tab bar (Ctrl+Tab switches), first showing the
// tab the route's "tab" names. The frame is built again whenever the set of tabs changes.
//
// Keys (objectName): "chat-moderation-tabs", "chat-moderation-nothing", "chat-moderation-deciding",
// "chat-reports-spinner", "chat-reports-error", "chat-reports-empty", "chat-reports-list",
// "chat-report-card", "chat-report-title", "chat-report-about", "chat-report-comment",
// "chat-report-show", "chat-report-message", "chat-report-when-reported", "chat-report-history",
// "chat-report-dismiss", "chat-report-mute", "chat-report-remove".
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace qm {

struct RouteContext;
class ChatModerationController;
class ProfileReportsController;
class QMSegmented;
class ScreenPage;
class ServiceRegistry;

class ChatModerationView : public QWidget
{
    Q_OBJECT
public:
    explicit ChatModerationView(const RouteContext& route, QWidget* parent = nullptr);
    QMSegmented* viewSwitch() const { return _strip; }

private:
    void rebuild(bool deciding);

    ServiceRegistry* _registry;
    std::shared_ptr<ProfileReportsController> _people;
    ScreenPage* _page = nullptr;
    QWidget* _frame = nullptr;
    QVBoxLayout* _frameLayout = nullptr;
    QMSegmented* _strip = nullptr;
    QString _shownKey;
    bool _shownDeciding = false;
    bool _built = false;
};

} // namespace qm
