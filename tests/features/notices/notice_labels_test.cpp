// NoticeLabels as one table: places of every kind (blanks, a lower-case "course"), the short and
// long lists (" +2 more"), and the composer's chip, first and second lines of a target.
#include "app/features/notices/notice_labels.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using qm::NoticeLabels;
using qm::api::NoticePlaceDto;
using qm::api::NoticeTargetDto;

std::optional<QString> t(const char* text) { return QString::fromUtf8(text); }

NoticePlaceDto placeOf(std::optional<QString> kind, std::optional<QString> name,
                       std::optional<QString> code = {}, std::optional<QString> className = {})
{
    NoticePlaceDto p;
    p.kind = std::move(kind);
    p.name = std::move(name);
    p.courseCode = std::move(code);
    p.className = std::move(className);
    return p;
}

TEST(NoticeLabels, PlaceOfEveryKind)
{
    struct Case
    {
        const char* what;
        std::optional<NoticePlaceDto> place;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"absent", std::nullopt, "a class"},
        {"class without a name", placeOf(t("CLASS"), {}), "a class"},
        {"class keeps its name untrimmed", placeOf(t("CLASS"), t(" Physics SS2 ")), " Physics SS2 "},
        {"class with an empty name", placeOf(t("CLASS"), t("")), ""},
        {"no kind is a class", placeOf({}, t("Chemistry")), "Chemistry"},
        {"lower-case course is a class", placeOf(t("course"), t("Waves"), t("PHY 204"), t("SS2")), "Waves"},
        {"course with code and class", placeOf(t("COURSE"), t("Waves"), t(" PHY 204 "), t(" Physics SS2 ")),
         "PHY 204 · Physics SS2"},
        {"course with a blank code takes its name", placeOf(t("COURSE"), t("Waves"), t("   "), t("SS2")),
         "Waves · SS2"},
        {"course with nothing", placeOf(t("COURSE"), {}), "a course"},
        {"course whose class name is blanks", placeOf(t("COURSE"), {}, t("PHY 101"), t("   ")), "PHY 101"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoticeLabels::place(c.place), QString::fromUtf8(c.expected)) << c.what;
}

TEST(NoticeLabels, ListsOfPlaces)
{
    const auto a = placeOf(t("CLASS"), t("Physics SS2"));
    const auto b = placeOf(t("COURSE"), t("Waves"), t("PHY 204"), t("Physics SS2"));
    const auto c = placeOf(t("CLASS"), t("Chemistry SS2"));
    using Places = std::optional<std::vector<NoticePlaceDto>>;
    struct Case
    {
        Places places;
        const char* full;
        const char* shortText;
    };
    const std::vector<Case> cases{
        {std::nullopt, "", ""},
        {std::vector<NoticePlaceDto>{}, "", ""},
        {std::vector{a}, "Physics SS2", "Physics SS2"},
        {std::vector{a, b}, "Physics SS2, PHY 204 · Physics SS2", "Physics SS2 +1 more"},
        {std::vector{b, a, c}, "PHY 204 · Physics SS2, Physics SS2, Chemistry SS2",
         "PHY 204 · Physics SS2 +2 more"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoticeLabels::places(c.places), QString::fromUtf8(c.full));
        EXPECT_EQ(NoticeLabels::placesShort(c.places), QString::fromUtf8(c.shortText));
    }
}

TEST(NoticeLabels, TargetsInTheComposer)
{
    auto target = [](std::optional<QString> kind, std::optional<QString> name, std::optional<QString> code,
                     std::optional<QString> className, std::optional<QString> institution,
                     std::optional<qint64> students, std::optional<qint64> tutors) {
        NoticeTargetDto d;
        d.kind = std::move(kind);
        d.name = std::move(name);
        d.courseCode = std::move(code);
        d.className = std::move(className);
        d.institutionName = std::move(institution);
        d.studentCount = students;
        d.tutorCount = tutors;
        return d;
    };
    struct Case
    {
        const char* what;
        NoticeTargetDto target;
        const char* chip;
        const char* name;
        const char* second;
    };
    const std::vector<Case> cases{
        {"a class with one of each", target(t("CLASS"), t("Physics SS2"), {}, {}, t("Kings College"), 1, 1),
         "Physics SS2", "Physics SS2", "whole class · Kings College · 1 student · 1 tutor"},
        {"a class without counts or institution", target({}, t("Biology"), {}, {}, t(""), {}, {}), "Biology",
         "Biology", "whole class · 0 students · 0 tutors"},
        {"a course", target(t("COURSE"), t("Waves"), t(" PHY 204 "), t("Physics SS2"), t("KC"), 29, 2),
         "PHY 204 (Physics SS2)", "PHY 204 · Waves", "course in Physics SS2 · 29 students · 2 tutors"},
        {"a course with an empty class name", target(t("COURSE"), t("Waves"), t("PHY 204"), t(""), {}, 3, 0),
         "PHY 204 ()", "PHY 204 · Waves", "course in  · 3 students · 0 tutors"},
        {"a course without class or code", target(t("COURSE"), t("Waves"), t("  "), {}, {}, 2, 1), "Waves",
         "Waves", "course in a class · 2 students · 1 tutor"},
        {"a course without a name", target(t("COURSE"), {}, t("PHY 1"), {}, {}, 0, 0), "PHY 1", "PHY 1 · ",
         "course in a class · 0 students · 0 tutors"},
        {"lower-case course is a class", target(t("course"), t("Waves"), t("PHY 204"), t("SS2"), {}, 2, 2),
         "Waves", "Waves", "whole class · 2 students · 2 tutors"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoticeLabels::chip(c.target), QString::fromUtf8(c.chip)) << c.what;
        EXPECT_EQ(NoticeLabels::targetName(c.target), QString::fromUtf8(c.name)) << c.what;
        EXPECT_EQ(NoticeLabels::target(c.target), QString::fromUtf8(c.second)) << c.what;
    }
}

TEST(NoticeLabels, PeopleCountsOnePersonAndEveryOtherCountAsPeople)
{
    const std::vector<std::pair<std::optional<qint64>, const char*>> cases{
        {std::nullopt, "0 people"}, {0, "0 people"}, {1, "1 person"}, {2, "2 people"}, {84, "84 people"}};
    for (const auto& [count, expected] : cases)
        EXPECT_EQ(NoticeLabels::people(count), QString::fromUtf8(expected)) << expected;
}

} // namespace
