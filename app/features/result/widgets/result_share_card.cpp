#include "app/features/result/widgets/result_share_card.h"

#include "widgets/qm_icon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qm {

namespace {

constexpr int kCardBrandIcon = 20;
constexpr int kCardBrandGap = 8;
constexpr qreal kCardBrandSize = 18;
constexpr qreal kCardBrandSpacing = 0.5;
constexpr qreal kCardPercentSize = 72;
constexpr qreal kCardCountSize = 16;
constexpr qreal kCardPillSize = 12;
constexpr int kCardGapLarge = 24;
constexpr int kCardGapSmall = 8;
constexpr int kCardPillPadH = 12;
constexpr int kCardPillPadV = 4;
constexpr int kCardPillAlpha = 46; // 18 % of 255

QFont shareCardFont(qreal pixelSize, int weight, qreal letterSpacing = 0)
{
    QFont font;
    font.setPixelSize(int(pixelSize));
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QFont shareCardBrandFont() { return shareCardFont(kCardBrandSize, QFont::Bold, kCardBrandSpacing); }
QFont shareCardPercentFont() { return shareCardFont(kCardPercentSize, QFont::ExtraBold); }
QFont shareCardCountFont() { return shareCardFont(kCardCountSize, QFont::Medium); }
QFont shareCardPillFont() { return shareCardFont(kCardPillSize, QFont::Medium); }

} // namespace

ResultShareCard::ResultShareCard(std::optional<qint64> percent, qint64 right, qint64 graded, QWidget* parent)
    : QWidget(parent), _percent(percent), _right(right), _graded(graded)
{
    setObjectName(cardKey);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(percentLine() + QStringLiteral(", ") + countLine());
}

QString ResultShareCard::percentLine() const
{
    return _percent ? QString::number(*_percent) + QStringLiteral("%") : QStringLiteral("—");
}

QString ResultShareCard::countLine() const
{
    if (_graded < 1) return QStringLiteral("Practice complete");
    return QStringLiteral("%1 of %2 correct").arg(_right).arg(_graded);
}

QSize ResultShareCard::sizeHint() const
{
    const qreal brand = qMax<qreal>(kCardBrandIcon, QFontMetricsF(shareCardBrandFont()).height());
    const qreal percent = kCardPercentSize; // line height 1.0
    const qreal count = QFontMetricsF(shareCardCountFont()).height();
    const qreal pill = QFontMetricsF(shareCardPillFont()).height() + 2 * kCardPillPadV;
    const qreal height =
        padding + brand + kCardGapLarge + percent + kCardGapSmall + count + kCardGapLarge + pill + padding;
    return {cardWidth, int(std::ceil(height))};
}

void ResultShareCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box = rect();
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, QColor::fromRgba(gradientStart));
    gradient.setColorAt(1, QColor::fromRgba(gradientEnd));
    QPainterPath shape;
    shape.addRoundedRect(box, cornerRadius, cornerRadius);
    p.fillPath(shape, gradient);

    const QColor white(Qt::white);
    const qreal inner = box.width() - 2 * padding;
    qreal y = padding;

    // The brand row.
    const QFont brand = shareCardBrandFont();
    const QFontMetricsF brandMetrics(brand);
    const QString word = QStringLiteral("Quillmere");
    const qreal rowHeight = qMax<qreal>(kCardBrandIcon, brandMetrics.height());
    const qreal rowWidth = kCardBrandIcon + kCardBrandGap + brandMetrics.horizontalAdvance(word);
    const qreal rowLeft = (box.width() - rowWidth) / 2;
    paintIcon(p, QMIconKind::school,
              QRectF(rowLeft, y + (rowHeight - kCardBrandIcon) / 2, kCardBrandIcon, kCardBrandIcon), white);
    p.setPen(white);
    p.setFont(brand);
    p.drawText(QRectF(rowLeft + kCardBrandIcon + kCardBrandGap, y, rowWidth, rowHeight),
               Qt::AlignLeft | Qt::AlignVCenter, word);
    y += rowHeight + kCardGapLarge;

    // The percentage.
    p.setFont(shareCardPercentFont());
    p.drawText(QRectF(padding, y, inner, kCardPercentSize), Qt::AlignCenter, percentLine());
    y += kCardPercentSize + kCardGapSmall;

    // The count.
    const QFont count = shareCardCountFont();
    const qreal countHeight = QFontMetricsF(count).height();
    p.setFont(count);
    p.drawText(QRectF(padding, y, inner, countHeight), Qt::AlignCenter, countLine());
    y += countHeight + kCardGapLarge;

    // The pill.
    const QFont pill = shareCardPillFont();
    const QFontMetricsF pillMetrics(pill);
    const qreal pillWidth = qMin(inner, pillMetrics.horizontalAdvance(pillText) + 2 * kCardPillPadH);
    const qreal pillHeight = pillMetrics.height() + 2 * kCardPillPadV;
    const QRectF pillBox((box.width() - pillWidth) / 2, y, pillWidth, pillHeight);
    QColor fill = white;
    fill.setAlpha(kCardPillAlpha);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(pillBox, pillHeight / 2, pillHeight / 2);
    p.setPen(white);
    p.setFont(pill);
    p.drawText(pillBox, Qt::AlignCenter, pillText);
}

} // namespace qm
