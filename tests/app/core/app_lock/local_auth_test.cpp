// The platform's local check: the portable logic over the function table (as Windows Hello
// answers it), the honest "unavailable" platform, BiometricService's questions and the
// biometric preference.
#include "app/core/app_lock/biometric_preference_service.h"
#include "app/core/app_lock/biometric_service.h"
#include "app/core/platform/local_auth.h"
#include "app/core/platform/local_auth_table.h"

#include "qt_printers.h"
#include "run_task.h"

#include "box_settle.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

using qm::BiometricKind;
using qm::BiometricService;
using qm::LocalAuthOptions;
using qm::testing::finishTask;

// ---- the function table ------------------------------------------------------------------

struct TableState
{
    int availability = 0;
    int verification = 0;
    std::atomic<int> availabilityCalls{0};
    std::atomic<int> verificationCalls{0};
    std::u16string lastMessage;
};

int checkAvailability(void* context)
{
    auto* state = static_cast<TableState*>(context);
    ++state->availabilityCalls;
    return state->availability;
}

int requestVerification(void* context, const char16_t* message)
{
    auto* state = static_cast<TableState*>(context);
    ++state->verificationCalls;
    state->lastMessage = message;
    return state->verification;
}

QmLocalAuthTable tableOf(TableState& state)
{
    return QmLocalAuthTable{&state, &checkAvailability, &requestVerification};
}

TEST(FunctionTableLocalAuthenticator, MapsAvailability)
{
    struct Case
    {
        qm::LocalAuthAvailability availability;
        bool supported, biometrics, enrolled;
    } cases[] = {
        {qm::LocalAuthAvailability::available, true, true, true},
        {qm::LocalAuthAvailability::deviceNotPresent, false, false, false},
        {qm::LocalAuthAvailability::notConfiguredForUser, true, false, false},
        {qm::LocalAuthAvailability::disabledByPolicy, true, false, false},
        {qm::LocalAuthAvailability::deviceBusy, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.availability));
        TableState state;
        state.availability = int(c.availability);
        qm::FunctionTableLocalAuthenticator auth(tableOf(state));
        EXPECT_EQ(finishTask(auth.isDeviceSupported()), c.supported);
        EXPECT_EQ(finishTask(auth.canCheckBiometrics()), c.biometrics);
        EXPECT_EQ(!finishTask(auth.enrolledBiometrics()).isEmpty(), c.enrolled);
    }
}

TEST(FunctionTableLocalAuthenticator, OnlyAVerifiedUserPasses)
{
    struct Case
    {
        qm::LocalAuthVerification result;
        bool passed;
    } cases[] = {
        {qm::LocalAuthVerification::verified, true},
        {qm::LocalAuthVerification::canceled, false},
        {qm::LocalAuthVerification::retriesExhausted, false},
        {qm::LocalAuthVerification::deviceBusy, false},
        {qm::LocalAuthVerification::notConfiguredForUser, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.result));
        TableState state;
        state.verification = int(c.result);
        qm::FunctionTableLocalAuthenticator auth(tableOf(state));
        EXPECT_EQ(finishTask(auth.authenticate(QStringLiteral("Unlock Quillmere"), {})), c.passed);
        EXPECT_EQ(state.lastMessage, u"Unlock Quillmere");
    }
}

TEST(FunctionTableLocalAuthenticator, PlatformErrorsAndMissingFunctionsFail)
{
    TableState state;
    state.availability = -2147024891; // an HRESULT-like failure
    state.verification = -1;
    qm::FunctionTableLocalAuthenticator auth(tableOf(state));
    EXPECT_THROW(finishTask(auth.isDeviceSupported()), qm::LocalAuthError);
    EXPECT_THROW(finishTask(auth.authenticate(QStringLiteral("x"), {})), qm::LocalAuthError);

    qm::FunctionTableLocalAuthenticator empty(QmLocalAuthTable{nullptr, nullptr, nullptr});
    EXPECT_THROW(finishTask(empty.canCheckBiometrics()), qm::LocalAuthError);
    EXPECT_THROW(finishTask(empty.authenticate(QStringLiteral("x"), {})), qm::LocalAuthError);
}

TEST(UnavailableLocalAuthenticator, SaysNoToEverything)
{
    qm::UnavailableLocalAuthenticator auth;
    EXPECT_FALSE(finishTask(auth.isDeviceSupported()));
    EXPECT_FALSE(finishTask(auth.canCheckBiometrics()));
    EXPECT_TRUE(finishTask(auth.enrolledBiometrics()).isEmpty());
    EXPECT_FALSE(finishTask(auth.authenticate(QStringLiteral("Unlock Quillmere"), {})));
}

// ---- BiometricService --------------------------------------------------------------------

class FakeAuthenticator : public qm::LocalAuthenticator
{
public:
    bool supported = true;
    bool biometrics = true;
    QList<BiometricKind> kinds{BiometricKind::fingerprint};
    bool passes = true;
    bool failAuthenticate = false;
    bool failSupport = false;
    int supportAsked = 0, biometricsAsked = 0, kindsAsked = 0, authenticateAsked = 0;
    QString lastReason;
    LocalAuthOptions lastOptions;

    QCoro::Task<bool> isDeviceSupported() override
    {
        ++supportAsked;
        if (failSupport) throw qm::LocalAuthError("platform failure");
        co_return supported;
    }
    QCoro::Task<bool> canCheckBiometrics() override
    {
        ++biometricsAsked;
        co_return biometrics;
    }
    QCoro::Task<QList<BiometricKind>> enrolledBiometrics() override
    {
        ++kindsAsked;
        co_return kinds;
    }
    QCoro::Task<bool> authenticate(QString reason, LocalAuthOptions options) override
    {
        ++authenticateAsked;
        lastReason = reason;
        lastOptions = options;
        if (failAuthenticate) throw std::runtime_error("platform error during the check");
        co_return passes;
    }
};

TEST(BiometricService, AvailableOnlyWithSomethingEnrolled)
{
    auto fake = std::make_shared<FakeAuthenticator>();
    BiometricService service(fake, {.supportsLock = true, .isWindows = true});
    EXPECT_TRUE(finishTask(service.isAvailable()));

    fake->kinds.clear();
    EXPECT_FALSE(finishTask(service.isAvailable()));
    EXPECT_EQ(fake->authenticateAsked, 0); // never asks for a check to find out

    // Stops at the first no.
    auto unsupported = std::make_shared<FakeAuthenticator>();
    unsupported->supported = false;
    BiometricService second(unsupported, {});
    EXPECT_FALSE(finishTask(second.isAvailable()));
    EXPECT_EQ(unsupported->biometricsAsked, 0);
    EXPECT_EQ(unsupported->kindsAsked, 0);

    auto noBiometrics = std::make_shared<FakeAuthenticator>();
    noBiometrics->biometrics = false;
    BiometricService third(noBiometrics, {});
    EXPECT_FALSE(finishTask(third.isAvailable()));
    EXPECT_EQ(noBiometrics->kindsAsked, 0);

    auto failing = std::make_shared<FakeAuthenticator>();
    failing->failSupport = true;
    BiometricService fourth(failing, {});
    EXPECT_FALSE(finishTask(fourth.isAvailable()));

    BiometricService none(nullptr, {});
    EXPECT_FALSE(finishTask(none.isAvailable()));
    EXPECT_FALSE(finishTask(none.authenticate(BiometricService::unlockReason)));
}

TEST(BiometricService, AuthenticatesWithTheRightOptions)
{
    auto fake = std::make_shared<FakeAuthenticator>();
    BiometricService windows(fake, {.supportsLock = true, .isWindows = true});
    EXPECT_TRUE(finishTask(windows.authenticate(BiometricService::unlockReason)));
    EXPECT_EQ(fake->lastReason, "Unlock Quillmere");
    EXPECT_TRUE(fake->lastOptions.useErrorDialogs);
    EXPECT_TRUE(fake->lastOptions.stickyAuth);
    EXPECT_TRUE(fake->lastOptions.sensitiveTransaction);
    EXPECT_FALSE(fake->lastOptions.biometricOnly); // Windows Hello may use any of its methods

    BiometricService elsewhere(fake, {.supportsLock = true, .isWindows = false});
    EXPECT_TRUE(finishTask(elsewhere.authenticate(BiometricService::signInReason)));
    EXPECT_EQ(fake->lastReason, "Sign in to Quillmere");
    EXPECT_TRUE(fake->lastOptions.biometricOnly);
}

TEST(BiometricService, CancelAndPlatformErrorsGiveFalse)
{
    auto fake = std::make_shared<FakeAuthenticator>();
    BiometricService service(fake, {.supportsLock = true, .isWindows = true});
    fake->passes = false; // the user cancelled the dialog
    EXPECT_FALSE(finishTask(service.authenticate(BiometricService::unlockReason)));
    fake->failAuthenticate = true;
    EXPECT_FALSE(finishTask(service.authenticate(BiometricService::unlockReason)));

    TableState state;
    state.verification = int(qm::LocalAuthVerification::canceled);
    BiometricService overTable(std::make_shared<qm::FunctionTableLocalAuthenticator>(tableOf(state)),
                               {.supportsLock = true, .isWindows = true});
    EXPECT_FALSE(finishTask(overTable.authenticate(BiometricService::unlockReason)));
    state.verification = -5;
    EXPECT_FALSE(finishTask(overTable.authenticate(BiometricService::unlockReason)));
    state.verification = int(qm::LocalAuthVerification::verified);
    EXPECT_TRUE(finishTask(overTable.authenticate(BiometricService::unlockReason)));
}

TEST(AppLockPlatform, TheRunningPlatform)
{
    const qm::AppLockPlatform platform = qm::AppLockPlatform::current();
    EXPECT_TRUE(platform.supportsLock);
#if defined(Q_OS_WIN)
    EXPECT_TRUE(platform.isWindows);
#else
    EXPECT_FALSE(platform.isWindows);
#endif
}

// ---- BiometricPreferenceService ----------------------------------------------------------

TEST(BiometricPreferenceService, FreshInstallIsOffAndWritesPersist)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        auto box = qm::KeyValueBox::open(dir.path(), QStringLiteral("default"));
        qm::BiometricPreferenceService prefs(*box);
        EXPECT_FALSE(prefs.isEnabled());
        EXPECT_FALSE(prefs.hasBeenPrompted());
        finishTask(prefs.setEnabled(true));
        finishTask(prefs.markPrompted());
        EXPECT_TRUE(prefs.isEnabled());
        EXPECT_TRUE(prefs.hasBeenPrompted());
        finishTask(box->flush());
    }
    auto reopened = qm::KeyValueBox::open(dir.path(), QStringLiteral("default"));
    qm::BiometricPreferenceService again(*reopened);
    EXPECT_TRUE(again.isEnabled());
    EXPECT_TRUE(again.hasBeenPrompted());
    finishTask(again.setEnabled(false));
    EXPECT_FALSE(again.isEnabled());
    EXPECT_EQ(reopened->get(qm::BiometricPreferenceService::enabledKey), QJsonValue(false));
    qm::testing::settleBox(*reopened);
}

TEST(BiometricPreferenceService, ANonBooleanValueReadsAsOff)
{
    QTemporaryDir dir;
    auto box = qm::KeyValueBox::open(dir.path(), QStringLiteral("default"));
    finishTask(box->put(qm::BiometricPreferenceService::enabledKey, QStringLiteral("true")));
    qm::BiometricPreferenceService prefs(*box);
    EXPECT_FALSE(prefs.isEnabled());
    qm::testing::settleBox(*box);
}

} // namespace
