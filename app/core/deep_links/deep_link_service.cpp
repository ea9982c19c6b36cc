#include "app/core/deep_links/deep_link_service.h"

#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "platform/state/failure_text.h"
#include "platform/state/navigator.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

#include <coroutine>
#include <map>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcDeepLinks, "DeepLinkService")

const QString kRedacted = QStringLiteral("<redacted>");
const QString kDateParameter = QStringLiteral("date");

void logInfo(const QString& text) { qCInfo(lcDeepLinks).noquote() << text; }

void logWarning(const QString& text, std::exception_ptr error)
{
    qCWarning(lcDeepLinks).noquote() << text << failureText(error);
}

const QRegularExpression& tokenPattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+")));
    return pattern;
}

// Four, two and two ASCII digits (QRegularExpression's \d would take any Unicode digit).
const QRegularExpression& datePattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
    return pattern;
}

// The link's path segments, each percent-decoded on its own (so an encoded "/" stays inside its
// segment); empty segments are left out.
QStringList segmentsOf(const QUrl& link)
{
    const QString encoded = link.path(QUrl::FullyEncoded);
    QStringList segments;
    for (const QString& part : encoded.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        segments.append(QUrl::fromPercentEncoding(part.toUtf8()));
    return segments;
}

// The route of an attention kind; none for a kind not in the table.
std::optional<QString> attentionRoute(const QString& kind)
{
    static const std::map<QString, QString> routes = {
        {QStringLiteral("disputes"), QStringLiteral("/home/sme/queue")},
         {QStringLiteral("tutorDisputes"), QStringLiteral("/home/tutor/disputes")},
          {QStringLiteral("questionFixes"), QStringLiteral("/home/question-fixes")},
           {QStringLiteral("chatReports"), QStringLiteral("/home/chat/moderation")},
            {QStringLiteral("profileReports"), QStringLiteral("/home/chat/moderation")},
             {QStringLiteral("verification"), QStringLiteral("/home/admin/verification-queue")},
              {QStringLiteral("programmeRequests"), QStringLiteral("/home/admin/programme-requests")},
               {QStringLiteral("classRequests"), QStringLiteral("/home/admin/class-requests")},
                {QStringLiteral("smeRequests"), QStringLiteral("/home/admin/sme-requests")},
                 {QStringLiteral("expertInterests"), QStringLiteral("/home/admin/expert-interest")},
                  {QStringLiteral("questionRemovals"), QStringLiteral("/home/admin/question-removals")},
                   {QStringLiteral("generationApprovals"),
                                   QStringLiteral("/home/admin/generation-approvals")},
                    {QStringLiteral("tutorGaps"), QStringLiteral("/home/admin/tutor-gaps")},
                   };
    const auto found = routes.find(kind);
    if (found == routes.end()) return std::nullopt;
    return found->second;
}

// The index of the token segment of an invite link, or -1.
int tokenIndexOf(const QUrl& link, const QStringList& segments)
{
    if (link.host() == DeepLinkService::inviteHost) return segments.isEmpty() ? -1 : 0;
    const int at = int(segments.indexOf(DeepLinkService::inviteSegment));
    if (at < 0 || at + 1 >= segments.size()) return -1;
    return at + 1;
}

QString pathOnly(const QString& route)
{
    const qsizetype query = route.indexOf(QLatin1Char('?'));
    return query < 0 ? route : route.left(query);
}

bool isHoldingRoute(const QString& route)
{
    const QString path = pathOnly(route);
    return path == DeepLinkService::splashRoute || path == DeepLinkService::lockRoute;
}

// The process-wide list of in-place handlers, in the order they were added.
struct InPlaceRegistry
{
    std::uint64_t nextId = 1;
    std::vector<std::pair<std::uint64_t, DeepLinkService::InPlaceHandler>> handlers;
};

InPlaceRegistry& inPlace()
{
    static InPlaceRegistry registry;
    return registry;
}

std::shared_ptr<DeepLinkSource>& processSourceSlot()
{
    static std::shared_ptr<DeepLinkSource> source;
    return source;
}

} // namespace

// --- ManualDeepLinkSource ---

struct ManualDeepLinkSource::Listeners
{
    struct Entry
    {
        std::uint64_t id;
        LinkListener onLink;
        ErrorListener onError;
    };
    std::uint64_t nextId = 1;
    std::vector<Entry> entries;
};

ManualDeepLinkSource::ManualDeepLinkSource() : _listeners(std::make_shared<Listeners>()) {}

ManualDeepLinkSource::~ManualDeepLinkSource() = default;

QCoro::Task<std::optional<QUrl>> ManualDeepLinkSource::initialLink()
{
    if (_initialError) std::rethrow_exception(_initialError);
    std::optional<QUrl> link = _initial;
    co_return link;
}

Disposer ManualDeepLinkSource::listen(LinkListener onLink, ErrorListener onError)
{
    const std::uint64_t id = _listeners->nextId++;
    _listeners->entries.push_back({id, std::move(onLink), std::move(onError)});
    std::weak_ptr<Listeners> weak = _listeners;
    return [weak, id] {
        auto listeners = weak.lock();
        if (!listeners) return;
        std::erase_if(listeners->entries, [id](const Listeners::Entry& entry) { return entry.id == id; });
    };
}

void ManualDeepLinkSource::setInitialLink(std::optional<QUrl> link)
{
    _initial = std::move(link);
    _initialError = nullptr;
}

void ManualDeepLinkSource::failInitialLink(std::exception_ptr error) { _initialError = std::move(error); }

void ManualDeepLinkSource::deliver(const QUrl& link)
{
    const auto entries = _listeners->entries; // a listener may unsubscribe while it is told
    for (const auto& entry : entries)
        if (entry.onLink) entry.onLink(link);
}

void ManualDeepLinkSource::deliverError(std::exception_ptr error)
{
    const auto entries = _listeners->entries;
    for (const auto& entry : entries)
        if (entry.onError) entry.onError(error);
}

int ManualDeepLinkSource::listenerCount() const { return int(_listeners->entries.size()); }

void setProcessDeepLinkSource(std::shared_ptr<DeepLinkSource> source)
{
    processSourceSlot() = std::move(source);
}

std::shared_ptr<DeepLinkSource> processDeepLinkSource()
{
    auto& slot = processSourceSlot();
    if (!slot) slot = std::make_shared<ManualDeepLinkSource>();
    return slot;
}

// --- The cold-start read ---

struct DeepLinkService::ReadState
{
    bool done = false;
    bool tokenTaken = false;
    std::optional<QString> token;
    std::vector<std::coroutine_handle<>> waiters;

    void finish(std::optional<QString> found)
    {
        token = std::move(found);
        done = true;
        auto resume = std::move(waiters);
        waiters.clear();
        for (auto waiter : resume)
            waiter.resume();
    }
};

// Not file-local: the service's coroutines hold it in their frames (docs/coroutines.md).
struct ReadAwaiter
{
    std::shared_ptr<void> keep;
    bool* done;
    std::vector<std::coroutine_handle<>>* waiters;
    bool await_ready() const noexcept { return *done; }
    void await_suspend(std::coroutine_handle<> waiter) { waiters->push_back(waiter); }
    void await_resume() const noexcept {}
};

// --- DeepLinkService ---

DeepLinkService::DeepLinkService() : DeepLinkService(Options{}) {}

DeepLinkService::DeepLinkService(Options options)
    : _currentRoute(std::move(options.currentRoute)),
      _links(options.source ? std::move(options.source) : processDeepLinkSource()),
      _open(std::move(options.open))
{
    if (!_currentRoute) {
        _currentRoute = [] {
            Navigator* navigator = Navigator::instance();
            return navigator ? navigator->currentPath() : QString();
        };
    }
    if (!_open) {
        _open = [](const QString& route) { NavigationService::instance().toNamed(route); };
    }
}

DeepLinkService::~DeepLinkService()
{
    *_alive = false;
    if (_stopListening) _stopListening();
    for (auto& disconnect : _connections)
        disconnect();
}

QCoro::Task<> DeepLinkService::start()
{
    if (!_initialRead) {
        _initialRead = std::make_shared<ReadState>();
        readInitialToken(_links, _initialRead, _alive, this);
    }
    if (!_stopListening) {
        std::weak_ptr<bool> alive = _alive;
        _stopListening = _links->listen(
            [this, alive](const QUrl& link) {
                if (auto held = alive.lock(); held && *held) handle(link);
            },
            [](std::exception_ptr error) { logWarning(QStringLiteral("Deep link stream error:"), error); });
    }
    co_return;
}

QCoro::Task<> DeepLinkService::readInitialToken(std::shared_ptr<DeepLinkSource> source,
                                                std::shared_ptr<ReadState> state, std::weak_ptr<bool> alive,
                                                DeepLinkService* self)
{
    std::optional<QUrl> link;
    std::exception_ptr failure;
    try {
        link = co_await source->initialLink();
    } catch (...) {
        failure = std::current_exception();
    }
    std::optional<QString> token;
    const auto held = alive.lock();
    const bool present = held && *held;
    if (failure) {
        logWarning(QStringLiteral("Failed to read initial deep link:"), failure);
    } else if (link && present) {
        logInfo(QStringLiteral("Cold-start deep link: ") + redacted(*link));
        self->_initialLink = *link;
        self->_pendingRoute = openRouteFor(*link);
        token = extractInviteToken(*link);
    }
    state->finish(std::move(token));
}

std::optional<QString> DeepLinkService::openRouteFor(const QUrl& link)
{
    if (link.scheme() != scheme || link.host() != openHost) return std::nullopt;
    const QStringList segments = segmentsOf(link);
    const QString page = segments.isEmpty() ? QStringLiteral("home") : segments.first();
    if (page == QLatin1String("timetable")) {
        QString route = QStringLiteral("/home/timetable");
        const QUrlQuery query(link);
        if (query.hasQueryItem(kDateParameter)) {
            const QString date = query.queryItemValue(kDateParameter, QUrl::FullyDecoded);
            if (datePattern().match(date).hasMatch()) route += QStringLiteral("?date=") + date;
        }
        return route;
    }
    if (page == QLatin1String("notifications")) return QStringLiteral("/home/notifications");
    if (page == QLatin1String("pending-tests") || page == QLatin1String("home"))
        return QStringLiteral("/home/feed");
    if (page == QLatin1String("manage")) return QStringLiteral("/home/manage");
    if (page == QLatin1String("attention")) {
        const std::optional<QString> route =
            segments.size() > 1 ? attentionRoute(segments.at(1)) : std::nullopt;
        return route.value_or(QStringLiteral("/home/feed"));
    }
    return std::nullopt;
}

std::optional<QString> DeepLinkService::extractInviteToken(const QUrl& link)
{
    const QStringList segments = segmentsOf(link);
    const int at = tokenIndexOf(link, segments);
    if (at < 0) return std::nullopt;
    const QString token = segments.at(at);
    if (!isValidInviteToken(token)) return std::nullopt;
    return token;
}

bool DeepLinkService::isValidInviteToken(const QString& token)
{
    return token.size() >= minInviteTokenLength && tokenPattern().match(token).hasMatch();
}

QString DeepLinkService::groupJoinRouteFor(const QString& token)
{
    return Routes::groupJoinPath(token); // the builder encodes the token
}

QString DeepLinkService::redacted(const QUrl& link)
{
    const QUrl shown = link.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment | QUrl::RemoveQuery);
    QString text;
    const int at = tokenIndexOf(link, segmentsOf(link));
    if (at >= 0) {
        QStringList parts = link.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        parts[at] = kRedacted;
        text = shown.toString(QUrl::RemovePath | QUrl::FullyEncoded) + QLatin1Char('/') +
               parts.join(QLatin1Char('/'));
    } else {
        text = shown.toString(QUrl::FullyEncoded);
    }
    if (link.hasQuery()) {
        QStringList items;
        for (const auto& [key, value] : QUrlQuery(link).queryItems(QUrl::FullyEncoded)) {
            const bool keep = key == kDateParameter && datePattern().match(value).hasMatch();
            items.append(key + QLatin1Char('=') + (keep ? value : kRedacted));
        }
        text += QLatin1Char('?') + items.join(QLatin1Char('&'));
    }
    return text;
}

QString DeepLinkService::currentRoute() const { return _currentRoute ? _currentRoute() : QString(); }

void DeepLinkService::routeOrDefer(const QString& route)
{
    const QString current = currentRoute();
    if (isHoldingRoute(current)) {
        _pendingRoute = route;
        _lastRoute = current;
        // Follow the navigator from here on, so a route left pending after the start-up decision
        // is offered again (see onRouteChanged). Tests call onRouteChanged themselves.
        if (_connections.empty()) {
            if (Navigator* navigator = Navigator::instance()) {
                std::weak_ptr<bool> alive = _alive;
                const auto connection = QObject::connect(navigator, &Navigator::routeChanged, navigator,
                                                         [this, alive](const QString&, const QString& path) {
                                                             if (auto held = alive.lock(); held && *held)
                                                                 onRouteChanged(path);
                                                         });
                QPointer<Navigator> guard = navigator;
                _connections.push_back([connection, guard] {
                    if (guard) QObject::disconnect(connection);
                });
            }
        }
        return;
    }
    const auto handlers = inPlace().handlers; // a handler may remove itself while it is asked
    for (const auto& entry : handlers)
        if (entry.second && entry.second(route)) return;
    _open(route);
}

void DeepLinkService::onRouteChanged(const QString& route)
{
    const QString previous = std::exchange(_lastRoute, route);
    if (isHoldingRoute(route) || !_pendingRoute) return;
    // Only a route left behind by the splash: the lock screen takes its own pending route when the
    // user passed the check, and leaving it for the sign-in page must not open pages.
    if (pathOnly(previous) != splashRoute) return;
    const QString pending = *std::exchange(_pendingRoute, std::nullopt);
    routeOrDefer(pending);
}

void DeepLinkService::handle(const QUrl& link)
{
    logInfo(QStringLiteral("Received deep link: ") + redacted(link));
    if (!_initialLinkSeen && _initialLink && link == *_initialLink) {
        _initialLinkSeen = true;
        return;
    }
    if (const std::optional<QString> route = openRouteFor(link)) {
        routeOrDefer(*route);
        return;
    }
    const std::optional<QString> token = extractInviteToken(link);
    if (token && !token->isEmpty()) routeOrDefer(groupJoinRouteFor(*token));
}

QCoro::Task<std::optional<QString>> DeepLinkService::takeInitialInviteToken()
{
    const std::shared_ptr<ReadState> state = _initialRead;
    if (!state || state->tokenTaken) co_return std::nullopt;
    state->tokenTaken = true;
    ReadAwaiter awaiter{state, &state->done, &state->waiters};
    co_await awaiter;
    std::optional<QString> token = state->token;
    co_return token;
}

QCoro::Task<std::optional<QString>> DeepLinkService::takePendingOpenRoute()
{
    if (const std::shared_ptr<ReadState> state = _initialRead) {
        std::weak_ptr<bool> alive = _alive;
        ReadAwaiter awaiter{state, &state->done, &state->waiters};
        co_await awaiter;
        const auto held = alive.lock();
        if (!held || !*held) co_return std::nullopt;
    }
    std::optional<QString> route = std::exchange(_pendingRoute, std::nullopt);
    co_return route;
}

Disposer DeepLinkService::addInPlaceHandler(InPlaceHandler handler)
{
    InPlaceRegistry& registry = inPlace();
    const std::uint64_t id = registry.nextId++;
    registry.handlers.emplace_back(id, std::move(handler));
    return [id] { std::erase_if(inPlace().handlers, [id](const auto& entry) { return entry.first == id; }); };
}

std::size_t DeepLinkService::inPlaceHandlerCount() { return inPlace().handlers.size(); }

} // namespace qm
