#include "app/core/shared_ui/review_session_panel.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/common/time_labels.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/platform/clipboard_adapter.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/server_clock.h"
#include "app/core/test_review/review_device.h"
#include "app/core/test_review/test_service.h"
#include "platform/state/controller.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QLoggingCategory>

#include <algorithm>
#include <type_traits>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcReviewPanel, "qm.review.panel")

constexpr int kPanelStatusForbidden = 403;
constexpr int kPanelStatusNotFound = 404;
constexpr int kPanelOneHour = 3600;
constexpr int kPanelSecondsPerMinute = 60;

std::optional<int> reviewStatusOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& http) {
        return http.statusCode();
    } catch (...) {}
    return std::nullopt;
}

QString reviewBasisWords(const std::optional<QString>& basis)
{
    if (basis == QStringLiteral("BEST")) return QStringLiteral("Best attempts");
    if (basis == QStringLiteral("LATEST")) return QStringLiteral("Latest attempts");
    return QStringLiteral("First attempts");
}

// Reads observables without making an enclosing autorun follow them (a host may start a load
// from inside one).
template <class Fn>
auto untrackedValue(Fn fn)
{
    std::optional<std::invoke_result_t<Fn>> out;
    untracked([&] { out.emplace(fn()); });
    return std::move(*out);
}

QString reviewLocalClock(const qm::api::Instant& at)
{
    return TimeLabels::clock(at.toQDateTime().toLocalTime());
}

} // namespace

ReviewSessionPanel::Deps ReviewSessionPanel::Deps::fromRegistry(ServiceRegistry& registry, QString testId)
{
    Deps deps;
    deps.testId = std::move(testId);
    deps.tests = registry.find<TestService>();
    ServiceRegistry* where = &registry;
    deps.reviewSessionsOn = [where] { return featureEnabled(reviewSwitch, where); };
    deps.lifecycle = registry.findOrNull<AppLifecycleService>();
    deps.serverClock = registry.findOrNull<ServerClock>();
    auto clipboard = std::make_shared<ClipboardAdapter>();
    deps.copy = [clipboard](QString text) { return clipboard->copy(std::move(text)); };
    return deps;
}

ReviewSessionPanel::ReviewSessionPanel(Controller& host, Deps deps) : _host(host), _deps(std::move(deps)) {}

ReviewSessionPanel::~ReviewSessionPanel() { _reviewPoll.cancel(); }

QDateTime ReviewSessionPanel::now() const
{
    const QDateTime device = clock().now();
    return _deps.serverClock ? _deps.serverClock->onServer(device) : device;
}

bool ReviewSessionPanel::showReviewPanel() const
{
    if (!_deps.panelTest) return false;
    const std::optional<qm::api::TestDetail> test = _deps.panelTest();
    if (!test) return false;
    if (!_deps.reviewSessionsOn || !_deps.reviewSessionsOn()) return false;
    if (!test->canReadPapers.value_or(false) || test->audience != qm::api::TestDetailAudienceEnum::SPACE)
        return false;
    if (test->kind && *test->kind != QStringLiteral("TEST")) return false;
    if (test->paperMode == QStringLiteral("PER_STUDENT")) return false;
    if (test->lifecycle) return *test->lifecycle == QStringLiteral("COMPLETED");
    return test->availability == QStringLiteral("CLOSED") && test->revealAnswers.value_or(false);
}

std::optional<qm::api::ReviewSessionDto> ReviewSessionPanel::liveReview() const
{
    const qm::api::Instant at = qm::api::Instant::fromQDateTime(now());
    for (const auto& session : reviewSessions.value()) {
        if (!session.live.value_or(false)) continue;
        if (session.expiresAt && !(*session.expiresAt > at)) continue;
        return session;
    }
    return std::nullopt;
}

void ReviewSessionPanel::loadReviewSessions()
{
    untracked([this] {
        _host.launch(loadReviewSessionsJob(), lcReviewPanel(), QStringLiteral("review sessions"));
    });
}

Job<> ReviewSessionPanel::loadReviewSessionsJob()
{
    if (_panelClosed || !untrackedValue([this] { return showReviewPanel(); })) {
        stopPoll();
        co_return;
    }
    reviewLoading.set(reviewSessions.peek().empty());
    ++_readsInFlight;
    try {
        auto list = _deps.tests->listReviewSessions(_deps.testId);
        auto page = co_await std::move(list);
        --_readsInFlight;
        reviewSessions.set(std::move(page.items));
        reviewError.set(std::nullopt);
    } catch (...) {
        --_readsInFlight;
        const std::exception_ptr failure = std::current_exception();
        reviewError.set(ApiErrorMapper::map(failure).message);
        const std::optional<int> status = reviewStatusOf(failure);
        if (status == kPanelStatusForbidden || status == kPanelStatusNotFound) reviewSessions.set({});
    }
    reviewLoading.set(false);
    const auto live = untrackedValue([this] { return liveReview(); });
    std::optional<KeptReviewCode> kept;
    if (live && live->sessionId) kept = _deps.tests->reviewCode(*live->sessionId);
    const auto textOf = [](const std::optional<KeptReviewCode>& code) {
        return code ? std::optional<QString>(code->code) : std::nullopt;
    };
    if (textOf(kept) != textOf(keptReviewCode.peek())) reviewCodeCopied.set(false);
    keptReviewCode.set(kept);
    if (!live || _panelClosed) {
        reviewWarning.set(std::nullopt);
        stopPoll();
    } else {
        startPoll();
    }
}

void ReviewSessionPanel::onClose()
{
    _panelClosed = true;
    stopPoll();
}

void ReviewSessionPanel::startPoll()
{
    if (_reviewPoll.pending()) return;
    _reviewPoll = clock().start(pollEvery, [this] { pollTick(); });
}

void ReviewSessionPanel::stopPoll()
{
    _reviewPoll.cancel();
    _reviewPoll = TimerHandle();
}

bool ReviewSessionPanel::inForeground() const
{
    return !_deps.lifecycle || _deps.lifecycle->inForeground.peek();
}

void ReviewSessionPanel::pollTick()
{
    _reviewPoll = TimerHandle();
    if (_panelClosed || !untrackedValue([this] { return liveReview(); })) {
        keptReviewCode.set(std::nullopt);
        reviewWarning.set(std::nullopt);
        // The live session may have expired by the clock: the card falls back to its closed form.
        reviewSessions.refresh();
        return;
    }
    startPoll();
    // On a slow network a tick finds the last read still on its way: it waits for that one.
    if (!reviewBusy.peek() && inForeground() && _readsInFlight == 0) loadReviewSessions();
}

void ReviewSessionPanel::pickReviewBasis(const QString& basis) { reviewBasis.set(basis); }

void ReviewSessionPanel::openReviewSession()
{
    if (reviewBusy.peek()) return;
    _host.launch(openJob(reviewBasis.peek()), lcReviewPanel(), QStringLiteral("open review"));
}

Job<> ReviewSessionPanel::openJob(QString basis)
{
    reviewBusy.set(true);
    reviewError.set(std::nullopt);
    try {
        auto open = _deps.tests->openReviewSession(_deps.testId, basis);
        auto created = co_await std::move(open);
        reviewWarning.set(created.warning);
        auto reload = loadReviewSessionsJob();
        co_await std::move(reload);
    } catch (...) {
        reviewError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    reviewBusy.set(false);
}

void ReviewSessionPanel::newReviewCode()
{
    if (reviewBusy.peek() || !untrackedValue([this] { return liveReview(); })) return;
    _host.launch(newCodeJob(), lcReviewPanel(), QStringLiteral("new review code"));
}

Job<> ReviewSessionPanel::newCodeJob()
{
    if (!_deps.panelConfirm) co_return;
    auto ask = _deps.panelConfirm(newCodeTitle, newCodeBody, newCodeAction);
    const bool yes = co_await std::move(ask);
    if (!yes || reviewBusy.peek()) co_return;
    const auto live = untrackedValue([this] { return liveReview(); });
    const QString basis = live && live->basis ? *live->basis : reviewBasis.peek();
    auto open = openJob(basis);
    co_await std::move(open);
}

void ReviewSessionPanel::endReviewSession()
{
    if (reviewBusy.peek() || !untrackedValue([this] { return liveReview(); })) return;
    _host.launch(endJob(), lcReviewPanel(), QStringLiteral("end review"));
}

Job<> ReviewSessionPanel::endJob()
{
    if (!_deps.panelConfirm) co_return;
    auto ask = _deps.panelConfirm(endTitle, endBody, endAction);
    const bool yes = co_await std::move(ask);
    if (!yes || reviewBusy.peek()) co_return;
    const auto live = untrackedValue([this] { return liveReview(); });
    if (!live || !live->sessionId) co_return;
    reviewBusy.set(true);
    reviewError.set(std::nullopt);
    try {
        auto end = _deps.tests->endReviewSession(*live->sessionId);
        co_await std::move(end);
        reviewWarning.set(std::nullopt);
        auto reload = loadReviewSessionsJob();
        co_await std::move(reload);
    } catch (...) {
        reviewError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    reviewBusy.set(false);
}

void ReviewSessionPanel::copyReviewCode()
{
    const auto code = untrackedValue([this] { return reviewCode(); });
    if (!code || !_deps.copy) return;
    _host.launch(copyJob(*code), lcReviewPanel(), QStringLiteral("copy review code"));
}

Job<> ReviewSessionPanel::copyJob(QString code)
{
    auto copy = _deps.copy(code);
    co_await std::move(copy);
    reviewCodeCopied.set(true);
}

QString ReviewSessionPanel::displayCode(const QString& stored)
{
    const QString clean = ReviewCode::normalise(stored);
    if (clean.size() != ReviewCode::length) return stored;
    return clean.left(ReviewCode::groupLength) + QLatin1Char('-') + clean.mid(ReviewCode::groupLength);
}

std::optional<QString> ReviewSessionPanel::reviewCode() const
{
    const auto& kept = keptReviewCode.value();
    if (!kept) return std::nullopt;
    return displayCode(kept->code);
}

QString ReviewSessionPanel::zoneSuffixFor(int offsetSeconds)
{
    if (offsetSeconds == kPanelOneHour) return {};
    if (offsetSeconds == 0) return QStringLiteral(" (GMT)");
    const int magnitude = std::abs(offsetSeconds);
    const int hours = magnitude / kPanelOneHour;
    const int minutes = (magnitude % kPanelOneHour) / kPanelSecondsPerMinute;
    QString text = QStringLiteral(" (GMT") + (offsetSeconds > 0 ? QLatin1Char('+') : QLatin1Char('-')) +
                                  QString::number(hours);
    if (minutes > 0) text += QLatin1Char(':') + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'));
    return text + QLatin1Char(')');
}

std::optional<QString> ReviewSessionPanel::reviewUntilLine() const
{
    const auto live = liveReview();
    if (!live || !live->expiresAt) return std::nullopt;
    const QDateTime local = live->expiresAt->toQDateTime().toLocalTime();
    return QStringLiteral("Until ") + TimeLabels::clock(local) + zoneSuffixFor(local.offsetFromUtc()) +
                          QStringLiteral(" · ") + reviewBasisWords(live->basis);
}

std::optional<QString> ReviewSessionPanel::reviewSatLine() const
{
    const auto& kept = keptReviewCode.value();
    if (!kept || !kept->satCount) return std::nullopt;
    return QString::number(*kept->satCount) + QStringLiteral(" sat · ") +
                                                             QString::number(kept->absentCount.value_or(0)) +
                                                             QStringLiteral(" didn't sit");
}

std::vector<qm::api::ReviewDeviceDto> ReviewSessionPanel::sortedDevices() const
{
    const auto live = liveReview();
    if (!live || !live->devices) return {};
    std::vector<qm::api::ReviewDeviceDto> devices = *live->devices;
    // A device without a join time counts as joined at the start of the epoch.
    std::stable_sort(devices.begin(), devices.end(), [](const auto& a, const auto& b) {
        return a.joinedAt.value_or(qm::api::Instant{}) < b.joinedAt.value_or(qm::api::Instant{});
    });
    return devices;
}

QStringList ReviewSessionPanel::reviewDeviceLines() const
{
    QStringList lines;
    int n = 0;
    for (const auto& device : sortedDevices()) {
        ++n;
        const QString at = device.joinedAt ? reviewLocalClock(*device.joinedAt) : QString();
        const QString line = QStringLiteral("Screen ") + QString::number(n) + QStringLiteral(" joined ") + at;
        lines.append(line.trimmed());
    }
    return lines;
}

std::vector<std::optional<QString>> ReviewSessionPanel::reviewSeenLines() const
{
    std::vector<std::optional<QString>> lines;
    for (const auto& device : sortedDevices()) {
        if (device.lastSeenAt)
            lines.emplace_back(QStringLiteral("seen ") + reviewLocalClock(*device.lastSeenAt));
        else
            lines.emplace_back(std::nullopt);
    }
    return lines;
}

QString ReviewSessionPanel::reviewBasisNote() const
{
    const QString& basis = reviewBasis.value();
    if (basis == QStringLiteral("BEST")) return QStringLiteral("Each student's best try.");
    if (basis == QStringLiteral("LATEST"))
        return QStringLiteral("Each student's most recent try, re-tests included.");
    return QStringLiteral("Each student's first try shows what the class understood before the answers were out.");
}

} // namespace qm
