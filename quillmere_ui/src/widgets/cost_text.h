#pragma once
// A naira amount (in kobo) shown as US dollars at the exchange rate, with the naira amount
// after it in italics and the secondary text colour: "$1.00 (₦1500.00)".
#include "widgets/qm_label.h"
#include "widgets/text_runs.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <optional>

class QTextCursor;

namespace qm {

// The exchange-rate service as this component needs it: naira per US dollar, a request to
// load the server's rate (once a run), and a signal when the rate changes. The application's
// rate service implements it; until one is registered the fallback rate applies.
class FxRateSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual double rate() const = 0;
    virtual void ensureLoaded() = 0;

Q_SIGNALS:
    void rateChanged(double rate);
};

class CostText : public QWidget
{
    Q_OBJECT
public:
    static constexpr double fallbackRate = 1500.0;
    // Finds the registered rate service; set once at start-up. Unset or null: no service.
    static std::function<FxRateSource*()> rateSourceLookup;

    // The current rate: the fallback without a service; otherwise asks it to load (not
    // waited for) and gives its current rate.
    static double fx();
    static double fx(FxRateSource* source);

    // The runs of the text at `rate`: the null label alone without an amount, else the dollar
    // run in `style` and the naira run in `style` (or `baseStyle`) in italics and `secondary`.
    static TextRuns span(std::optional<qint64> kobo, double rate, std::optional<TextStyle> style,
                         const TextStyle& baseStyle, const QColor& secondary,
                         const QString& nullLabel = QStringLiteral("\u2014"));
    // The same runs inserted at a text cursor, for screens that build longer texts.
    static void insertSpan(QTextCursor& cursor, std::optional<qint64> kobo,
                           std::optional<TextStyle> style = {},
                           const QString& nullLabel = QStringLiteral("\u2014"));

    // "$" + the cents of kobo ÷ rate, rounded once (halves away from zero), with two decimals.
    static QString dollarsText(qint64 kobo, double rate);
    // " (₦" + the exact naira with two decimals + ")".
    static QString nairaText(qint64 kobo);

    explicit CostText(std::optional<qint64> kobo, StyleOf style = {}, QWidget* parent = nullptr);
    // An explicit source (tests, or a screen that holds one); null: the lookup's.
    CostText(std::optional<qint64> kobo, FxRateSource* source, StyleOf style = {}, QWidget* parent = nullptr);

    QString plainText() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TextRuns runs() const;
    std::optional<qint64> _kobo;
    StyleOf _style;
    FxRateSource* _source;
    double _rate;
};

} // namespace qm
