// The secure store over qtkeychain. The real Secret Service tests run only under
// run_with_keyring.sh (CTest test platform_storage_real_keyring), which starts a
// private D-Bus session with an unlocked GNOME Keyring and sets QM_REAL_KEYRING=1.
#include "platform/storage/chunked_secure_store.h"
#include "platform/storage/keychain_secure_store.h"

#include "qt_printers.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include <optional>

namespace {

QCoro::Task<> captureKeyringFailure(QCoro::Task<> task, QString* failure)
{
    try {
        co_await task;
    } catch (const std::exception& e) {
        *failure = QString::fromStdString(e.what());
    }
}

QCoro::Task<> captureKeyringRead(QCoro::Task<std::optional<QString>> task, std::optional<QString>* value,
                                 QString* failure)
{
    try {
        *value = co_await task;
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
        QCoro::waitFor(captureKeyringFailure(store.write(key, value), &failure));
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    void remove(qm::SecureStore& store, const QString& key)
    {
        QString failure;
        QCoro::waitFor(captureKeyringFailure(store.remove(key), &failure));
        EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    std::optional<QString> read(qm::SecureStore& store, const QString& key)
    {
        std::optional<QString> value;
        QString failure;
        QCoro::waitFor(captureKeyringRead(store.read(key), &value, &failure));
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

} // namespace

namespace {

// Sets an environment variable for the life of the guard.
class ScopedEnvironmentValue
{
public:
    ScopedEnvironmentValue(const char* name, const QByteArray& value)
        : _name(name), _had(qEnvironmentVariableIsSet(name)), _old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironmentValue()
    {
        if (_had)
            qputenv(_name, _old);
        else
            qunsetenv(_name);
    }

private:
    const char* _name;
    bool _had;
    QByteArray _old;
};

// Without a session bus the store fails; it never falls back to a plaintext file.
TEST(KeychainWithoutSessionTest, FailsAndWritesNoFile)
{
    if (qEnvironmentVariable("QM_REAL_KEYRING") == QStringLiteral("1"))
        GTEST_SKIP() << "a keyring session is running";
    QTemporaryDir config;
    const ScopedEnvironmentValue bus("DBUS_SESSION_BUS_ADDRESS",
                                     "unix:path=" + config.path().toUtf8() + "/no-bus");
    const ScopedEnvironmentValue configHome("XDG_CONFIG_HOME", config.path().toUtf8());
    const ScopedEnvironmentValue home("HOME", config.path().toUtf8());
    qm::KeychainSecureStore keychain(QStringLiteral("QuillmereTest"));
    QString failure;
    QCoro::waitFor(captureKeyringFailure(
        keychain.write(QStringLiteral("k"), QStringLiteral("value-never-logged")), &failure));
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_FALSE(failure.contains(QStringLiteral("value-never-logged")));
    EXPECT_TRUE(
        QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

} // namespace
