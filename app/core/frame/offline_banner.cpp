#include "app/core/frame/offline_banner.h"

#include "app/core/cache/network_status_service.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"
#include "theme/theme_host.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QPainter>

namespace qm {

namespace {
constexpr int offlinePaddingH = 16;
constexpr int offlinePaddingV = 8;
constexpr int offlineIconSize = 18;
constexpr int offlineIconGap = 8;
constexpr qreal offlineTextSize = 12;
constexpr qint64 msPerMinute = 60'000;
constexpr qint64 minutesPerHour = 60;
constexpr qint64 hoursPerDay = 24;
constexpr qint64 largestHours = 23;
} // namespace

QString OfflineBanner::label(std::optional<std::chrono::milliseconds> age)
{
    if (!age) return QStringLiteral("Offline - showing saved data");
    const qint64 minutes = qMax<qint64>(0, age->count()) / msPerMinute;
    if (minutes < 1) return QStringLiteral("Offline - showing data saved just now");
    const QString lead = QStringLiteral("Offline - showing data saved ");
    if (minutes < minutesPerHour) return lead + QString::number(minutes) + QStringLiteral("m ago");
    const qint64 hours = minutes / minutesPerHour;
    if (hours > largestHours) return lead + QString::number(hours / hoursPerDay) + QStringLiteral("d ago");
    return lead + QString::number(hours) + QStringLiteral("h ago");
}

OfflineBanner::OfflineBanner(QWidget* parent, ServiceRegistry* registry) : QWidget(parent)
{
    setObjectName(QStringLiteral("offline-banner"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(offlinePaddingH, offlinePaddingV, offlinePaddingH, offlinePaddingV);
    row->setSpacing(offlineIconGap);
    row->addWidget(new QMIconView(QMIconKind::cloudOff, offlineIconSize, Qt::white, this), 0,
                   Qt::AlignVCenter);
    _text = new QMLabel(
        QString(),
        [](const AppTheme& t) {
            return t.textTheme.bodySmall.withSize(offlineTextSize).withColor(Qt::white);
        },
        this);
    _text->setObjectName(QStringLiteral("offline-banner-text"));
    row->addWidget(_text, 1, Qt::AlignVCenter);
    hide();

    ServiceRegistry& reg = registry ? *registry : ServiceRegistry::instance();
    auto status = reg.findOrNull<NetworkStatusService>();
    if (!status) return; // nothing to follow: never shown
    autorun(this,
            [this, status] { present(status->servingSavedCopy().value(), status->savedCopyAge().value()); });
}

void OfflineBanner::present(bool showing, std::optional<std::chrono::milliseconds> age)
{
    _showing = showing;
    _text->setText(showing ? label(age) : QString());
    setAccessibleName(_text->text());
    setVisible(showing);
    updateGeometry();
}

QString OfflineBanner::text() const { return _showing ? _text->text() : QString(); }

QSize OfflineBanner::sizeHint() const { return {QWidget::sizeHint().width(), layout()->sizeHint().height()}; }

void OfflineBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(amber));
}

} // namespace qm
