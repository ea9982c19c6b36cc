#pragma once
// InviteFriendsCard: a member's "Invite friends" card for the friends' invite link of a class or
// a group: a line on what joining takes, the link without its web scheme on one line, "Copy
// link" (primary) and "Share" (secondary), and a footer with the uses left and the end date.
//
//   auto* card = new InviteFriendsCard([] { copy(); }, [] { share(); });
//   card->setInvite(invite, creditsEnabled(registry));    // again whenever the invite changes
//
// Object names: "invite-friends", "-line", "-url", "-copy", "-share", "-footer".
#include "quillmere_api_client/model/shareable_invite_dto.h"

#include <QWidget>

#include <functional>

namespace qm {

class QMLabel;

// One line of text cut with "…" at the width it is given, never asking for more.
class ElidedLine : public QWidget
{
    Q_OBJECT
public:
    explicit ElidedLine(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return _text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString _text;
};

class InviteFriendsCard : public QWidget
{
    Q_OBJECT
public:
    InviteFriendsCard(std::function<void()> copy, std::function<void()> share, QWidget* parent = nullptr);
    // `creditsOn`: whether paid joining is said (the credits switch, once the server answered).
    void setInvite(const qm::api::ShareableInviteDto& invite, bool creditsOn);

private:
    QMLabel* _line;
    ElidedLine* _url;
    QMLabel* _footer;
};

} // namespace qm
