#include "app/core/notifications/desktop_notifier_service.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/seams/chat_service.h"
#include "app/core/session/auth_service.h"
#include "platform/state/async.h"

#include <QLoggingCategory>

#include <exception>
#include <stdexcept>

namespace qm {

Q_LOGGING_CATEGORY(lcDesktopNotifier, "DesktopNotifierService")

namespace desktop_notifier_internal {

const QString conversationPrefix = QStringLiteral("/home/chat/c/");

void notifierLogDebug(const QString& text, std::exception_ptr error)
{
    qCDebug(lcDesktopNotifier).noquote() << text << ApiErrorMapper::logSummary(error);
}

bool isIdCharacter(QChar c)
{
    if (c.isSpace() || c.category() == QChar::Other_Control) return false;
    return c != QLatin1Char('/') && c != QLatin1Char('?') && c != QLatin1Char('#') && c != QLatin1Char('\\');
}

} // namespace desktop_notifier_internal

using namespace desktop_notifier_internal;

DesktopNotifierService::DesktopNotifierService(std::shared_ptr<ChatService> chat,
                                               std::shared_ptr<AppLifecycleService> lifecycle,
                                               Options options)
    : _chat(std::move(chat)), _lifecycle(std::move(lifecycle)), _options(std::move(options))
{}

DesktopNotifierService::DesktopNotifierService(std::shared_ptr<ChatService> chat,
                                               std::shared_ptr<AppLifecycleService> lifecycle)
    : DesktopNotifierService(std::move(chat), std::move(lifecycle), Options{})
{}

DesktopNotifierService::~DesktopNotifierService()
{
    if (_subscription) _subscription();
    _lifetime.end();
}

ServiceRegistry& DesktopNotifierService::services() const
{
    return _options.registry ? *_options.registry : ServiceRegistry::instance();
}

QCoro::Task<> DesktopNotifierService::start()
{
    if (_notifier || _starting) co_return;
    _starting = true;
    const Lifetime::Token alive = _lifetime.token();

    std::shared_ptr<DesktopToasts> toasts;
    std::exception_ptr failure;
    try {
        if (!_chat) _chat = services().findOrNull<ChatService>();
        if (!_chat) throw std::runtime_error("no chat engine to listen to");
        toasts = _options.toasts ? _options.toasts : DesktopToasts::forPlatform();
        // The set-up's answer is not examined: an unavailable notifier only fails to show.
        // (Named locals: g++ 12 may destroy temporaries of an awaited call's arguments twice.)
        ToastSetup setup = ToastSetup::quillmere();
        DesktopToasts::ClickHandler onClick = clickHandler(alive);
        co_await toasts->setUp(std::move(setup), std::move(onClick));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive) co_return;
    _starting = false;
    if (failure) {
        notifierLogDebug(QStringLiteral("Desktop notifications could not be set up:"), failure);
        co_return;
    }

    try {
        _notifier = toasts;
        _subscription = _chat->events([this](const qm::api::ChatStreamEvent& event) { handle(event); });
    } catch (...) {
        _notifier.reset();
        _subscription = nullptr;
        notifierLogDebug(QStringLiteral("Could not listen to the chat engine:"), std::current_exception());
    }
}

QCoro::Task<> DesktopNotifierService::stop()
{
    if (_subscription) {
        const Disposer cancel = std::move(_subscription);
        _subscription = nullptr;
        cancel();
    }
    _notifier.reset();
    co_return;
}

void DesktopNotifierService::onClose()
{
    if (_subscription) {
        const Disposer cancel = std::move(_subscription);
        _subscription = nullptr;
        cancel();
    }
    _notifier.reset();
    _lifetime.end();
}

bool DesktopNotifierService::inForeground() const { return _lifecycle && _lifecycle->inForeground.peek(); }

void DesktopNotifierService::handle(const qm::api::ChatStreamEvent& event)
{
    if (!_notifier) return;
    if (event.type != messageEventType || !event.message) return;
    if (inForeground()) return;
    detach(announce(*event.message, _lifetime.token()), lcDesktopNotifier(),
           QStringLiteral("show a message toast"));
}

QCoro::Task<> DesktopNotifierService::announce(qm::api::MessageDto message, Lifetime::Token alive)
{
    const std::optional<QString> me = co_await signedInUserId();
    if (!alive || !_notifier) co_return;
    if (inForeground()) co_return;
    if (me && message.authorId && *message.authorId == *me) co_return;

    const std::shared_ptr<DesktopToasts> notifier = _notifier;
    const Toast toast = toastFor(message, conversationTitle(message.channelId));
    try {
        co_await notifier->show(toast);
    } catch (...) {
        // A toast that cannot be shown is no failure of the application.
    }
}

QCoro::Task<std::optional<QString>> DesktopNotifierService::signedInUserId()
{
    if (const std::shared_ptr<AuthService> auth = services().findOrNull<AuthService>()) {
        if (std::optional<QString> id = auth->cachedUserId()) co_return id;
    }
    const std::shared_ptr<ChatService> chat = _chat;
    std::optional<QString> id;
    std::exception_ptr failure;
    try {
        id = co_await chat->myUserId();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) notifierLogDebug(QStringLiteral("The signed-in user could not be told:"), failure);
    co_return id;
}

std::optional<QString>
DesktopNotifierService::conversationTitle(const std::optional<QString>& channelId) const
{
    if (!channelId || !_chat) return std::nullopt;
    for (const qm::api::ChannelSummaryDto& channel : _chat->channels().peek()) {
        if (channel.channelId != channelId) continue;
        if (channel.title && !channel.title->isEmpty()) return channel.title;
        return std::nullopt;
    }
    return std::nullopt;
}

Toast DesktopNotifierService::toastFor(const qm::api::MessageDto& message,
                                       const std::optional<QString>& conversationTitle)
{
    Toast toast;
    toast.id = toastId(message.id.value_or(QString()));
    toast.title =
        conversationTitle && !conversationTitle->isEmpty() ? titlePrefix + *conversationTitle : untitled;
    toast.body = body;
    if (message.channelId && !message.channelId->isEmpty()) {
        const QString route = Routes::chatConversationPath(*message.channelId);
        if (isConversationRoute(route)) toast.payload = route;
    }
    return toast;
}

quint32 DesktopNotifierService::toastId(const QString& messageId)
{
    // FNV-1a over the UTF-16 code units: the same on every run and every Qt version.
    quint32 hash = 2166136261u;
    for (const QChar c : messageId) {
        const char16_t unit = c.unicode();
        hash ^= quint32(unit & 0xFF);
        hash *= 16777619u;
        hash ^= quint32(unit >> 8);
        hash *= 16777619u;
    }
    return hash;
}

bool DesktopNotifierService::isConversationRoute(const QString& route)
{
    if (!route.startsWith(conversationPrefix)) return false;
    const QStringView id = QStringView(route).mid(conversationPrefix.size());
    if (id.isEmpty()) return false;
    for (const QChar c : id) {
        if (!isIdCharacter(c)) return false;
    }
    return true;
}

DesktopToasts::ClickHandler DesktopNotifierService::clickHandler(Lifetime::Token alive)
{
    return [this, alive](const QString& payload) {
        if (alive) clicked(payload);
    };
}

void DesktopNotifierService::clicked(const QString& payload) const
{
    if (!isConversationRoute(payload)) return;
    if (_options.openRoute) {
        _options.openRoute(payload);
    } else {
        NavigationService::instance().toNamed(payload);
    }
}

} // namespace qm
