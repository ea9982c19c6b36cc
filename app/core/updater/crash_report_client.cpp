#include "app/core/updater/crash_report_client.h"
#include "app/core/http/reply_wait.h"

#include "app/core/http/secure_address.h"
#include "app/core/updater/native_crash_handler.h"

#include "platform/state/async.h"
#include "platform/state/thread_start.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace qm {

Q_LOGGING_CATEGORY(lcCrashReporting, "CrashReportingService")

// Named (not anonymous) so coroutine frames that hold these types keep external linkage.
namespace crash_report_internal {

constexpr const char* kSdkName = "quillmere.native";
constexpr const char* kSdkVersion = "1.0.0";
constexpr qsizetype kMaxValueLength = 2000;

std::terminate_handler g_previousTerminate = nullptr;
// The client that installed the process-wide hooks.
CrashReportClient* g_hookedClient = nullptr;

QString demangled(const char* name)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    QString text = QString::fromUtf8(status == 0 && readable ? readable : name);
    std::free(readable);
    return text;
}

// A failure's own text; a bearer token inside it never leaves the device.
QString maskedText(QString text)
{
    static const QRegularExpression bearer(QStringLiteral("(Bearer\\s+)[^\\s\"',;]+"),
                                                          QRegularExpression::CaseInsensitiveOption);
    text.replace(bearer, QStringLiteral("\\1[masked]"));
    if (text.size() > kMaxValueLength) text = text.left(kMaxValueLength) + QStringLiteral("…");
    return text;
}

struct Described
{
    QString type;
    QString value;
};

Described describeFailure(std::exception_ptr error)
{
    if (!error) return {QStringLiteral("UnknownError"), QString()};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return {demangled(typeid(e).name()), maskedText(QString::fromUtf8(e.what()))};
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return {type ? demangled(type->name()) : QStringLiteral("UnknownError"), QString()};
    }
}

QString defaultEnvironment(const char* name) { return qEnvironmentVariable(name); }

} // namespace crash_report_internal

using namespace crash_report_internal;

std::optional<CrashReportDsn> CrashReportDsn::parse(const QString& dsn, bool allowLoopbackHttp)
{
    const QUrl url(dsn.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.userName().isEmpty() || !url.password().isEmpty())
        return std::nullopt;
    if (!isSecureAddress(url, allowLoopbackHttp)) return std::nullopt;
    if (url.hasQuery() || url.hasFragment()) return std::nullopt;
    const QStringList segments = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.size() != 1) return std::nullopt;
    static const QRegularExpression projectId(QStringLiteral("^[0-9A-Za-z_-]+$"));
    if (!projectId.match(segments.front()).hasMatch()) return std::nullopt;

    CrashReportDsn parsed;
    parsed.publicKey = url.userName();
    parsed.projectId = segments.front();
    QUrl store;
    store.setScheme(url.scheme().toLower());
    store.setHost(url.host());
    store.setPort(url.port());
    store.setPath(QStringLiteral("/api/") + parsed.projectId + QStringLiteral("/store/"));
    parsed.storeUrl = store;
    return parsed;
}

CrashReportClient::CrashReportClient() : CrashReportClient(Settings{}) {}

CrashReportClient::CrashReportClient(Settings settings) : _settings(std::move(settings))
{
    if (!_settings.environment) _settings.environment = &defaultEnvironment;
    if (_settings.pendingFolder.isEmpty())
        _settings.pendingFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                                  QStringLiteral("/crash-reports");
}

CrashReportClient::~CrashReportClient()
{
    if (g_hookedClient != this) return;
    g_hookedClient = nullptr;
    setDetachedFailureListener({});
}

CrashReportClient& CrashReportClient::instance()
{
    static CrashReportClient client([] {
        Settings settings;
        settings.installTerminateHook = true;
        return settings;
    }());
    return client;
}

bool CrashReportClient::enabled() const { return _started && _dsn.has_value(); }

void CrashReportClient::setUp(Configure configure)
{
    if (_started) return;
    _started = true;
    if (configure) configure(_options);
    const auto fromEnvironment = [this](std::optional<QString>& option, const char* name) {
        if (option) return;
        const QString value = _settings.environment(name).trimmed();
        if (!value.isEmpty()) option = value;
    };
    fromEnvironment(_options.dist, "SENTRY_DIST");
    fromEnvironment(_options.environment, "SENTRY_ENVIRONMENT");
    fromEnvironment(_options.release, "SENTRY_RELEASE");
    _dsn = CrashReportDsn::parse(_options.dsn, _settings.allowLoopbackHttpForTests);
    if (!_dsn) return;
    if (!_settings.manager) {
        _ownManager = std::make_unique<QNetworkAccessManager>();
        _settings.manager = _ownManager.get();
    }
    if (_settings.installTerminateHook) {
        g_hookedClient = this;
        g_previousTerminate = std::set_terminate(&CrashReportClient::onTerminate);
        // Failures of tasks nobody waits for are errors nothing else handles.
        setDetachedFailureListener(
            [this](std::exception_ptr error) { captureException(std::move(error), /*handled=*/false); });
        // Native crashes: the report is made now, written by the crash, sent at the next start.
        if (QDir().mkpath(_settings.pendingFolder)) {
            prepareNativeReport();
            NativeCrashHandler::install();
            // Every other thread sets aside its own room for the handler as it starts.
            ThreadStart::setHook(&NativeCrashHandler::prepareThread);
        }
    }
}

void CrashReportClient::sendPendingOnce()
{
    if (_pendingSent) return;
    _pendingSent = true;
    // Events a crash left behind go out now.
    if (enabled() && pendingCount() > 0)
        detach(flush(), lcCrashReporting(), QStringLiteral("sending pending crash reports"));
}

void CrashReportClient::start(Configure configure, Runner runner)
{
    setUp(std::move(configure));
    sendPendingOnce();
    try {
        if (runner) runner();
    } catch (...) {
        captureException(std::current_exception(), /*handled=*/false);
        throw;
    }
}

QCoro::Task<> CrashReportClient::start(Configure configure, AsyncRunner runner)
{
    setUp(std::move(configure));
    sendPendingOnce();
    std::exception_ptr failure;
    try {
        if (runner) co_await runner();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        captureException(failure, /*handled=*/false);
        std::rethrow_exception(failure);
    }
}

void CrashReportClient::setUser(std::optional<QString> userId)
{
    if (userId && userId->isEmpty()) userId.reset();
    _user = std::move(userId);
    // A native crash's report carries the user of its moment too.
    if (enabled() && _settings.installTerminateHook && NativeCrashHandler::installed()) prepareNativeReport();
}

QByteArray CrashReportClient::eventFor(std::exception_ptr error, bool handled, const QDateTime& when) const
{
    QJsonObject event = eventObject(describeFailure(error), handled);
    event.insert(QStringLiteral("timestamp"), when.toUTC().toString(Qt::ISODateWithMs));
    return QJsonDocument(event).toJson(QJsonDocument::Compact);
}

QJsonObject CrashReportClient::eventObject(const Described& failure, bool handled) const
{
    QJsonObject exception{
        {QStringLiteral("type"), failure.type},
         {QStringLiteral("value"), failure.value},
          {QStringLiteral("mechanism"),
                          QJsonObject{{QStringLiteral("type"), handled ? QStringLiteral("generic") : QStringLiteral("onunhandled")},
                              {QStringLiteral("handled"), handled}}}};
    QJsonObject event{
        {QStringLiteral("event_id"), QUuid::createUuid().toString(QUuid::Id128)},
          {QStringLiteral("platform"), QStringLiteral("native")},
           {QStringLiteral("level"), handled ? QStringLiteral("error") : QStringLiteral("fatal")},
               {QStringLiteral("exception"), QJsonObject{{QStringLiteral("values"), QJsonArray{exception}}}},
                {QStringLiteral("sdk"), QJsonObject{{QStringLiteral("name"), QLatin1String(kSdkName)},
                                         {QStringLiteral("version"), QLatin1String(kSdkVersion)}}},
                    {QStringLiteral("contexts"),
                        QJsonObject{{QStringLiteral("os"), QJsonObject{{QStringLiteral("name"), QSysInfo::productType()},
                                                             {QStringLiteral("version"),
                                                                             QSysInfo::productVersion()}}}}},
                    };
    if (_options.environment) event.insert(QStringLiteral("environment"), *_options.environment);
    if (_options.release) event.insert(QStringLiteral("release"), *_options.release);
    if (_options.dist) event.insert(QStringLiteral("dist"), *_options.dist);
    if (_user) event.insert(QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), *_user}});
    return event;
}

void CrashReportClient::prepareNativeReport() const
{
    // The event a native crash writes, cut around what only the crash knows: its kind, its
    // text and its time (whole seconds since the epoch, a number the service takes as well).
    const QString typeMark = QStringLiteral("@@qm-native-type@@");
    const QString valueMark = QStringLiteral("@@qm-native-value@@");
    const QString timeMark = QStringLiteral("@@qm-native-time@@");
    QJsonObject event = eventObject({typeMark, valueMark}, /*handled=*/false);
    event.insert(QStringLiteral("timestamp"), timeMark);
    const QString eventId = event.value(QStringLiteral("event_id")).toString();
    QString json = QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
    json.replace(QLatin1Char('"') + timeMark + QLatin1Char('"'), timeMark);
    std::vector<NativeCrashHandler::Piece> pieces;
    qsizetype from = 0;
    while (true) {
        const struct
        {
            qsizetype at;
            const QString* mark;
            NativeCrashHandler::Slot slot;
        } next[] = {{json.indexOf(typeMark, from), &typeMark, NativeCrashHandler::Slot::type},
                    {json.indexOf(valueMark, from), &valueMark, NativeCrashHandler::Slot::value},
                    {json.indexOf(timeMark, from), &timeMark, NativeCrashHandler::Slot::time}};
        const auto* first = std::min_element(std::begin(next), std::end(next), [](const auto& a, const auto& b) {
            if (a.at < 0) return false;
            if (b.at < 0) return true;
            return a.at < b.at;
        });
        if (first->at < 0) {
            pieces.push_back({json.mid(from).toStdString(), NativeCrashHandler::Slot::none});
            break;
        }
        pieces.push_back({json.mid(from, first->at - from).toStdString(), first->slot});
        from = first->at + first->mark->size();
    }
    NativeCrashHandler::prepare(QDir::toNativeSeparators(_settings.pendingFolder).toStdString(),
                                eventId.toStdString(), std::move(pieces));
}

void CrashReportClient::captureException(std::exception_ptr error, bool handled)
{
    if (!enabled()) return;
    const QString path = writePending(eventFor(error, handled, QDateTime::currentDateTimeUtc()));
    if (path.isEmpty()) return;
    detach(sendFile(path), lcCrashReporting(), QStringLiteral("sending a crash report"));
}

QString CrashReportClient::writePending(const QByteArray& event) const
{
    if (!QDir().mkpath(_settings.pendingFolder)) return {};
    const QString path = _settings.pendingFolder + QLatin1Char('/') +
                         QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".json");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(event);
    return file.commit() ? path : QString();
}

int CrashReportClient::pendingCount() const
{
    return static_cast<int>(
        QDir(_settings.pendingFolder).entryList({QStringLiteral("*.json")}, QDir::Files).size());
}

QCoro::Task<> CrashReportClient::flush()
{
    if (!enabled()) co_return;
    const QStringList names =
        QDir(_settings.pendingFolder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    const QString folder = _settings.pendingFolder;
    for (const QString& name : names)
        co_await sendFile(folder + QLatin1Char('/') + name);
}

QCoro::Task<> CrashReportClient::sendFile(QString path)
{
    QFile file(path);
    if (!_dsn || !_settings.manager || !file.open(QIODevice::ReadOnly)) co_return;
    const QByteArray event = file.readAll();
    file.close();

    QNetworkRequest request(_dsn->storeUrl);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("X-Sentry-Auth", QByteArray("Sentry sentry_version=7, sentry_client=") + kSdkName +
                                              "/" + kSdkVersion + ", sentry_key=" + _dsn->publicKey.toUtf8());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(30'000);
    ++_inFlight;
    QNetworkReply* reply = _settings.manager->post(request, event);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply, [](QNetworkReply* r) { r->deleteLater(); });
    auto finished = replyFinished(reply);
    co_await std::move(finished);
    --_inFlight;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Taken (2xx) or refused for good (4xx other than a rate limit): it goes. Otherwise it
    // waits for the next start.
    if ((status >= 200 && status < 300) || (status >= 400 && status < 500 && status != 429))
        QFile::remove(path);
}

void CrashReportClient::onTerminate()
{
    CrashReportClient& client = g_hookedClient ? *g_hookedClient : instance();
    if (client.enabled()) {
        client.writePending(
            client.eventFor(std::current_exception(), /*handled=*/false, QDateTime::currentDateTimeUtc()));
        NativeCrashHandler::markReported(); // the abort that follows is this same crash
    }
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

} // namespace qm
