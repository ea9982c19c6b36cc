// The secure store over qtkeychain without a credential store. The real Secret Service's tests
// are real_keyring_test.cpp, run only inside a keyring session (run_with_keyring.sh).
#include "platform/storage/keychain_secure_store.h"

#include "qt_printers.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

namespace {

QCoro::Task<> captureKeyringFailure(QCoro::Task<> task, QString* failure)
{
    try {
        co_await task;
    } catch (const std::exception& e) {
        *failure = QString::fromStdString(e.what());
    }
}

QCoro::Task<> readAndDrop(qm::KeychainSecureStore* store, QString key)
{
    (void)co_await store->read(std::move(key));
}

// Sets (or, with none, unsets) an environment variable for the life of the guard.
class ScopedEnvironmentValue
{
public:
    ScopedEnvironmentValue(const char* name, const std::optional<QByteArray>& value)
        : _name(name), _had(qEnvironmentVariableIsSet(name)), _old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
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

// Without a session bus the store fails as unavailable (every desktop keychain answers on that
// bus); it never falls back to a plaintext file. Both where the bus's address names nothing, and
// where there is no address to look in at all (no address, no bus in the runtime folder, no X11
// display to autolaunch one for).
TEST(KeychainWithoutSessionTest, FailsAsUnavailableAndWritesNoFile)
{
    if (qEnvironmentVariable("QM_REAL_KEYRING") == QStringLiteral("1"))
        GTEST_SKIP() << "a keyring session is running";
    for (const bool addressGiven : {true, false}) {
        SCOPED_TRACE(addressGiven ? "an address naming nothing" : "no address to look in");
        QTemporaryDir config;
        QTemporaryDir runtime;
        const ScopedEnvironmentValue bus(
            "DBUS_SESSION_BUS_ADDRESS",
            addressGiven ? std::optional<QByteArray>("unix:path=" + config.path().toUtf8() + "/no-bus")
                         : std::nullopt);
        const ScopedEnvironmentValue starter("DBUS_STARTER_ADDRESS", std::nullopt);
        const ScopedEnvironmentValue runtimeDir("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        const ScopedEnvironmentValue display("DISPLAY", std::nullopt);
        const ScopedEnvironmentValue configHome("XDG_CONFIG_HOME", config.path().toUtf8());
        const ScopedEnvironmentValue home("HOME", config.path().toUtf8());
        qm::KeychainSecureStore keychain(QStringLiteral("QuillmereTest"));
        const std::pair<const char*, std::function<QCoro::Task<>()>> operations[] = {
            {"write",
             [&keychain] {
                 return keychain.write(QStringLiteral("k"), QStringLiteral("value-never-logged"));
             }},
            {"read", [&keychain] { return readAndDrop(&keychain, QStringLiteral("k")); }},
            {"remove", [&keychain] { return keychain.remove(QStringLiteral("k")); }},
        };
        for (const auto& [name, operation] : operations) {
            SCOPED_TRACE(name);
            QString failure;
            QCoro::waitFor(captureKeyringFailure(operation(), &failure));
            EXPECT_TRUE(failure.contains(QStringLiteral("(unavailable)"))) << failure.toStdString();
            EXPECT_FALSE(failure.contains(QStringLiteral("value-never-logged")));
        }
        EXPECT_TRUE(
            QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
}

} // namespace
