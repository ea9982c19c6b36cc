#include "app/core/test_review/review_service.h"
#include "app/core/http/reply_wait.h"
#include "app/core/http/secure_address.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/session/server_clock.h"
#include "app/core/session/storage_writes.h"
#include "platform/state/async.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <exception>
#include <utility>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcReviewService, "qm.core.review_service")

using Millis = std::chrono::milliseconds;

// True when the failure says the server no longer knows the review.
bool reviewGone(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& error) {
        if (error.statusCode() != 404) return false;
        return ApiErrorMapper::map(error).code != ReviewService::noSuchQuestionCode;
    } catch (...) {
        return false;
    }
}

void reviewWarnPositionNotKept(std::exception_ptr failure)
{
    qCWarning(lcReviewService).noquote() << QStringLiteral("The review's position could not be kept:")
                                                           << ApiErrorMapper::logSummary(failure);
}

} // namespace

ReviewService::ReviewService(std::shared_ptr<qm::api::ReviewApi> api, Options options)
    : _api(std::move(api)), _options(std::move(options))
{
    if (_options.lifecycle)
        _stopResumes = _options.lifecycle->resumes.subscribe([this](const int&) { checkExpiry(); });
    // A review joined before a restart ends on time too.
    device();
}

ReviewService::~ReviewService()
{
    if (_stopResumes) _stopResumes();
    _expiryTimer.cancel();
}

KeyValueBox& ReviewService::box()
{
    if (!_box) _box = &_options.openBox();
    return *_box;
}

qm::api::Instant ReviewService::reviewNow() const
{
    const QDateTime deviceNow = clock().now();
    if (_options.serverClock)
        return qm::api::Instant::fromQDateTime(_options.serverClock->onServer(deviceNow));
    return qm::api::Instant::fromQDateTime(deviceNow);
}

std::optional<ReviewDevice> ReviewService::storedDevice()
{
    try {
        return ReviewDevice::fromStored(box().get(deviceKey));
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<ReviewDevice> ReviewService::device()
{
    std::optional<ReviewDevice> stored = storedDevice();
    if (!stored) {
        disarmExpiry();
        _joined.set(std::nullopt);
        return std::nullopt;
    }
    if (stored->expiresAt > reviewNow()) {
        armExpiry(*stored);
        _joined.set(stored);
        return stored;
    }
    disarmExpiry();
    _figures.clear();
    _joined.set(std::nullopt);
    try {
        detach(StorageWrites::remove(box(), deviceKey), lcReviewService(),
               QStringLiteral("remove the ended review"));
    } catch (...) {
        // The box could not be had: nothing to remove from.
    }
    return std::nullopt;
}

void ReviewService::armExpiry(const ReviewDevice& device)
{
    _expiryTimer.cancel();
    const qint64 left = device.expiresAt.toMillis() - reviewNow().toMillis();
    const qint64 wait = std::clamp<qint64>(left, 0, Millis(longestExpiryWait).count());
    _armedFor = device.expiresAt;
    _expiryTimer = clock().start(Millis(wait), [this] { checkExpiry(); });
}

void ReviewService::disarmExpiry()
{
    _expiryTimer.cancel();
    _armedFor.reset();
}

void ReviewService::checkExpiry() { device(); }

QCoro::Task<ReviewDevice> ReviewService::join(QString code)
{
    qm::api::JoinReviewRequest request;
    request.code = normalise(code);
    const auto answer = co_await _api->joinReview(std::move(request));
    if (!answer.value || !answer.value->token || answer.value->token->isEmpty())
        throw ServiceStateError(noTokenMessage);
    const qm::api::ReviewJoinDto& joinedReview = *answer.value;
    ReviewDevice device;
    device.token = *joinedReview.token;
    device.expiresAt =
        joinedReview.expiresAt
            ? *joinedReview.expiresAt
            : qm::api::Instant::fromMillis(reviewNow().toMillis() + Millis(reviewLife).count());
    device.testTitle = joinedReview.testTitle;
    device.courseTitle = joinedReview.courseTitle;
    device.questionCount = joinedReview.questionCount.value_or(0);
    device.satCount = joinedReview.satCount.value_or(0);
    device.absentCount = joinedReview.absentCount.value_or(0);
    device.position = 1;
    _figures.clear();
    co_await StorageWrites::write(box(), deviceKey, device.toStored());
    if (device.expiresAt > reviewNow()) {
        armExpiry(device);
        _joined.set(device);
    } else {
        // Ended before it began: the next look removes it.
        checkExpiry();
    }
    co_return device;
}

QCoro::Task<> ReviewService::leaveIfHolding(QString token)
{
    const std::optional<ReviewDevice> stored = storedDevice();
    if (stored && stored->token == token) co_await leave();
}

QCoro::Task<qm::api::ReviewQuestionDto> ReviewService::question(qint64 position)
{
    const std::optional<ReviewDevice> held = device();
    if (!held) throw ReviewEndedException();
    const QString token = held->token;

    std::optional<qm::api::ApiResponse<qm::api::ReviewQuestionDto>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await _api->getReviewQuestion(position, token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!reviewGone(failure)) std::rethrow_exception(failure);
        co_await leaveIfHolding(token);
        throw ReviewEndedException();
    }

    // A restart shows the same question; a review joined meanwhile keeps its own position.
    const std::optional<ReviewDevice> stored = storedDevice();
    if (stored && stored->token == token) {
        const ReviewDevice moved = stored->atPosition(position);
        std::exception_ptr notKept;
        try {
            co_await StorageWrites::write(box(), deviceKey, moved.toStored());
        } catch (...) {
            notKept = std::current_exception();
        }
        if (notKept) reviewWarnPositionNotKept(notKept);
        if (_joined.peek() && _joined.peek()->token == token) _joined.set(moved);
    }
    co_return requiredBody(*answer, "review question");
}

QCoro::Task<qm::api::ReviewRevealDto> ReviewService::reveal(qint64 position, std::optional<QString> optionId)
{
    const std::optional<ReviewDevice> held = device();
    if (!held) throw ReviewEndedException();
    const QString token = held->token;

    qm::api::RevealOptionRequest request;
    request.optionId = std::move(optionId);
    std::optional<qm::api::ApiResponse<qm::api::ReviewRevealDto>> answer;
    std::exception_ptr failure;
    try {
        answer = co_await _api->revealReviewAnswer(position, token, std::move(request));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!reviewGone(failure)) std::rethrow_exception(failure);
        co_await leaveIfHolding(token);
        throw ReviewEndedException();
    }
    co_return requiredBody(*answer, "review answer");
}

QCoro::Task<std::optional<HeldFigure>> ReviewService::figure(QString assetId,
                                                             std::vector<qm::api::QuestionFigureDto> figures)
{
    // A copy for each view: co_return of a named value moves from it, which would leave the
    // memory empty for the next view (a redraw, a second screen part, a return to the question).
    if (const auto found = _figures.find(assetId); found != _figures.end())
        co_return std::optional<HeldFigure>(found->second);
    const std::optional<ReviewDevice> held = device();
    if (!held) co_return std::nullopt;
    const QString token = held->token;

    std::optional<QString> url;
    std::optional<qm::api::Instant> urlExpiresAt;
    std::optional<QString> credit;
    for (const qm::api::QuestionFigureDto& entry : figures) {
        if (entry.assetId != assetId) continue;
        url = entry.url;
        urlExpiresAt = entry.urlExpiresAt;
        credit = entry.credit;
    }

    const qint64 usableUntil = reviewNow().toMillis() + Millis(urlSafetyMargin).count();
    if (!url || url->isEmpty() || (urlExpiresAt && urlExpiresAt->toMillis() <= usableUntil)) {
        bool asked = false;
        std::optional<qm::api::ApiResponse<qm::api::AssetDownloadResponse>> asset;
        try {
            asset = co_await _api->getReviewAsset(assetId, token);
            asked = true;
        } catch (...) {
            asked = false;
        }
        if (!asked) co_return std::nullopt;
        url = asset->value ? asset->value->url : std::nullopt;
        if (asset->value && asset->value->credit) credit = asset->value->credit;
    }
    if (!url || url->isEmpty()) co_return std::nullopt;
    const QUrl address(*url);
    // Figure bytes come only over https (plain http only to a local development service).
    if (!isSecureAddress(address, serviceOnLoopback())) co_return std::nullopt;

    QByteArray bytes;
    try {
        bytes = co_await download(address);
    } catch (...) {
        bytes.clear();
    }
    if (bytes.isEmpty()) co_return std::nullopt;
    HeldFigure figure;
    figure.bytes = bytes;
    figure.credit = credit;
    // A review joined or left meanwhile starts with an empty memory.
    const std::optional<ReviewDevice> still = storedDevice();
    if (still && still->token == token) _figures[assetId] = figure;
    co_return figure;
}

QCoro::Task<QByteArray> ReviewService::download(QUrl url)
{
    if (_options.download) {
        QByteArray bytes = co_await _options.download(std::move(url));
        co_return bytes;
    }
    if (!_network) _network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(int(Millis(figureTimeout).count()));
    QNetworkReply* reply = _network->get(request);
    auto finished = replyFinished(reply);
    co_await std::move(finished);
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) co_return QByteArray();
    co_return reply->readAll();
}

QCoro::Task<> ReviewService::leave()
{
    _figures.clear();
    disarmExpiry();
    _joined.set(std::nullopt);
    co_await StorageWrites::remove(box(), deviceKey);
}

QCoro::Task<bool> ReviewService::available()
{
    int status = 0;
    try {
        const qm::api::RawResponse answer = co_await _api->reviewAvailable();
        status = answer.statusCode;
    } catch (...) {
        status = 0;
    }
    co_return status == 204;
}

} // namespace qm
