// The class request queue: its labels and suggested class names, the publish form's stages (an
// older opening's answer dropped), a new stage added before a publish that fails, a busy mark per
// item, and the screen's publish and turn-down dialogs over the demo service.
#include "app/features/programme_requests/controllers/class_request_queue_controller.h"
#include "platform/state/clock.h"
#include "programme_rig.h"
#include "widgets/qm_dropdown.h"

#include <QCoreApplication>

#include <chrono>
#include <mutex>
#include "task_probe.h"

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::ClassRequestQueueController;
using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;
using qm::test::ProgrammeScreens;
using Item = ClassRequestQueueController::Item;

Item crtItem(const QString& parent, const QString& programme, std::optional<QString> stage)
{
    Item item;
    item.parentId = parent;
    item.programmeId = programme;
    item.stageId = stage;
    item.programmeTitle = u"B.Sc Chemistry"_s;
    item.suggestedTitle = u"B.Sc Chemistry — 100L Semester 1"_s;
    return item;
}

qm::api::ProgrammeStageDto crtStage(const QString& id, const QString& title)
{
    qm::api::ProgrammeStageDto stage;
    stage.stageId = id;
    stage.title = title;
    return stage;
}

bool crtSpin(const std::function<bool()>& done, int limitMs = 5000)
{
    return qm::testing::spinUntil(done, limitMs);
}

struct CrtFake
{
    qm::FakeClock clock;
    std::vector<QString> published;
    std::vector<QString> declined;
    bool failPublish = false;
    int stageReads = 0;
    int lateStageAnswers = 0; // prog-a's stages, answered once the clock has moved on
};

QCoro::Task<std::vector<qm::api::ProgrammeStageDto>> crtStages(std::shared_ptr<CrtFake> fake,
                                                               QString programme)
{
    ++fake->stageReads;
    if (programme == u"prog-a"_s) {
        co_await fake->clock.sleep(100ms);
        ++fake->lateStageAnswers;
        co_return std::vector<qm::api::ProgrammeStageDto>{crtStage(u"a-1"_s, u"A one"_s)};
    }
    co_return std::vector<qm::api::ProgrammeStageDto>{crtStage(u"b-1"_s, u"100L Semester 1"_s),
                                                      crtStage(u"b-2"_s, u"100L Semester 2"_s)};
}

QCoro::Task<qm::PublishedClass> crtPublish(std::shared_ptr<CrtFake> fake, qm::ClassToPublish klass)
{
    fake->published.push_back(klass.parentId);
    const auto wait = klass.parentId == u"slow"_s ? 200ms : 100ms;
    co_await fake->clock.sleep(wait);
    if (fake->failPublish) throw std::runtime_error("the class could not be made");
    qm::PublishedClass published;
    published.created = true;
    co_return published;
}

QCoro::Task<> crtDecline(std::shared_ptr<CrtFake> fake, QString parent)
{
    fake->declined.push_back(parent);
    co_await fake->clock.sleep(300ms);
}

QCoro::Task<qm::DecodedPage<Item>> crtQueue() { co_return qm::DecodedPage<Item>{}; }

std::shared_ptr<ClassRequestQueueController> crtController(std::shared_ptr<CrtFake> fake)
{
    ClassRequestQueueController::Deps deps;
    deps.queue = [] { return crtQueue(); };
    deps.listStages = [fake](QString id) { return crtStages(fake, std::move(id)); };
    deps.listStageRequests = [](QString) -> QCoro::Task<std::vector<qm::api::StageRequestDto>> {
        return []() -> QCoro::Task<std::vector<qm::api::StageRequestDto>> { co_return {}; }();
    };
    deps.addStage = [](QString, qm::NewStage stage) -> QCoro::Task<qm::api::ProgrammeStageDto> {
        return [](qm::NewStage s) -> QCoro::Task<qm::api::ProgrammeStageDto> {
            co_return crtStage(u"new-1"_s, s.title);
        }(std::move(stage));
    };
    deps.publish = [fake](qm::ClassToPublish klass) { return crtPublish(fake, std::move(klass)); };
    deps.decline = [fake](std::optional<QString>, QString parent, QString, std::optional<QString>) {
        return crtDecline(fake, std::move(parent));
    };
    auto c = std::make_shared<ClassRequestQueueController>(deps);
    c->onInit();
    return c;
}

TEST(ClassRequestLabels, AskedWhereAndSuggestedNames)
{
    Item item = crtItem(u"dept"_s, u"prog"_s, u"s1"_s);
    EXPECT_EQ(ClassRequestQueueController::askedLabel(item), u"0 students asked"_s);
    item.supporters = 1;
    EXPECT_EQ(ClassRequestQueueController::askedLabel(item), u"1 student asked"_s);
    item.supporters = 12;
    EXPECT_EQ(ClassRequestQueueController::askedLabel(item), u"12 students asked"_s);
    item.parentName = u"Chemistry"_s;
    item.institutionName = u"Chemistry"_s;
    EXPECT_EQ(ClassRequestQueueController::whereLabel(item), u"Chemistry"_s);
    item.institutionName = u"University of Lagos"_s;
    EXPECT_EQ(ClassRequestQueueController::whereLabel(item), u"Chemistry, University of Lagos"_s);
    EXPECT_EQ(ClassRequestQueueController::levelAndSemester(u"100L"_s, u""_s), u"100L"_s);
    EXPECT_EQ(ClassRequestQueueController::levelAndSemester(u"100L"_s, u"Semester 1"_s),
              u"100L · Semester 1"_s);

    qm::api::ClassDetailDto klass;
    klass.title = u"Chemistry 100L"_s;
    EXPECT_EQ(ClassRequestQueueController::existingClassNotice(klass),
              u"\"Chemistry 100L\" was there already, so everybody who asked is in it now."_s);
    qm::api::NotSeatedAskerDto tobi;
    tobi.name = u"Tobi"_s;
    tobi.reason = u"DECLINED"_s;
    qm::api::NotSeatedAskerDto nameless;
    nameless.reason = u"LEFT"_s;
    klass.notSeated = std::vector<qm::api::NotSeatedAskerDto>{tobi, nameless};
    klass.title.reset();
    EXPECT_EQ(ClassRequestQueueController::existingClassNotice(klass),
              u"\"That class\" was there already, and everybody else who asked is in it now. Not put in, "
              u"because the "
              "class had decided about them: Tobi (it turned down their request to join), Someone (they were "
              "in it and "
              "are not now). Their asks stay here for you to look into or turn down."_s);
}

TEST(ClassRequestController, OpeningAnotherAskDropsTheEarlierStagesAnswer)
{
    auto fake = std::make_shared<CrtFake>();
    auto c = crtController(fake);
    const Item a = crtItem(u"dept"_s, u"prog-a"_s, u"a-1"_s);
    const Item b = crtItem(u"dept"_s, u"prog-b"_s, u"b-2"_s);
    c->openPublishForm(a);
    c->openPublishForm(b);
    ASSERT_TRUE(crtSpin([&] { return !c->stagesLoading.peek(); }));
    fake->clock.advance(150ms); // A's answer arrives late
    ASSERT_TRUE(crtSpin([&] { return fake->lateStageAnswers == 1; }));
    qm::testing::drainEvents();
    ASSERT_EQ(c->stages.peek().size(), 2u);
    EXPECT_EQ(c->stages.peek()[0].stageId, u"b-1"_s);
    EXPECT_EQ(c->chosenStage.peek(), u"b-2"_s); // the asked stage is chosen
    EXPECT_FALSE(c->stagesLoading.peek());

    // The suggested name follows the chosen stage unless it is the asked one.
    EXPECT_EQ(c->suggestedTitle(b, QString()), u"B.Sc Chemistry — 100L Semester 1"_s);
    c->chooseStage(u"b-1"_s);
    EXPECT_EQ(c->suggestedTitle(b, QString()), u"B.Sc Chemistry — 100L Semester 1"_s);
    c->chooseStage(ClassRequestQueueController::newStageChoice);
    EXPECT_EQ(c->suggestedTitle(b, u" 200L Semester 1 "_s), u"B.Sc Chemistry — 200L Semester 1"_s);
    EXPECT_EQ(c->suggestedTitle(b, u"  "_s), u"B.Sc Chemistry — 100L Semester 1"_s);
}

TEST(ClassRequestController, ANewStageThenAFailedPublishNamesTheStageThatStays)
{
    auto fake = std::make_shared<CrtFake>();
    fake->failPublish = true;
    auto c = crtController(fake);
    const Item b = crtItem(u"dept"_s, u"prog-b"_s, std::nullopt);
    c->openPublishForm(b);
    ASSERT_TRUE(crtSpin([&] { return !c->stagesLoading.peek(); }));
    std::optional<std::optional<QString>> answer;
    auto run = [&](qm::Job<std::optional<QString>> job) {
        c->launch([](qm::Job<std::optional<QString>> inner,
                     std::optional<std::optional<QString>>* into) -> qm::Job<> {
            *into = co_await std::move(inner);
        }(std::move(job), &answer));
    };
    // No stage chosen for an ask made before the programme had stages.
    run(c->publish(b, QString(), std::nullopt, u"Class"_s));
    ASSERT_TRUE(crtSpin([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, u"Pick the stage this class teaches."_s);
    c->chooseStage(ClassRequestQueueController::newStageChoice);
    answer.reset();
    run(c->publish(b, QString(), qm::NewStage::fromTyped(u"100L"_s, QString(), u"  "_s), u"Class"_s));
    ASSERT_TRUE(crtSpin([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, u"A stage needs a name, e.g. \"100L Semester 1\"."_s);
    EXPECT_TRUE(fake->published.empty());

    answer.reset();
    run(c->publish(b, u"2026/2027"_s,
                   qm::NewStage::fromTyped(u"200L"_s, u"Semester 1"_s, u"200L Semester 1"_s), u"Class"_s));
    ASSERT_TRUE(crtSpin([&] { return !fake->published.empty(); }));
    EXPECT_TRUE(c->isBusy(b));
    fake->clock.advance(150ms);
    ASSERT_TRUE(crtSpin([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->has_value());
    EXPECT_TRUE((*answer)->startsWith(
        u"The stage \"200L Semester 1\" was added to B.Sc Chemistry and stays there, for "
        "everywhere it is taught, but the class was not published: "_s))
        << (*answer)->toStdString();
    ASSERT_EQ(c->stages.peek().size(), 3u);
    EXPECT_EQ(c->stages.peek().back().stageId, u"new-1"_s);
    EXPECT_EQ(c->chosenStage.peek(), u"new-1"_s);
    EXPECT_FALSE(c->isBusy(b));
}

TEST(ClassRequestController, TheFirstActionToFinishNeverFreesAnotherItem)
{
    auto fake = std::make_shared<CrtFake>();
    auto c = crtController(fake);
    const Item fast = crtItem(u"fast"_s, u"prog-none"_s, std::nullopt);
    const Item slow = crtItem(u"slow"_s, u"prog-none"_s, std::nullopt);
    c->launch(c->decline(slow, u"Not now"_s));
    c->launch(c->publish(fast, QString(), std::nullopt, QString()));
    ASSERT_TRUE(crtSpin([&] { return fake->published.size() == 1u && fake->declined.size() == 1u; }));
    EXPECT_TRUE(c->isBusy(fast));
    EXPECT_TRUE(c->isBusy(slow));
    fake->clock.advance(150ms); // the publish ends first
    ASSERT_TRUE(crtSpin([&] { return !c->isBusy(fast); }));
    EXPECT_TRUE(c->isBusy(slow)); // still under way: its actions stay disabled
    fake->clock.advance(200ms);
    ASSERT_TRUE(crtSpin([&] { return !c->isBusy(slow); }));
}

// --- The screen, with B.Sc Chemistry's stages answered here.

struct CrtStages
{
    std::mutex lock;
    QJsonArray stages{QJsonObject{{"stageId", "stage-100-1"},
                                  {"title", "100 Level Semester 1"},
                                  {"levelLabel", "100 Level"},
                                  {"semesterLabel", "Semester 1"}},
                      QJsonObject{{"stageId", "stage-100-2"},
                                  {"title", "100 Level Semester 2"},
                                  {"levelLabel", "100 Level"},
                                  {"semesterLabel", "Semester 2"}}};
};

class ClassRequestScreens : public ProgrammeScreens
{
protected:
    void SetUp() override
    {
        ProgrammeScreens::SetUp();
        auto state = std::make_shared<CrtStages>();
        screen.service().route("GET", "/api/v1/admin/programmes/:programmeId/stages",
                               [state](const FakeRequest&) {
                                   std::lock_guard guard(state->lock);
                                   return FakeResponse::json(200, state->stages);
                               });
        screen.service().json(
            "GET", "/api/v1/admin/programmes/:programmeId/stage-requests", 200,
            R"([{"levelLabel":"200 Level","semesterLabel":"Semester 1","parentName":"Faculty of Science","supporters":7}])");
        screen.service().route(
            "POST", "/api/v1/admin/programmes/:programmeId/stages", [state](const FakeRequest& request) {
                std::lock_guard guard(state->lock);
                QJsonObject stage = request.json.object();
                stage["stageId"] = QStringLiteral("stage-new-%1").arg(state->stages.size());
                state->stages.append(stage);
                return FakeResponse::json(201, stage);
            });
    }
    static QString key(const char* parent, const char* stage)
    {
        return QString::fromLatin1(parent) + u"|prog-bsc-chem|"_s + QString::fromLatin1(stage);
    }
};

TEST_F(ClassRequestScreens, PublishingAnAskWhoseClassExistsListsThePeopleLeftOut)
{
    ASSERT_TRUE(screen.open(u"/home/admin/class-requests"_s));
    const QString item = key("div-unilag-sci", "stage-100-2");
    ASSERT_TRUE(screen.waitFor(u"class-request-"_s + item));
    shots(u"class-requests"_s);
    ASSERT_TRUE(clickShown(u"class-publish-"_s + item));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"publish-request-level"_s) == u"100 Level"_s; }));
    EXPECT_EQ(screen.text(u"publish-request-semester"_s), u"Semester 2"_s);
    EXPECT_EQ(screen.find<qm::QMDropdown>(u"publish-request-stage"_s)->current(), u"stage-100-2"_s);
    EXPECT_EQ(screen.text(u"publish-request-name"_s), u"B.Sc Chemistry — 100 Level Semester 2"_s);
    ASSERT_TRUE(screen.type(u"publish-request-session"_s, u"2026/2027"_s));
    ASSERT_TRUE(screen.press(u"publish-request-session"_s, Qt::Key_Return));
    ASSERT_TRUE(waitForNotice(
        u"\"Chemistry 100 Level Semester 2\" was there already, and everybody else who asked is in it "
        "now. Not put in, because the class had decided about them: Tobi Adeyemi (it turned down "
        "their request to join), Kemi Bello (they were in it and are not now). Their asks stay here "
        "for you to look into or turn down."_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !overlayOpen() && !screen.find(u"class-request-"_s + item); }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/class-requests/queue/publish");
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = sent[0].json.object();
    EXPECT_EQ(body.value("classStageId").toString(), u"stage-100-2"_s);
    EXPECT_EQ(body.value("programmeStageId").toString(), u"stage-100-2"_s);
    EXPECT_EQ(body.value("academicPeriod").toString(), u"2026/2027"_s);
}

TEST_F(ClassRequestScreens, ANewStageFollowsIntoTheClassNameAndAFailedPublishKeepsTheDialog)
{
    ASSERT_TRUE(screen.open(u"/home/admin/class-requests"_s));
    const QString item = key("dept-unilag-chem", "");
    ASSERT_TRUE(clickShown(u"class-publish-"_s + item));
    auto* dropdown = screen.waitFor<qm::QMDropdown>(u"publish-request-stage"_s);
    ASSERT_TRUE(dropdown);
    EXPECT_TRUE(dropdown->current().isEmpty()); // asked before the programme had stages
    const int last = dropdown->count() - 1;
    dropdown->setCurrentIndex(last);
    Q_EMIT dropdown->activated(last);
    ASSERT_TRUE(screen.waitFor("publish-request-stage-name"));
    ASSERT_TRUE(
        clickShown(u"publish-request-asked-0"_s)); // "200 Level · Semester 1 at Faculty of Science (7)"
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text(u"publish-request-name"_s) == u"B.Sc Chemistry — 200 Level Semester 1"_s;
    }));
    EXPECT_EQ(screen.text(u"publish-request-stage-level"_s), u"200 Level"_s);
    shots(u"class-publish-new-stage"_s);

    screen.service().failNext("POST", "/api/v1/class-requests/queue/publish",
                              Failure::status(409, "CONFLICT", "The department is closed for new classes."));
    ASSERT_TRUE(clickShown(u"publish-request-send"_s));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text(u"publish-request-error"_s)
            .startsWith(u"The stage \"200 Level Semester 1\" was added to B.Sc Chemistry"_s);
    }));
    EXPECT_TRUE(
        screen.text(u"publish-request-error"_s).endsWith(u"The department is closed for new classes."_s));
    EXPECT_TRUE(overlayOpen());
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/admin/programmes/:programmeId/stages").size(), 1u);
    shots(u"class-publish-failed"_s);

    // Tried again, the stage made on the way is the one taught; no second stage is added.
    ASSERT_TRUE(clickShown(u"publish-request-send"_s));
    ASSERT_TRUE(waitForNotice(u"Published. Everybody who asked is in, and has been told."_s));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/admin/programmes/:programmeId/stages").size(), 1u);
    const auto sent = screen.service().requestsTo("POST", "/api/v1/class-requests/queue/publish");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].json.object().value("classStageId").toString(), u"stage-new-2"_s);
}

TEST_F(ClassRequestScreens, ATurnDownThatFailsStaysOpenWithItsSentence)
{
    ASSERT_TRUE(screen.open(u"/home/admin/class-requests"_s));
    const QString item = key("dept-unilag-chem", "stage-100-1");
    ASSERT_TRUE(clickShown(u"class-decline-"_s + item));
    ASSERT_TRUE(screen.waitFor("class-decline-note"));
    ASSERT_TRUE(screen.type(u"class-decline-note"_s, u"  Ask the department first  "_s));
    screen.service().failNext("POST", "/api/v1/class-requests/queue/decline",
                              Failure::status(503, "DOWN", "Try again in a minute."));
    ASSERT_TRUE(screen.press(u"class-decline-note"_s, Qt::Key_Return));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text(u"class-decline-error"_s) == u"Try again in a minute."_s; }));
    EXPECT_EQ(screen.text(u"class-decline-note"_s), u"  Ask the department first  "_s);
    ASSERT_TRUE(clickShown(u"class-decline-send"_s));
    ASSERT_TRUE(waitForNotice(u"Turned down. Everybody who asked has been told."_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !overlayOpen() && !screen.find(u"class-request-"_s + item); }));
    const auto sent = screen.service().requestsTo("POST", "/api/v1/class-requests/queue/decline");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].json.object().value("note").toString(), u"Ask the department first"_s);
}

TEST_F(ClassRequestScreens, AFailedStagesReadOffersToReadThemAgain)
{
    screen.service().failNext("GET", "/api/v1/admin/programmes/:programmeId/stages",
                              Failure::status(500, "BOOM", "The stages are down."));
    ASSERT_TRUE(screen.open(u"/home/admin/class-requests"_s));
    ASSERT_TRUE(clickShown(u"class-publish-"_s + key("dept-unilag-chem", "stage-100-1")));
    ASSERT_TRUE(screen.waitFor("publish-request-reread"));
    EXPECT_EQ(screen.text(u"publish-request-stage-error"_s),
              u"This programme's stages could not be read (The stages are down.). The class will teach the "
              u"stage they "
              "asked for."_s);
    ASSERT_TRUE(clickShown(u"publish-request-reread"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return screen.text(u"publish-request-level"_s) == u"100 Level"_s; }));
}

} // namespace
