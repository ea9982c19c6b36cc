#pragma once
// The result page's test bench: the real attempt, dispute, question bank, groups and Flash
// services over HTTP to a fake service, a share facility and a clipboard that record what they
// were given, a chat that records what it sent, and a controller made from them.
//
//   ResultBench bench;                          // its own fake service with the demo data
//   auto c = bench.controller("demo-attempt-2");  // loaded by the time it returns
//   bench.run(c->dispute(...));                // a job to its end, its value
#include "app/core/attempts/attempt_service.h"
#include "app/core/attempts/dispute_service.h"
#include "app/core/flash/flash_service.h"
#include "app/core/local_db/app_database.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/platform/clipboard_adapter.h"
#include "app/core/platform/share_service.h"
#include "app/core/preferences/vasker_preference_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/features/result/controllers/test_result_controller.h"
#include "box_settle.h"
#include "work_settle.h"
#include "demo_data.h"
#include "fake_service.h"
#include "qt_printers.h"
#include "question_bank_parts.h"
#include "task_probe.h"

#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/api/attempts_api.h"
#include "quillmere_api_client/api/disputes_api.h"
#include "quillmere_api_client/api/flash_api.h"
#include "quillmere_api_client/api/groups_api.h"
#include "quillmere_api_client/api/questions_api.h"
#include "quillmere_api_client/api/sm_es_api.h"
#include "quillmere_api_client/src/network_transport.h"

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace qm::resulttest {

using qm::testing::spinUntil;

// Runs a task to its end (at most 10 s of the event loop) and gives its value; a failure fails
// the test.
template <class T>
T complete(QCoro::Task<T> task)
{
    const auto probe = qm::testing::watch(std::move(task));
    EXPECT_TRUE(spinUntil([&] { return probe->done; }, 10000));
    if (probe->error) {
        try {
            std::rethrow_exception(probe->error);
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
    if constexpr (!std::is_void_v<T>) return probe->value ? std::move(*probe->value) : T{};
}

// A share facility that takes or refuses what it is offered and keeps it.
class RecordingShare : public ShareService
{
public:
    bool imageWorks = true;
    bool textWorks = true;
    std::vector<QString> images;
    std::vector<QString> texts;

    QCoro::Task<bool> shareBoundaryAsImage(QPointer<QWidget> boundary, QString text) override
    {
        Q_UNUSED(boundary);
        if (!imageWorks) co_return false;
        images.push_back(text);
        co_return true;
    }
    QCoro::Task<bool> shareText(QString text) override
    {
        if (!textWorks) co_return false;
        texts.push_back(text);
        co_return true;
    }
};

class RecordingClipboard : public ClipboardAdapter
{
public:
    QString copied;
    QCoro::Task<> copy(QString text) override
    {
        copied = text;
        co_return;
    }
};

// What the chat was asked to send.
struct SentQuestion
{
    QString attemptId, questionId;
    std::optional<QString> spaceId, channelId, note;
};

class ResultBench
{
public:
    explicit ResultBench(test::FakeService* shared = nullptr)
        : _own(shared ? nullptr : std::make_unique<test::FakeService>())
    {
        service = shared ? shared : _own.get();
        if (_own) {
            test::installDemoData(*_own);
            _own->start();
        }
        transport = std::make_shared<qm::api::NetworkTransport>(&network, QUrl(service->baseUrl()));
        box = KeyValueBox::open(folder.path(), QStringLiteral("default"));
        AppDatabase::Options dbOptions;
        dbOptions.supportDir = folder.path();
        dbOptions.documentsDir = folder.path();
        database = std::make_shared<AppDatabase>(dbOptions);
        attempts = std::make_shared<AttemptService>(std::make_shared<qm::api::AttemptsApi>(transport),
                                                    database, transport);
        bank = std::make_shared<QuestionBankService>(qm::test::questionBankParts(transport));
        disputes = std::make_shared<DisputeService>(std::make_shared<qm::api::DisputesApi>(transport),
                                                    std::make_shared<qm::api::QuestionsApi>(transport),
                                                    std::make_shared<qm::api::SMEsApi>(transport));
        groups = std::make_shared<GroupsService>(std::make_shared<qm::api::GroupsApi>(transport));
        flash = std::make_shared<FlashService>(std::make_shared<qm::api::FlashApi>(transport), *box);
        vaskerPrefs = std::make_shared<VaskerPreferenceService>(*box);
        share = std::make_shared<RecordingShare>();
        clipboard = std::make_shared<RecordingClipboard>();
    }
    ~ResultBench()
    {
        settle(); // the disputes a load goes on to read arrive before the controllers go
        testing::settleBox(*box);
    }

    // The registry a screen finds these services in.
    void registerIn(ServiceRegistry& registry)
    {
        registry.put<AttemptService>(attempts);
        registry.put<QuestionBankService>(bank);
        registry.put<DisputeService>(disputes);
        registry.put<GroupsService>(groups);
        registry.put<FlashService>(flash);
        registry.put<VaskerPreferenceService>(vaskerPrefs);
        registry.put<ShareService>(share);
        registry.put<ClipboardAdapter>(clipboard);
    }

    // A chat over the demo answers that records what it sends; `fails` makes every send fail.
    ResultChat recordingChat()
    {
        ResultChat chat;
        chat.targets = [this](QString attemptId,
                              QString questionId) -> QCoro::Task<qm::api::ShareTargetsDto> {
            return targetsOf(chatTargets, std::move(attemptId), std::move(questionId));
        };
        chat.share = [this](QString attemptId, QString questionId, std::optional<QString> spaceId,
                            std::optional<QString> channelId, std::optional<QString> note) -> QCoro::Task<> {
            sent.push_back({attemptId, questionId, spaceId, channelId, note});
            return finished(chatSendFails);
        };
        return chat;
    }

    TestResultController::Deps deps(const QString& attemptId, std::optional<QString> testId = std::nullopt)
    {
        TestResultController::Deps d;
        d.attemptId = attemptId;
        d.testId = std::move(testId);
        d.attempts = attempts;
        d.bank = bank;
        d.disputes = disputes;
        d.groups = groups;
        d.flash = flash;
        d.share = share;
        d.clipboard = clipboard;
        d.vaskerPrefs = vaskerPrefs;
        d.clock = &clock;
        d.navigation = NavigationService(nullptr);
        d.showError = [this](QString m) { errors.push_back(m); };
        d.showSuccess = [this](QString m) { successes.push_back(m); };
        d.showInfo = [this](QString m) { infos.push_back(m); };
        return d;
    }

    // A controller made and initialised, its first load finished.
    std::shared_ptr<TestResultController> controller(TestResultController::Deps d)
    {
        auto c = std::make_shared<TestResultController>(std::move(d));
        c->onInit();
        EXPECT_TRUE(spinUntil([&] { return !c->loading.peek(); }, 10000));
        settle();
        return c;
    }
    std::shared_ptr<TestResultController> controller(const QString& attemptId)
    {
        return controller(deps(attemptId));
    }

    // Runs a job of `c` to its end and gives its value.
    template <class T>
    T run(TestResultController& c, Job<T> job)
    {
        auto out = std::make_shared<std::optional<T>>();
        c.launch(c.deliver<T>(std::move(job), [out](T value) { *out = std::move(value); }));
        EXPECT_TRUE(spinUntil([&] { return out->has_value(); }, 10000));
        return out->has_value() ? std::move(**out) : T{};
    }
    void run(TestResultController& c, Job<> job)
    {
        auto done = std::make_shared<bool>(false);
        c.launch(wrap(std::move(job), done));
        EXPECT_TRUE(spinUntil([&] { return *done; }, 10000));
    }

    // Lets started requests (disputes, refreshes) arrive.
    void settle() { qm::testing::settleWork(qm::testing::networkRounds(network)); }

    test::FakeService* service = nullptr;
    QNetworkAccessManager network;
    std::shared_ptr<qm::api::NetworkTransport> transport;
    QTemporaryDir folder;
    std::unique_ptr<KeyValueBox> box;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<AttemptService> attempts;
    std::shared_ptr<QuestionBankService> bank;
    std::shared_ptr<DisputeService> disputes;
    std::shared_ptr<GroupsService> groups;
    std::shared_ptr<FlashService> flash;
    std::shared_ptr<VaskerPreferenceService> vaskerPrefs;
    std::shared_ptr<RecordingShare> share;
    std::shared_ptr<RecordingClipboard> clipboard;
    FakeClock clock;
    std::optional<qm::api::ShareTargetsDto> chatTargets;
    bool chatSendFails = false;
    std::vector<SentQuestion> sent;
    std::vector<QString> errors, successes, infos;

private:
    static QCoro::Task<qm::api::ShareTargetsDto> targetsOf(std::optional<qm::api::ShareTargetsDto> targets,
                                                           QString attemptId, QString questionId)
    {
        Q_UNUSED(attemptId);
        Q_UNUSED(questionId);
        if (!targets) throw std::runtime_error("no targets");
        co_return *targets;
    }
    static QCoro::Task<> finished(bool fails)
    {
        if (fails) throw std::runtime_error("send failed");
        co_return;
    }
    static Job<> wrap(Job<> job, std::shared_ptr<bool> done)
    {
        co_await std::move(job);
        *done = true;
    }

    std::unique_ptr<test::FakeService> _own;
};

} // namespace qm::resulttest
