// The tests list's rules without a view, over fake fetches and a fake clock: the incoming
// arguments, the query each filter sends, which filter changes reload, the device-side
// filters (space, progress with the daily re-test rule on the server's time), the spaces in
// view, the row texts, the disputes count, the scope filter's space rules, what "Create test"
// and a row open, the refusal and offline rules of the load, and the scope card's picker.
#include "app/features/tests/list/tests_list_controller.h"

#include "app/core/navigation/routes.h"
#include "platform/state/clock.h"
#include "qt_printers.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "task_probe.h"

#include <QVariantHash>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace Qt::Literals::StringLiterals;
using qm::CachePolicy;
using qm::ListTestsQuery;
using qm::TestsListController;
using qm::api::TestSummary;

qm::api::ApiException statusFailure(int status)
{
    qm::api::RawResponse response;
    response.statusCode = status;
    return qm::api::ApiException(qm::api::ApiExceptionKind::BadResponse, {}, u"status"_s, response);
}

qm::api::ApiException offline()
{
    return qm::api::ApiException(qm::api::ApiExceptionKind::ConnectionError, {}, u"connection refused"_s);
}

TestSummary summary(const QString& id, const QString& space = u"space-a"_s, bool attempted = false)
{
    TestSummary s;
    s.id = id;
    s.spaceId = space;
    s.spaceLabel = u"Label of "_s + space;
    s.attempted = attempted;
    s.title = u"Test "_s + id;
    return s;
}

QCoro::Task<qm::DecodedPage<TestSummary>> answerWith(std::vector<TestSummary> items,
                                                     std::exception_ptr failure)
{
    if (failure) std::rethrow_exception(failure);
    qm::DecodedPage<TestSummary> page;
    page.items = std::move(items);
    page.total = qint64(page.items.size());
    co_return page;
}

QCoro::Task<QString> spaceWith(std::optional<QString> id)
{
    if (!id) throw std::runtime_error("no space");
    co_return *id;
}

QCoro::Task<qint64> countWith(std::optional<qint64> count)
{
    if (!count) throw offline();
    co_return *count;
}

QCoro::Task<std::optional<qm::TestScopeSelection>> pickWith(std::optional<qm::TestScopeSelection> picked)
{
    co_return picked;
}

class ListRig
{
public:
    qm::FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)};
    std::vector<ListTestsQuery> queries;
    std::vector<TestSummary> answer;
    std::exception_ptr failure;
    std::optional<QString> mySpace = u"space-me"_s;
    int spaceCalls = 0;
    std::optional<qint64> disputeCount = 0;
    bool daily = false;
    qint64 serverAheadSecs = 0;
    std::vector<std::pair<QString, QVariant>> opened;
    std::vector<qm::TestScopePickerInputs> pickerInputs;
    std::optional<qm::TestScopeSelection> picked;
    int pendingRefreshes = 0;
    std::shared_ptr<TestsListController> list;

    TestsListController::Deps deps()
    {
        TestsListController::Deps d;
        d.clock = &clock;
        d.listTests = [this](ListTestsQuery query, CachePolicy policy) {
            if (policy == CachePolicy::refresh)
                queries.push_back(query); // the saved-copy pass is not a request
            return answerWith(answer, failure);
        };
        d.mySpaceId = [this] {
            ++spaceCalls;
            return spaceWith(mySpace);
        };
        d.ongoingDisputes = [this] { return countWith(disputeCount); };
        d.refreshPending = [this] { ++pendingRefreshes; };
        d.dailyTests = [this] { return daily; };
        d.onServer = [this](QDateTime device) { return device.addSecs(serverAheadSecs); };
        d.toNamed = [this](const QString& route, const QVariant& arguments) {
            opened.emplace_back(route, arguments);
        };
        d.pickScope = [this](qm::TestScopePickerInputs inputs) {
            pickerInputs.push_back(inputs);
            return pickWith(picked);
        };
        return d;
    }

    TestsListController& open(QVariant arguments = {})
    {
        list = std::make_shared<TestsListController>(deps(), std::move(arguments));
        list->onInit();
        settle();
        return *list;
    }

    // Lets the jobs run to their end.
    void settle()
    {
        qm::testing::spinUntil([this] { return list && !list->list.running(); });
        qm::testing::drainEvents();
    }

    const ListTestsQuery& lastQuery() const { return queries.back(); }
};

QVariantMap args(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    QVariantMap map;
    for (const auto& [key, value] : entries)
        map.insert(key, value);
    return map;
}

TEST(TestsListArguments, AnythingButATextKeyedMapIsIgnored)
{
    for (const QVariant& arguments :
         {QVariant(), QVariant(u"scopeSpaceId"_s), QVariant(QStringList{u"scopeSpaceId"_s}), QVariant(42)}) {
        SCOPED_TRACE(arguments.typeName() ? arguments.typeName() : "none");
        ListRig rig;
        auto& list = rig.open(arguments);
        EXPECT_EQ(list.progressFilter.peek(), u"TODO"_s);
        EXPECT_EQ(list.statusFilter.peek(), u"ACTIVE"_s);
        EXPECT_FALSE(list.isNarrowed.peek());
        EXPECT_EQ(list.scopeCardText(), u"All scopes"_s);
        ASSERT_EQ(rig.queries.size(), 1u);
        EXPECT_EQ(rig.lastQuery().attempted, false);
        EXPECT_FALSE(rig.lastQuery().spaceId.has_value());
        EXPECT_FALSE(rig.lastQuery().scopeType.has_value());
        EXPECT_EQ(rig.lastQuery().size, 20);
    }
}

TEST(TestsListArguments, AHashOfArgumentsIsReadLikeAMap)
{
    ListRig rig;
    QVariantHash hash;
    hash.insert(u"progressFilter"_s, u"DONE"_s);
    auto& list = rig.open(hash);
    EXPECT_EQ(list.progressFilter.peek(), u"DONE"_s);
    EXPECT_FALSE(rig.lastQuery().attempted.has_value());
}

TEST(TestsListArguments, ASpaceWithoutAScopeNarrowsByItsNameOrOneVaskOnly)
{
    struct Case
    {
        QVariantMap arguments;
        QString card;
    };
    const std::vector<Case> cases{
        {args({{u"scopeSpaceId"_s, u"space-g"_s}}), u"One Vask only"_s},
        {args({{u"scopeSpaceId"_s, u"space-g"_s}, {u"scopeSpaceName"_s, u"Form 2"_s}}), u"Form 2"_s},
    };
    for (const Case& c : cases) {
        ListRig rig;
        auto& list = rig.open(c.arguments);
        EXPECT_EQ(list.scopeCardText(), c.card);
        EXPECT_TRUE(list.isNarrowed.peek());
        EXPECT_EQ(rig.lastQuery().spaceId, u"space-g"_s);
        EXPECT_FALSE(rig.lastQuery().scopeType.has_value());
    }
}

TEST(TestsListArguments, TheCourseOfTheSpaceLabelsTheListButStaysOffTheQuery)
{
    const QVariantMap groupPage = args({{u"scopeSpaceId"_s, u"space-g"_s},
                                        {u"scopeSpaceName"_s, u"Form 2"_s},
                                        {u"courseOfSpace"_s, true},
                                        {u"scopeType"_s, u"COURSE"_s},
                                        {u"scopeId"_s, u"course-1"_s},
                                        {u"scopeLabel"_s, u"Course: Algebra"_s}});
    ListRig rig;
    auto& list = rig.open(groupPage);
    EXPECT_TRUE(list.courseOfSpace());
    EXPECT_EQ(list.scopeCardText(), u"Course: Algebra"_s);
    EXPECT_TRUE(list.isNarrowed.peek());
    EXPECT_EQ(list.scopeSpaceCourseId(), u"course-1"_s);
    EXPECT_EQ(rig.lastQuery().spaceId, u"space-g"_s);
    EXPECT_FALSE(rig.lastQuery().scopeType.has_value());
    EXPECT_FALSE(rig.lastQuery().scopeId.has_value());

    // The text "true" is not the boolean: the scope goes to the server.
    QVariantMap asText = groupPage;
    asText.insert(u"courseOfSpace"_s, u"true"_s);
    ListRig other;
    auto& textual = other.open(asText);
    EXPECT_FALSE(textual.courseOfSpace());
    EXPECT_FALSE(textual.scopeSpaceCourseId().has_value());
    EXPECT_EQ(other.lastQuery().scopeType, u"COURSE"_s);
    EXPECT_EQ(other.lastQuery().scopeId, u"course-1"_s);
}

TEST(TestsListQuery, AScopeWithoutASpaceTakesTheCurrentSpaceOnceAndKeepsIt)
{
    ListRig rig;
    auto& list = rig.open(args({{u"scopeType"_s, u"MODULE"_s}, {u"scopeId"_s, u"mod-1"_s}}));
    EXPECT_EQ(rig.lastQuery().spaceId, u"space-me"_s);
    EXPECT_EQ(rig.lastQuery().scopeType, u"MODULE"_s);
    EXPECT_EQ(list.scopeSpaceId(), u"space-me"_s);
    const int asked = rig.spaceCalls;

    list.setStatusFilter(u"ARCHIVED"_s);
    rig.settle();
    EXPECT_EQ(rig.spaceCalls, asked); // remembered
    EXPECT_EQ(rig.lastQuery().status, u"ARCHIVED"_s);
    EXPECT_EQ(rig.lastQuery().spaceId, u"space-me"_s);

    list.createTest();
    ASSERT_EQ(rig.opened.size(), 1u);
    EXPECT_EQ(rig.opened.back().first, qm::Routes::testCreate);
    const QVariantMap sent = rig.opened.back().second.toMap();
    EXPECT_EQ(sent.value(u"scopeType"_s).toString(), u"MODULE"_s);
    EXPECT_EQ(sent.value(u"scopeId"_s).toString(), u"mod-1"_s);
    EXPECT_EQ(sent.value(u"scopeSpaceId"_s).toString(), u"space-me"_s);
    EXPECT_TRUE(sent.contains(u"scopeLabel"_s));
}

TEST(TestsListQuery, WithoutACurrentSpaceTheScopedLoadFails)
{
    ListRig rig;
    rig.mySpace.reset();
    auto& list = rig.open(args({{u"scopeType"_s, u"MODULE"_s}, {u"scopeId"_s, u"mod-1"_s}}));
    EXPECT_TRUE(rig.queries.empty());
    EXPECT_TRUE(list.error.peek().has_value());
    EXPECT_FALSE(list.scopeSpaceId().has_value());
}

TEST(TestsListQuery, OnlyAChangeAcrossToDoReloads)
{
    struct Case
    {
        QString from, to;
        bool reloads;
        std::optional<bool> attempted; // of the new request
    };
    const std::vector<Case> cases{
        {u"TODO"_s, u"DONE"_s, true, std::nullopt}, {u"DONE"_s, u"ALL"_s, false, std::nullopt},
        {u"ALL"_s, u"DONE"_s, false, std::nullopt}, {u"ALL"_s, u"TODO"_s, true, false},
        {u"TODO"_s, u"TODO"_s, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.from + u" -> "_s + c.to).toStdString());
        ListRig rig;
        auto& list = rig.open(args({{u"progressFilter"_s, c.from}}));
        const std::size_t before = rig.queries.size();
        list.setProgressFilter(c.to);
        rig.settle();
        EXPECT_EQ(rig.queries.size(), before + (c.reloads ? 1 : 0));
        EXPECT_EQ(list.progressFilter.peek(), c.to);
        if (c.reloads) {
            EXPECT_EQ(rig.lastQuery().attempted, c.attempted);
        }
    }
}

TEST(TestsListQuery, TheSpaceFilterNeverReloads)
{
    ListRig rig;
    rig.answer = {summary(u"1"_s, u"a"_s), summary(u"2"_s, u"b"_s)};
    auto& list = rig.open();
    const std::size_t before = rig.queries.size();
    list.setSpaceFilter(u"b"_s);
    rig.settle();
    EXPECT_EQ(rig.queries.size(), before);
    ASSERT_EQ(list.visibleTests.peek().size(), 1u);
    EXPECT_EQ(list.visibleTests.peek().front().id, u"2"_s);
}

TEST(TestsListFilters, ProgressAndSpaceNarrowTheLoadedTests)
{
    ListRig rig;
    rig.answer = {summary(u"todo-a"_s, u"a"_s, false), summary(u"done-a"_s, u"a"_s, true),
                  summary(u"done-b"_s, u"b"_s, true), summary(u"todo-b"_s, u"b"_s, false)};
    auto& list = rig.open(args({{u"progressFilter"_s, u"ALL"_s}}));
    const auto ids = [&] {
        std::vector<QString> out;
        for (const auto& t : list.visibleTests.peek())
            out.push_back(*t.id);
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<QString>{u"todo-a"_s, u"done-a"_s, u"done-b"_s, u"todo-b"_s}));
    list.setProgressFilter(u"DONE"_s);
    EXPECT_EQ(ids(), (std::vector<QString>{u"done-a"_s, u"done-b"_s}));
    list.setSpaceFilter(u"b"_s);
    EXPECT_EQ(ids(), (std::vector<QString>{u"done-b"_s}));

    // "Show all": every progress, every space; status and scope stay.
    list.setStatusFilter(u"ARCHIVED"_s);
    rig.settle();
    list.showAll();
    rig.settle();
    EXPECT_EQ(list.progressFilter.peek(), u"ALL"_s);
    EXPECT_FALSE(list.spaceFilter.peek().has_value());
    EXPECT_EQ(list.statusFilter.peek(), u"ARCHIVED"_s);
    EXPECT_EQ(ids().size(), 4u);
}

TEST(TestsListFilters, ToDoKeepsAnAttemptedDailyTestOnlyWhileItsReTestIsOpenOnTheServersClock)
{
    // Sat once, one sitting left, a re-test window that ends 10 minutes after the device's now.
    TestSummary daily = summary(u"daily"_s, u"a"_s, true);
    daily.lifecycle = u"COMPLETED"_s;
    daily.sittingsLeft = 1;
    const QDateTime deviceNow = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    daily.retakeUntil = qm::api::Instant::fromQDateTime(deviceNow.addSecs(600));
    TestSummary sat = summary(u"sat"_s, u"a"_s, true);

    struct Case
    {
        bool dailyOn;
        qint64 serverAhead;
        bool shown;
    };
    const std::vector<Case> cases{
        {false, 0, false},   // daily tests off: attempted means done
        {true, 0, true},     // window open
        {true, 3600, false}, // the server is an hour ahead: the window has closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dailyOn << " " << c.serverAhead);
        ListRig rig;
        rig.daily = c.dailyOn;
        rig.serverAheadSecs = c.serverAhead;
        rig.answer = {daily, sat};
        auto& list = rig.open();
        const auto& shown = list.visibleTests.peek();
        EXPECT_EQ(shown.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(shown.front().id, u"daily"_s);
        }
        EXPECT_EQ(list.dailyLifecycle(daily).has_value(), c.dailyOn);
        EXPECT_EQ(list.dailyLine(daily).has_value(), c.dailyOn);
        EXPECT_FALSE(list.dailyLifecycle(sat).has_value());
    }
}

TEST(TestsListFilters, SpacesInViewFollowFirstAppearanceAndTheLastLabel)
{
    ListRig rig;
    TestSummary first = summary(u"1"_s, u"b"_s);
    first.spaceLabel = u"Old name"_s;
    TestSummary noSpace = summary(u"2"_s);
    noSpace.spaceId.reset();
    TestSummary other = summary(u"3"_s, u"a"_s);
    other.spaceLabel.reset();
    TestSummary renamed = summary(u"4"_s, u"b"_s);
    renamed.spaceLabel = u"Form 2"_s;
    rig.answer = {first, noSpace, other, renamed};
    auto& list = rig.open();
    const std::vector<std::pair<QString, QString>> expected{{u"b"_s, u"Form 2"_s},
                                                            {u"a"_s, u"Unknown space"_s}};
    EXPECT_EQ(list.spacesInView.peek(), expected);
}

TEST(TestsListTexts, ScopeLabelsAndRowLines)
{
    struct Case
    {
        std::optional<qm::api::TestSummaryScopeNodeTypeEnum> type;
        std::optional<QString> title;
        QString label;
    };
    using T = qm::api::TestSummaryScopeNodeTypeEnum;
    const std::vector<Case> cases{
        {std::nullopt, u"Ignored"_s, u"Explicit selection"_s},
        {T::COURSE, std::nullopt, u"Course"_s},
        {T::COURSE, u""_s, u"Course"_s},
        {T::KNOWLEDGE_POINT, u"Osmosis"_s, u"Knowledge point: Osmosis"_s},
        {T::RESOURCE, u"Past paper 2024"_s, u"Resource: Past paper 2024"_s},
    };
    for (const Case& c : cases) {
        TestSummary s;
        s.scopeNodeType = c.type;
        s.scopeNodeTitle = c.title;
        EXPECT_EQ(TestsListController::scopeLabelOf(s), c.label);
    }

    TestSummary row;
    row.spaceLabel = u"Form 2"_s;
    row.scopeNodeType = T::COURSE;
    row.scopeNodeTitle = u"Algebra"_s;
    row.questionCount = 12;
    EXPECT_EQ(TestsListController::rowDetailLine(row), u"Form 2 · Course: Algebra · 12 questions"_s);
    row.spaceLabel = u""_s;
    row.questionCount.reset();
    EXPECT_EQ(TestsListController::rowDetailLine(row), u"Course: Algebra · 0 questions"_s);
}

TEST(TestsListTexts, DisputeTooltipAndPill)
{
    struct Case
    {
        qint64 count;
        QString tooltip;
        std::optional<QString> pill;
    };
    const std::vector<Case> cases{
        {0, u"Disputes"_s, std::nullopt},
        {1, u"1 dispute in progress"_s, u"1"_s},
        {3, u"3 disputes in progress"_s, u"3"_s},
        {9, u"9 disputes in progress"_s, u"9"_s},
        {10, u"10 disputes in progress"_s, u"9+"_s},
        {250, u"250 disputes in progress"_s, u"9+"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TestsListController::disputesTooltip(c.count), c.tooltip);
        EXPECT_EQ(TestsListController::disputesPill(c.count), c.pill);
    }
}

TEST(TestsListStart, CountsOngoingDisputesAndKeepsTheCountWhenThatFails)
{
    ListRig rig;
    rig.disputeCount = 4;
    auto& list = rig.open();
    EXPECT_EQ(list.disputes.peek(), 4);
    EXPECT_EQ(rig.pendingRefreshes, 1);
    rig.disputeCount.reset();
    list.loadDisputeCount();
    rig.settle();
    EXPECT_EQ(list.disputes.peek(), 4);
}

TEST(TestsListScope, APickedScopeInAnotherSpaceSwitchesTheSpaceAndTheSameSpaceKeepsItsName)
{
    ListRig rig;
    auto& list = rig.open(args({{u"scopeSpaceId"_s, u"space-g"_s},
                                {u"scopeSpaceName"_s, u"Form 2"_s},
                                {u"courseOfSpace"_s, true},
                                {u"scopeType"_s, u"COURSE"_s},
                                {u"scopeId"_s, u"course-1"_s}}));
    list.setScopeFilter({.type = u"MODULE"_s,
                         .id = u"m"_s,
                         .label = u"Module: M"_s,
                         .spaceId = u"space-g"_s,
                         .spaceName = u"Renamed"_s});
    rig.settle();
    EXPECT_FALSE(list.courseOfSpace());
    EXPECT_EQ(list.scopeSpaceName(), u"Form 2"_s);
    EXPECT_EQ(rig.lastQuery().scopeType, u"MODULE"_s);   // no longer the space's own course
    EXPECT_EQ(list.scopeSpaceCourseId(), u"course-1"_s); // still the incoming space

    list.setScopeFilter({.type = u"COURSE"_s,
                         .id = u"c2"_s,
                         .label = u"Course: C2"_s,
                         .spaceId = u"space-h"_s,
                         .spaceName = u"Form 3"_s});
    rig.settle();
    EXPECT_EQ(list.scopeSpaceId(), u"space-h"_s);
    EXPECT_EQ(list.scopeSpaceName(), u"Form 3"_s);
    EXPECT_EQ(rig.lastQuery().spaceId, u"space-h"_s);
    EXPECT_FALSE(list.scopeSpaceCourseId().has_value());

    list.clearScopeFilter();
    rig.settle();
    EXPECT_FALSE(list.isNarrowed.peek());
    EXPECT_FALSE(list.scopeSpaceId().has_value());
    EXPECT_FALSE(rig.lastQuery().spaceId.has_value());
    EXPECT_FALSE(rig.lastQuery().scopeType.has_value());
    EXPECT_EQ(list.scopeCardText(), u"All scopes"_s);
}

TEST(TestsListScope, ASpaceOnlyLabelGoesWithTheFirstPickedScope)
{
    ListRig rig;
    auto& list = rig.open(args({{u"scopeSpaceId"_s, u"space-g"_s}}));
    list.setScopeFilter({.type = u"COURSE"_s, .id = u"c"_s, .label = u"Course: C"_s});
    rig.settle();
    EXPECT_FALSE(list.spaceOnlyLabel.peek().has_value());
    EXPECT_EQ(list.scopeCardText(), u"Course: C"_s);
    EXPECT_EQ(rig.lastQuery().spaceId, u"space-g"_s);
}

TEST(TestsListScope, TheScopeCardOpensThePickerOnTheCurrentSpaceAndAppliesThePick)
{
    ListRig rig;
    rig.picked =
        qm::TestScopeSelection{u"space-h"_s, u"SUBTOPIC"_s, u"sub-1"_s, u"Subtopic: Waves"_s, u"Form 3"_s};
    auto& list = rig.open(args({{u"scopeSpaceId"_s, u"space-g"_s},
                                {u"scopeSpaceName"_s, u"Form 2"_s},
                                {u"courseOfSpace"_s, true},
                                {u"scopeType"_s, u"COURSE"_s},
                                {u"scopeId"_s, u"course-1"_s}}));
    list.pickScope();
    rig.settle();
    ASSERT_EQ(rig.pickerInputs.size(), 1u);
    EXPECT_EQ(rig.pickerInputs[0].spaceId, u"space-me"_s);
    EXPECT_EQ(rig.pickerInputs[0].startIn, u"space-g"_s);
    EXPECT_EQ(rig.pickerInputs[0].startInLabel, u"Form 2"_s);
    EXPECT_EQ(rig.pickerInputs[0].startInCourseId, u"course-1"_s);
    EXPECT_EQ(list.scopeCardText(), u"Subtopic: Waves"_s);
    EXPECT_EQ(list.scopeSpaceId(), u"space-h"_s);
    EXPECT_EQ(rig.lastQuery().scopeId, u"sub-1"_s);

    // Dismissed: nothing changes. No current space: nothing opens.
    rig.picked.reset();
    const std::size_t requests = rig.queries.size();
    list.pickScope();
    rig.settle();
    EXPECT_EQ(rig.queries.size(), requests);
    rig.mySpace.reset();
    list.pickScope();
    rig.settle();
    EXPECT_EQ(rig.pickerInputs.size(), 2u);
}

TEST(TestsListNavigation, RowsAndCreateTest)
{
    ListRig rig;
    auto& list = rig.open();
    TestSummary noId;
    list.openTest(noId);
    EXPECT_TRUE(rig.opened.empty());
    list.openTest(summary(u"t-9"_s));
    ASSERT_EQ(rig.opened.size(), 1u);
    EXPECT_EQ(rig.opened.back().first, u"/home/test/t-9"_s);

    // Create test passes the scope only when type, id and space are all known.
    list.createTest();
    EXPECT_EQ(rig.opened.back().first, u"/home/test/create"_s);
    EXPECT_FALSE(rig.opened.back().second.isValid());
    ListRig spaced;
    auto& withSpace = spaced.open(
        args({{u"scopeSpaceId"_s, u"s"_s}, {u"scopeType"_s, u"COURSE"_s}, {u"scopeLabel"_s, u"L"_s}}));
    withSpace.createTest();
    EXPECT_FALSE(spaced.opened.back().second.isValid()); // no scope id

    list.openDisputes();
    EXPECT_EQ(rig.opened.back().first, u"/home/disputes"_s);
}

TEST(TestsListLoad, ARefusalEmptiesTheListAndAnOfflineRefreshStaysQuiet)
{
    ListRig rig;
    rig.answer = {summary(u"1"_s), summary(u"2"_s)};
    auto& list = rig.open(args({{u"progressFilter"_s, u"ALL"_s}}));
    ASSERT_EQ(list.tests.peek().size(), 2u);

    rig.failure = std::make_exception_ptr(offline());
    list.load();
    rig.settle();
    EXPECT_EQ(list.tests.peek().size(), 2u);
    EXPECT_FALSE(list.error.peek().has_value());
    EXPECT_FALSE(list.list.peek().refreshError.has_value());

    rig.failure = std::make_exception_ptr(statusFailure(403));
    list.load();
    rig.settle();
    EXPECT_TRUE(list.tests.peek().empty());
    EXPECT_TRUE(list.error.peek().has_value());

    rig.failure = nullptr;
    list.load();
    rig.settle();
    EXPECT_EQ(list.tests.peek().size(), 2u);
    EXPECT_FALSE(list.error.peek().has_value());
}

TEST(TestsListLoad, ShownAgainItReloadsOnlyAfterThirtySeconds)
{
    ListRig rig;
    auto& list = rig.open();
    const std::size_t before = rig.queries.size();
    rig.clock.advance(std::chrono::seconds(30));
    list.onShown();
    rig.settle();
    EXPECT_EQ(rig.queries.size(), before);
    rig.clock.advance(std::chrono::seconds(1));
    list.onShown();
    rig.settle();
    EXPECT_EQ(rig.queries.size(), before + 1);
}

} // namespace
