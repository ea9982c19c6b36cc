// The words of the provider pages: both status tables, the end of a term as a UTC day, a
// class's price line (kobo kept), and the price field's whole numbers.
#include "app/features/provider/controllers/provider_texts.h"
#include "app/features/provider/widgets/create_class_sheet.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

TEST(ProviderTexts, StatusLabelsOfBothSides)
{
    const struct
    {
        std::optional<QString> status;
        const char* roster;
        const char* learnerCreditsOn;
        const char* learnerCreditsOff;
    } rows[] = {
        {QStringLiteral("REQUESTED"), "Waiting for your approval", "Waiting for approval",
                        "Waiting for approval"},
         {QStringLiteral("AWAITING_PAYMENT"), "Approved \u2014 waiting to pay", "Payment needed",
                         "Paid classes are not available yet"},
          {QStringLiteral("ACTIVE"), "Active", "Active", "Active"},
           {QStringLiteral("EXPIRED"), "Term ended", "Ended", "Ended"},
            {QStringLiteral("REFUNDED"), "Refunded", "Refunded", "Refunded"},
             {QStringLiteral("CANCELLED"), "Withdrawn", "Withdrawn", "Withdrawn"},
              {std::nullopt, "\u2014", "\u2014", "\u2014"},
              {QStringLiteral("ON_HOLD"), "On hold", "On hold", "On hold"},
             };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.status.value_or(QStringLiteral("(none)")).toStdString());
        EXPECT_EQ(qm::rosterStatusLabel(r.status), QString::fromUtf8(r.roster));
        EXPECT_EQ(qm::enrolmentStatusLabel(r.status, true), QString::fromUtf8(r.learnerCreditsOn));
        EXPECT_EQ(qm::enrolmentStatusLabel(r.status, false), QString::fromUtf8(r.learnerCreditsOff));
    }
}

TEST(ProviderTexts, TheEndOfATermIsTheUtcDay)
{
    const struct
    {
        qm::api::Instant at;
        const char* text;
    } rows[] = {
        // Day, month and year without leading zeros.
        {qm::api::Instant::fromCivil(2025, 3, 5, 9, 0), "until 5/3/2025"},
        {qm::api::Instant::fromCivil(2026, 11, 28, 9, 0), "until 28/11/2026"},
        // The day in UTC, late in the evening or given in another zone alike.
        {qm::api::Instant::fromCivil(2025, 3, 5, 23, 30), "until 5/3/2025"},
        {qm::api::Instant::parseIso(u"2024-12-31T23:59:59-05:00"), "until 1/1/2025"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(qm::untilText(r.at), QString::fromUtf8(r.text));
}

TEST(ProviderTexts, PriceLines)
{
    const struct
    {
        std::optional<qint64> price;
        std::optional<qint64> term;
        bool creditsOn;
        const char* line;
    } rows[] = {
        {0, 3, true, "Free \u00B7 3 month term"},
        {std::nullopt, 3, false, "Free \u00B7 3 month term"},
        {1200, 3, true, "\u20A612 \u00B7 3 month term"},
        {1250, 6, true, "\u20A612 \u00B7 6 month term"}, // the kobo are dropped
        {1299, 6, true, "\u20A612 \u00B7 6 month term"},
        {99, 1, true, "\u20A60 \u00B7 1 month term"},
        {1250, 6, false, "6 month term"},
        {250000, 3, true, "\u20A62500 \u00B7 3 month term"}, // plain digits, as the wallet writes naira
        {99900, 3, true, "\u20A6999 \u00B7 3 month term"},
        {9007199254740993, 1, true, "\u20A690071992547409 \u00B7 1 month term"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(qm::providerPriceLine(r.price, r.term, r.creditsOn), QString::fromUtf8(r.line));
}

TEST(ProviderTexts, PricesAreWholeNairaThatFitTheWire)
{
    const struct
    {
        const char* typed;
        std::optional<qint64> kobo;
    } rows[] = {
        {"12", 1200},
        {" 0 ", 0},
        {"-1", std::nullopt},
        {"1.5", std::nullopt},
        {"1e3", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"+5", std::nullopt},
        {"92233720368547758", 9223372036854775800}, // the largest naira whose kobo fit
        {"92233720368547759", std::nullopt},        // its kobo pass the wire integer
        {"123456789012345678901", std::nullopt},    // 21 digits
    };
    for (const auto& r : rows)
        EXPECT_EQ(qm::parseNairaPrice(QString::fromUtf8(r.typed)), r.kobo) << r.typed;
}

TEST(ProviderTexts, TermLabel)
{
    EXPECT_EQ(qm::CreateClassSheet::termLabel(1), QStringLiteral("Term: 1 month"));
    EXPECT_EQ(qm::CreateClassSheet::termLabel(2), QStringLiteral("Term: 2 months"));
    EXPECT_EQ(qm::CreateClassSheet::termLabel(6), QStringLiteral("Term: 6 months"));
}

} // namespace
