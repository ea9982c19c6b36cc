// Time labels (waits, clock, dates relative to now) and device-made identifiers.
#include "app/core/common/identifiers.h"
#include "app/core/common/time_labels.h"

#include "qt_printers.h"

#include <QLocale>
#include <QSet>
#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>

namespace {

using qm::TimeLabels;

QDateTime labelsLocal(int y, int m, int d, int h, int min, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), QTimeZone::systemTimeZone());
}

// Sets a default locale for one test and puts the earlier one back.
class LabelsLocaleScope
{
public:
    explicit LabelsLocaleScope(const QLocale& locale) : _saved(QLocale()) { QLocale::setDefault(locale); }
    ~LabelsLocaleScope() { QLocale::setDefault(_saved); }

private:
    QLocale _saved;
};

TEST(TimeLabelsTest, WordsWholeSecondsAsSecondsOrRoundedUpMinutes)
{
    struct Case
    {
        qint64 seconds;
        const char* label;
    };
    for (const Case& c :
         {Case{-5, "1 s"}, Case{0, "1 s"}, Case{1, "1 s"}, Case{59, "59 s"}, Case{60, "1 min"},
          Case{61, "2 min"}, Case{119, "2 min"}, Case{3600, "60 min"}, Case{3601, "61 min"}})
        EXPECT_EQ(TimeLabels::waitSeconds(c.seconds), QString::fromLatin1(c.label)) << c.seconds;
}

TEST(TimeLabelsTest, WordsTheWaitUntilAMomentRoundingMillisecondsUp)
{
    const QDateTime now = labelsLocal(2026, 6, 1, 10, 0);
    struct Case
    {
        qint64 ms;
        const char* label;
    };
    for (const Case& c :
         {Case{-90'000, "1 s"}, Case{0, "1 s"}, Case{1000, "1 s"}, Case{1001, "2 s"}, Case{59'000, "59 s"},
          Case{59'500, "1 min"}, Case{60'000, "1 min"}, Case{60'001, "2 min"}})
        EXPECT_EQ(TimeLabels::wait(now.addMSecs(c.ms), now), QString::fromLatin1(c.label)) << c.ms;
}

TEST(TimeLabelsTest, WordsTheTimeOfDayOnATwelveHourClock)
{
    struct Case
    {
        int hour, minute;
        const char* label;
    };
    for (const Case& c :
         {Case{0, 7, "12:07 am"}, Case{0, 30, "12:30 am"}, Case{9, 5, "9:05 am"}, Case{11, 59, "11:59 am"},
          Case{12, 0, "12:00 pm"}, Case{12, 7, "12:07 pm"}, Case{15, 5, "3:05 pm"}, Case{23, 59, "11:59 pm"}})
    {
        EXPECT_EQ(TimeLabels::clock(labelsLocal(2026, 3, 5, c.hour, c.minute)), QString::fromLatin1(c.label))
            << c.hour << ":" << c.minute;
        // A wall time of another zone's clock reads the same, unconverted.
        EXPECT_EQ(TimeLabels::clock(QTime(c.hour, c.minute)), QString::fromLatin1(c.label)) << c.hour << ":" << c.minute;
    }
}

TEST(TimeLabelsTest, WordsAWholeHourOnTheSameClock)
{
    struct Case
    {
        int hour;
        const char* label;
    };
    for (const Case& c : {Case{0, "12 am"}, Case{1, "1 am"}, Case{7, "7 am"}, Case{11, "11 am"},
                          Case{12, "12 pm"}, Case{13, "1 pm"}, Case{23, "11 pm"}, Case{24, "12 am"}})
        EXPECT_EQ(TimeLabels::hour(c.hour), QString::fromLatin1(c.label)) << c.hour;
}

TEST(TimeLabelsTest, ShowsTheTimeInLocalTimeWhateverZoneItWasGivenIn)
{
    const QDateTime local = labelsLocal(2026, 3, 5, 9, 5);
    EXPECT_EQ(TimeLabels::clock(local.toUTC()), QStringLiteral("9:05 am"));
    EXPECT_EQ(TimeLabels::when(local.toUTC(), local.toUTC()), QStringLiteral("9:05 am"));
}

TEST(TimeLabelsTest, WordsDatesWithTheYearOnlyWhenItDiffersFromNow)
{
    const QDateTime now = labelsLocal(2026, 12, 31, 23, 0);
    EXPECT_EQ(TimeLabels::dateTime(labelsLocal(2026, 3, 5, 9, 5), now), QStringLiteral("5 Mar, 9:05 am"));
    EXPECT_EQ(TimeLabels::dateTime(labelsLocal(2024, 3, 5, 9, 5), now),
              QStringLiteral("5 Mar 2024, 9:05 am"));
    // Across New Year.
    EXPECT_EQ(TimeLabels::dateTime(labelsLocal(2027, 1, 1, 0, 30), now),
              QStringLiteral("1 Jan 2027, 12:30 am"));
}

TEST(TimeLabelsTest, WordsADayInTheOneDateStyleWhateverFormItCameIn)
{
    const QDateTime now = labelsLocal(2026, 12, 15, 10, 0);
    struct Case
    {
        QString given;
        const char* label;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("2026-12-17"), "17 Dec"},                // a server day in this year
        {QStringLiteral("2027-01-31"), "31 Jan 2027"},           // next year keeps its year
        {QStringLiteral("2025-02-03"), "3 Feb 2025"},            // so does last year
        {QStringLiteral("2026-12-16T09:30:00Z"), "16 Dec"},      // an instant: its local day
        {QStringLiteral(" 2026-03-02 "), "2 Mar"},
        {QStringLiteral("soon"), "soon"},                        // no date: left as it came
        {QString(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeLabels::day(c.given, now), QString::fromUtf8(c.label)) << qPrintable(c.given);
    EXPECT_EQ(TimeLabels::day(QDate(), now), QString());
    EXPECT_EQ(TimeLabels::day(labelsLocal(2026, 12, 19, 23, 59), now), QStringLiteral("19 Dec"));
}

TEST(TimeLabelsTest, WordsASpanOfDaysWithEachPartOnce)
{
    const QDateTime now = labelsLocal(2026, 12, 15, 10, 0);
    struct Case
    {
        QDate first, last;
        const char* label;
    };
    const std::vector<Case> cases = {
        {QDate(2026, 12, 3), QDate(2026, 12, 9), "3\u20139 Dec"},
        {QDate(2026, 11, 28), QDate(2026, 12, 4), "28 Nov \u2013 4 Dec"},
        {QDate(2026, 12, 28), QDate(2027, 1, 3), "28 Dec 2026 \u2013 3 Jan 2027"},
        {QDate(2027, 3, 3), QDate(2027, 3, 9), "3\u20139 Mar 2027"},
        {QDate(2026, 12, 3), QDate(2026, 12, 3), "3 Dec"},
        {QDate(2026, 12, 3), QDate(), "3 Dec"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeLabels::dayRange(c.first, c.last, now), QString::fromUtf8(c.label)) << c.label;
}

TEST(TimeLabelsTest, WordsAMomentRelativeToTodayByCalendarDays)
{
    const QDateTime now = labelsLocal(2026, 12, 15, 23, 30); // a Tuesday, late evening
    struct Case
    {
        QDateTime time;
        const char* label;
    };
    const std::vector<Case> cases = {
        {labelsLocal(2026, 12, 15, 0, 5), "12:05 am"}, // earlier today
        {labelsLocal(2026, 12, 15, 23, 45), "11:45 pm"},
        {labelsLocal(2026, 12, 16, 0, 10), "tomorrow 12:10 am"}, // minutes away, but tomorrow
        {labelsLocal(2026, 12, 17, 9, 0), "Thursday 9:00 am"},
        {labelsLocal(2026, 12, 21, 18, 0), "Monday 6:00 pm"},   // 6 days ahead
        {labelsLocal(2026, 12, 22, 18, 0), "22 Dec, 6:00 pm"},  // 7 days ahead
        {labelsLocal(2026, 12, 14, 10, 0), "14 Dec, 10:00 am"}, // yesterday has no word
        {labelsLocal(2027, 1, 2, 10, 0), "2 Jan 2027, 10:00 am"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeLabels::when(c.time, now), QString::fromLatin1(c.label)) << c.label;
}

// Puts the process in another time zone for one test (a POSIX rule such as "XYZ-3", three
// hours east of UTC) and puts the earlier one back.
class LabelsZoneScope
{
public:
    explicit LabelsZoneScope(const char* rule) : _had(qEnvironmentVariableIsSet("TZ")), _was(qgetenv("TZ"))
    {
        qputenv("TZ", rule);
        tzset();
    }
    ~LabelsZoneScope()
    {
        if (_had)
            qputenv("TZ", _was);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool _had;
    QByteArray _was;
};

// A wall time of the process's present zone.
QDateTime wall(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// Every pattern a page's wording names, with the examples that wording gives. Three hours east
// of UTC, so that the same moment given in UTC shows the text is worded in local time.
TEST(TimeLabelsTest, WritesAPagesOwnPatternAsItsWordingShowsIt)
{
    const LabelsZoneScope east("XYZ-3");
    struct Case
    {
        const char* pattern;
        QDateTime time;
        const char* label;
    };
    const std::vector<Case> cases = {
        {"h:mm a", wall(2026, 3, 5, 15, 5), "3:05 PM"}, // an error's clock, lower-cased there
        {"EEE d MMM", wall(2024, 6, 3, 9, 0), "Mon 3 Jun"},
        {"EEE d MMM", wall(2025, 3, 3, 9, 0), "Mon 3 Mar"},
        {"EEE d MMM", wall(2026, 6, 4, 9, 0), "Thu 4 Jun"},
        {"EEEE", wall(2026, 6, 4, 9, 0), "Thursday"},
        {"EEEE", wall(2026, 6, 1, 9, 0), "Monday"},
        {"EEEE d MMM", wall(2026, 6, 4, 9, 0), "Thursday 4 Jun"},
        {"EEE HH:mm", wall(2026, 6, 4, 9, 30), "Thu 09:30"},
        {"E", wall(2024, 1, 8, 9, 0), "Mon"},
        {"d MMM", wall(2026, 3, 5, 9, 0), "5 Mar"},
        {"d MMM", wall(2027, 3, 7, 23, 59), "7 Mar"}, // never a year, whichever year it is
        {"d MMM y", wall(2024, 3, 5, 9, 0), "5 Mar 2024"},
        {"d MMM y", wall(2026, 3, 5, 9, 0), "5 Mar 2026"}, // the present year's too
        {"d MMM yyyy", wall(2026, 12, 1, 9, 0), "1 Dec 2026"},
        {"EEE d MMM y", wall(2024, 1, 8, 9, 0), "Mon 8 Jan 2024"},
        {"d MMMM", wall(2026, 3, 4, 9, 0), "4 March"},
        {"d MMMM", wall(2026, 12, 14, 18, 0), "14 December"},
        {"d MMMM y", wall(2025, 3, 3, 18, 0), "3 March 2025"},
        {"MMM d, y", wall(2026, 12, 28, 9, 0), "Dec 28, 2026"},
        {"MMM d, yyyy", wall(2025, 3, 7, 9, 0), "Mar 7, 2025"},
        {"MMM y", wall(2025, 9, 1, 9, 0), "Sep 2025"},
        {"HH:mm", wall(2026, 3, 5, 7, 5), "07:05"},
        {"HH:mm", wall(2026, 3, 5, 21, 7), "21:07"},
        {"d MMM, HH:mm", wall(2026, 12, 2, 0, 30), "2 Dec, 00:30"},
        {"d MMM y, HH:mm", wall(2024, 3, 5, 9, 5), "5 Mar 2024, 09:05"},
        {"EEE d MMM, HH:mm", wall(2027, 3, 5, 15, 0), "Fri 5 Mar, 15:00"},
        {"jm", wall(2024, 1, 8, 9, 0), "9:00 AM"},
        {"jm", wall(2024, 1, 8, 0, 15), "12:15 AM"},
        {"j", wall(2024, 1, 8, 13, 0), "1 PM"},
        {"j", wall(2024, 1, 8, 12, 0), "12 PM"},
        {"d/M/yyyy", wall(2025, 3, 5, 9, 0), "5/3/2025"},
        {"d/M/yyyy", wall(2026, 11, 28, 9, 0), "28/11/2026"},
        {"yyyy-MM-dd", wall(2025, 3, 7, 9, 0), "2025-03-07"},
        {"yyyy-MM-dd HH:mm", wall(2025, 3, 7, 9, 5), "2025-03-07 09:05"},
        {"d MMM 'at' h:mm a", wall(2026, 3, 5, 12, 0), "5 Mar at 12:00 PM"}, // quoted text stays
        {"h 'o''clock'", wall(2026, 3, 5, 0, 0), "12 o'clock"},
    };
    for (const Case& c : cases) {
        const QString pattern = QString::fromLatin1(c.pattern);
        EXPECT_EQ(TimeLabels::pattern(c.time, pattern), QString::fromLatin1(c.label)) << c.pattern;
        EXPECT_EQ(TimeLabels::pattern(c.time.toUTC(), pattern), QString::fromLatin1(c.label))
            << c.pattern << " given in UTC";
        // A wall date and time (a school's own clock) reads the same, unconverted.
        EXPECT_EQ(TimeLabels::pattern(c.time.date(), c.time.time(), pattern), QString::fromLatin1(c.label))
            << c.pattern << " as a wall time";
    }
    // A calendar day is worded as it stands, its time letters at midnight; a time of day alone
    // reads its clock.
    EXPECT_EQ(TimeLabels::pattern(QDate(2026, 12, 28), QStringLiteral("MMM d, y")),
              QStringLiteral("Dec 28, 2026"));
    EXPECT_EQ(TimeLabels::pattern(QDate(2025, 3, 5), QStringLiteral("d/M/yyyy HH:mm")),
              QStringLiteral("5/3/2025 00:00"));
    EXPECT_EQ(TimeLabels::pattern(QTime(7, 5), QStringLiteral("HH:mm")), QStringLiteral("07:05"));
    EXPECT_EQ(TimeLabels::pattern(QTime(13, 0), QStringLiteral("j")), QStringLiteral("1 PM"));
    // Nothing to word gives an empty text.
    EXPECT_EQ(TimeLabels::pattern(QDateTime(), QStringLiteral("d MMM")), QString());
    EXPECT_EQ(TimeLabels::pattern(QDate(), QStringLiteral("d MMM")), QString());
    EXPECT_EQ(TimeLabels::pattern(QDate(2026, 3, 5), QTime(), QStringLiteral("d MMM")), QString());
    EXPECT_EQ(TimeLabels::pattern(QTime(), QStringLiteral("HH:mm")), QString());
    // 21:30 on 31 December in UTC is already 00:30 on 1 January here: the local day shows.
    const QDateTime lateUtc(QDate(2026, 12, 31), QTime(21, 30), QTimeZone::utc());
    EXPECT_EQ(TimeLabels::pattern(lateUtc, QStringLiteral("d MMMM y")), QStringLiteral("1 January 2027"));
    EXPECT_EQ(TimeLabels::pattern(lateUtc, QStringLiteral("EEE d MMM, HH:mm")),
              QStringLiteral("Fri 1 Jan, 00:30"));
}

TEST(TimeLabelsTest, StaysEnglishUnderAnotherDefaultLocale)
{
    const LabelsLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime now = labelsLocal(2026, 6, 1, 10, 0); // a Monday
    EXPECT_EQ(TimeLabels::when(labelsLocal(2026, 6, 4, 15, 5), now), QStringLiteral("Thursday 3:05 pm"));
    EXPECT_EQ(TimeLabels::dateTime(labelsLocal(2026, 10, 3, 15, 5), now), QStringLiteral("3 Oct, 3:05 pm"));
    EXPECT_EQ(TimeLabels::clock(labelsLocal(2026, 6, 1, 0, 5)), QStringLiteral("12:05 am"));
    EXPECT_EQ(TimeLabels::pattern(labelsLocal(2026, 10, 3, 15, 5), QStringLiteral("EEEE d MMMM, h:mm a")),
              QStringLiteral("Saturday 3 October, 3:05 PM"));
}

TEST(TimeLabelsTest, InstallsEnglishUnitedStatesAsTheDefaultLocale)
{
    const LabelsLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    qm::installDefaultLocale();
    EXPECT_EQ(QLocale().language(), QLocale::English);
    EXPECT_EQ(QLocale().territory(), QLocale::UnitedStates);
}

TEST(IdentifiersTest, MakesDistinctVersionFourIdentifiers)
{
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = qm::newUuid();
        ASSERT_EQ(id.size(), 36) << qPrintable(id);
        EXPECT_TRUE(qm::isUuid(id)) << qPrintable(id);
        EXPECT_EQ(id, id.toLower()) << qPrintable(id);
        EXPECT_EQ(id.at(14), QLatin1Char('4')) << qPrintable(id);
        EXPECT_TRUE(QStringLiteral("89ab").contains(id.at(19))) << qPrintable(id);
        EXPECT_FALSE(seen.contains(id)) << qPrintable(id);
        seen.insert(id);
    }
}

TEST(IdentifiersTest, RecognisesTheShapeOnly)
{
    for (const char* text : {"3f2b8c1e-9d4a-4e7b-a1c2-5d6e7f8a9b0c", "3F2B8C1E-9D4A-4E7B-A1C2-5D6E7F8A9B0C",
                             "00000000-0000-1000-0000-000000000000", "ffffffff-ffff-ffff-ffff-ffffffffffff"})
        EXPECT_TRUE(qm::isUuid(QString::fromLatin1(text))) << text;
    for (const char* text : {"", "{3f2b8c1e-9d4a-4e7b-a1c2-5d6e7f8a9b0c}", "3f2b8c1e9d4a4e7ba1c25d6e7f8a9b0c",
                             " 3f2b8c1e-9d4a-4e7b-a1c2-5d6e7f8a9b0c", "3f2b8c1e-9d4a-4e7b-a1c2-5d6e7f8a9b0c ",
                             "3f2b8c1e-9d4a-4e7b-a1c2-5d6e7f8a9b0", "3f2b8c1e-9d4a-4e7b-a1c2-5d6e7f8a9b0cc",
                             "3f2b8c1e-9d4a-4e7b-a1c2_5d6e7f8a9b0c", "3f2b8c1g-9d4a-4e7b-a1c2-5d6e7f8a9b0c",
                             "3f2b8c1e-9d4a4-e7b-a1c2-5d6e7f8a9b0c"})
        EXPECT_FALSE(qm::isUuid(QString::fromLatin1(text))) << text;
}

} // namespace
