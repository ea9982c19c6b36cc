#include "app/core/shared_ui/invite_link_buttons.h"

#include "app/core/screen/layout.h"
#include "widgets/qm_button.h"
#include "widgets/qm_flow_layout.h"

namespace qm {

InviteLinkButtons::InviteLinkButtons(std::function<void()> copy, std::function<void()> share, QWidget* parent)
    : QWidget(parent),
      _copy(new QMButton(QStringLiteral("Copy"), std::move(copy), QMButtonVariant::text)),
            _share(new QMButton(QStringLiteral("Share"), std::move(share), QMButtonVariant::text)),
                   _flow(new QMFlowLayout(this, px(Space::xs)))
{
    setObjectName(QStringLiteral("invite-link-buttons"));
    _copy->setObjectName(QStringLiteral("invite-copy"));
    _copy->setIconKind(QMIconKind::copy);
    _share->setObjectName(QStringLiteral("invite-share"));
    _share->setIconKind(QMIconKind::share);
    _flow->setContentsMargins(0, 0, 0, 0);
    _flow->setMiddleAligned(true);
    _flow->addWidget(_copy);
    _flow->addWidget(_share);
}

} // namespace qm
