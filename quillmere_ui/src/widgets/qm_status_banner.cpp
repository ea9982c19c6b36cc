#include "widgets/qm_status_banner.h"

#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

QMStatusBanner::QMStatusBanner(const QString& title, QMStatusTone tone, std::optional<QString> detail,
                               QMIconKind icon, QWidget* action, QWidget* parent)
    : QWidget(parent), _tone(tone)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(0);
    row->setAlignment(Qt::AlignTop);
    if (icon != QMIconKind::none) {
        auto* iconView = new QMIconView(icon, 20);
        watchTheme(iconView, [iconView, tone] {
            iconView->setColor(QMStatusToneColors::foreground(tone, activeTheme().colorScheme.brightness));
        });
        row->addWidget(iconView, 0, Qt::AlignTop);
        row->addSpacing(8);
    }
    auto* column = new QVBoxLayout();
    column->setSpacing(0);
    auto* titleLabel = new QMLabel(title, [](const AppTheme& t) { return t.textTheme.titleSmall; });
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    if (detail) {
        column->addSpacing(2);
        auto* detailLabel = new QMLabel(*detail, [](const AppTheme& t) { return t.textTheme.bodySmall; });
        detailLabel->setWordWrap(true);
        column->addWidget(detailLabel);
    }
    row->addLayout(column, 1);
    if (action) {
        row->addSpacing(8);
        row->addWidget(action, 0, Qt::AlignTop);
    }
    watchTheme(this);
}

void QMStatusBanner::paintEvent(QPaintEvent*)
{
    const Brightness b = activeTheme().colorScheme.brightness;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QMStatusToneColors::border(_tone, b), 1));
    p.setBrush(QMStatusToneColors::background(_tone, b));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace qm
