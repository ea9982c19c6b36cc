#include "widgets/device_handover.h"

#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int dialogPadding = 24;
constexpr qreal dialogRadius = 28; // the toolkit's dialog shape
constexpr int dialogMaxWidth = 420;
constexpr int dialogMinWidth = 280;
} // namespace

QString deviceHandoverWarning(int unsent)
{
    QString text = QStringLiteral(
        "This device has saved chats and pages from another Quillmere account. Signing in removes them from this "
        "device; that account can still see everything when it signs in again.");
    if (unsent < 1) return text;
    text += QStringLiteral("\n\n");
    text += unsent == 1 ? QStringLiteral("1 message or test answer")
                        : QString::number(unsent) + QStringLiteral(" messages or test answers");
    text += QStringLiteral(" written on this device by that account ");
    text += unsent == 1 ? QStringLiteral("has") : QStringLiteral("have");
    text += QStringLiteral(" not been sent yet and will be lost.");
    return text;
}

ConfirmDialogRequest deviceHandoverRequest(int unsent)
{
    ConfirmDialogRequest r;
    r.title = QStringLiteral("Another account used this device");
    r.text = deviceHandoverWarning(unsent);
    r.cancelLabel = QStringLiteral("Cancel");
    r.confirmLabel = QStringLiteral("Continue");
    r.dismissibleByTapOutside = false;
    return r;
}

QCoro::Task<bool> confirmDeviceHandover(int unsent, ConfirmDialogRunner runner)
{
    if (!runner) throw DeviceHandoverNotAnswered();
    const std::optional<bool> answer = co_await runner(deviceHandoverRequest(unsent));
    if (!answer) throw DeviceHandoverNotAnswered();
    co_return *answer;
}

QMConfirmDialogCard::QMConfirmDialogCard(const ConfirmDialogRequest& request, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(request.key.isEmpty() ? QStringLiteral("qm-confirm-dialog") : request.key);
    setMinimumWidth(dialogMinWidth);
    setMaximumWidth(dialogMaxWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(dialogPadding, dialogPadding, dialogPadding, dialogPadding);
    column->setSpacing(0);
    // The title size every dialog and sheet of the app uses.
    auto* title = new QMLabel(request.title, [](const AppTheme& t) { return t.textTheme.titleLarge; });
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(16);
    auto* text = new QMLabel(request.text, [](const AppTheme& t) {
        return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant);
    });
    text->setWordWrap(true);
    column->addWidget(text);
    column->addSpacing(24);
    auto* actions = new QHBoxLayout();
    actions->setSpacing(8);
    actions->addStretch(1);
    auto* cancel = new QMButton(
        request.cancelLabel, [this] { Q_EMIT answered(false); }, QMButtonVariant::text);
    cancel->setObjectName(QStringLiteral("dialog-cancel"));
    if (request.cancelLabel.isEmpty()) cancel->hide(); // a notice with one button: just the confirming one
    auto* confirm = new QMButton(
        request.confirmLabel, [this] { Q_EMIT answered(true); }, QMButtonVariant::text);
    confirm->setObjectName(QStringLiteral("dialog-confirm"));
    confirm->setDestructive(request.destructive);
    if (request.confirmIcon != QMIconKind::none) confirm->setIconKind(request.confirmIcon);
    if (request.confirmColor.isValid()) confirm->setColor(request.confirmColor);
    actions->addWidget(cancel);
    actions->addWidget(confirm);
    column->addLayout(actions);
    watchTheme(this);
}

void QMConfirmDialogCard::paintEvent(QPaintEvent*)
{
    const AppTheme& t = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The one surface of every dialog and sheet: the card colour (overlay_style_sheet.h).
    p.setBrush(t.card.color);
    p.drawRoundedRect(QRectF(rect()), dialogRadius, dialogRadius);
}

} // namespace qm
