// The secure store against a real Secret Service (GNOME Keyring) in a private D-Bus session,
// run only through run_with_keyring.sh: entries written, read and removed, long values in
// chunks; and, with `--prompt` (a private X display where the keyring's own password prompt
// shows and is answered as a person would), a locked keyring that asks before it answers.
#include "platform/storage/chunked_secure_store.h"
#include "platform/storage/keychain_secure_store.h"

#include "qt_printers.h"
#include "wait_limit.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

QCoro::Task<> captureKeyringFailure(QCoro::Task<> task, QString* failure, qm::SecureStoreError::Kind* kind)
{
    try {
        co_await task;
    } catch (const qm::SecureStoreError& e) {
        *failure = e.message();
        *kind = e.kind();
    } catch (const std::exception& e) {
        *failure = QString::fromStdString(e.what());
    }
}

QCoro::Task<> captureKeyringRead(QCoro::Task<std::optional<QString>> task, std::optional<QString>* value,
                                 QString* failure, qm::SecureStoreError::Kind* kind)
{
    try {
        *value = co_await task;
    } catch (const qm::SecureStoreError& e) {
        *failure = e.message();
        *kind = e.kind();
    } catch (const std::exception& e) {
        *failure = QString::fromStdString(e.what());
    }
}

class RealKeyringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("QM_REAL_KEYRING") != QStringLiteral("1")) {
            GTEST_SKIP() << "needs a keyring session: run through run_with_keyring.sh";
        }
    }

    void write(qm::SecureStore& store, const QString& key, const QString& value)
    {
        QString failure;
        qm::SecureStoreError::Kind kind{};
        QCoro::waitFor(captureKeyringFailure(store.write(key, value), &failure, &kind));
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    void remove(qm::SecureStore& store, const QString& key)
    {
        QString failure;
        qm::SecureStoreError::Kind kind{};
        QCoro::waitFor(captureKeyringFailure(store.remove(key), &failure, &kind));
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    std::optional<QString> read(qm::SecureStore& store, const QString& key)
    {
        std::optional<QString> value;
        QString failure;
        qm::SecureStoreError::Kind kind{};
        QCoro::waitFor(captureKeyringRead(store.read(key), &value, &failure, &kind));
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        return value;
    }

    const QString _prefix =
        QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.');
    qm::KeychainSecureStore _keychain{QStringLiteral("QuillmereTest")};
};

TEST_F(RealKeyringTest, WritesReadsAndRemovesEntries)
{
    const QString key = _prefix + QStringLiteral("plain");
    EXPECT_EQ(read(_keychain, key), std::nullopt);
    write(_keychain, key, QStringLiteral("s3cret Grüße 漢字"));
    EXPECT_EQ(read(_keychain, key), std::optional<QString>(QStringLiteral("s3cret Grüße 漢字")));
    write(_keychain, key, QStringLiteral("second"));
    EXPECT_EQ(read(_keychain, key), std::optional<QString>(QStringLiteral("second")));
    remove(_keychain, key);
    EXPECT_EQ(read(_keychain, key), std::nullopt);
    remove(_keychain, key); // removing a missing entry succeeds
}

TEST_F(RealKeyringTest, LongValuesGoThroughChunks)
{
    qm::ChunkedSecureStore chunked(_keychain);
    const QString key = _prefix + QStringLiteral("long");
    QString value;
    for (int i = 0; value.size() < 3000; ++i)
        value += QString::number(i) + QStringLiteral("-ü-");
    write(chunked, key, value);
    EXPECT_EQ(read(chunked, key), std::optional<QString>(value));
    // Stored as a header plus parts, each within the limit.
    const std::optional<QString> header = read(_keychain, key);
    ASSERT_TRUE(header.has_value());
    EXPECT_TRUE(header->startsWith(QChar(0x0001)));
    for (int i = 1; i <= 3; ++i) {
        const auto part = read(_keychain, qm::ChunkedSecureStore::partKey(key, i));
        ASSERT_TRUE(part.has_value()) << i;
        EXPECT_LE(qm::ChunkedSecureStore::entryBytes(*part), qm::ChunkedSecureStore::defaultLimitBytes);
    }
    write(chunked, key, QStringLiteral("short"));
    EXPECT_EQ(read(_keychain, qm::ChunkedSecureStore::partKey(key, 1)), std::nullopt);
    EXPECT_EQ(read(chunked, key), std::optional<QString>(QStringLiteral("short")));
    write(chunked, key, value);
    remove(chunked, key);
    EXPECT_EQ(read(chunked, key), std::nullopt);
    EXPECT_EQ(read(_keychain, qm::ChunkedSecureStore::partKey(key, 1)), std::nullopt);
}


// The keyring locked again, as after a restart of the desktop: the next operation opens the
// keyring's own prompt, which answer_keyring_prompt.sh answers on the private display.
class KeyringPromptTest : public RealKeyringTest
{
protected:
    void SetUp() override
    {
        RealKeyringTest::SetUp();
        if (IsSkipped()) return;
        if (qEnvironmentVariableIsEmpty("QM_KEYRING_ANSWER"))
            GTEST_SKIP() << "needs the keyring's prompt on a display: run_with_keyring.sh --prompt";
        _keychain.watchPrompt([this](bool waiting) { _prompting.push_back(waiting); });
    }
    void TearDown() override
    {
        _keychain.watchPrompt({});
        if (_answer.state() != QProcess::NotRunning) {
            _answer.kill();
            _answer.waitForFinished();
        }
    }

    // Locks the default keyring (locking asks nothing).
    static bool lockKeyring()
    {
        const QString service = QStringLiteral("org.freedesktop.secrets");
        QDBusMessage alias = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/secrets"),
                                                            QStringLiteral("org.freedesktop.Secret.Service"),
                                                            QStringLiteral("ReadAlias"));
        alias << QStringLiteral("default");
        const QDBusMessage found = QDBusConnection::sessionBus().call(alias);
        if (found.type() != QDBusMessage::ReplyMessage || found.arguments().isEmpty()) return false;
        const QDBusObjectPath collection = found.arguments().first().value<QDBusObjectPath>();
        QDBusMessage lock = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/secrets"),
                                                           QStringLiteral("org.freedesktop.Secret.Service"),
                                                           QStringLiteral("Lock"));
        lock << QVariant::fromValue(QList<QDBusObjectPath>{collection});
        return QDBusConnection::sessionBus().call(lock).type() == QDBusMessage::ReplyMessage;
    }

    // The person at the desktop: "unlock" types the keyring's password, "cancel" presses Escape.
    void answerPromptWith(const QString& how)
    {
        _answer.start(QStringLiteral("sh"), {qEnvironmentVariable("QM_KEYRING_ANSWER"), how});
        ASSERT_TRUE(_answer.waitForStarted());
    }

    std::vector<bool> _prompting;
    QProcess _answer;
};

TEST_F(KeyringPromptTest, ALockedKeyringWaitsForItsPromptAndAnswersOnceUnlocked)
{
    const QString key = _prefix + QStringLiteral("locked");
    write(_keychain, key, QStringLiteral("kept"));
    EXPECT_FALSE(_keychain.waitingForPrompt());
    ASSERT_TRUE(lockKeyring());

    answerPromptWith(QStringLiteral("unlock"));
    EXPECT_EQ(read(_keychain, key), std::optional<QString>(QStringLiteral("kept")));
    EXPECT_EQ(_prompting, (std::vector<bool>{true, false})) << "waiting while the prompt was open";
    EXPECT_TRUE(_answer.state() == QProcess::NotRunning ||
                _answer.waitForFinished(qm::testing::scaledWaitMs(30000)));
    EXPECT_EQ(_answer.exitCode(), 0) << _answer.readAllStandardError().toStdString();

    // Unlocked now: nothing asks.
    _prompting.clear();
    write(_keychain, key, QStringLiteral("again"));
    EXPECT_TRUE(_prompting.empty());
    remove(_keychain, key);
}

// Whatever the job reports (a read of a locked keyring "finds" nothing), an operation whose
// prompt was cancelled fails with AccessDenied, as a refused write does.
TEST_F(KeyringPromptTest, ACancelledPromptFailsWithAccessDeniedNotAsAMissingEntry)
{
    const QString key = _prefix + QStringLiteral("cancelled");
    write(_keychain, key, QStringLiteral("kept"));
    _prompting.clear();
    ASSERT_TRUE(lockKeyring());
    answerPromptWith(QStringLiteral("cancel"));
    QString failure;
    auto kind = qm::SecureStoreError::Kind::Failed;
    std::optional<QString> value;
    QCoro::waitFor(captureKeyringRead(_keychain.read(key), &value, &failure, &kind));
    EXPECT_EQ(kind, qm::SecureStoreError::Kind::AccessDenied) << failure.toStdString();
    EXPECT_FALSE(value.has_value());
    EXPECT_EQ(_prompting, (std::vector<bool>{true, false}));
}

} // namespace
