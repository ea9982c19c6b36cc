#include "app/features/vetting/widgets/difficulty_band.h"

#include "app/features/vetting/widgets/vetting_styles.h"
#include "theme/theme_host.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace qm {

namespace {

constexpr int kPillPadX = 8;
constexpr int kPillPadY = 2;
constexpr int kLineIcon = 18;
constexpr int kChipIcon = 16;

TextStyle pillStyle(const AppTheme& theme, const QString& band)
{
    return theme.textTheme.labelSmall.withWeight(600).withColor(
        difficultyBandColor(band, theme.colorScheme.brightness));
}

} // namespace

// --- DifficultyBandPill -----------------------------------------------------------------------

DifficultyBandPill::DifficultyBandPill(const QString& band, QWidget* parent) : QWidget(parent), _band(band)
{
    setObjectName(QStringLiteral("difficulty-pill"));
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, [this] {
        updateGeometry();
        update();
    });
}

QString DifficultyBandPill::text() const { return difficultyBandName(_band); }

QSize DifficultyBandPill::sizeHint() const
{
    const QFont font = pillStyle(activeTheme(), _band).font(ThemeHost::instance().textScale());
    const QFontMetrics metrics(font);
    const int width = _band.isEmpty() ? 24 : metrics.horizontalAdvance(text()) + 2 * kPillPadX;
    return {width, metrics.height() + 2 * kPillPadY};
}

void DifficultyBandPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = activeTheme();
    const QRectF area = rect();
    QPainterPath shape;
    shape.addRoundedRect(area, area.height() / 2, area.height() / 2);
    painter.fillPath(shape, difficultyBandTint(_band, theme.colorScheme.brightness));
    if (_band.isEmpty()) return;
    const TextStyle style = pillStyle(theme, _band);
    painter.setFont(style.font(ThemeHost::instance().textScale()));
    painter.setPen(style.color);
    painter.drawText(area, Qt::AlignCenter, text());
}

// --- Result lines -----------------------------------------------------------------------------

DifficultyResultLine::DifficultyResultLine(Kind kind, const QString& content, QWidget* parent)
    : QWidget(parent)
{
    const bool outcome = kind == Kind::outcome;
    setObjectName(outcome ? QStringLiteral("difficulty-outcome") : QStringLiteral("difficulty-conflict"));
    const QColor light = outcome ? QColor(0xFF12663Cu) : QColor(0xFF7A5600u);
    const QColor dark = outcome ? QColor(0xFF5FD49Au) : QColor(0xFFF2C14Eu);
    auto* icon = new QMIconView(outcome ? QMIconKind::checkCircle : QMIconKind::info, kLineIcon,
                                [light, dark](const AppTheme& t) { return t.isDark() ? dark : light; });
    _text = vetting::text(content, vetting::coloured(&TextTheme::bodyMedium, light, dark));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(_text, 1);
}

QString DifficultyResultLine::text() const { return _text->text(); }

// --- VettingChip ------------------------------------------------------------------------------

VettingChip::VettingChip(QMIconKind icon, const QString& label, bool warn,
                         std::optional<std::pair<QColor, QColor>> color, QWidget* parent)
    : QWidget(parent)
{
    auto pick = [warn, color](const AppTheme& theme) -> QColor {
        if (color) return theme.isDark() ? color->second : color->first;
        if (warn) return vetting::kAmber;
        return QMTagColorsOf::secondaryText(theme);
    };
    auto* mark = new QMIconView(icon, kChipIcon, pick);
    _label = vetting::text(
        label, [pick](const AppTheme& theme) { return theme.textTheme.bodySmall.withColor(pick(theme)); },
        false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(mark, 0, Qt::AlignVCenter);
    row->addWidget(_label, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString VettingChip::text() const { return _label->text(); }

VettingChip* difficultyChip(const QString& band)
{
    std::optional<std::pair<QColor, QColor>> color;
    if (band == QLatin1String("EASY")) color = std::make_pair(vetting::kGreen, vetting::kGreen);
    if (band == QLatin1String("MEDIUM")) color = std::make_pair(vetting::kAmber, vetting::kAmber);
    if (band == QLatin1String("HARD")) color = std::make_pair(vetting::kRed, QColor(0xFFEB6B6Bu));
    auto* chip = new VettingChip(QMIconKind::signalBars, difficultyBandName(band), false, color);
    chip->setObjectName(QStringLiteral("vet-difficulty-chip"));
    return chip;
}

} // namespace qm
