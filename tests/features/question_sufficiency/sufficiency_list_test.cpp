// The question sufficiency list over the demo service: its pages, its debounced search, reads
// that a newer one overtook, the order and discipline, the empty, error and switched-off
// answers, headings cut with an ellipsis at a narrow width, and opening a course.
#include "app/core/navigation/routes.h"
#include "app/features/question_sufficiency/controllers/sufficiency_list_controller.h"
#include "staff_screens_rig.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>

namespace qm::test {

namespace {

const std::string kSltCourses = "/api/v1/admin/sufficiency/courses";

class SufficiencyList : public StaffScreens
{
protected:
    bool openList()
    {
        if (!screen.open(Routes::adminSufficiency)) return false;
        return screen.waitFor(QStringLiteral("sufficiency-count")) != nullptr;
    }
    std::shared_ptr<SufficiencyListController> list() { return controller<SufficiencyListController>(); }
    std::vector<FakeRequest> reads() { return screen.service().requestsTo("GET", kSltCourses); }
};

TEST_F(SufficiencyList, CoursesArriveAPageAtATimeWithTheirCountLine)
{
    ASSERT_TRUE(openList());
    auto c = list();
    EXPECT_EQ(screen.text(QStringLiteral("sufficiency-count")),
                          QStringLiteral("26 courses · 5 ready · worked out 25 minutes ago"));
    EXPECT_EQ(c->items.peek().size(), 20u);
    EXPECT_EQ(reads().back().queryValue("sort"), "SCORE_ASC");
    EXPECT_FALSE(reads().back().hasQuery("q"));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("sufficiency-more")));
    EXPECT_EQ(screen.text(QStringLiteral("sufficiency-more")), QStringLiteral("Show more (20 of 26)"));
    shots(QStringLiteral("sufficiency-list"));
    reveal(QStringLiteral("sufficiency-more"));
    ASSERT_TRUE(clickEnabled(QStringLiteral("sufficiency-more")));
    ASSERT_TRUE(screen.waitUntil([&] { return c->items.peek().size() == 26u; }));
    EXPECT_EQ(reads().back().queryValue("page"), "1");
    EXPECT_TRUE(screen.waitUntil([&] { return screen.find(QStringLiteral("sufficiency-more")) == nullptr; }))
        << "every course is shown";
}

TEST_F(SufficiencyList, ThreeLettersSendOneTrimmedSearchAfterTheLastOne)
{
    ASSERT_TRUE(openList());
    auto c = list();
    screen.service().clearRequests();
    ASSERT_TRUE(screen.type(QStringLiteral("sufficiency-search"), QStringLiteral(" ch")));
    advance(200);
    ASSERT_TRUE(screen.type(QStringLiteral("sufficiency-search"), QStringLiteral("m")));
    advance(349);
    EXPECT_TRUE(reads().empty());
    EXPECT_TRUE(c->busy.peek()) << "Show more waits for the search";
    auto* more = screen.find<qm::QMButton>(QStringLiteral("sufficiency-more"));
    ASSERT_TRUE(more);
    EXPECT_FALSE(more->isEnabled());
    advance(1);
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busy.peek(); }));
    ASSERT_EQ(reads().size(), 1u);
    EXPECT_EQ(reads()[0].queryValue("q"), "chm");
    EXPECT_EQ(c->items.peek().size(), 5u);

    // The same order, or the same discipline, sends nothing.
    c->setSort(SufficiencySort::scoreAsc);
    c->setDiscipline(std::nullopt);
    screen.settle();
    EXPECT_EQ(reads().size(), 1u);
    ASSERT_TRUE(trigger(QStringLiteral("sufficiency-sort-menu"), QStringLiteral("SCORE_DESC")));
    ASSERT_TRUE(screen.waitUntil([&] { return reads().size() == 2u && !c->busy.peek(); }));
    EXPECT_EQ(reads()[1].queryValue("sort"), "SCORE_DESC");
    EXPECT_EQ(screen.text(QStringLiteral("sufficiency-sort")), QStringLiteral("Highest first"));
    EXPECT_EQ(c->items.peek().front().code, QStringLiteral("CHM 101"));
}

TEST_F(SufficiencyList, ASearchTypedDuringTheFirstLoadDropsIt)
{
    qm::test::FakeGate first;
    screen.service().failNext("GET", kSltCourses, Failure::held(first));
    ASSERT_TRUE(screen.open(Routes::adminSufficiency));
    ASSERT_TRUE(first.waitForHeld());
    auto c = list();
    ASSERT_TRUE(screen.type(QStringLiteral("sufficiency-search"), QStringLiteral("yor")));
    advance(350);
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busy.peek(); }));
    EXPECT_EQ(c->items.peek().size(), 3u);
    first.open(); // the first answer comes in after the search's
    ASSERT_TRUE(screen.waitUntil([&] { return c->jobs().active() == 0; }));
    EXPECT_EQ(c->items.peek().size(), 3u);
    EXPECT_EQ(c->total.peek(), 3);
}

TEST_F(SufficiencyList, EmptyAndFailedReadsSaySo)
{
    screen.service().failNext("GET", kSltCourses, Failure::status(500, "BOOM", "The figures are down."));
    ASSERT_TRUE(screen.open(Routes::adminSufficiency));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("sufficiency-error")));
    shots(QStringLiteral("sufficiency-error"));
    ASSERT_TRUE(clickEnabled(QStringLiteral("action")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("sufficiency-count")));
    auto c = list();

    // A failed further page keeps the rows and says so under the count line.
    screen.service().failNext("GET", kSltCourses, Failure::status(500, "BOOM", "Page two is down."));
    c->launch(c->loadMore());
    ASSERT_TRUE(screen.waitFor(QStringLiteral("sufficiency-line-error")));
    EXPECT_EQ(c->items.peek().size(), 20u);

    ASSERT_TRUE(screen.type(QStringLiteral("sufficiency-search"), QStringLiteral("zzz")));
    advance(350);
    ASSERT_TRUE(screen.waitFor(QStringLiteral("sufficiency-empty")));
    shots(QStringLiteral("sufficiency-empty"));
    c->search(QString());
    c->setDiscipline(QStringLiteral("disc-nowhere"));
    advance(350);
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busy.peek(); }));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("sufficiency-empty")));
    bool found = false;
    for (auto* label : screen.page()->findChildren<QLabel*>())
        if (label->isVisible() &&
            label->text() == QStringLiteral("No course under this discipline has been worked out yet."))
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(SufficiencyList, SwitchedOffLeavesWithoutAWord)
{
    ASSERT_TRUE(openList());
    screen.service().failNext("GET", kSltCourses, Failure::status(403, "FEATURE_DISABLED", "Switched off."));
    list()->reload();
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.navigator().currentRoute()->path != Routes::adminSufficiency; }));
    EXPECT_EQ(noticeText(), QString());
}

TEST_F(SufficiencyList, ADisciplineIsPickedFromItsSheet)
{
    ASSERT_TRUE(openList());
    auto c = list();
    ASSERT_TRUE(clickEnabled(QStringLiteral("sufficiency-discipline")));
    ASSERT_TRUE(screen.waitFor(QStringLiteral("sufficiency-discipline-disc-phy")));
    shots(QStringLiteral("discipline-picker"));
    ASSERT_TRUE(screen.type(QStringLiteral("sufficiency-discipline-search"), QStringLiteral("MECH")));
    ASSERT_TRUE(
        screen.waitUntil([&] { return !screen.find(QStringLiteral("sufficiency-discipline-disc-phy")); }));
    ASSERT_TRUE(clickEnabled(QStringLiteral("sufficiency-discipline-disc-mechx")));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !screen.find(QStringLiteral("sufficiency-discipline-sheet")) && !c->busy.peek(); }));
    EXPECT_EQ(reads().back().queryValue("disciplineId"), "disc-mechx");
    EXPECT_EQ(c->items.peek().size(), 3u);
    EXPECT_EQ(c->disciplineLabel(), QStringLiteral("Classical mechanics"));
    EXPECT_EQ(c->disciplineQuery.peek(), QString());
}

TEST_F(SufficiencyList, AHeadingTooLongForItsRowEndsInAnEllipsis)
{
    using namespace Qt::StringLiterals;
    const QString longCode = QStringLiteral("PHYSICS-AND-ENGINEERING-FOUNDATIONS-2026-SECTION-B-EVENING");
    const QString longTitle = QStringLiteral(
        "Waves, optics, sound and everything in between, with the laboratory practicals of the second term");
    const struct
    {
        const char* id;
        QString code; // empty: the course has none
        QString title;
        bool codeCut;
        bool titleCut;
    } rows[] = {
        {"short", u"PHY 101"_s, u"Mechanics"_s, false, false},
        {"long-code", longCode, u"Waves"_s, true, false},
        {"long-title", u"PHY 202"_s, longTitle, false, true},
        {"title-alone", QString(), longTitle, true, false},
    };
    QJsonArray items;
    for (const auto& r : rows) {
        QJsonObject course{{"courseId", r.id},  {"title", r.title},    {"score", 40},
                           {"quantityPct", 50}, {"difficultyPct", 40}, {"vettedPct", 30},
                           {"ready", false},    {"weakest", "VETTING"}};
        if (!r.code.isEmpty()) course.insert("code", r.code);
        items.append(course);
    }
    screen.service().json("GET", kSltCourses, 200,
                          QJsonDocument(QJsonObject{{"items", items},
                                                    {"page", 0},
                                                    {"size", 20},
                                                    {"totalElements", int(items.size())},
                                                    {"totalPages", 1},
                                                    {"ready", 0}}));
    screen.window().resize(ScreenHarness::kNarrowSize);
    ASSERT_TRUE(openList());
    screen.settle();
    QWidget* reference = screen.find(QStringLiteral("sufficiency-course-short"));
    ASSERT_TRUE(reference);
    for (const auto& r : rows) {
        QWidget* card = screen.find(QStringLiteral("sufficiency-course-") + QString::fromLatin1(r.id));
        ASSERT_TRUE(card) << r.id;
        // No heading widens its row past the others or the window.
        EXPECT_EQ(card->width(), reference->width()) << r.id;
        EXPECT_LE(card->mapTo(&screen.window(), QPoint(card->width(), 0)).x(), screen.window().width())
            << r.id;
        auto* code = card->findChild<QMElidedLabel*>(QStringLiteral("sufficiency-heading-code"));
        ASSERT_TRUE(code) << r.id;
        EXPECT_EQ(code->text(), r.code.isEmpty() ? r.title : r.code) << r.id;
        const auto cut = [](const QMElidedLabel* label) {
            return label->shownText() != label->text() && label->shownText().endsWith(QChar(0x2026));
        };
        EXPECT_EQ(cut(code), r.codeCut) << r.id << " shows " << code->shownText().toStdString();
        auto* title = card->findChild<QMElidedLabel*>(QStringLiteral("sufficiency-heading-title"));
        EXPECT_EQ(title != nullptr, !r.code.isEmpty()) << r.id;
        if (title && !r.codeCut) {
            EXPECT_EQ(title->text(), r.title) << r.id;
            EXPECT_EQ(cut(title), r.titleCut) << r.id << " shows " << title->shownText().toStdString();
        }
    }
    shots(QStringLiteral("sufficiency-list-long-headings"));
}

TEST_F(SufficiencyList, ACourseOpensWithItsLabel)
{
    ASSERT_TRUE(openList());
    auto c = list();
    const auto first = c->items.peek().front();
    ASSERT_TRUE(clickEnabled(QStringLiteral("sufficiency-course-") + *first.courseId));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.navigator().currentRoute()->path == Routes::adminSufficiencyCoursePath(*first.courseId);
    }));
    EXPECT_EQ(screen.navigator().currentRoute()->arguments.toMap().value(
        QStringLiteral("title")).toString(), QStringLiteral("CHM 203 · Aromatic compounds"));
}

} // namespace

} // namespace qm::test
