#pragma once
// DeepLinkService: turns links into pages of the route table and opens them, or keeps them
// until the start-up decision or the lock screen is done.
//
//   auto links = std::make_shared<qm::DeepLinkService>();        // the process link source
//   qm::detach(links->start(), log, u"deep links"_s);            // cold-start read + stream
//   std::optional<QString> invite = co_await links->takeInitialInviteToken();   // once
//   std::optional<QString> route = co_await links->takePendingOpenRoute();      // once
//   qm::Disposer stop = qm::DeepLinkService::addInPlaceHandler([this](const QString& r) {
//       return showInPlace(r);                                   // a screen that shows routes itself
//   });
//
// Links:
//   quillmere://open/<page>[/<kind>][?date=YYYY-MM-DD]   a page (openRouteFor)
//   quillmere://invite/<token>                            a group invite
//   https://<host>/.../invite/<token>                      a group invite as a web address
// A token is accepted only when it is made of A-Z, a-z, 0-9, "_" and "-" and is at least
// 8 characters long (isValidInviteToken); anything else counts as no token, so a token can never
// change what the path "/invite/<token>" opens. A timetable date is accepted only as four, two
// and two ASCII digits joined by "-". Links are logged with their token and query values
// replaced (redacted), never as received.
//
// Opening (routeOrDefer): while the route on top is "/splash" or "/lock", the route is kept as
// the pending one (a later one replaces it); otherwise the in-place handlers are asked in order
// and, when none shows it, the route is pushed (NavigationService.toNamed). A route still
// pending when the top route moves from "/splash" to a page other than "/lock" (a link that came
// after the start-up decision had taken its route) is offered again then, so it is not lost.
//
// Where links come from is a DeepLinkSource: the link that started the application and a
// stream of links that arrive while it runs. The process source is set at start-up
// (setProcessDeepLinkSource, see single_instance.h); without one there are no links.
//
// Logger "DeepLinkService". UI thread only; the service must outlive its tasks (it is a
// permanent registration).
#include "platform/state/lifetime.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

// The platform's deep-link delivery.
class DeepLinkSource
{
public:
    using LinkListener = std::function<void(const QUrl& link)>;
    using ErrorListener = std::function<void(std::exception_ptr error)>;

    virtual ~DeepLinkSource() = default;
    // The link that started the application, if any; may fail.
    [[nodiscard]] virtual QCoro::Task<std::optional<QUrl>> initialLink() = 0;
    // Links that arrive while the application runs, until the disposer runs. An error is reported
    // to onError and the stream goes on.
    [[nodiscard]] virtual Disposer listen(LinkListener onLink, ErrorListener onError) = 0;
};

// A source whose links are handed in by hand (tests, and hosts that learn of links some other
// way).
class ManualDeepLinkSource : public DeepLinkSource
{
public:
    ManualDeepLinkSource();
    ~ManualDeepLinkSource() override;

    [[nodiscard]] QCoro::Task<std::optional<QUrl>> initialLink() override;
    [[nodiscard]] Disposer listen(LinkListener onLink, ErrorListener onError) override;

    // What initialLink() gives from now on.
    void setInitialLink(std::optional<QUrl> link);
    // initialLink() fails with this error from now on.
    void failInitialLink(std::exception_ptr error);
    // Delivers a link / an error to every listener.
    void deliver(const QUrl& link);
    void deliverError(std::exception_ptr error);
    int listenerCount() const;

private:
    struct Listeners;
    std::shared_ptr<Listeners> _listeners;
    std::optional<QUrl> _initial;
    std::exception_ptr _initialError;
};

// The source the default DeepLinkService uses; none: a source without links.
void setProcessDeepLinkSource(std::shared_ptr<DeepLinkSource> source);
std::shared_ptr<DeepLinkSource> processDeepLinkSource();

class DeepLinkService
{
public:
    static inline const QString scheme = QStringLiteral("quillmere");
    static inline const QString openHost = QStringLiteral("open");
    static inline const QString inviteHost = QStringLiteral("invite");
    static inline const QString inviteSegment = QStringLiteral("invite");
    static inline const QString splashRoute = QStringLiteral("/splash");
    static inline const QString lockRoute = QStringLiteral("/lock");
    // The shortest invite token accepted.
    static constexpr int minInviteTokenLength = 8;

    // Reads the route on top of the navigation stack.
    using RouteReader = std::function<QString()>;
    // Opens a route on top of the navigation stack.
    using RouteOpener = std::function<void(const QString& route)>;
    // Shows a route in place; true when it did.
    using InPlaceHandler = std::function<bool(const QString& route)>;

    struct Options
    {
        // None: the process source (processDeepLinkSource()).
        std::shared_ptr<DeepLinkSource> source;
        // None: the navigator's current route.
        RouteReader currentRoute;
        // None: NavigationService.toNamed.
        RouteOpener open;
    };

    DeepLinkService();
    explicit DeepLinkService(Options options);
    ~DeepLinkService();
    DeepLinkService(const DeepLinkService&) = delete;
    DeepLinkService& operator=(const DeepLinkService&) = delete;

    // Begins the cold-start read (once) and listens to the link stream; completes at once.
    [[nodiscard]] QCoro::Task<> start();

    // The route a page link names, none for anything else. No side effects.
    static std::optional<QString> openRouteFor(const QUrl& link);
    // The invite token a link carries (host "invite", or the segment after a path segment
    // "invite"), none when there is none or it is not a valid token. No side effects.
    static std::optional<QString> extractInviteToken(const QUrl& link);
    // [A-Za-z0-9_-] only, at least minInviteTokenLength characters.
    static bool isValidInviteToken(const QString& token);
    // The group-join route of a valid token ("/invite/" followed by the token, percent-encoded).
    static QString groupJoinRouteFor(const QString& token);
    // The link as it may be logged: no user info or fragment, the invite token and every
    // query value but a valid timetable date replaced by "<redacted>".
    static QString redacted(const QUrl& link);

    // Opens the route, lets a screen show it in place, or keeps it pending (see above).
    void routeOrDefer(const QString& route);
    // The cold-start link's invite token; only the first call after start() can give one.
    [[nodiscard]] QCoro::Task<std::optional<QString>> takeInitialInviteToken();
    // Waits for the cold-start read, then gives and clears the pending route.
    [[nodiscard]] QCoro::Task<std::optional<QString>> takePendingOpenRoute();

    // Tells the service the route now on top (connected to the navigator by start()); offers a
    // route left pending when the splash gave way to a page other than the lock screen.
    void onRouteChanged(const QString& route);

    // Screens that can show a route in place while they are open. The disposer removes the
    // handler (call it when the screen closes).
    [[nodiscard]] static Disposer addInPlaceHandler(InPlaceHandler handler);
    static std::size_t inPlaceHandlerCount();

    // For tests and diagnostics.
    const std::optional<QString>& pendingRoute() const { return _pendingRoute; }

private:
    struct ReadState;

    static QCoro::Task<> readInitialToken(std::shared_ptr<DeepLinkSource> source,
                                          std::shared_ptr<ReadState> state, std::weak_ptr<bool> alive,
                                          DeepLinkService* self);
    void handle(const QUrl& link);
    QString currentRoute() const;

    RouteReader _currentRoute;
    std::shared_ptr<DeepLinkSource> _links;
    RouteOpener _open;
    std::optional<QUrl> _initialLink;
    bool _initialLinkSeen = false;
    std::shared_ptr<ReadState> _initialRead;
    std::optional<QString> _pendingRoute;
    QString _lastRoute;
    Disposer _stopListening;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::vector<Disposer> _connections;
};

} // namespace qm
