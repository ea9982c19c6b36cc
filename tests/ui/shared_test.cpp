#include "format/cloze_gaps.h"
#include "format/qm_format.h"
#include "theme/theme_host.h"
#include "widgets/cost_text.h"
#include "widgets/device_handover.h"
#include "widgets/vet_badge.h"

#include "qt_printers.h"

#include <QCoro/QCoroTask>
#include <QLocale>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>

#include <gtest/gtest.h>

namespace qm {
namespace {

class FakeRate final : public FxRateSource
{
public:
    double rate() const override { return _rate; }
    void ensureLoaded() override { ++loads; }
    void arrive(double r)
    {
        _rate = r;
        Q_EMIT rateChanged(r);
    }
    int loads = 0;

private:
    double _rate = 1500.0;
};

QString spanText(std::optional<qint64> kobo, double rate)
{
    return CostText::span(kobo, rate, std::nullopt, TextStyle(), Qt::gray).plainText();
}

TEST(CostText, Formatting)
{
    const struct
    {
        std::optional<qint64> kobo;
        double rate;
        const char* text;
    } rows[] = {{150000, 1500, "$1.00 (\u20A61500.00)"},
                {std::nullopt, 1500, "\u2014"},
                {1, 1500, "$0.00 (\u20A60.01)"},
                {123456789, 1600, "$771.60 (\u20A61234567.89)"}, // no thousands separators
                {0, 1500, "$0.00 (\u20A60.00)"}};
    for (const auto& r : rows)
        EXPECT_EQ(spanText(r.kobo, r.rate), QString::fromUtf8(r.text));
}

TEST(CostText, AmountsStayExactPastDoublePrecision)
{
    // 2^53 + 1 kobo: a double would print ...992.
    EXPECT_EQ(spanText(9007199254740993, 1500),
              QString::fromUtf8("$60047995031.61 (\u20A690071992547409.93)"));
    EXPECT_EQ(spanText(-5, 1500), QString::fromUtf8("$0.00 (\u20A6-0.05)"));
    // Halves of a cent go away from zero, once: 750 kobo at 1500 is exactly half a cent.
    EXPECT_EQ(CostText::dollarsText(750, 1500), QStringLiteral("$0.01"));
    EXPECT_EQ(CostText::dollarsText(-750, 1500), QStringLiteral("$-0.01"));
    EXPECT_EQ(CostText::dollarsText(749, 1500), QStringLiteral("$0.00"));
    EXPECT_EQ(CostText::dollarsText(100000, 1523.75), QStringLiteral("$0.66"));
}

TEST(MoneyText, MinorUnitsFromIntegersAlone)
{
    const struct
    {
        qint64 minor;
        const char* full;
        const char* shortForm;
        const char* grouped;
        const char* groupedShort;
    } rows[] = {{0, "0.00", "0", "0.00", "0"},
                {5, "0.05", "0.05", "0.05", "0.05"},
                {-5, "-0.05", "-0.05", "-0.05", "-0.05"},
                {1200, "12.00", "12", "12.00", "12"},
                {1250, "12.50", "12.50", "12.50", "12.50"},
                {99999, "999.99", "999.99", "999.99", "999.99"},
                {250000, "2500.00", "2500", "2,500.00", "2,500"},
                {-1250050, "-12500.50", "-12500.50", "-12,500.50", "-12,500.50"},
                {9007199254740993, "90071992547409.93", "90071992547409.93", "90,071,992,547,409.93",
                 "90,071,992,547,409.93"},
                {std::numeric_limits<qint64>::min(), "-92233720368547758.08", "-92233720368547758.08",
                 "-92,233,720,368,547,758.08", "-92,233,720,368,547,758.08"}};
    for (const auto& r : rows) {
        EXPECT_EQ(formatMinorUnits(r.minor), QLatin1String(r.full)) << r.minor;
        EXPECT_EQ(formatMinorUnitsShort(r.minor), QLatin1String(r.shortForm)) << r.minor;
        EXPECT_EQ(formatMinorUnits(r.minor, DigitGrouping::grouped), QLatin1String(r.grouped)) << r.minor;
        EXPECT_EQ(formatMinorUnitsShort(r.minor, DigitGrouping::grouped), QLatin1String(r.groupedShort))
            << r.minor;
    }
    EXPECT_EQ(nairaMinorToUsCents(150000, 0), std::nullopt);
    EXPECT_EQ(nairaMinorToUsCents(150000, -3), std::nullopt);
    EXPECT_EQ(nairaMinorToUsCents(std::numeric_limits<qint64>::max(), 0.5), std::nullopt);
}

// Counts as the app's locale groups them, whatever the machine's own locale says.
TEST(NumberText, CountsAreGroupedInThousands)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::pair<qint64, const char*> rows[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1840, "1,840"},
        {-12500, "-12,500"},
        {67500, "67,500"},
        {std::numeric_limits<qint64>::max(), "9,223,372,036,854,775,807"}};
    for (const auto& [n, text] : rows)
        EXPECT_EQ(formatNumber(n), QLatin1String(text)) << n;
    // The counted nouns take the grouped count.
    EXPECT_EQ(formatCount(1240, QStringLiteral("attempt")), QStringLiteral("1,240 attempts"));
    EXPECT_EQ(formatQuestionCount(1500), QStringLiteral("1,500 questions"));
    QLocale::setDefault(before);
}

TEST(CostText, NairaRunIsItalicAndSecondary)
{
    const TextStyle bold = TextStyle().withWeight(700).withColor(Qt::black);
    const TextRuns runs = CostText::span(150000, 1500, bold, TextStyle(), Qt::gray);
    ASSERT_EQ(runs.runs().size(), 2);
    EXPECT_EQ(runs.runs()[0].style.weight, 700);
    EXPECT_FALSE(runs.runs()[0].style.italic);
    EXPECT_TRUE(runs.runs()[1].style.italic);
    EXPECT_EQ(runs.runs()[1].style.color, QColor(Qt::gray));
    EXPECT_EQ(
        CostText::span(std::nullopt, 1500, bold, TextStyle(), Qt::gray, QStringLiteral("n/a")).plainText(),
                       QStringLiteral("n/a"));
}

TEST(CostText, FallbackRateWithoutAService)
{
    CostText::rateSourceLookup = nullptr;
    EXPECT_EQ(CostText::fx(), 1500.0);
    CostText text(300000);
    EXPECT_EQ(text.plainText(), QStringLiteral("$2.00 (\u20A63000.00)"));
}

TEST(CostText, FollowsTheServiceRate)
{
    FakeRate rate;
    CostText::rateSourceLookup = [&rate]() -> FxRateSource* { return &rate; };
    CostText text(150000);
    EXPECT_GE(rate.loads, 1);
    EXPECT_EQ(text.plainText(), QStringLiteral("$1.00 (\u20A61500.00)"));
    rate.arrive(1000);
    EXPECT_EQ(text.plainText(), QStringLiteral("$1.50 (\u20A61500.00)"));
    CostText::rateSourceLookup = nullptr;
}

TEST(CostText, InsertsIntoLongerTexts)
{
    CostText::rateSourceLookup = nullptr;
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Costs "));
    CostText::insertSpan(cursor, 150000);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Costs $1.00 (\u20A61500.00)"));
}

TEST(VetBadge, ByStatus)
{
    const struct
    {
        const char* status;
        bool flag;
        const char* label;
        QRgb color;
    } rows[] = {{"SME_APPROVED", false, "Expert-verified", 0xFF1E9E5A},
                {"SME_REJECTED", true, "Rejected", 0xFFD64545},
                {"AUTO_FLAGGED", true, "Flagged for review", 0xFFE0A100},
                {"AUTO_FLAGGED", false, nullptr, 0},
                {"", true, nullptr, 0},
                {"PENDING", true, nullptr, 0}};
    for (const auto& r : rows) {
        const auto pill = VetBadge::pillFor(QString::fromLatin1(r.status), r.flag);
        if (!r.label) {
            EXPECT_FALSE(pill.has_value()) << r.status;
            continue;
        }
        ASSERT_TRUE(pill.has_value()) << r.status;
        EXPECT_EQ(pill->label, QString::fromLatin1(r.label));
        EXPECT_EQ(pill->color.rgba(), r.color);
    }
    VetBadge hidden(QStringLiteral("AUTO_FLAGGED"), false);
    EXPECT_EQ(hidden.sizeHint(), QSize(0, 0));
}

TEST(DeviceHandover, Warning)
{
    const QString base =
        QStringLiteral(
        "This device has saved chats and pages from another Quillmere account. Signing in removes them from this "
        "device; that account can still see everything when it signs in again.");
    EXPECT_EQ(deviceHandoverWarning(0), base);
    EXPECT_EQ(deviceHandoverWarning(-2), base);
    EXPECT_EQ(deviceHandoverWarning(1),
              base + QStringLiteral("\n\n1 message or test answer written on this device by that account has not been sent yet and will be lost."));
    EXPECT_EQ(deviceHandoverWarning(3),
              base + QStringLiteral("\n\n3 messages or test answers written on this device by that account have not been sent yet and will be lost."));
    const ConfirmDialogRequest r = deviceHandoverRequest(2);
    EXPECT_EQ(r.title, QStringLiteral("Another account used this device"));
    EXPECT_EQ(r.cancelLabel, QStringLiteral("Cancel"));
    EXPECT_EQ(r.confirmLabel, QStringLiteral("Continue"));
    EXPECT_FALSE(r.dismissibleByTapOutside);
}

QCoro::Task<std::optional<bool>> answerWith(std::optional<bool> answer, ConfirmDialogRequest request,
                                            ConfirmDialogRequest* seen)
{
    *seen = request;
    co_return answer;
}

struct HandoverOutcome
{
    std::optional<bool> answer;
    bool notAnswered = false;
};

// The runners below never suspend, so this completes before it returns.
QCoro::Task<> askHandover(int unsent, ConfirmDialogRunner runner, HandoverOutcome* out)
{
    try {
        out->answer = co_await confirmDeviceHandover(unsent, std::move(runner));
    } catch (const DeviceHandoverNotAnswered&) {
        out->notAnswered = true;
    }
}

TEST(DeviceHandover, Answers)
{
    ConfirmDialogRequest seen;
    for (const bool yes : {true, false}) {
        HandoverOutcome out;
        askHandover(
            4, [yes, &seen](ConfirmDialogRequest r) { return answerWith(yes, std::move(r), &seen); }, &out);
        EXPECT_EQ(out.answer, yes);
        EXPECT_FALSE(out.notAnswered);
    }
    EXPECT_EQ(seen.text, deviceHandoverWarning(4));
    HandoverOutcome closed;
    askHandover(
        1, [&seen](ConfirmDialogRequest r) { return answerWith(std::nullopt, std::move(r), &seen); },
        &closed);
    EXPECT_TRUE(closed.notAnswered);
    EXPECT_FALSE(closed.answer.has_value());
    HandoverOutcome noHost;
    askHandover(1, nullptr, &noHost);
    EXPECT_TRUE(noHost.notAnswered);
    EXPECT_STREQ(DeviceHandoverNotAnswered().what(), "The device-handover question could not be shown.");
}

TEST(ClozeGaps, Count)
{
    const struct
    {
        const char* passage;
        int gaps;
    } rows[] = {{"One (1) ___ two (2) ___ dash (\u2014) ___ twelve (12) ___.", 4},
                {"Short (1) __ only two.", 0},
                {"Bold **(3)** ___ counted once.", 1},
                {"Escaped (4) \\_\\_\\_ works.", 1},
                {"Hyphen ( - )_____ and spaces.", 1},
                {"Four digits (1234) ___ no.", 0},
                {"Letter (a) ___ no.", 0},
                {"", 0}};
    for (const auto& r : rows)
        EXPECT_EQ(ClozeGaps::count(QString::fromUtf8(r.passage)), r.gaps) << r.passage;
    EXPECT_EQ(ClozeGaps::count(std::nullopt), 0);
}

TEST(ClozeGaps, Wording)
{
    const QString five = QStringLiteral("(1) ___ (2) ___ (3) ___ (4) ___ (5) ___");
    const QString three = QStringLiteral("(1) ___ (2) ___ (3) ___");
    EXPECT_EQ(ClozeGaps::gapLine(3, five), QStringLiteral("this question is gap (3) of 5"));
    EXPECT_EQ(ClozeGaps::gapLine(4, three), QStringLiteral("this question is gap (4)"));
    EXPECT_EQ(ClozeGaps::gapLine(3, three), QStringLiteral("this question is gap (3) of 3"));
    EXPECT_EQ(ClozeGaps::passageDetail(std::nullopt, five), std::nullopt);
    EXPECT_EQ(ClozeGaps::passageDetail(2, five), QStringLiteral("this question is gap (2) of 5"));
    EXPECT_EQ(ClozeGaps::questionRange(3, 3), QStringLiteral("Question 3"));
    EXPECT_EQ(ClozeGaps::questionRange(3, 6), QStringLiteral("Questions 3\u20136"));
}

class Switches final : public FeatureSwitches
{
public:
    explicit Switches(QStringList on) : _on(std::move(on)) {}
    bool isEnabled(const QString& name) const override { return _on.contains(name); }

private:
    QStringList _on;
};

TEST(ClozeGaps, PassageEverywhereSwitch)
{
    EXPECT_FALSE(passageEverywhereEnabled(nullptr));
    const Switches off({QStringLiteral("chat")});
    EXPECT_FALSE(passageEverywhereEnabled(&off));
    const Switches on({QStringLiteral("passage_everywhere")});
    EXPECT_TRUE(passageEverywhereEnabled(&on));
}

} // namespace
} // namespace qm
