#include "app/core/shared_ui/chat_switches.h"

#include "app/core/chat/chat_control.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/preferences/feature_switches.h"
#include "platform/state/registry.h"

#include <array>

namespace qm {

namespace {
constexpr std::array<qint64, 5> kSlowModes{0, 10, 30, 60, 300};
const QString kEveryone = QStringLiteral("EVERYONE");
} // namespace

ChatSwitches::ChatSwitches(ServiceRegistry* registry) : _registry(registry) {}

ChatSwitches::~ChatSwitches() = default;

ServiceRegistry& ChatSwitches::services() const
{
    return _registry ? *_registry : ServiceRegistry::instance();
}

std::shared_ptr<ChatEngine> ChatSwitches::engine() const
{
    if (auto engine = services().findOrNull<ChatEngine>()) return engine;
    return std::dynamic_pointer_cast<ChatEngine>(services().findOrNull<ChatService>());
}

std::optional<QTime> ChatSwitches::timeOfDay(const std::optional<QString>& text)
{
    const auto seconds = ChatControl::secondsOfDay(text);
    if (!seconds) return std::nullopt;
    return QTime(*seconds / 3600, (*seconds % 3600) / 60);
}

bool ChatSwitches::canManage() const
{
    const auto& s = settings.peek();
    return s && s->canManage.value_or(false);
}

bool ChatSwitches::canOversee() const
{
    const auto& s = settings.peek();
    return s && s->oversightAllowed.value_or(false) && s->canSetOversight.value_or(false);
}

bool ChatSwitches::visible() const { return settings.peek() && (canManage() || canOversee()); }

std::optional<qm::api::ChatControlDto> ChatSwitches::control() const
{
    const auto& s = settings.peek();
    return s ? s->control : std::nullopt;
}

bool ChatSwitches::showsControls() const
{
    return chatControlEnabled(&services()) && canManage() && control();
}

QString ChatSwitches::shownPosting() const
{
    const QString posting = control() ? control()->posting.value_or(kEveryone) : kEveryone;
    if (posting == QLatin1String("MODERATORS_ONLY") || posting == QLatin1String("NOBODY")) return posting;
    return kEveryone;
}

qint64 ChatSwitches::shownSlowMode() const
{
    const qint64 seconds = control() ? control()->slowModeSeconds.value_or(0) : 0;
    for (qint64 known : kSlowModes)
        if (known == seconds) return seconds;
    return 0;
}

QString ChatSwitches::shownZone() const
{
    const QString zone = control() ? control()->quietTimezone.value_or(QString()) : QString();
    return zone.isEmpty() ? ChatControl::defaultZone : zone;
}

Job<> ChatSwitches::load(std::optional<QString> spaceId)
{
    const auto chat = engine();
    if (!spaceId || !chatEnabled(&services()) || !chat) {
        settings.set(std::nullopt);
        co_return;
    }
    const int load = ++_loads;
    const int answersBefore = _answers;
    std::optional<qm::api::ChatSettingsDto> answer;
    try {
        auto asked = chat->settings(*spaceId);
        answer = co_await std::move(asked);
    } catch (...) {
        answer.reset();
    }
    // A newer load, or a change answered meanwhile, knows better.
    if (load != _loads || answersBefore != _answers) co_return;
    settings.set(answer);
}

Job<> ChatSwitches::set(std::optional<QString> spaceId, Change change)
{
    const auto chat = engine();
    if (!spaceId || saving.peek() || !chat) {
        settings.refresh(); // a dropped tap shows the stored state again
        co_return;
    }
    saving.set(true);
    error.set(std::nullopt);
    ChatEngine::SettingsChange request;
    request.enabled = change.enabled;
    request.images = change.images;
    request.oversight = change.oversight;
    request.posting = change.posting;
    request.quietStart = change.quietStart;
    request.quietEnd = change.quietEnd;
    request.quietTimezone = change.quietTimezone;
    request.slowModeSeconds = change.slowModeSeconds;
    bool changed = false;
    try {
        auto sent = chat->updateSettings(*spaceId, request);
        qm::api::ChatSettingsDto answer = co_await std::move(sent);
        ++_answers;
        settings.set(answer);
        changed = true;
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        settings.refresh(); // every control back to the stored state
    }
    if (changed) {
        try {
            auto refreshed = chat->refresh();
            co_await std::move(refreshed);
        } catch (...) {
            // The conversations learn the new rules with the next refresh.
        }
    }
    saving.set(false);
}

Job<> ChatSwitches::setPosting(std::optional<QString> spaceId, QString posting)
{
    const QString current = control() ? control()->posting.value_or(kEveryone) : kEveryone;
    if (posting == current) {
        settings.refresh();
        co_return;
    }
    Change change;
    change.posting = posting;
    co_await set(spaceId, change);
}

Job<> ChatSwitches::setSlowMode(std::optional<QString> spaceId, qint64 seconds)
{
    const qint64 current = control() ? control()->slowModeSeconds.value_or(0) : 0;
    if (seconds == current) {
        settings.refresh();
        co_return;
    }
    Change change;
    change.slowModeSeconds = seconds;
    co_await set(spaceId, change);
}

Job<> ChatSwitches::setQuietHours(std::optional<QString> spaceId, std::optional<QTime> start,
                                  std::optional<QTime> end, QString zone)
{
    Change change;
    if (!start || !end) {
        change.quietStart = QString();
        change.quietEnd = QString();
    } else {
        change.quietStart = ChatControl::wireTime(start->hour(), start->minute());
        change.quietEnd = ChatControl::wireTime(end->hour(), end->minute());
        const auto stored = control() ? control()->quietTimezone : std::nullopt;
        if (zone != stored.value_or(ChatControl::defaultZone)) change.quietTimezone = zone;
    }
    co_await set(spaceId, change);
}

Job<> ChatSwitches::loadChanges(std::optional<QString> spaceId, bool more)
{
    const auto chat = engine();
    if (!spaceId || loadingChanges.peek() || !chat) co_return;
    if (more && !hasMoreChanges.peek()) co_return;
    loadingChanges.set(true);
    changesError.set(std::nullopt);
    const qint64 page = more ? _changesPage + 1 : 0;
    try {
        auto asked = chat->controlChanges(*spaceId, page);
        auto answer = co_await std::move(asked);
        if (more) {
            changes.update([&answer](std::vector<qm::api::ChatControlChangeDto>& list) {
                list.insert(list.end(), answer.items.begin(), answer.items.end());
            });
        } else {
            changes.set(answer.items);
        }
        _changesPage = page;
        hasMoreChanges.set(page + 1 < answer.totalPages);
    } catch (...) {
        changesError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loadingChanges.set(false);
}

} // namespace qm
