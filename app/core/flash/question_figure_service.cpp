#include "app/core/flash/question_figure_service.h"
#include "app/core/http/reply_wait.h"

#include "app/core/cache/network_status_service.h"
#include "app/core/common/identifiers.h"
#include "platform/state/clock.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcFigures, "qm.figures")

using qm::api::ApiException;
using qm::api::ApiExceptionKind;
using qm::api::ApiRequest;
using qm::api::RawResponse;

const QString kPngSuffix = QStringLiteral(".png");
const QString kJsonSuffix = QStringLiteral(".json");
const QString kPartSuffix = QStringLiteral(".part");
const QString kCreditKey = QStringLiteral("credit");
constexpr qint64 kSignatureLength = 8;

// "asset:" and a UUID, not followed by a further digit of one.
const QRegularExpression& assetReference()
{
    static const QRegularExpression pattern(
        QStringLiteral(
        "asset:([0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})(?![0-9A-Fa-f])"));
    return pattern;
}

ApiRequest figureRequestFor(const QUrl& url)
{
    ApiRequest request;
    request.method = "GET";
    request.path = url.toString(QUrl::RemoveQuery); // the signature stays out of messages
    return request;
}

// Writes `bytes` whole as "<path>.part", then moves it over `path`.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    const QString part = path + kPartSuffix;
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(part);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(part.toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), error);
    if (error) {
        QFile::remove(part);
        return false;
    }
    return true;
}

// The first bytes of a file start the PNG signature; any failure counts as not.
bool startsAsPng(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return file.read(kSignatureLength) == QuestionFigureService::pngSignature;
}

// Removes a file; one that is already gone counts as removed.
bool removeQuietly(const QString& path)
{
    if (!QFileInfo::exists(path)) return true;
    return QFile::remove(path) || !QFileInfo::exists(path);
}

void warnFigures(const char* what) { qCWarning(lcFigures) << what; }

QCoro::Task<> forgetFigureSession(std::weak_ptr<QuestionFigureService> service)
{
    if (auto held = service.lock()) held->forgetSession();
    co_return;
}

} // namespace

// ---- The plain downloader

NetworkFigureDownloader::NetworkFigureDownloader() : _manager(std::make_unique<QNetworkAccessManager>()) {}

NetworkFigureDownloader::~NetworkFigureDownloader() = default;

QCoro::Task<QByteArray> NetworkFigureDownloader::get(QUrl url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(int(std::chrono::milliseconds(receiveTimeout).count()));
    QNetworkReply* reply = _manager->get(request);
    auto finished = replyFinished(reply);
    co_await std::move(finished);
    reply->deleteLater();
    RawResponse raw;
    raw.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    raw.body = reply->readAll();
    if (raw.statusCode == 0) {
        const ApiExceptionKind kind = reply->error() == QNetworkReply::OperationCanceledError ||
                                              reply->error() == QNetworkReply::TimeoutError
                                          ? ApiExceptionKind::ReceiveTimeout
                                          : ApiExceptionKind::ConnectionError;
        throw ApiException(kind, figureRequestFor(url), reply->errorString());
    }
    if (raw.statusCode < 200 || raw.statusCode > 299) {
        throw ApiException(ApiExceptionKind::BadResponse, figureRequestFor(url),
                           QStringLiteral("The figure storage answered %1.").arg(raw.statusCode), raw);
    }
    co_return raw.body;
}

FigureFolderError::FigureFolderError()
    : std::runtime_error(QuestionFigureService::clearFailedMessage.toStdString())
{}

QString FigureFolderError::message() const { return QuestionFigureService::clearFailedMessage; }

// ---- The service

QuestionFigureService::QuestionFigureService(std::shared_ptr<qm::api::QuestionAssetsApi> api, Options options)
    : _api(std::move(api)),
      _plainClient(options.downloader ? std::move(options.downloader)
                                      : std::make_shared<NetworkFigureDownloader>()),
      _maxBytes(options.maxBytes),
      _registry(options.registry),
      _clock(options.clock ? options.clock : &Clock::instance()),
      _folderOption(std::move(options.folder)),
      _removeFile(options.removeFile ? std::move(options.removeFile)
                                     : std::function<bool(const QString&)>(removeQuietly))
{}

QuestionFigureService::~QuestionFigureService()
{
    if (_networkWatch) _networkWatch();
}

void QuestionFigureService::onInit()
{
    // Registered under its own type and the store's: one watch.
    if (_networkWatch) return;
    ServiceRegistry& registry = _registry ? *_registry : ServiceRegistry::instance();
    const auto status = registry.findOrNull<NetworkStatusService>();
    if (!status) return;
    _networkStatus = status;
    _networkWatch = status->servingSavedCopy().subscribe([this](const bool& offline) {
        if (!offline) retryCount.set(retryCount.peek() + 1);
    });
}

QString QuestionFigureService::folderPath() const
{
    if (!_folderOption.isEmpty()) return _folderOption;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') + folderName;
}

std::optional<QString> QuestionFigureService::folder()
{
    if (_folder) return _folder;
    const QString path = folderPath();
    if (!QDir().mkpath(path)) {
        qCWarning(lcFigures) << "The figure folder could not be created";
        return std::nullopt;
    }
    // Known before a pending wipe finishes, so that callers meanwhile get it; _clearPending
    // keeps them from reading the files the wipe removes.
    _folder = path;
    if (QFileInfo::exists(QDir(path).filePath(clearMarkerName))) {
        _clearPending = true;
        finishClear();
    }
    return _folder;
}

std::optional<QString> QuestionFigureService::creditFor(const QString& assetId) const
{
    const auto found = _credits.constFind(assetId);
    if (found == _credits.constEnd()) return std::nullopt;
    return *found;
}

QCoro::Task<std::optional<HeldFigure>> QuestionFigureService::figure(QString assetId)
{
    if (!isUuid(assetId)) co_return std::nullopt;
    auto run = shared(assetId, std::nullopt);
    co_return co_await std::move(run);
}

QCoro::Task<std::optional<HeldFigure>> QuestionFigureService::shared(QString assetId,
                                                                     std::optional<QString> url)
{
    std::shared_ptr<FigureRun> slot = _inFlight.value(assetId);
    if (!slot) {
        slot = std::make_shared<FigureRun>();
        _inFlight.insert(assetId, slot);
    }
    auto run = slot->run(starter(assetId, url));
    std::optional<HeldFigure> held;
    try {
        held = co_await std::move(run);
    } catch (...) {
        warnFigures("A figure could not be had");
    }
    if (_inFlight.value(assetId) == slot && !slot->running()) _inFlight.remove(assetId);
    co_return held;
}

QuestionFigureService::FigureRun::Start QuestionFigureService::starter(QString assetId,
                                                                       std::optional<QString> url)
{
    return [this, assetId, url] { return fetch(assetId, url); };
}

QCoro::Task<std::optional<HeldFigure>> QuestionFigureService::fetch(QString assetId,
                                                                    std::optional<QString> url)
{
    const quint64 session = _session;
    if (std::optional<HeldFigure> held = read(assetId)) co_return held;

    if (url) {
        std::optional<HeldFigure> fromAttempt;
        try {
            auto load = download(assetId, *url, session);
            fromAttempt = co_await std::move(load);
        } catch (...) {
            // An expired or refused address of the attempt: a fresh one below.
        }
        if (fromAttempt) co_return fromAttempt;
    }

    std::optional<qm::api::AssetDownloadResponse> asset;
    try {
        auto call = _api->apiV1QuestionAssetsAssetIdDownloadGet(assetId);
        auto answer = co_await std::move(call);
        asset = answer.value;
    } catch (...) {
        co_return std::nullopt;
    }
    if (!asset || !asset->url) co_return std::nullopt;
    if (asset->credit && session == _session) _credits.insert(assetId, *asset->credit);
    std::optional<HeldFigure> downloaded;
    try {
        auto load = download(assetId, *asset->url, session);
        downloaded = co_await std::move(load);
    } catch (...) {
        downloaded.reset();
    }
    co_return downloaded;
}

QCoro::Task<std::optional<HeldFigure>> QuestionFigureService::download(QString assetId, QString url,
                                                                       quint64 session)
{
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    // Only web addresses: the plain client would also open local files.
    if (!address.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        co_return std::nullopt;
    auto get = _plainClient->get(address);
    const QByteArray body = co_await std::move(get);
    if (!body.startsWith(pngSignature)) co_return std::nullopt;

    HeldFigure held;
    held.credit = creditFor(assetId);
    if (session != _session) {
        // Signed out or wiped meanwhile: the caller gets the picture, nothing is kept.
        held.bytes = body;
        co_return held;
    }
    bool onDisk = false;
    if (const std::optional<QString> where = folder()) {
        const QDir dir(*where);
        QJsonObject meta;
        meta.insert(kCreditKey, held.credit ? QJsonValue(*held.credit) : QJsonValue(QJsonValue::Null));
        const QString png = dir.filePath(assetId + kPngSuffix);
        onDisk = writeWhole(dir.filePath(assetId + kJsonSuffix),
                            QJsonDocument(meta).toJson(QJsonDocument::Compact)) &&
                 writeWhole(png, body);
        if (onDisk) {
            held.file = png;
            _touched.insert(png);
        }
    }
    if (!onDisk) held.bytes = body;
    keep(assetId, held);
    co_return held;
}

std::optional<HeldFigure> QuestionFigureService::read(const QString& assetId)
{
    const auto found =
        std::find_if(_held.begin(), _held.end(), [&](const auto& entry) { return entry.first == assetId; });
    if (found != _held.end()) {
        HeldFigure held = found->second;
        _held.erase(found);
        _held.emplace_back(assetId, held);
        if (held.file) touch(*held.file);
        return held;
    }
    const std::optional<QString> where = folder();
    if (!where || _clearPending) return std::nullopt;
    const QDir dir(*where);
    const QString png = dir.filePath(assetId + kPngSuffix);
    if (!QFileInfo::exists(png)) return std::nullopt;
    if (!startsAsPng(png)) {
        QFile::remove(png);
        return std::nullopt;
    }
    HeldFigure held;
    held.file = png;
    held.credit = creditFor(assetId);
    if (!held.credit) {
        QFile meta(dir.filePath(assetId + kJsonSuffix));
        if (meta.open(QIODevice::ReadOnly)) {
            const QJsonDocument document = QJsonDocument::fromJson(meta.readAll());
            const QJsonValue credit = document.object().value(kCreditKey);
            if (document.isObject() && credit.isString()) {
                held.credit = credit.toString();
                _credits.insert(assetId, *held.credit);
            }
        }
    }
    touch(png);
    keep(assetId, held);
    return held;
}

void QuestionFigureService::keep(const QString& assetId, const HeldFigure& figure)
{
    unhold(assetId);
    _held.emplace_back(assetId, figure);
    while (int(_held.size()) > heldLimit)
        _held.erase(_held.begin());
}

void QuestionFigureService::unhold(const QString& assetId)
{
    std::erase_if(_held, [&](const auto& entry) { return entry.first == assetId; });
}

void QuestionFigureService::touch(const QString& path)
{
    if (_touched.contains(path)) return;
    _touched.insert(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return;
    file.setFileTime(_clock->now(), QFileDevice::FileModificationTime);
}

// ---- The attempt's figures

QCoro::Task<> QuestionFigureService::holdForAttempt(std::vector<qm::api::AttemptQuestionDto> questions)
{
    auto tasks = std::make_shared<std::vector<std::pair<QString, std::optional<QString>>>>();
    QSet<QString> listed;
    for (const auto& question : questions) {
        QSet<QString> withUrl;
        for (const auto& entry : question.figures.value_or(std::vector<qm::api::QuestionFigureDto>{})) {
            if (!entry.assetId || !isUuid(*entry.assetId)) continue;
            const QString id = *entry.assetId;
            if (entry.credit) _credits.insert(id, *entry.credit);
            if (!entry.url) continue;
            withUrl.insert(id);
            if (listed.contains(id)) continue;
            listed.insert(id);
            tasks->emplace_back(id, *entry.url);
        }
        QStringList texts;
        texts << question.stem.value_or(QString());
        for (const auto& option :
             question.options.value_or(std::vector<qm::api::AttemptQuestionDtoOptionsInner>{}))
            texts << option.body.value_or(QString());
        texts << question.stimulusContent.value_or(QString());
        for (const QString& text : std::as_const(texts)) {
            auto matches = assetReference().globalMatch(text);
            while (matches.hasNext()) {
                const QString id = matches.next().captured(1);
                if (withUrl.contains(id) || listed.contains(id)) continue;
                listed.insert(id);
                tasks->emplace_back(id, std::nullopt);
            }
        }
    }
    auto next = std::make_shared<std::size_t>(0);
    std::vector<QCoro::Task<>> workers;
    for (int i = 0; i < prefetchWorkers; ++i)
        workers.push_back(prefetchWorker(tasks, next));
    auto all = whenAll(std::move(workers));
    try {
        co_await std::move(all);
    } catch (...) {
        warnFigures("A figure of the attempt could not be held");
    }
    try {
        auto trim = sweep();
        co_await std::move(trim);
    } catch (...) {
        warnFigures("The figure folder could not be swept");
    }
}

QCoro::Task<> QuestionFigureService::prefetchWorker(
    std::shared_ptr<std::vector<std::pair<QString, std::optional<QString>>>> tasks,
    std::shared_ptr<std::size_t> next)
{
    while (*next < tasks->size()) {
        const auto [id, url] = (*tasks)[(*next)++];
        auto run = shared(id, url);
        co_await std::move(run);
    }
}

// ---- Sweeping, discarding, wiping

QCoro::Task<qint64> QuestionFigureService::sweep() { co_return sweepNow(); }

qint64 QuestionFigureService::sweepNow()
{
    if (!_folder || !QDir(*_folder).exists()) return 0;
    const QDir dir(*_folder);
    const QDateTime now = _clock->now();
    struct Counted
    {
        QString path;
        QString id;
        qint64 size;
        QDateTime modified;
    };
    std::vector<Counted> counted;
    qint64 total = 0;
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : files) {
        const QString name = info.fileName();
        if (name.endsWith(kPartSuffix)) {
            if (info.lastModified().secsTo(now) > stalePartAge.count()) QFile::remove(info.filePath());
            continue;
        }
        if (info.suffix() != QLatin1String("png")) continue;
        total += info.size();
        counted.push_back({info.filePath(), info.completeBaseName(), info.size(), info.lastModified()});
    }
    if (total <= _maxBytes) return 0;
    std::stable_sort(counted.begin(), counted.end(),
                     [](const Counted& a, const Counted& b) { return a.modified < b.modified; });
    const auto target = qint64(double(_maxBytes) * sweepTargetShare);
    qint64 freed = 0;
    for (const Counted& file : counted) {
        if (total - freed <= target) break;
        unhold(file.id);
        if (!QFile::remove(file.path)) continue;
        _touched.remove(file.path);
        removeQuietly(dir.filePath(file.id + kJsonSuffix));
        freed += file.size;
    }
    return freed;
}

QCoro::Task<bool> QuestionFigureService::discard(QString assetId)
{
    if (!isUuid(assetId) || _discarded.contains(assetId)) co_return false;
    _discarded.insert(assetId);
    unhold(assetId);
    if (_folder) {
        const QDir dir(*_folder);
        const QString png = dir.filePath(assetId + kPngSuffix);
        removeQuietly(png);
        removeQuietly(dir.filePath(assetId + kJsonSuffix));
        _touched.remove(png);
    }
    retryCount.set(retryCount.peek() + 1);
    co_return true;
}

void QuestionFigureService::forgetSession()
{
    ++_session;
    _held.clear();
    _credits.clear();
    _touched.clear();
    _discarded.clear();
}

QCoro::Task<> QuestionFigureService::clearDevice()
{
    forgetSession();
    const QString path = _folder.value_or(folderPath());
    if (!QDir(path).exists()) co_return;
    _folder = path;
    _clearPending = true;
    QFile marker(QDir(path).filePath(clearMarkerName));
    const bool marked = marker.open(QIODevice::WriteOnly | QIODevice::Truncate) && marker.flush();
    marker.close();
    if (!marked) warnFigures("The wipe marker could not be written");
    if (!finishClear()) throw FigureFolderError();
}

bool QuestionFigureService::finishClear()
{
    if (!_folder) return false;
    const QDir dir(*_folder);
    if (!dir.exists()) {
        _clearPending = true;
        return false;
    }
    bool failed = false;
    const QFileInfoList files =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : files) {
        if (info.fileName() == clearMarkerName) continue;
        if (!_removeFile(info.filePath())) failed = true;
    }
    if (!failed && !_removeFile(dir.filePath(clearMarkerName))) failed = true;
    _clearPending = failed;
    return !failed;
}

std::shared_ptr<SignOutStep> QuestionFigureService::signOutStep(std::weak_ptr<QuestionFigureService> service)
{
    return std::make_shared<SignOutCall>(
        [service](std::optional<QString>) { return forgetFigureSession(service); });
}

} // namespace qm
