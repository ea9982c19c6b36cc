// The creation and chooser pages over the screen harness and the demo service, with the real
// test, space and groups services: a personal test from a picked scope and source, a group's
// daily test handed to the chooser with its candidates sheet, the composer, that after creating,
// the creation pages are gone from the stack, and where the keyboard focus goes when a row's
// buttons change the paper or the composer. Shots under shots/tests/.
#include "account_transport.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/test_review/curated_test_draft.h"
#include "app/core/test_review/daily_tests.h"
#include "app/core/test_review/test_service.h"
#include "app/features/tests/choose/choose_test_questions_binding.h"
#include "app/features/tests/choose/choose_test_questions_view.h"
#include "app/features/tests/create/composition_composer.h"
#include "app/features/tests/create/test_create_binding.h"
#include "app/features/tests/create/test_create_pickers.h"
#include "app/features/tests/create/test_create_view.h"
#include "box_settle.h"
#include "demo_accounts.h"
#include "demo_data.h"
#include "platform/state/navigator.h"
#include "platform/storage/key_value_box.h"
#include "qt_printers.h"
#include "quillmere_api_client/api/feature_flags_api.h"
#include "quillmere_api_client/api/groups_api.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/tests_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_icon_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>

namespace {

using namespace qm;
using namespace qm::test;

QCoro::Task<std::optional<TestScopeSelection>> scopeAnswer(std::optional<TestScopeSelection> s)
{
    co_return s;
}
QCoro::Task<std::optional<QDateTime>> timeAnswer(std::optional<QDateTime> t) { co_return t; }

class TestCreateScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(ScreenHarness::shotsDir() + QStringLiteral("/tests"));
        screen.fakeClock()->setNowMs(QDateTime::currentMSecsSinceEpoch());
        qm::setDeviceZoneOffsetForTests([] { return 3600; });
        _box = KeyValueBox::open(_folder.path(), QStringLiteral("default"));
        _transport = demoAccountTransport(screen, _network, demoStaffEmail);
        ServiceRegistry& r = screen.registry();
        KeyValueBox* box = _box.get();
        r.put(std::make_shared<TestService>(
            std::make_shared<qm::api::TestsApi>(_transport), _transport,
            [box]() -> KeyValueBox& { return *box; }, &screen.clock()));
        _spaces = std::make_shared<SpaceService>(std::make_shared<qm::api::SpacesApi>(_transport));
        r.put(_spaces);
        r.put(std::make_shared<GroupsService>(std::make_shared<qm::api::GroupsApi>(_transport)));
        setScopePickerForTests([this](QWidget*, ServiceRegistry*, TestScopePickerInputs inputs) {
            pickerInputs.push_back(inputs);
            return scopeAnswer(nextScope);
        });
        setDateTimePickerForTests(
            [this](QWidget*, std::optional<QDateTime>) { return timeAnswer(nextTime); });

        RouteEntry create;
        create.pattern = Routes::testCreate;
        create.binding = std::make_shared<TestCreateBinding>();
        create.view = [](const RouteContext& route) -> QWidget* { return new TestCreateView(route); };
        RouteEntry chooser;
        chooser.pattern = Routes::chooseTestQuestions;
        chooser.binding = std::make_shared<ChooseTestQuestionsBinding>();
        chooser.view = [](const RouteContext& route) -> QWidget* {
            return new ChooseTestQuestionsView(route);
        };
        RouteEntry detail;
        detail.pattern = Routes::testDetail;
        detail.view = [](const RouteContext& route) -> QWidget* {
            auto* label = new QLabel(route.param(QStringLiteral("testId")));
            label->setObjectName(QStringLiteral("stand-in-detail"));
            return label;
        };
        RouteEntry feed;
        feed.pattern = Routes::homeFeed;
        feed.view = [](const RouteContext&) -> QWidget* {
            auto* label = new QLabel(QStringLiteral("feed"));
            label->setObjectName(QStringLiteral("stand-in-feed"));
            return label;
        };
        screen.setRoutes({feed, create, chooser, detail});
    }
    void TearDown() override
    {
        setScopePickerForTests({});
        setDateTimePickerForTests({});
        qm::setDeviceZoneOffsetForTests({});
    }

    void switches(QJsonObject on)
    {
        auto flags = std::make_shared<FeatureFlagService>(
            std::make_shared<qm::api::FeatureFlagsApi>(_transport), *_box);
        auto put = _box->put(FeatureFlagService::storageKey, on);
        qm::testing::settleBox(*_box);
        screen.registry().put(flags);
    }
    void enterClassGroup()
    {
        screen.service().json(
            "GET", "/api/v1/groups/:groupId", 200,
            R"({"id":"grp-form4","spaceId":"demo-vask-1","name":"Form 4B Biology",)"
            R"("courseId":"demo-course-bio","courseTitle":"Biology 101","myRole":"TUTOR",)"
            R"("canRunDailyTests":true,"canAuthorQuestions":true,"seatForAnotherCourse":false})");
        _spaces->enterGroupSpace(QStringLiteral("grp-form4"), QStringLiteral("Form 4B Biology"),
                                                                             QStringLiteral("demo-vask-1"));
    }
    bool clickSwitch(const QString& name)
    {
        auto* button = screen.waitFor<QAbstractButton>(name);
        if (!button) return false;
        button->click();
        screen.settle();
        return true;
    }
    std::vector<QString> stackPatterns()
    {
        std::vector<QString> patterns;
        for (const auto& page : screen.navigator().stack())
            patterns.push_back(page.pattern);
        return patterns;
    }
    QJsonObject lastCreation()
    {
        const auto posted = screen.service().requestsTo("POST", "/api/v1/tests");
        return posted.empty() ? QJsonObject() : posted.back().json.object();
    }

    ScreenHarness screen;
    QTemporaryDir _folder;
    std::unique_ptr<KeyValueBox> _box;
    QNetworkAccessManager _network;
    std::shared_ptr<qm::api::Transport> _transport;
    std::shared_ptr<SpaceService> _spaces;
    std::optional<TestScopeSelection> nextScope;
    std::optional<QDateTime> nextTime;
    std::vector<TestScopePickerInputs> pickerInputs;
};

TEST_F(TestCreateScreen, APersonalTestFromAPickedScopeAndSourceReplacesTheForm)
{
    switches(QJsonObject{{"test_mix_controls", true}});
    ASSERT_TRUE(screen.open(Routes::homeFeed));
    ASSERT_TRUE(screen.push(Routes::testCreate));
    EXPECT_FALSE(screen.find("test-create-audience"));
    EXPECT_FALSE(screen.find("test-create-daily"));
    EXPECT_EQ(screen.text("test-create-submit"), QStringLiteral("Create Test"));
    screen.shotSet(QStringLiteral("tests/create-empty"));

    nextScope = TestScopeSelection{QStringLiteral("demo-personal"),
        QStringLiteral("MODULE"), QStringLiteral("mod-cells"), QStringLiteral("Module: Cell biology"),
                                                                              std::nullopt};
    ASSERT_TRUE(screen.click("test-create-scope"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text("test-create-available") ==
               QStringLiteral("40 questions available \u00B7 30 new to you");
    }));
    EXPECT_EQ(screen.text("test-create-scope-label"), QStringLiteral("Module: Cell biology"));
    ASSERT_TRUE(screen.waitFor("test-create-sources"));
    EXPECT_FALSE(screen.find<qm::QMCheckRow>("test-create-source-PAST_PAPER")->isEnabled());
    EXPECT_EQ(screen.text("test-create-balanced-line"), QStringLiteral("3 easy, 5 medium, 2 hard"));
    ASSERT_TRUE(screen.click("test-create-source-SYLLABUS"));
    ASSERT_TRUE(screen.waitUntil([&] {
        const auto previews = screen.service().requestsTo("GET", "/api/v1/tests/scope-preview");
        return !previews.empty() && previews.back().queryValue("sourceMode") == "SYLLABUS";
    }));
    screen.type("test-create-title", QStringLiteral("Cells recap "));
    ASSERT_TRUE(screen.waitForAnimations()); // the title's label has floated onto the border
    screen.shotSet(QStringLiteral("tests/create-source"));

    ASSERT_TRUE(screen.click("test-create-submit"));
    ASSERT_TRUE(screen.waitFor("stand-in-detail"));
    EXPECT_EQ(screen.text("stand-in-detail"), QStringLiteral("demo-test-1"));
    EXPECT_EQ(stackPatterns(), (std::vector<QString>{Routes::homeFeed, Routes::testDetail}));
    const QJsonObject body = lastCreation();
    EXPECT_EQ(body.value("title").toString(), QStringLiteral("Cells recap"));
    EXPECT_EQ(body.value("sourceMode").toString(), QStringLiteral("SYLLABUS"));
    EXPECT_FALSE(body.contains("daily"));
}

TEST_F(TestCreateScreen, AGroupsDailyTestGoesThroughTheChooserAndIsCreatedOnce)
{
    switches(QJsonObject{{"daily_tests", true},
                         {"test_mix_controls", true},
                         {"per_student_papers", true},
                         {"exam_reserve", true}});
    enterClassGroup();
    ASSERT_TRUE(screen.open(Routes::homeFeed));
    ASSERT_TRUE(screen.push(Routes::testCreate));
    ASSERT_TRUE(screen.waitFor("test-create-audience"));
    EXPECT_EQ(screen.text("test-create-audience-group"), QStringLiteral("All of Form 4B Biology"));
    ASSERT_TRUE(screen.click("test-create-audience-group"));
    ASSERT_TRUE(screen.waitFor("test-create-mode"));
    ASSERT_TRUE(screen.waitFor("test-create-exam"));
    screen.shotSet(QStringLiteral("tests/create-group"));

    ASSERT_TRUE(clickSwitch("test-create-daily"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("test-create-mode"); }));
    EXPECT_FALSE(screen.find("test-create-exam"));
    EXPECT_FALSE(screen.find("test-create-review-after-close"));
    EXPECT_EQ(screen.text("test-create-submit"), QStringLiteral("Choose the questions"));
    EXPECT_EQ(screen.text("test-create-scope-label"), QStringLiteral("Biology 101"));
    EXPECT_EQ(screen.text("test-create-ends-title"), QStringLiteral("Ends: not set"));
    ASSERT_TRUE(screen.click("test-create-limit-45"));
    const QDateTime end = screen.clock().now().addDays(3);
    nextTime = QDateTime(end.toLocalTime().date(), QTime(17, 30), Qt::LocalTime);
    ASSERT_TRUE(screen.click("test-create-ends"));
    ASSERT_TRUE(screen.waitFor("test-create-ends-clear"));
    EXPECT_TRUE(screen.text("test-create-ends-title").startsWith(QStringLiteral("Ends: ")));
    EXPECT_NE(screen.text("test-create-ends-title"), QStringLiteral("Ends: not set"));
    screen.type("test-create-title", QStringLiteral("Daily starter"));
    ASSERT_TRUE(screen.waitForAnimations());
    screen.shotSet(QStringLiteral("tests/create-daily"));

    ASSERT_TRUE(screen.click("test-create-submit"));
    ASSERT_TRUE(screen.waitFor("choose-paper"));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.find("choose-row-9"); }));
    EXPECT_EQ(screen.text("choose-create"), QStringLiteral("Create daily test with 10"));
    EXPECT_TRUE(screen.find("choose-daily-note"));
    screen.shotSet(QStringLiteral("tests/chooser"));

    ASSERT_TRUE(screen.click("choose-add"));
    ASSERT_TRUE(screen.waitFor("choose-browse-demo-cq-40"));
    ASSERT_TRUE(screen.waitFor("choose-browse-more"));
    screen.shotSet(QStringLiteral("tests/chooser-candidates"));
    ASSERT_TRUE(screen.click("choose-browse-done"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("choose-candidates"); }));

    ASSERT_TRUE(screen.click("choose-remove-0"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("choose-create") == QStringLiteral("Create daily test with 9"); }));
    ASSERT_TRUE(screen.click("choose-create"));
    ASSERT_TRUE(screen.waitFor("stand-in-detail"));
    // The form and the chooser are gone: going back cannot create the test again.
    EXPECT_EQ(stackPatterns(), (std::vector<QString>{Routes::homeFeed, Routes::testDetail}));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/tests").size(), 1u);
    const QJsonObject body = lastCreation();
    EXPECT_EQ(body.value("daily").toBool(), true);
    EXPECT_TRUE(body.contains("endsAt"));
    EXPECT_EQ(body.value("timeLimitSeconds").toInt(), 2700);
    EXPECT_EQ(body.value("questionIds").toArray().size(), 9);
    EXPECT_FALSE(body.contains("kind"));
    EXPECT_FALSE(body.contains("shuffleOptions"));
}

TEST_F(TestCreateScreen, TheComposerCollectsRowsAndCannotBeUsed)
{
    ASSERT_TRUE(screen.open(Routes::testCreate));
    EXPECT_FALSE(screen.find("composition-composer"));
    ASSERT_TRUE(screen.click("test-create-advanced"));
    ASSERT_TRUE(screen.waitFor("composition-composer"));
    EXPECT_FALSE(screen.find<QAbstractButton>("composition-use")->isEnabled());
    EXPECT_EQ(screen.find<QMButton>("composition-add")->iconKind(), QMIconKind::add);
    nextScope = TestScopeSelection{QStringLiteral("s"),
        QStringLiteral("COURSE"), QStringLiteral("c1"), QStringLiteral("Course: Biology 101"), std::nullopt};
    // A click lands where the button is on screen: bring it into the page's view first.
    const auto clickAdd = [&] {
        return screen.reveal("composition-add") && screen.click("composition-add");
    };
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(clickAdd());
        ASSERT_TRUE(screen.waitFor(QStringLiteral("composition-row-") + QString::number(i)));
    }
    nextScope.reset(); // dismissed: nothing changes
    ASSERT_TRUE(clickAdd());
    screen.settle();
    auto* composer = screen.find<CompositionComposer>("composition-composer");
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->rows().size(), 2u); // the same scope twice gives two rows
    EXPECT_TRUE(pickerInputs.back().spaceId.size() > 0);
    EXPECT_FALSE(pickerInputs.back().startIn);
    if (auto* scroll = screen.find<QWidget>("test-create-scroll")) {
        auto* area = qobject_cast<QAbstractScrollArea*>(scroll);
        if (area) area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    }
    composer->addRow(TestScopeSelection{QStringLiteral("s"), QStringLiteral("MODULE"), QStringLiteral("m3"), QStringLiteral("Module: Genetics"), std::nullopt});
    composer->removeRow(1);
    ASSERT_EQ(composer->rows().size(), 2u);
    EXPECT_EQ(composer->rows()[1].selection.label, QStringLiteral("Module: Genetics"));
    screen.settle();
    screen.shotSet(QStringLiteral("tests/composer"));
    EXPECT_EQ(composer->rows()[0].count, 5);
}

// Presses a button from the keyboard: it takes the focus as Tab gives it, then Space.
bool pressFromKeyboard(ScreenHarness& screen, const QString& key)
{
    auto* button = screen.find<QAbstractButton>(key);
    if (!button || !button->isEnabled()) return false;
    screen.window().activateWindow();
    if (!QTest::qWaitForWindowActive(&screen.window())) return false;
    button->setFocus(Qt::TabFocusReason);
    if (!button->hasFocus()) return false;
    return screen.press(key, Qt::Key_Space);
}

// The key of the focused widget, in the page's window that is still the active one (a label
// shown for a moment as a window of its own would take the keyboard away).
QString focusKey(ScreenHarness& screen)
{
    if (!screen.window().isActiveWindow()) return QStringLiteral("(another window)");
    const QWidget* focused = QApplication::focusWidget();
    return focused && focused->isVisible() ? focused->objectName() : QString();
}

TEST_F(TestCreateScreen, TheChoosersRowButtonsKeepTheKeyboardFocusWhenThePaperIsDrawnAgain)
{
    CuratedTestDraft draft;
    draft.spaceId = QStringLiteral("demo-vask-1");
    draft.scopeType = QStringLiteral("COURSE");
    draft.scopeId = QStringLiteral("demo-course-bio");
    draft.scopeLabel = QStringLiteral("Biology 101");
    draft.count = 5;
    draft.title = QStringLiteral("Focus check");
    ASSERT_TRUE(screen.open(Routes::homeFeed));
    ASSERT_TRUE(screen.push(Routes::chooseTestQuestions, QVariant::fromValue(draft)));
    ASSERT_TRUE(screen.waitFor("choose-row-4"));
    // "Suggest another" swaps the question: not the app bar's refresh glyph.
    EXPECT_EQ(screen.find<QMIconButton>("choose-swap-0")->iconKind(), QMIconKind::swap);

    struct Case
    {
        const char* press;
        const char* focusedAfter;
        int rowsAfter;
    };
    // In turn, on one paper of five.
    const std::vector<Case> cases{
        {"choose-down-0", "choose-down-1", 5},     // the moved row's own button
        {"choose-up-3", "choose-up-2", 5},         //
        {"choose-up-1", "choose-down-0", 5},       // the top row has no way up: its way down
        {"choose-down-3", "choose-up-4", 5},       // the last row has no way down: its way up
        {"choose-swap-2", "choose-swap-2", 5},     // after the new question arrives
        {"choose-remove-1", "choose-remove-1", 4}, // the row that took its place
        {"choose-remove-3", "choose-remove-2", 3}, // the last row: the one before it
        {"choose-remove-0", "choose-remove-0", 2}, {"choose-remove-1", "choose-remove-0", 1},
        {"choose-remove-0", "choose-add", 0}, // nothing left: the way to fill it again
    };
    for (const Case& c : cases) {
        const QString pressed = QString::fromLatin1(c.press);
        ASSERT_TRUE(pressFromKeyboard(screen, pressed)) << c.press;
        const QString expected = QString::fromLatin1(c.focusedAfter);
        EXPECT_TRUE(screen.waitUntil([&] { return focusKey(screen) == expected; }))
            << c.press << " left the focus on " << focusKey(screen).toStdString();
        const QString lastRow = QStringLiteral("choose-row-") + QString::number(c.rowsAfter - 1);
        EXPECT_TRUE(c.rowsAfter == 0 ? screen.waitFor("choose-empty") != nullptr
                                     : screen.find(lastRow) != nullptr)
            << c.press;
        EXPECT_FALSE(screen.find(QStringLiteral("choose-row-") + QString::number(c.rowsAfter))) << c.press;
    }

    // A click moves rows without taking the focus anywhere.
    ASSERT_TRUE(screen.click("choose-suggest-again"));
    ASSERT_TRUE(screen.waitFor("choose-row-4"));
    auto* title = screen.find("choose-title");
    ASSERT_TRUE(title);
    title->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(screen.click("choose-down-0"));
    screen.settle();
    EXPECT_FALSE(focusKey(screen).startsWith(QStringLiteral("choose-down")))
                 << focusKey(screen).toStdString();
}

TEST_F(TestCreateScreen, RemovingAComposerRowFromTheKeyboardLeavesTheFocusOnTheNextRow)
{
    ASSERT_TRUE(screen.open(Routes::testCreate));
    ASSERT_TRUE(screen.click("test-create-advanced"));
    auto* composer = screen.waitFor<CompositionComposer>("composition-composer");
    ASSERT_TRUE(composer);
    for (const char* label : {"Course: One", "Course: Two", "Course: Three"})
        composer->addRow(TestScopeSelection{QStringLiteral("s"), QStringLiteral("COURSE"), QStringLiteral("c"), QString::fromLatin1(label), std::nullopt});
    screen.settle();
    const auto removeOf = [&](int row) -> QAbstractButton* {
        auto* tile = screen.find(QStringLiteral("composition-row-") + QString::number(row));
        return tile ? tile->findChild<QAbstractButton*>(QStringLiteral("composition-remove")) : nullptr;
    };
    const auto pressRemove = [&](int row) {
        QAbstractButton* close = removeOf(row);
        if (!close) return false;
        screen.window().activateWindow();
        if (!QTest::qWaitForWindowActive(&screen.window())) return false;
        close->setFocus(Qt::TabFocusReason);
        if (!close->hasFocus()) return false;
        QTest::keyClick(close, Qt::Key_Space);
        screen.settle();
        return true;
    };
    // The middle row: the one that took its place.
    ASSERT_TRUE(pressRemove(1));
    ASSERT_TRUE(screen.waitUntil([&] { return removeOf(1) && removeOf(1)->hasFocus(); }));
    EXPECT_EQ(composer->rows()[1].selection.label, QStringLiteral("Course: Three"));
    // The last row: the one before it.
    ASSERT_TRUE(pressRemove(1));
    ASSERT_TRUE(screen.waitUntil([&] { return removeOf(0) && removeOf(0)->hasFocus(); }));
    // None left: "Add scope".
    ASSERT_TRUE(pressRemove(0));
    EXPECT_TRUE(screen.waitUntil([&] { return focusKey(screen) == QStringLiteral("composition-add"); }))
        << focusKey(screen).toStdString();
    EXPECT_TRUE(composer->rows().empty());
}

CuratedTestDraft chooserDraft()
{
    CuratedTestDraft draft;
    draft.spaceId = QStringLiteral("demo-vask-1");
    draft.scopeType = QStringLiteral("TOPIC");
    draft.scopeId = QStringLiteral("topic-algebra");
    draft.scopeLabel = QStringLiteral("Algebra");
    draft.count = 10;
    draft.title = QStringLiteral("Algebra check");
    draft.daily = true;
    return draft;
}

QJsonObject suggested(const QString& id, const QString& stem)
{
    return QJsonObject{{"id", id}, {"stem", stem}, {"questionType", "MCQ"}, {"difficulty", "EASY"}};
}

// A chosen question; the n-th of a paper reads its own stem.
ChosenQuestion chosenQuestion(const QString& id, int n = 0)
{
    static const QString stems[] = {QStringLiteral("Which of these is a prime number?"),
                                    QStringLiteral("What is the lowest common multiple of 4 and 6?"),
                                    QStringLiteral("Which fraction is equal to 0.75?")};
    ChosenQuestion q;
    q.id = id;
    q.stem = stems[std::size_t(n) % std::size(stems)];
    return q;
}

TEST_F(TestCreateScreen, TheChoosersSummaryAndNoticeFollowWhatTheServerSuggested)
{
    struct Case
    {
        const char* name;
        QJsonObject answer;        // beside the questions
        const char* summaryEnd;    // after "Daily test · Algebra · 2 chosen"
        const char* notice;        // the card's key, or none
        const char* noticeText;
    };
    const Case cases[] = {
        {"available unknown", {}, ". Students all sit this paper, in this order.", nullptr, nullptr},
        {"short paper",
         {{"available", 3}, {"taughtOnly", true}},
         " of 3 in the taught topics. Students all sit this paper, in this order.",
         "choose-short-paper",
         "Only 3 questions in the topics ticked as taught, so this test has 3 questions, not 10."},
        // Nothing taught wins, though the paper is short too.
        {"nothing taught",
         {{"available", 0}, {"taughtOnly", true}},
         " of 0 in the taught topics. Students all sit this paper, in this order.",
         "choose-nothing-taught",
         "<b>Nothing here is ticked as taught yet</b>, so there's nothing to suggest. Tick topics on Topics "
         "taught, or switch on All topics there. You can still add questions yourself."},
    };
    QString longStem;
    for (int i = 0; i < 30; ++i)
        longStem += QStringLiteral("A train leaves the station at noon and travels at a steady speed. ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject answer = c.answer;
        answer.insert("questions", QJsonArray{suggested(QStringLiteral("q-long"), longStem),
                                              suggested(QStringLiteral("q-short"), QStringLiteral("What is **$\\frac{1}{2}+2$**?"))});
        screen.service().json("POST", "/api/v1/tests/suggestions", 200, QJsonDocument(answer));
        ASSERT_TRUE(screen.open(Routes::homeFeed));
        ASSERT_TRUE(screen.push(Routes::chooseTestQuestions, QVariant::fromValue(chooserDraft())));
        ASSERT_TRUE(screen.waitFor("choose-row-1"));
        EXPECT_EQ(screen.text("choose-summary"),
                  QStringLiteral("Daily test \u00B7 Algebra \u00B7 2 chosen") + QString::fromUtf8(c.summaryEnd));
        for (const char* key : {"choose-short-paper", "choose-nothing-taught"}) {
            if (c.notice && QString::fromLatin1(key) == QString::fromLatin1(c.notice)) {
                ASSERT_TRUE(screen.find(QString::fromLatin1(key))) << key;
                QStringList texts;
                for (QLabel* label : screen.find(QString::fromLatin1(key))->findChildren<QLabel*>())
                    texts << label->text();
                EXPECT_TRUE(texts.contains(QString::fromUtf8(c.noticeText))) << texts.join(" | ").toStdString();
            } else {
                EXPECT_FALSE(screen.find(QString::fromLatin1(key))) << key;
            }
        }
        // The long stem is cut at four lines with an ellipsis; the short one is whole.
        auto* stem = screen.find<QLabel>(QStringLiteral("choose-stem-0"));
        ASSERT_TRUE(stem);
        EXPECT_TRUE(stem->text().endsWith(QChar(0x2026)));
        const int lines = stem->heightForWidth(stem->width()) / stem->fontMetrics().lineSpacing();
        EXPECT_EQ(lines, 4) << stem->text().toStdString();
        EXPECT_EQ(stem->accessibleName(), longStem.trimmed());
        // Plain text, as the bank's lists show it: a formula as text, no markup.
        EXPECT_EQ(screen.text("choose-stem-1"), QStringLiteral("What is 1/2 + 2?"));
        EXPECT_EQ(screen.text("choose-create"), QStringLiteral("Create daily test with 2"));
    }
    screen.shotSet(QStringLiteral("tests/chooser-nothing-taught"));
}

TEST_F(TestCreateScreen, EditingATestWithoutItsCourseOnlyRemovesAndReorders)
{
    for (const int n : {1, 2}) {
        SCOPED_TRACE(n);
        CuratedTestDraft draft = chooserDraft();
        draft.daily = false;
        draft.testId = QStringLiteral("t-9");
        draft.scopeType.reset(); // the course was not found
        draft.scopeId.reset();
        for (int i = 0; i < n; ++i)
            draft.chosen.push_back(chosenQuestion(QStringLiteral("q-%1").arg(i), i));
        ASSERT_TRUE(screen.open(Routes::homeFeed));
        ASSERT_TRUE(screen.push(Routes::chooseTestQuestions, QVariant::fromValue(draft)));
        ASSERT_TRUE(screen.waitFor("choose-edit-no-scope"));
        EXPECT_EQ(screen.text("choose-edit-no-scope"),
                  QStringLiteral("Open this test from its course to add or swap questions. Here you can remove "
                                 "and reorder them."));
        for (const char* hidden : {"choose-add", "choose-one-more", "choose-suggest-again", "choose-swap-0",
                                   "choose-daily-note"})
            EXPECT_FALSE(screen.find(QString::fromLatin1(hidden))) << hidden;
        EXPECT_TRUE(screen.find("choose-remove-0"));
        EXPECT_EQ(screen.text("choose-create"), n == 1 ? QStringLiteral("Save 1 question")
                                                       : QStringLiteral("Save 2 questions"));
        EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/tests/suggestions").size(), 0u);
    }
    screen.shotSet(QStringLiteral("tests/chooser-edit-no-scope"));
}

TEST_F(TestCreateScreen, TheChooserRefusesAnythingButADraft)
{
    ASSERT_TRUE(screen.open(Routes::homeFeed));
    screen.navigator().push(Routes::chooseTestQuestions, QVariant(QStringLiteral("not a draft")));
    screen.settle();
    EXPECT_FALSE(screen.find("chooseTestQuestionsView"));
}

} // namespace
