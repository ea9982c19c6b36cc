#include "app/core/shared_ui/update_dialog.h"

#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_progress_bar.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcUpdateDialog, "UpdateDialog")

constexpr int kUpdatePadding = 24;
constexpr int kUpdateGap = 12;
constexpr int kUpdateActionGap = 8;
constexpr int kUpdateProgressHeight = 6;
constexpr double kUpdatePercent = 100.0;
constexpr qreal kUpdateRadius = 16;

StyleOf updateTitleStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.titleLarge; };
}

StyleOf updateVersionStyle()
{
    return [](const AppTheme& theme) { return theme.textTheme.titleMedium; };
}

StyleOf updateErrorStyle()
{
    return
        [](const AppTheme& theme) { return theme.textTheme.bodyMedium.withColor(theme.colorScheme.error); };
}

} // namespace

QCoro::Task<> showUpdateDialog(std::shared_ptr<UpdateService> service, bool mandatory)
{
    OverlayOptions options;
    options.dismissible = !mandatory;
    // Made before it is awaited: g++ 12 destroys a capturing lambda made inside a co_await
    // expression twice.
    auto shown = showDialog<bool>(
        [service, mandatory](OverlayResult<bool> done) -> QWidget* {
            return new UpdateDialogView(service, mandatory, [done] { done.dismiss(); });
        },
        options);
    co_await std::move(shown);
}

QCoro::Task<> checkForUpdateAndPrompt(const QLoggingCategory* log)
{
    auto updates = ServiceRegistry::instance().findOrNull<UpdateService>();
    if (!updates) co_return;
    try {
        const UpdateStatus status = co_await updates->check();
        if (status == UpdateStatus::available || status == UpdateStatus::mandatory)
            co_await showUpdateDialog(updates, status == UpdateStatus::mandatory);
    } catch (const std::exception& failure) {
        qCWarning(*log) << "Update check failed (non-fatal)" << failure.what();
    }
}

bool UpdateDialogView::isBusy(UpdateStatus status)
{
    return status == UpdateStatus::downloading || status == UpdateStatus::verifying ||
           status == UpdateStatus::installing;
}

QString UpdateDialogView::statusLine(UpdateStatus status, double progress,
                                     const std::optional<QString>& error)
{
    switch (status) {
    case UpdateStatus::downloading:
        return QStringLiteral("Downloading… %1%").arg(qRound(progress * kUpdatePercent));
    case UpdateStatus::verifying:
        return QStringLiteral("Verifying download…");
    case UpdateStatus::installing:
        return QStringLiteral("Opening installer…");
    case UpdateStatus::failed:
        return error.value_or(QStringLiteral("Update failed."));
    default:
        return {};
    }
}

UpdateDialogView::UpdateDialogView(std::shared_ptr<UpdateService> service, bool mandatory,
                                   std::function<void()> onLater, QWidget* parent)
    : QWidget(parent), _service(std::move(service)), _mandatory(mandatory)
{
    setObjectName(QStringLiteral("updateDialogView"));
    setMaximumWidth(maxWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kUpdatePadding, kUpdatePadding, kUpdatePadding, kUpdatePadding);
    column->setSpacing(kUpdateGap);

    auto* title = new QMLabel(mandatory ? requiredTitle : availableTitle, updateTitleStyle(), this);
    title->setObjectName(QStringLiteral("update-title"));
    column->addWidget(title);

    _version = new QMLabel(QString(), updateVersionStyle(), this);
    _version->setObjectName(QStringLiteral("update-version"));
    _version->setTextFormat(Qt::PlainText);
    column->addWidget(_version);

    _notes = new QMLabel(QString(), bodyMediumStyle(), this);
    _notes->setObjectName(QStringLiteral("update-notes"));
    _notes->setTextFormat(Qt::PlainText);
    _notes->setWordWrap(true);
    column->addWidget(_notes);

    _status = new QMLabel(QString(), bodyMediumStyle(), this);
    _status->setObjectName(QStringLiteral("update-status"));
    _status->setTextFormat(Qt::PlainText);
    _status->setWordWrap(true);
    column->addWidget(_status);

    _progress = new QMProgressBar(0.0, std::nullopt, kUpdateProgressHeight, this);
    _progress->setObjectName(QStringLiteral("update-progress"));
    column->addWidget(_progress);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(kUpdateActionGap);
    actions->addStretch(1);
    _later = new QMButton(QStringLiteral("Later"), std::move(onLater), QMButtonVariant::text, this);
    _later->setObjectName(QStringLiteral("update-later"));
    actions->addWidget(_later);
    std::weak_ptr<UpdateService> weak = _service;
    _primary = new QMButton(
        QStringLiteral("Update now"),
                       [weak] {
                           if (auto updates = weak.lock())
                               detach(updates->downloadAndInstall(), lcUpdateDialog(),
                                      QStringLiteral("update"));
                       },
                       QMButtonVariant::primary, this);
    _primary->setObjectName(QStringLiteral("update-primary"));
    actions->addWidget(_primary);
    column->addLayout(actions);

    autorun(this, std::function<void()>([this] { refresh(); }));
}

void UpdateDialogView::refresh()
{
    const UpdateStatus status = _service->status().value();
    const double progress = _service->progress().value();
    const std::optional<QString> error = _service->error().value();
    const bool busy = isBusy(status);

    const auto& manifest = _service->manifest();
    _version->setVisible(manifest.has_value());
    if (manifest) _version->setText(QStringLiteral("Version ") + _service->targetVersionName());
    const QString notes = manifest ? manifest->releaseNotes : QString();
    _notes->setVisible(!notes.isEmpty());
    _notes->setText(notes);

    const QString line = statusLine(status, progress, error);
    _status->setVisible(!line.isEmpty());
    _status->setText(line);
    _status->setStyleOf(status == UpdateStatus::failed ? updateErrorStyle() : bodyMediumStyle());
    _progress->setVisible(status == UpdateStatus::downloading);
    _progress->setValue(progress);

    _later->setVisible(!_mandatory && !busy);
    _primary->setVisible(!busy);
    _primary->setLabel(status == UpdateStatus::failed ? QStringLiteral("Retry")
                                                      : QStringLiteral("Update now"));
}

} // namespace qm

namespace qm {

void UpdateDialogView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(activeTheme().dialogSurface());
    painter.drawRoundedRect(rect(), kUpdateRadius, kUpdateRadius);
    QWidget::paintEvent(event);
}

} // namespace qm
