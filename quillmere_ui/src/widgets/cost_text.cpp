#include "widgets/cost_text.h"

#include "format/qm_format.h"

#include "theme/theme_host.h"

#include <QPainter>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextCursor>

#include <cmath>

namespace qm {

std::function<FxRateSource*()> CostText::rateSourceLookup;

namespace {
FxRateSource* lookUpRateSource()
{
    return CostText::rateSourceLookup ? CostText::rateSourceLookup() : nullptr;
}

QTextCharFormat charFormatOf(const TextStyle& style)
{
    QTextCharFormat f;
    f.setFont(style.font(appTextScale()));
    f.setForeground(style.color);
    return f;
}
} // namespace

double CostText::fx() { return fx(lookUpRateSource()); }

double CostText::fx(FxRateSource* source)
{
    if (!source) return fallbackRate;
    source->ensureLoaded();
    const double r = source->rate();
    return r > 0 ? r : fallbackRate;
}

QString CostText::dollarsText(qint64 kobo, double rate)
{
    // Whole cents from whole kobo, rounded once: a double would blur large amounts.
    const std::optional<qint64> cents = nairaMinorToUsCents(kobo, rate);
    if (!cents) return QStringLiteral("$\u2014");
    return QLatin1Char('$') + formatMinorUnits(*cents);
}

QString CostText::nairaText(qint64 kobo)
{
    return QStringLiteral(" (\u20A6") + formatMinorUnits(kobo) + QLatin1Char(')');
}

TextRuns CostText::span(std::optional<qint64> kobo, double rate, std::optional<TextStyle> style,
                        const TextStyle& baseStyle, const QColor& secondary, const QString& nullLabel)
{
    const TextStyle main = style.value_or(baseStyle);
    if (!kobo) return TextRuns({{nullLabel, main}});
    const TextStyle naira = main.withItalic().withColor(secondary);
    return TextRuns({{dollarsText(*kobo, rate), main}, {nairaText(*kobo), naira}});
}

void CostText::insertSpan(QTextCursor& cursor, std::optional<qint64> kobo, std::optional<TextStyle> style,
                          const QString& nullLabel)
{
    const AppTheme& t = activeTheme();
    const TextRuns runs =
        span(kobo, fx(), style, t.textTheme.bodyMedium, QMTagColorsOf::secondaryText(t), nullLabel);
    for (const TextRun& r : runs.runs())
        cursor.insertText(r.text, charFormatOf(r.style));
}

CostText::CostText(std::optional<qint64> kobo, StyleOf style, QWidget* parent)
    : CostText(kobo, nullptr, std::move(style), parent)
{}

CostText::CostText(std::optional<qint64> kobo, FxRateSource* source, StyleOf style, QWidget* parent)
    : QWidget(parent), _kobo(kobo), _style(std::move(style)), _source(source ? source : lookUpRateSource())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _rate = fx(_source);
    if (_kobo && _source) {
        // Follows the service's rate; the text is rebuilt when it changes.
        connect(_source, &FxRateSource::rateChanged, this, [this](double) {
            _rate = fx(_source);
            setAccessibleName(plainText());
            updateGeometry();
            update();
        });
        connect(_source, &QObject::destroyed, this, [this] { _source = nullptr; });
    }
    setAccessibleName(plainText());
    watchTheme(this);
}

TextRuns CostText::runs() const
{
    const AppTheme& t = activeTheme();
    std::optional<TextStyle> style;
    if (_style) style = _style(t);
    return span(_kobo, _rate, style, t.textTheme.bodyMedium, QMTagColorsOf::secondaryText(t));
}

QString CostText::plainText() const { return runs().plainText(); }

QSize CostText::sizeHint() const
{
    const QSizeF s = runs().size(0, appTextScale(), 1);
    return {int(std::ceil(s.width())) + 1, int(std::ceil(s.height()))};
}

void CostText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    runs().paint(p, QPointF(0, 0), 0, appTextScale(), 1);
}

} // namespace qm
