#include "app/core/shared_ui/invite_friends_card.h"

#include "app/core/organisation/groups/invite_sharing.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_label.h"

#include <QPainter>

namespace qm {

ElidedLine::ElidedLine(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    watchTheme(this, [this] {
        QFont font = scaledFont(activeTheme().textTheme.bodySmall);
        font.setFamilies({QStringLiteral("monospace"), QStringLiteral("DejaVu Sans Mono")});
        font.setStyleHint(QFont::TypeWriter);
        setFont(font);
        updateGeometry();
        update();
    });
}

void ElidedLine::setText(const QString& text)
{
    if (_text == text) return;
    _text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize ElidedLine::sizeHint() const { return {fontMetrics().horizontalAdvance(_text), fontMetrics().height()}; }

QSize ElidedLine::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void ElidedLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(activeTheme().colorScheme.outline);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(_text, Qt::ElideRight, width()));
}

InviteFriendsCard::InviteFriendsCard(std::function<void()> copy, std::function<void()> share, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("invite-friends"));
    auto* title = spacesText(QStringLiteral("Invite friends"), spacesStyle::titleSmall());
    _line = spacesText(QString(), spacesStyle::bodySmallSecondary());
    _line->setObjectName(QStringLiteral("invite-friends-line"));
    _url = new ElidedLine;
    _url->setObjectName(QStringLiteral("invite-friends-url"));
    auto* copyButton = new QMButton(QStringLiteral("Copy link"), std::move(copy));
    copyButton->setIconKind(QMIconKind::copy);
    copyButton->setObjectName(QStringLiteral("invite-friends-copy"));
    auto* shareButton = new QMButton(QStringLiteral("Share"), std::move(share), QMButtonVariant::secondary);
    shareButton->setIconKind(QMIconKind::share);
    shareButton->setObjectName(QStringLiteral("invite-friends-share"));
    _footer = spacesText(QString(), spacesStyle::labelSmall());
    _footer->setObjectName(QStringLiteral("invite-friends-footer"));
    using namespace layout;
    auto* card = spacesCard(
        Column{Row{spacesIcon(QMIconKind::group), Grow{title, 1}}.spacing(Space::s), _line, _url,
               Row{Grow{copyButton, 1}, Grow{shareButton, 1}}.spacing(Space::s), _footer}
            .spacing(Space::s)
            .widget());
    Column{card}.spacing(Space::none).attachTo(this);
}

void InviteFriendsCard::setInvite(const qm::api::ShareableInviteDto& invite, bool creditsOn)
{
    _line->setText(inviteFriendsLine(invite, creditsOn));
    _url->setText(shortInviteUrl(invite.shareUrl.value_or(QString())));
    _footer->setText(inviteFriendsFooter(invite));
}

} // namespace qm
