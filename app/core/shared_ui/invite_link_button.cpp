#include "app/core/shared_ui/invite_link_button.h"

#include "app/core/deep_links/pending_invite_service.h"
#include "app/core/screen/bind.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcInviteLinkButton, "InviteLinkButton")

const QString kInviteHintLine =
    QStringLiteral("Paste the invite link you were sent (or tapped before installing Quillmere).");
constexpr int kInviteDialogWidth = 440;
constexpr int kInviteDialogPadding = 24;
constexpr int kInviteTitleGap = 16;
constexpr int kInviteHintGap = 8;
constexpr int kInviteErrorGap = 4;
constexpr int kInviteActionsGap = 20;

QWidget* inviteLinkDialog(OverlayResult<QString> done, InviteLinkButton::ErrorText error)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("invite-link-dialog"));
    box->setMinimumWidth(kInviteDialogWidth);
    auto* title = new QMLabel(
        InviteLinkButton::dialogTitle, [](const AppTheme& theme) { return theme.textTheme.titleLarge; }, box);
    auto* hint =
        new QMLabel(kInviteHintLine,
                    secondaryTextStyle([](const AppTheme& theme) { return theme.textTheme.bodySmall; }), box);
    hint->setWordWrap(true);
    auto* field = new QMTextField(QStringLiteral("Invite link"), InviteLinkButton::exampleLink, false, box);
    field->setObjectName(QStringLiteral("invite-link-field"));
    auto* errorLine = new QMLabel(
        QString(),
        [](const AppTheme& theme) {
            return theme.textTheme.bodySmall.withColor(QColor::fromRgba(InviteLinkButton::errorColour));
        },
        box);
    errorLine->setObjectName(QStringLiteral("invite-link-error"));
    errorLine->setWordWrap(true);
    bindText(errorLine, [error]() -> QString { return error->value().value_or(QString()); });
    bindVisible(errorLine, [error] { return error->value().has_value(); });

    const auto submit = [done, field, error] {
        const QString text = field->text();
        if (text.trimmed().isEmpty()) return;
        if (!PendingInviteService::parse(text)) {
            error->set(PendingInviteService::notAnInviteMessage);
            return;
        }
        done.finish(text);
    };
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text, box);
    cancel->setObjectName(QStringLiteral("invite-link-cancel"));
    auto* open = new QMButton(QStringLiteral("Open invite"), submit, QMButtonVariant::primary, box);
    open->setObjectName(QStringLiteral("invite-link-open"));
    QObject::connect(field, &QMTextField::submitted, box, submit);

    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(kInviteDialogPadding, kInviteDialogPadding, kInviteDialogPadding,
                               kInviteDialogPadding);
    column->setSpacing(0);
    column->addWidget(title);
    column->addSpacing(kInviteTitleGap);
    column->addWidget(hint);
    column->addSpacing(kInviteHintGap);
    column->addWidget(field);
    column->addSpacing(kInviteErrorGap);
    column->addWidget(errorLine);
    column->addSpacing(kInviteActionsGap);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(cancel);
    actions->addWidget(open);
    column->addLayout(actions);
    QTimer::singleShot(0, field, [field] { field->lineEdit()->setFocus(Qt::OtherFocusReason); });
    return box;
}

QCoro::Task<> inviteLinkAsk(QPointer<InviteLinkButton> button, InviteLinkButton::OpenAction open,
                            InviteLinkButton::ErrorText error)
{
    auto dialog =
        showDialog<QString>([error](OverlayResult<QString> done) { return inviteLinkDialog(done, error); });
    const std::optional<QString> text = co_await std::move(dialog);
    if (!text || !button || !open) co_return;
    open(*text);
}

} // namespace

InviteLinkButton::InviteLinkButton(OpenAction open, ErrorText error, QWidget* parent)
    : QWidget(parent), _open(std::move(open)), _error(std::move(error))
{
    if (!_error) _error = std::make_shared<Rx<std::optional<QString>>>(std::nullopt);
    _button = new QMButton(
        QStringLiteral("Have an invite link?"), [this] { ask(); }, QMButtonVariant::text, this);
    _button->setObjectName(QStringLiteral("invite-link-button"));
    _button->setIconKind(QMIconKind::link);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_button);
}

void InviteLinkButton::ask()
{
    if (_error) _error->set(std::nullopt);
    detach(inviteLinkAsk(QPointer<InviteLinkButton>(this), _open, _error), lcInviteLinkButton(),
           QStringLiteral("invite-link dialog"));
}

} // namespace qm
