#pragma once
// CrashReportClient: the application's own small client for the crash and error reporting
// service. It takes a DSN ("https://<public key>@<ingest host>/<project id>"), builds one JSON
// event per failure and posts it over HTTPS to the project's store endpoint
// ("/api/<project id>/store/", authenticated by the public key in "X-Sentry-Auth").
//
//   auto& client = qm::CrashReportClient::instance();
//   client.start([&](qm::CrashReportOptions& o) { o.dsn = dsn; o.environment = ...; },
//                [] { startUp(); });                 // a failure of startUp() is reported, then rethrown
//   client.setUser(QStringLiteral("u-17"));           // events carry {"user":{"id":"u-17"}}
//
// What it catches with its default hooks: failures that escape the application runner,
// failures of detached tasks (qm::detach), uncaught exceptions that end the process
// (std::terminate) and native crashes (fatal signals; unhandled structured exceptions on
// Windows; NativeCrashHandler): the last two write their event to a folder of pending reports
// before the process ends, and it is sent at the next start. Every event
// is written there first and removed once the service took it, so a failure reported just
// before the process ends is not lost.
//
// Events carry the environment, release, distribution (SENTRY_DIST, when set), the user's id
// alone, and the failure's type and text (a bearer token in the text is masked). Never
// request headers, tokens, PINs, message bodies or breadcrumbs. Tracing is configured with a
// sample rate and never sends a transaction; with debug off the client logs nothing of its own.
//
// Options left unset by the routine are filled from the environment when the client starts:
// dist from "SENTRY_DIST", environment from "SENTRY_ENVIRONMENT", release from "SENTRY_RELEASE".
// An empty or invalid DSN leaves the client off: it sends nothing and its calls do nothing.
// The DSN must be https; plain http on a loopback host only with the explicit test override.
// UI thread only.
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QJsonObject;

namespace qm {

namespace crash_report_internal {
struct Described;
}

struct CrashReportOptions
{
    QString dsn;
    std::optional<QString> environment;
    std::optional<QString> release;
    std::optional<QString> dist;
    std::optional<double> tracesSampleRate;
    bool debug = false;
};

// The parts of a DSN that the client uses.
struct CrashReportDsn
{
    QString publicKey;
    QString projectId;
    QUrl storeUrl; // scheme://host[:port]/api/<project id>/store/

    // None for anything that is not "<scheme>://<key>@<host>[:port]/<project id>" with the
    // https scheme (http on a loopback host only when `allowLoopbackHttp`).
    static std::optional<CrashReportDsn> parse(const QString& dsn, bool allowLoopbackHttp = false);
};

class CrashReportClient
{
public:
    using Configure = std::function<void(CrashReportOptions&)>;
    using Runner = std::function<void()>;
    using AsyncRunner = std::function<QCoro::Task<>()>;
    // Reads one environment variable; an empty text counts as unset.
    using EnvironmentReader = std::function<QString(const char* name)>;

    struct Settings
    {
        // Test-only: accept an http DSN on a loopback host (the fake service).
        bool allowLoopbackHttpForTests = false;
        // none: qEnvironmentVariable.
        EnvironmentReader environment;
        // Where events wait until sent; empty: "<app local data>/crash-reports".
        QString pendingFolder;
        // Must outlive the client; none: one of its own.
        QNetworkAccessManager* manager = nullptr;
        // Whether start() installs the process-wide hooks (the process client): std::terminate,
        // the failures of detached tasks and the native crash handler.
        bool installTerminateHook = false;
    };

    CrashReportClient();
    explicit CrashReportClient(Settings settings);
    ~CrashReportClient();
    CrashReportClient(const CrashReportClient&) = delete;
    CrashReportClient& operator=(const CrashReportClient&) = delete;

    // The process's client (with the terminate hook).
    static CrashReportClient& instance();

    // Sets the client up now: applies `configure`, fills unset options from the environment and
    // installs the hooks, among them the start hook of every thread (its room for the native
    // crash handler), so a thread started from now on is covered. Nothing is sent yet. Once; a
    // later call (or start()) leaves the options as they are.
    void setUp(Configure configure);
    // Sets the client up unless that was done, sends the events left pending by an earlier run
    // (once), then runs `runner`. A failure of the runner is reported as an unhandled error and
    // passed on.
    void start(Configure configure, Runner runner);
    [[nodiscard]] QCoro::Task<> start(Configure configure, AsyncRunner runner);

    bool enabled() const;
    const CrashReportOptions& options() const { return _options; }

    // The user scope: the id alone, or none.
    void setUser(std::optional<QString> userId);
    std::optional<QString> user() const { return _user; }

    // Reports a failure (the hooks' way in); nothing when the client is off.
    void captureException(std::exception_ptr error, bool handled);
    // The event JSON for a failure at `when` (without sending it).
    QByteArray eventFor(std::exception_ptr error, bool handled, const QDateTime& when) const;

    // Events written but not yet taken by the service.
    int pendingCount() const;
    // Sends under way.
    int inFlight() const { return _inFlight; }
    // Sends every pending event; resolves when all tries are over.
    [[nodiscard]] QCoro::Task<> flush();

private:
    void sendPendingOnce();
    QJsonObject eventObject(const crash_report_internal::Described& failure, bool handled) const;
    // Makes the event a native crash writes (NativeCrashHandler::prepare).
    void prepareNativeReport() const;
    QString writePending(const QByteArray& event) const;
    [[nodiscard]] QCoro::Task<> sendFile(QString path);
    static void onTerminate();

    Settings _settings;
    std::unique_ptr<QNetworkAccessManager> _ownManager;
    CrashReportOptions _options;
    std::optional<CrashReportDsn> _dsn;
    std::optional<QString> _user;
    bool _started = false;
    bool _pendingSent = false;
    int _inFlight = 0;
};

} // namespace qm
