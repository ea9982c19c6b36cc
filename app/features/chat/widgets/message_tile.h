#pragma once
// One message of the conversation (its bubble with author, forwarded line, reply quote,
// picture, shared question, poll, text and footer; the avatar beside the first of a run; the
// swipe to reply and the menu), and one unsent outbox row.
#include "app/core/local_db/local_tables.h"

#include "quillmere_api_client/model/message_dto.h"

#include <QCoro/QCoroTask>
#include <QEasingCurve>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QVariantAnimation;

namespace qm {

class ChatController;

class MessageTile : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSwipeMax = 88;
    static constexpr int kSwipeArm = 64;
    // A released bubble runs back to its place in this time, on swipeReturnCurve().
    static constexpr int kSwipeReturnMs = 180;
    static QEasingCurve swipeReturnCurve();

    MessageTile(ChatController* controller, qm::api::MessageDto message, bool firstOfRun,
                QWidget* parent = nullptr);
    const qm::api::MessageDto& message() const { return _message; }
    bool interactive() const;
    bool highlighted() const { return _highlighted; }
    void openMenu();
    // The swipe: the bubble follows the drag to the right; 64 or more starts a reply.
    void dragBy(qreal dx);
    void endDrag();
    qreal travel() const { return _travel; }
    // The released bubble's way back to 0 (running while it moves).
    const QVariantAnimation* swipeReturn() const { return _return; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void placeBubble();
    void setTravel(qreal travel);

    ChatController* _c;
    qm::api::MessageDto _message;
    bool _mine = false;
    bool _highlighted = false;
    QWidget* _bubble = nullptr;
    QWidget* _avatarColumn = nullptr;
    qreal _travel = 0;
    bool _armed = false;
    std::optional<QPointF> _pressAt;
    bool _dragging = false;
    QTimer* _longPress = nullptr;
    QVariantAnimation* _return = nullptr;
};

class PendingTile : public QWidget
{
    Q_OBJECT
public:
    PendingTile(ChatController* controller, OutboxMessage row, QWidget* parent = nullptr);
    const OutboxMessage& row() const { return _row; }
    bool failed() const { return _row.lastError.has_value(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    ChatController* _c;
    OutboxMessage _row;
    QWidget* _bubble = nullptr;
};

// "HH:mm" of a message's time in local time.
QString messageClock(const QDateTime& time);
// Runs a message's menu, standing over `bubble` (its bubble's rectangle in the overlay layer's
// host), and the chosen action. The tile that opened it may be rebuilt meanwhile, so only the
// controller is held.
[[nodiscard]] QCoro::Task<> runMessageMenu(QPointer<ChatController> controller, qm::api::MessageDto message,
                                           QRect bubble);

} // namespace qm
