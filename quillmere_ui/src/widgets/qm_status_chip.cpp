#include "widgets/qm_status_chip.h"

#include "theme/theme_host.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace qm {

QMPill::QMPill(const QString& label, QWidget* parent) : QWidget(parent), _label(label)
{
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    watchTheme(this);
}

void QMPill::setLabel(const QString& label)
{
    _label = label;
    setAccessibleName(label);
    updateGeometry();
    update();
}

QSize QMPill::sizeHint() const
{
    const Look l = look();
    const QFontMetricsF fm(l.font);
    return {int(std::ceil(fm.horizontalAdvance(_label) + 2 * l.padH + 2)),
            int(std::ceil(fm.height() + 2 * l.padV + 2))};
}

QSize QMPill::minimumSizeHint() const
{
    const Look l = look();
    const QFontMetricsF fm(l.font);
    return {int(std::ceil(2 * l.padH + fm.horizontalAdvance(QChar(0x2026)) + 2)), sizeHint().height()};
}

void QMPill::paintEvent(QPaintEvent*)
{
    const Look l = look();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSize hint = sizeHint();
    QRectF box(0, (height() - hint.height()) / 2.0, qMin(width(), hint.width()), hint.height());
    box.adjust(0.5, 0.5, -0.5, -0.5);
    const qreal r = box.height() / 2; // radius 999: a stadium
    p.setPen(l.border.isValid() ? QPen(l.border, 1) : Qt::NoPen);
    p.setBrush(l.fill);
    p.drawRoundedRect(box, r, r);
    p.setFont(l.font);
    p.setPen(l.text);
    const QRectF textBox = box.adjusted(l.padH + 0.5, 0, -l.padH - 0.5, 0);
    const QString shown = QFontMetricsF(l.font).elidedText(_label, Qt::ElideRight, textBox.width() + 0.5);
    p.drawText(textBox, Qt::AlignCenter, shown);
}

QMStatusChip::QMStatusChip(const QString& label, QMStatusTone tone, bool dense, QWidget* parent)
    : QMPill(label, parent), _tone(tone), _dense(dense)
{}

QMPill::Look QMStatusChip::look() const
{
    const AppTheme& t = activeTheme();
    const Brightness b = t.colorScheme.brightness;
    Look l;
    l.text = QMStatusToneColors::foreground(_tone, b);
    if (_dense) {
        l.font = scaledFont(t.textTheme.labelSmall.withSize(9).withWeight(700).withLineHeight(1.2));
        l.fill = compositeOver(QMStatusToneColors::background(_tone, b), t.colorScheme.surface);
        l.border = QMStatusToneColors::border(_tone, b);
        l.padH = 4;
        l.padV = 1;
    } else {
        l.font = scaledFont(t.textTheme.labelSmall.withWeight(500));
        l.fill = QMStatusToneColors::background(_tone, b);
        if (_tone == QMStatusTone::neutral) l.border = QMStatusToneColors::border(_tone, b);
        l.padH = 8;
        l.padV = 2;
    }
    return l;
}

QMTag::QMTag(const QString& label, QWidget* parent) : QMPill(label, parent) {}

QMPill::Look QMTag::look() const
{
    const AppTheme& t = activeTheme();
    const QMTagColors& tag = QMTagColorsOf::tag(t);
    Look l;
    l.font = scaledFont(t.textTheme.labelSmall);
    l.text = tag.text;
    l.fill = tag.background;
    l.padH = 8;
    l.padV = 2;
    return l;
}

} // namespace qm
