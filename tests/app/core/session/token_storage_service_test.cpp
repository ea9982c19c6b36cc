// The token store: the one-at-a-time chain with its time limits (which wait while the desktop's
// prompt for the keyring is open), the session epoch, and what each operation writes or deletes,
// in which order.
#include "app/core/session/token_storage_service.h"

#include "platform/state/clock.h"
#include "platform/storage/memory_secure_store.h"

#include "prompting_secure_store.h"
#include "qt_printers.h"
#include "task_probe.h"

#include <QCoro/QCoroTask>
#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

using namespace std::chrono_literals;
using qm::testing::watch;

namespace {

// A secure store that takes its time: each operation ("read <key>", "write <key>",
// "remove <key>") waits its configured delay on the fake clock, then runs on a memory store.
// It records the operations in the order they started and how many ran at once.
class SlowSecureStore : public qm::SecureStore
{
public:
    explicit SlowSecureStore(qm::FakeClock& clock) : _clock(clock) {}

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await begin(QStringLiteral("read ") + key);
        Finished finished{&_running};
        co_return co_await memory.read(key);
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        co_await begin(QStringLiteral("write ") + key);
        Finished finished{&_running};
        co_await memory.write(key, value);
    }
    QCoro::Task<> remove(QString key) override
    {
        co_await begin(QStringLiteral("remove ") + key);
        Finished finished{&_running};
        co_await memory.remove(key);
    }

    qm::MemorySecureStore memory;
    QMap<QString, std::chrono::milliseconds> delays;
    QStringList log;
    int mostAtOnce = 0;

private:
    // Counts an operation as over when it leaves scope (also by a failure).
    struct Finished
    {
        int* running;
        ~Finished() { --*running; }
    };

    QCoro::Task<> begin(QString operation)
    {
        log.append(operation);
        ++_running;
        mostAtOnce = std::max(mostAtOnce, _running);
        const auto delay = delays.value(operation, 0ms);
        if (delay > 0ms) co_await _clock.sleep(delay);
    }

    qm::FakeClock& _clock;
    int _running = 0;
};

class TokenStorageServiceTest : public ::testing::Test
{
protected:
    const QString access = qm::TokenStorageService::accessTokenKey;
    const QString refresh = qm::TokenStorageService::refreshTokenKey;
    const QString appLock = qm::TokenStorageService::appLockKey;

    qm::FakeClock clock;
    std::shared_ptr<SlowSecureStore> store = std::make_shared<SlowSecureStore>(clock);
    qm::TokenStorageService tokens{store, &clock};

    QMap<QString, QString> entries() const { return store->memory.entries(); }
};

TEST_F(TokenStorageServiceTest, ASignInMovesTheEpochAtTheCallAndStoresThePairRefreshTokenFirst)
{
    store->memory.setEntry(appLock, QStringLiteral("lock-record"));
    store->delays[QStringLiteral("write ") + refresh] = 1s;
    ASSERT_EQ(tokens.sessionEpoch(), 0);

    auto saved = watch(tokens.saveTokens(QStringLiteral("A1"), QStringLiteral("R1"), /*newSession=*/true));
    EXPECT_EQ(tokens.sessionEpoch(), 1) << "the epoch moves before anything is written";
    EXPECT_FALSE(entries().contains(refresh));
    EXPECT_FALSE(saved->done);

    clock.advance(1s);
    ASSERT_TRUE(saved->succeeded());
    EXPECT_EQ(store->log,
              (QStringList{"write auth.refreshToken", "write auth.accessToken", "remove auth.appLock"}));
    EXPECT_EQ(entries(), (QMap<QString, QString>{{access, "A1"}, {refresh, "R1"}}));

    auto accessToken = watch(tokens.readAccessToken());
    ASSERT_TRUE(accessToken->succeeded());
    EXPECT_EQ(*accessToken->value, std::optional<QString>("A1"));
    auto session = watch(tokens.hasSession());
    ASSERT_TRUE(session->succeeded());
    EXPECT_TRUE(*session->value);
}

TEST_F(TokenStorageServiceTest, ARefreshKeepsTheEpochAndTheAppLockRecord)
{
    store->memory.setEntry(appLock, QStringLiteral("lock-record"));
    auto saved = watch(tokens.saveTokens(QStringLiteral("A2"), QStringLiteral("R2")));
    ASSERT_TRUE(saved->succeeded());
    EXPECT_EQ(tokens.sessionEpoch(), 0);
    EXPECT_EQ(store->log, (QStringList{"write auth.refreshToken", "write auth.accessToken"}));
    EXPECT_EQ(entries().value(appLock), QStringLiteral("lock-record"));

    auto written = watch(tokens.writeAppLock(QStringLiteral("new-record")));
    ASSERT_TRUE(written->succeeded());
    auto record = watch(tokens.readAppLock());
    ASSERT_TRUE(record->succeeded());
    EXPECT_EQ(*record->value, std::optional<QString>("new-record"));
}

TEST_F(TokenStorageServiceTest, ClearMovesTheEpochAndDeletesEverythingRefreshTokenFirst)
{
    ASSERT_TRUE(watch(tokens.saveTokens(QStringLiteral("A1"), QStringLiteral("R1"), true))->succeeded());
    ASSERT_TRUE(watch(tokens.writeAppLock(QStringLiteral("record")))->succeeded());
    store->log.clear();
    store->delays[QStringLiteral("remove ") + refresh] = 1s;

    auto cleared = watch(tokens.clear());
    EXPECT_EQ(tokens.sessionEpoch(), 2);
    clock.advance(1s);
    ASSERT_TRUE(cleared->succeeded());
    EXPECT_EQ(store->log,
              (QStringList{"remove auth.refreshToken", "remove auth.accessToken", "remove auth.appLock"}));
    EXPECT_TRUE(entries().isEmpty());

    auto session = watch(tokens.hasSession());
    ASSERT_TRUE(session->succeeded());
    EXPECT_FALSE(*session->value);
    auto accessToken = watch(tokens.readAccessToken());
    ASSERT_TRUE(accessToken->succeeded());
    EXPECT_EQ(*accessToken->value, std::nullopt);
}

TEST_F(TokenStorageServiceTest, AnEmptyStoredRefreshTokenIsNoSession)
{
    store->memory.setEntry(refresh, QString());
    auto token = watch(tokens.readRefreshToken());
    ASSERT_TRUE(token->succeeded());
    EXPECT_EQ(*token->value, std::nullopt);
    auto session = watch(tokens.hasSession());
    ASSERT_TRUE(session->succeeded());
    EXPECT_FALSE(*session->value);
}

TEST_F(TokenStorageServiceTest, TurnsRunOneAtATimeInCallOrder)
{
    for (const QString op : {"write auth.refreshToken", "write auth.accessToken", "read auth.refreshToken",
                             "read auth.accessToken"}) {
        store->delays[op] = 1s;
    }
    store->memory.setEntry(access, QStringLiteral("old"));
    auto saved = watch(tokens.saveTokens(QStringLiteral("A1"), QStringLiteral("R1")));
    auto refreshToken = watch(tokens.readRefreshToken());
    auto accessToken = watch(tokens.readAccessToken());

    clock.advance(2s);
    EXPECT_TRUE(saved->succeeded());
    EXPECT_FALSE(refreshToken->done) << "a read waits for the turn before it";
    clock.advance(2s);
    ASSERT_TRUE(refreshToken->succeeded());
    ASSERT_TRUE(accessToken->succeeded());
    EXPECT_EQ(*refreshToken->value, std::optional<QString>("R1"));
    EXPECT_EQ(*accessToken->value, std::optional<QString>("A1")) << "the read saw the write queued before it";
    EXPECT_EQ(store->mostAtOnce, 1);
    EXPECT_EQ(store->log, (QStringList{"write auth.refreshToken", "write auth.accessToken",
                                       "read auth.refreshToken", "read auth.accessToken"}));
}

TEST_F(TokenStorageServiceTest, AStoreFailureFailsOnlyItsOperation)
{
    store->memory.setFailurePredicate(
        [this](qm::MemorySecureStore::Operation operation,
               const QString& key) -> std::optional<qm::SecureStoreError::Kind> {
            if (operation == qm::MemorySecureStore::Operation::Write && key == access)
                return qm::SecureStoreError::Kind::AccessDenied;
            return std::nullopt;
        });
    auto saved = watch(tokens.saveTokens(QStringLiteral("A1"), QStringLiteral("R1"), true));
    auto token = watch(tokens.readRefreshToken());
    ASSERT_TRUE(saved->failed());
    ASSERT_TRUE(saved->errorAs<qm::SecureStoreError>());
    EXPECT_EQ(saved->errorAs<qm::SecureStoreError>()->kind(), qm::SecureStoreError::Kind::AccessDenied);
    EXPECT_FALSE(store->log.contains("remove auth.appLock")) << "the work stops at its failure";
    ASSERT_TRUE(token->succeeded()) << "the chain goes on";
    EXPECT_EQ(*token->value, std::optional<QString>("R1"));

    // A failing read is a failure, not "no session".
    store->memory.setFailure(qm::SecureStoreError::Kind::Unavailable);
    auto session = watch(tokens.hasSession());
    ASSERT_TRUE(session->failed());
    EXPECT_TRUE(session->errorAs<qm::SecureStoreError>());
}

TEST_F(TokenStorageServiceTest, AReadQueuedBehindASlowWriteTimesOutAndIsSkippedWhileWritesStillRun)
{
    store->memory.setEntry(access, QStringLiteral("A1"));
    store->memory.setEntry(refresh, QStringLiteral("R1"));
    store->delays[QStringLiteral("write ") + appLock] = 30s;

    auto written = watch(tokens.writeAppLock(QStringLiteral("record")));
    auto read = watch(tokens.readAccessToken());
    auto cleared = watch(tokens.clear());
    EXPECT_EQ(tokens.sessionEpoch(), 1);

    clock.advance(10s - 1ms);
    EXPECT_FALSE(read->done);
    clock.advance(1ms);
    ASSERT_TRUE(read->failed());
    const auto timeout = read->errorAs<qm::TokenStoreTimeout>();
    ASSERT_TRUE(timeout);
    EXPECT_STREQ(timeout->what(), "The token store did not answer");
    EXPECT_EQ(timeout->duration(), 10s);
    EXPECT_TRUE(read->errorAs<qm::TimeoutError>()) << "a time-out failure";
    EXPECT_TRUE(written->errorAs<qm::TokenStoreTimeout>());
    EXPECT_TRUE(cleared->errorAs<qm::TokenStoreTimeout>());

    clock.advance(20s);
    EXPECT_EQ(store->log, (QStringList{"write auth.appLock", "remove auth.refreshToken",
                                       "remove auth.accessToken", "remove auth.appLock"}))
        << "the abandoned read never ran; the write and the deletes did, in order";
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(TokenStorageServiceTest, AnOverdueTurnLetsTheNextOneStartAndSkipsItsRemainingSteps)
{
    store->memory.setEntry(access, QStringLiteral("A1"));
    store->memory.setEntry(refresh, QStringLiteral("R1"));
    store->delays[QStringLiteral("write ") + refresh] = 70s;

    auto saved = watch(tokens.saveTokens(QStringLiteral("A2"), QStringLiteral("R2")));
    clock.advance(55s);
    EXPECT_TRUE(saved->errorAs<qm::TokenStoreTimeout>());
    auto read = watch(tokens.readRefreshToken());
    clock.advance(5s - 1ms);
    EXPECT_FALSE(read->done) << "the chain waits up to 60 s for one turn";
    clock.advance(1ms);
    ASSERT_TRUE(read->succeeded());
    EXPECT_EQ(*read->value, std::optional<QString>("R1"));

    clock.advance(10s); // the slow write finally lands
    EXPECT_EQ(entries(), (QMap<QString, QString>{{access, "A1"}, {refresh, "R2"}}))
        << "the new refresh token is stored, the access token write was skipped";
    EXPECT_FALSE(store->log.contains("write auth.accessToken"));
}

TEST_F(TokenStorageServiceTest, ConfirmRefreshTokenReadsASecondTime250msLater)
{
    struct Case
    {
        const char* name;
        std::optional<std::chrono::milliseconds> appearsAfter; // nothing: never stored
        bool storedAtStart;
        std::optional<QString> expected;
        int reads;
    };
    const Case cases[] = {
        {"stored at once", std::nullopt, true, QStringLiteral("R1"), 1},
         {"written 100 ms after the first read", 100ms, false, QStringLiteral("R1"), 2},
          {"never stored", std::nullopt, false, std::nullopt, 2},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::FakeClock caseClock;
        auto memory = std::make_shared<qm::MemorySecureStore>();
        qm::TokenStorageService service(memory, &caseClock);
        if (c.storedAtStart) memory->setEntry(refresh, QStringLiteral("R1"));
        qm::TimerHandle appear;
        if (c.appearsAfter) {
            appear = caseClock.start(*c.appearsAfter,
                                     [memory, this] { memory->setEntry(refresh, QStringLiteral("R1")); });
        }
        auto confirmed = watch(service.confirmRefreshToken());
        if (c.reads == 2) {
            caseClock.advance(249ms);
            EXPECT_FALSE(confirmed->done);
            caseClock.advance(1ms);
        }
        ASSERT_TRUE(confirmed->succeeded());
        EXPECT_EQ(*confirmed->value, c.expected);
        EXPECT_EQ(memory->readCount(), c.reads);
    }
}

TEST_F(TokenStorageServiceTest, PendingTurnsFinishAfterTheServiceIsGone)
{
    store->delays[QStringLiteral("write ") + refresh] = 1s;
    auto service = std::make_unique<qm::TokenStorageService>(store, &clock);
    auto saved = watch(service->saveTokens(QStringLiteral("A1"), QStringLiteral("R1"), true));
    auto read = watch(service->readAccessToken());
    service.reset();
    clock.advance(1s);
    EXPECT_TRUE(saved->succeeded());
    ASSERT_TRUE(read->succeeded());
    EXPECT_EQ(*read->value, std::optional<QString>("A1"));
}

TEST_F(TokenStorageServiceTest, TheAccessTokenIsReadFromTheStoreOnceUntilTheNextSaveOrClear)
{
    store->memory.setEntry(access, QStringLiteral("A0"));
    const auto reads = [&] { return store->log.filter(QStringLiteral("read ") + access).size(); };
    for (int i = 0; i < 3; ++i) {
        auto token = watch(tokens.readAccessToken());
        ASSERT_TRUE(token->succeeded());
        EXPECT_EQ(*token->value, std::optional<QString>("A0"));
    }
    EXPECT_EQ(reads(), 1) << "later reads come from the in-memory copy";

    // A read under way while a save is queued must not leave the old token behind.
    store->delays[QStringLiteral("write ") + refresh] = 1s;
    auto saved = watch(tokens.saveTokens(QStringLiteral("A1"), QStringLiteral("R1")));
    auto during = watch(tokens.readAccessToken());
    clock.advance(1s);
    ASSERT_TRUE(saved->succeeded());
    ASSERT_TRUE(during->succeeded());
    EXPECT_EQ(*during->value, std::optional<QString>("A1"));
    auto after = watch(tokens.readAccessToken());
    ASSERT_TRUE(after->succeeded());
    EXPECT_EQ(*after->value, std::optional<QString>("A1"));

    ASSERT_TRUE(watch(tokens.clear())->succeeded());
    auto cleared = watch(tokens.readAccessToken());
    ASSERT_TRUE(cleared->succeeded());
    EXPECT_EQ(*cleared->value, std::nullopt);
}

} // namespace

namespace {

// A keyring that asks first (locked, or new): the prompt stays open for as long as the person
// takes; the sign-in waits for it.
class TokenStoragePromptTest : public ::testing::Test
{
protected:
    qm::FakeClock clock;
    std::shared_ptr<qm::testing::PromptingSecureStore> store = std::make_shared<qm::testing::PromptingSecureStore>();
    qm::TokenStorageService tokens{store, &clock};
};

TEST_F(TokenStoragePromptTest, NoLimitRunsOutWhileTheDesktopsPromptIsOpen)
{
    auto saved = watch(tokens.saveTokens(QStringLiteral("A1"), QStringLiteral("R1"), /*newSession=*/true));
    auto read = watch(tokens.readRefreshToken());
    EXPECT_TRUE(tokens.waitingForKeyring.peek());
    clock.advance(95s); // past both the caller's 10 s and the chain's 60 s
    EXPECT_FALSE(saved->done);
    EXPECT_FALSE(read->done);

    store->unlock();
    EXPECT_FALSE(tokens.waitingForKeyring.peek());
    ASSERT_TRUE(saved->succeeded());
    ASSERT_TRUE(read->succeeded());
    EXPECT_EQ(*read->value, std::optional<QString>("R1"));
    EXPECT_EQ(store->memory.entries().value(qm::TokenStorageService::accessTokenKey), QStringLiteral("A1"))
        << "the access token is written after the long prompt too";
    EXPECT_EQ(store->prompts(), 1);
}

TEST_F(TokenStoragePromptTest, ARefusedPromptFailsTheOperationWithAccessDeniedAndAsksAgainNextTime)
{
    auto saved = watch(tokens.saveTokens(QStringLiteral("A1"), QStringLiteral("R1"), /*newSession=*/true));
    store->refuse();
    ASSERT_TRUE(saved->failed());
    const auto denied = saved->errorAs<qm::SecureStoreError>();
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->kind(), qm::SecureStoreError::Kind::AccessDenied);
    EXPECT_FALSE(tokens.waitingForKeyring.peek());
    EXPECT_TRUE(store->memory.entries().isEmpty());

    auto again = watch(tokens.hasSession());
    EXPECT_TRUE(tokens.waitingForKeyring.peek());
    EXPECT_EQ(store->prompts(), 2);
    store->unlock();
    ASSERT_TRUE(again->succeeded());
    EXPECT_FALSE(*again->value);
}

} // namespace
