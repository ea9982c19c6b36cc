#pragma once
// FlashTaughtController: the tutor's taught-topics page of one class ("/home/flash/taught/:spaceId").
// Which topics and subtopics of the course outline are ticked as taught, the All topics switch of
// taught-only classes and, with topic states on, the class topic tests that whole-topic ticks
// draw: their check state, redraws, approvals, question edits, the review page and results.
//
//   auto c = std::make_shared<qm::FlashTaughtController>(
//       qm::FlashTaughtController::Deps::fromRegistry(registry, spaceId, title, navigator));
//   c->topics();                          // the outline's topics loaded so far
//   c->launch(c->setTopic(topic, true));  // ticks a whole topic once the server agrees
//   c->topicTestFor(topicId);             // its class topic test, if any
//
// Nothing is shown before the server confirms it: ticks, the switch and the topic tests change
// only from the server's answers, so a failure leaves everything as it was (with an error
// notice). One save at a time (`savingId`) and one topic-test action at a time
// (`busyWithTopicTests`); a second press while one runs does nothing.
//
// Class topic tests are read page by page (at most `topicTestPageLimit` pages) and replace the
// map whole. Several reads may overlap: only the answer of the most recently started read is
// applied, and an approve or redraw answer makes every read started before it stale, so an
// older read never overwrites it (a fresh read follows then, so the rest of the page still
// catches up). The held count never drops below zero.
//
// Every operation is a Job bound to the controller: once the page closes, nothing after an
// await runs (no notice, no navigation, no state). A page opened above this one (the topic test
// review) runs approve and editQuestions through `approveFromAbove` / `editQuestionsFromAbove`,
// which run them in this controller's own jobs, so closing that page never leaves a guard set.
// The controller never asks the user anything: the page asks before the operations that need it.
// UI thread only.
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/flash_all_topics_dto.h"
#include "quillmere_api_client/model/flash_class_topic_test_dto.h"
#include "quillmere_api_client/model/flash_class_topic_tests_dto.h"
#include "quillmere_api_client/model/flash_taught_mark_dto.h"
#include "quillmere_api_client/model/flash_taught_outline_dto.h"
#include "quillmere_api_client/model/flash_taught_topic_dto.h"
#include "quillmere_api_client/model/test_detail.h"
#include "quillmere_api_client/src/instant.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class FlashService;
class Navigator;
class ServiceRegistry;
class TestService;

class FlashTaughtController : public Controller
{
    Q_OBJECT
public:
    using FlashTaughtTopicDto = qm::api::FlashTaughtTopicDto;
    using FlashTaughtSubtopicDto = qm::api::FlashTaughtSubtopicDto;
    using FlashClassTopicTestDto = qm::api::FlashClassTopicTestDto;

    static inline const QString moduleNode = QStringLiteral("MODULE");
    static inline const QString subtopicNode = QStringLiteral("SUBTOPIC");
    static inline const QString clearingAll = QStringLiteral("*");
    static inline const QString switchingAllTopics = QStringLiteral("*all-topics");
    static inline const QString held = QStringLiteral("HELD");
    static inline const QString approved = QStringLiteral("APPROVED");
    static inline const QString openedUnchecked = QStringLiteral("OPENED_UNCHECKED");
    static inline const QString noTest = QStringLiteral("NONE");
    static inline const QString composing = QStringLiteral("COMPOSING");
    // Route arguments of the review and results pages.
    static inline const QString testArgument = QStringLiteral("test");
    static inline const QString courseTitleArgument = QStringLiteral("courseTitle");
    static constexpr qint64 topicTestPageLimit = 10;

    // The calls the page makes; fromRegistry points them at FlashService and TestService.
    struct Calls
    {
        std::function<QCoro::Task<qm::api::FlashTaughtOutlineDto>(QString spaceId, qint64 page)> outline;
        std::function<QCoro::Task<qm::api::FlashTaughtMarkDto>(QString spaceId, QString nodeType,
                                                               QString nodeId)>
            tick, untick;
        std::function<QCoro::Task<>(QString spaceId)> clear;
        std::function<QCoro::Task<qm::api::FlashAllTopicsDto>(QString spaceId, bool on)> allTopics;
        std::function<QCoro::Task<qm::api::FlashClassTopicTestsDto>(QString spaceId, qint64 page)> topicTests;
        std::function<QCoro::Task<FlashClassTopicTestDto>(QString spaceId, QString topicTestId)> redraw,
            approve;
        // Empty without a test service: the page offers no question editing.
        std::function<QCoro::Task<qm::api::TestDetail>(QString testId)> getTest;

        static Calls over(std::shared_ptr<FlashService> flash, std::shared_ptr<TestService> tests);
    };

    using ToNamed = std::function<void(const QString& route, const QVariant& arguments)>;
    using ToNamedForResult =
        std::function<QCoro::Task<std::optional<QVariant>>(QString route, QVariant arguments)>;
    using Notify = std::function<void(const QString& message)>;

    struct Deps
    {
        QString spaceId;
        std::optional<QString> title;
        Calls calls;
        bool statesEnabled = false;
        bool reviewEnabled = false;
        ToNamed toNamed;
        ToNamedForResult toNamedForResult;
        Notify noticeSuccess, noticeError; // NoticeService by default

        // FlashService (required) and TestService (when registered), the two flash switches as
        // they are now, the notices and navigation through `navigator` (the installed one when null).
        static Deps fromRegistry(ServiceRegistry& registry, QString spaceId, std::optional<QString> title,
                                 Navigator* navigator = nullptr);
    };

    explicit FlashTaughtController(Deps deps);
    ~FlashTaughtController() override;

private:
    Deps _deps; // first: the members below read it

public:
    const QString spaceId;
    const std::optional<QString> title;
    const bool statesEnabled;
    const bool reviewEnabled;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<FlashTaughtTopicDto>> topics;
    Rx<bool> anyTicked{false};
    Rx<bool> planActive{false};
    Rx<bool> taughtOnly{false};
    Rx<bool> allTopics{false};
    Rx<std::optional<QString>> allTopicsBy{std::nullopt};
    Rx<std::optional<qm::api::Instant>> allTopicsAt{std::nullopt};
    Rx<std::optional<QString>> savingId{std::nullopt};
    Rx<bool> loadingMore{false};
    Rx<qint64> page{0};
    Rx<qint64> totalPages{1};
    Rx<QMap<QString, FlashClassTopicTestDto>> topicTests;
    Rx<bool> statesApply{false};
    Rx<qint64> heldCount{0};
    Rx<bool> hasTutor{true};
    Rx<std::optional<QString>> redrawingId{std::nullopt};
    Rx<std::optional<QString>> approvingId{std::nullopt};
    Rx<std::optional<QString>> editingTestId{std::nullopt};

    void onInit() override;

    // --- Derived (read inside a binding, they follow the state)
    // Topics that are taught or have a taught subtopic; none until every page is loaded.
    std::optional<qint64> tickedTopicCount() const;
    // The earliest opening time of the held topic tests.
    std::optional<qm::api::Instant> firstOpens() const;
    // The signed-in user may change and approve some topic test.
    bool mayCheck() const;
    bool busyWithTopicTests() const;
    bool hasTestService() const { return bool(_deps.calls.getTest); }
    std::optional<FlashClassTopicTestDto> topicTestFor(const std::optional<QString>& topicId) const;
    bool untickNeedsConfirm(const FlashTaughtTopicDto& topic) const;
    // What the topic test row offers (the page shows a button only when these hold).
    bool canOpenReview(const FlashClassTopicTestDto& test) const;
    bool canEditQuestions(const FlashClassTopicTestDto& test) const;

    // --- Operations (launch them; none fails)
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadTopicTests();
    [[nodiscard]] Job<> loadMore();
    [[nodiscard]] Job<> setTopic(FlashTaughtTopicDto topic, bool taught);
    [[nodiscard]] Job<> setSubtopic(FlashTaughtTopicDto topic, FlashTaughtSubtopicDto subtopic, bool taught);
    [[nodiscard]] Job<> clearAll();
    [[nodiscard]] Job<> setAllTopics(bool on);
    [[nodiscard]] Job<> redraw(FlashClassTopicTestDto test);
    [[nodiscard]] Job<> approve(FlashClassTopicTestDto test);
    [[nodiscard]] Job<> editQuestions(FlashClassTopicTestDto test);
    [[nodiscard]] Job<> openReview(FlashClassTopicTestDto test);
    void openResults(const FlashClassTopicTestDto& test);

    // For a page above this one: runs approve / editQuestions in this controller's jobs and
    // completes when it has ended (at once when this controller has closed).
    [[nodiscard]] QCoro::Task<> approveFromAbove(FlashClassTopicTestDto test);
    [[nodiscard]] QCoro::Task<> editQuestionsFromAbove(FlashClassTopicTestDto test);

    // How many class-topic-test reads have been started (for tests and the page's own checks).
    quint64 topicTestReadsStarted() const { return _topicTestRun; }

private:
    [[nodiscard]] Job<std::optional<qm::api::FlashTaughtMarkDto>> save(QString nodeType, QString nodeId,
                                                                       bool taught);
    void replaceTopic(const FlashTaughtTopicDto& copy);
    void applyOutline(const qm::api::FlashTaughtOutlineDto& outline);
    // Puts the server's copy of one topic test in place; reads started before it become stale.
    void putTopicTest(const QString& topicId, const FlashClassTopicTestDto& test);
    [[nodiscard]] QCoro::Task<> runForCaller(Job<> job);
    void notifySuccess(const QString& message) const;
    void notifyError(std::exception_ptr failure) const;

    quint64 _topicTestRun = 0;     // the number of the read started last
    quint64 _topicTestApplied = 0; // reads numbered up to this are stale
    int _topicTestReadsRunning = 0;
};

} // namespace qm
