#include "app/features/invites/widgets/invite_link_buttons.h"

#include "app/core/screen/layout.h"
#include "widgets/qm_button.h"

#include <algorithm>

namespace qm {

InviteLinkButtons::InviteLinkButtons(std::function<void()> copy, std::function<void()> share, QWidget* parent)
    : QWidget(parent),
      _copy(new QMButton(QStringLiteral("Copy"), std::move(copy), QMButtonVariant::text, this)),
      _share(new QMButton(QStringLiteral("Share"), std::move(share), QMButtonVariant::text, this))
{
    setObjectName(QStringLiteral("invite-link-buttons"));
    _copy->setObjectName(QStringLiteral("invite-copy"));
    _copy->setIconKind(QMIconKind::copy);
    _share->setObjectName(QStringLiteral("invite-share"));
    _share->setIconKind(QMIconKind::share);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool InviteLinkButtons::stacked(int width) const
{
    return _copy->sizeHint().width() + px(Space::xs) + _share->sizeHint().width() > width;
}

int InviteLinkButtons::heightForWidth(int width) const
{
    const int one = std::max(_copy->sizeHint().height(), _share->sizeHint().height());
    return stacked(width) ? 2 * one + px(Space::xs) : one;
}

QSize InviteLinkButtons::sizeHint() const
{
    const QSize copy = _copy->sizeHint();
    const QSize share = _share->sizeHint();
    return {copy.width() + px(Space::xs) + share.width(), std::max(copy.height(), share.height())};
}

QSize InviteLinkButtons::minimumSizeHint() const
{
    return {std::max(_copy->sizeHint().width(), _share->sizeHint().width()), heightForWidth(0)};
}

void InviteLinkButtons::resizeEvent(QResizeEvent*) { place(); }

void InviteLinkButtons::place()
{
    const QSize copy = _copy->sizeHint();
    const QSize share = _share->sizeHint();
    _copy->setGeometry(0, 0, copy.width(), copy.height());
    if (stacked(width()))
        _share->setGeometry(0, copy.height() + px(Space::xs), share.width(), share.height());
    else
        _share->setGeometry(copy.width() + px(Space::xs), 0, share.width(), share.height());
}

} // namespace qm
