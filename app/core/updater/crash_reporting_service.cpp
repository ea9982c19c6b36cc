#include "app/core/updater/crash_reporting_service.h"

#include "app/core/updater/package_info.h"
#include "app/crash_reporting_config.h"

namespace qm {

CrashReportingService::CrashReportingService()
    : CrashReportingService(QString::fromUtf8(config::crashReportingDsn), CrashReportClient::instance())
{}

CrashReportingService::CrashReportingService(QString dsn, CrashReportClient& client)
    : _dsn(std::move(dsn).trimmed()), _client(client)
{}

const std::shared_ptr<CrashReportingService>& CrashReportingService::instance()
{
    static const std::shared_ptr<CrashReportingService> service = std::make_shared<CrashReportingService>();
    return service;
}

QString CrashReportingService::releaseNameNow()
{
    try {
        const PackageInfo info = PackageInfo::ofThisBuild();
        return QStringLiteral("quillmere@") + info.versionName + QStringLiteral("+") + info.buildNumber;
    } catch (...) {
        return QStringLiteral("quillmere@unknown");
    }
}

bool CrashReportingService::reportingOn() const { return !_dsn.isEmpty() && _client.enabled(); }

CrashReportClient::Configure CrashReportingService::optionsRoutine(QString release) const
{
    return [dsn = _dsn, release = std::move(release)](CrashReportOptions& options) {
        options.dsn = dsn;
        options.environment = environmentName;
        options.release = release;
        options.tracesSampleRate = traceSampleRate;
        options.debug = false;
    };
}

void CrashReportingService::setUpNow(QString release)
{
    if (_dsn.isEmpty()) return;
    _client.setUp(optionsRoutine(std::move(release)));
}

QCoro::Task<> CrashReportingService::runWithReporting(QString release, std::function<QCoro::Task<>()> start)
{
    if (_dsn.isEmpty()) {
        if (start) co_await start();
        co_return;
    }
    co_await _client.start(optionsRoutine(std::move(release)), std::move(start));
}

void CrashReportingService::runWithReportingNow(QString release, std::function<void()> start)
{
    if (_dsn.isEmpty()) {
        if (start) start();
        return;
    }
    _client.start(optionsRoutine(std::move(release)), std::move(start));
}

void CrashReportingService::setUser(std::optional<QString> userId)
{
    // With reporting off the client was never started and keeps nothing it could send.
    _client.setUser(std::move(userId));
}

} // namespace qm
