#pragma once
// CrashReportingService: connects the application to the crash and error reporting service.
// Start-up runs inside it, so failures from the first moment on are reported; afterwards it
// tags reports with the signed-in user's id (AuthService tells it, see SignedInUserListener).
//
// From the application's entry point (one constant instance for the process):
//
//   const QString release = qm::CrashReportingService::releaseNameNow();   // "quillmere@1.4.0+57"
//   qm::CrashReportingService::instance()->setUpNow(release);   // first, before any thread starts
//   ...
//   qm::CrashReportingService::instance()->runWithReportingNow(release, [] { startServices(); });
//   // (asynchronous start-up: co_await ...->runWithReporting(release, startTask);)
//
// and in the global registrations (row 1), under its own type and as the crash-reporting
// listener of signed-in users:
//
//   auto crash = qm::CrashReportingService::instance();
//   registry.put<qm::CrashReportingService>(crash, {}, true);
//   registry.put<qm::SignedInUserListener>(crash, qm::SignedInUserListener::crashReportingTag, true);
//
// Reporting is on when the build's DSN (QM_CRASH_REPORTING_DSN) is set; empty, no client is
// set up, start-up runs directly and setUser() reaches a client that does nothing. The client
// is set up with, in this order: the DSN, the environment "production", the release name, a
// trace sample rate of 0.0 (no transaction is ever sent) and debug off; "SENTRY_DIST" from the
// environment becomes the distribution of every report. Reports carry the user's id alone.
// A failure of start-up is reported as an unhandled error and passed on to the caller.
// UI thread only.
#include "app/core/session/sign_out_steps.h"
#include "app/core/updater/crash_report_client.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class CrashReportingService : public SignedInUserListener
{
public:
    static inline const QString environmentName = QStringLiteral("production");
    static constexpr double traceSampleRate = 0.0;

    // The build's DSN and the process's client.
    CrashReportingService();
    // A DSN and client of the caller's (tests); `client` must outlive the service.
    CrashReportingService(QString dsn, CrashReportClient& client);

    // The process's constant instance, the one start-up runs in and the registrations register.
    static const std::shared_ptr<CrashReportingService>& instance();

    // "quillmere@<version>+<build>" of this build, or "quillmere@unknown".
    static QString releaseNameNow();

    // Whether reports are sent (a DSN is configured and valid).
    bool reportingOn() const;

    // Sets the client up (options and hooks, the start hook of every new thread among them)
    // without running anything, so that the threads the process starts next are covered; the
    // run below then only runs start-up. Nothing when reporting is off.
    void setUpNow(QString release);

    // Sets the client up (unless setUpNow did) and runs `start` as its application runner
    // (directly when off).
    [[nodiscard]] QCoro::Task<> runWithReporting(QString release, std::function<QCoro::Task<>()> start);
    // The same for a start-up that does not wait.
    void runWithReportingNow(QString release, std::function<void()> start);

    // The user scope: a user with this id alone, or none.
    void setUser(std::optional<QString> userId) override;

private:
    CrashReportClient::Configure optionsRoutine(QString release) const;

    QString _dsn;
    CrashReportClient& _client;
};

} // namespace qm
