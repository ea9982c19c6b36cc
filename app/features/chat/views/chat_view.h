#pragma once
// ChatView: the page of "/home/chat/c/:channelId": the app bar, the oversight banner, the
// messages with the unsent rows below them, and the composer. Everything comes from the
// conversation's ChatController.
//
// Keys (objectName): "chatSpinner", "chatError", "chatEmpty", "chatMessageList", "messageTile",
// "pendingTile", "chatComposer", "composerInput", "composerSend", "composerPicture", "composerPoll",
// "composer-line", "composerHint", "chat-shown-as-here", "composerEditing", "cancelEdit",
// "composerReply", "mentionSuggestions", "composerPicturePreview", "removePicture",
// "chat-admin-tag-note", "slow-mode-countdown", "composerArchived", "chatSearch".
#include "app/features/chat/controllers/chat_controller.h"

#include <QWidget>

#include <memory>

namespace qm {

struct RouteContext;
class ChatRowsView;
class ScreenPage;
class ServiceRegistry;

// The size of a waiting picture: "1000 B", "2 KB" (rounded), "1.5 MB".
QString composerPictureSize(qint64 bytes);

class ChatView : public QWidget, public ChatScroller
{
    Q_OBJECT
public:
    explicit ChatView(const RouteContext& route, QWidget* parent = nullptr);
    // `registry`: where the avatar switch is read (none: the process registry).
    explicit ChatView(std::shared_ptr<ChatController> controller, ServiceRegistry* registry = nullptr,
                      QWidget* parent = nullptr);
    ~ChatView() override;

    ChatController& controller() const { return *_c; }
    ChatRowsView* rows() const { return _rows; }

    // ChatScroller
    bool laidOut() const override;
    void jumpToNewest() override;
    bool holdsTile(const QString& messageId) const override;
    void reveal(const QString& messageId, double alignment) override;
    bool atFarEnd() const override;
    void stepOlder(double share) override;

private:
    void build();
    void syncRows();

    std::shared_ptr<ChatController> _c;
    ServiceRegistry* _registry = nullptr;
    ChatRowsView* _rows = nullptr;
    ScreenPage* _page = nullptr;
    std::map<QString, std::pair<quint64, quint64>> _versions; // key -> (fingerprint, stamp)
};

} // namespace qm
