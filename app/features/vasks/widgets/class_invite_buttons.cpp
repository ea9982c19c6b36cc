#include "app/features/vasks/widgets/class_invite_buttons.h"

#include "app/core/screen/layout.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "widgets/qm_button.h"

namespace qm {

QWidget* inviteLinkButtons(std::function<void()> copy, std::function<void()> share, const QString& keyPrefix)
{
    auto* copyButton = new QMButton(QStringLiteral("Copy"), std::move(copy), QMButtonVariant::text);
    copyButton->setIconKind(QMIconKind::copy);
    copyButton->setObjectName(keyPrefix + QStringLiteral("-copy"));
    auto* shareButton = new QMButton(QStringLiteral("Share"), std::move(share), QMButtonVariant::text);
    shareButton->setIconKind(QMIconKind::share);
    shareButton->setObjectName(keyPrefix + QStringLiteral("-share"));
    return layout::Row{copyButton, shareButton, layout::Stretch{1}}.spacing(Space::xs).widget();
}

} // namespace qm
