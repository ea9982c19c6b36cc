#include "app/features/account/controllers/name_visibility_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/common/time_labels.h"
#include "app/core/http/api_error_mapper.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"

namespace qm {

namespace {

constexpr int kNamevcConflictStatus = 409;
const QString kNamevcNicknameRejected = QStringLiteral("NICKNAME_REJECTED");

QCoro::Task<> namevcMarkSeen(std::shared_ptr<NameVisibilityService> names)
{
    try {
        co_await names->markNudgeSeen();
    } catch (...) {
        // The hint shows again next time; nothing else depends on it.
    }
}

} // namespace

NameVisibilityController::Deps NameVisibilityController::Deps::fromRegistry(ServiceRegistry& registry)
{
    Deps deps;
    const auto names = registry.find<NameVisibilityService>();
    deps.get = [names] { return names->get(); };
    deps.update = [names](NameVisibilityService::Update change) { return names->update(std::move(change)); };
    deps.markNudgeSeen = [names] { return namevcMarkSeen(names); };
    deps.displayName = NameVisibilityService::cachedProfileName(registry);
    deps.success = [](const QString& text) { NoticeService::success(text); };
    deps.error = [](const QString& text) { NoticeService::error(text); };
    return deps;
}

NameVisibilityController::NameVisibilityController(Deps deps)
    : _deps(std::move(deps)),
      lockedUntil([this]() -> std::optional<QDateTime> {
          _ticks();
          const auto& s = settings();
          if (!s || !s->lockedUntil) return std::nullopt;
          const QDateTime until = s->lockedUntil->toQDateTime();
          if (until <= now()) return std::nullopt;
          return until;
      }),
      locked([this] { return lockedUntil().has_value(); }),
      lockNotice([this]() -> std::optional<QString> {
          const auto& until = lockedUntil();
          if (!until) return std::nullopt;
          return QStringLiteral("Staff reset your nickname; you can change how your name appears again on ") +
                                TimeLabels::pattern(*until, QStringLiteral("d MMM")) + QStringLiteral(".");
      }),
      realNamesNotices([this] {
          QStringList notices;
          const auto& s = settings();
          if (!s || !s->realNamesIn) return notices;
          const std::optional<QString> shown = NameVisibilityService::realNameShown(
              *s, NameContext::classmates, _deps.displayName ? _deps.displayName() : std::nullopt);
          for (const auto& space : *s->realNamesIn) {
              const QString where =
                  space.name && !space.name->isEmpty() ? *space.name : QStringLiteral("one of your classes");
              const QString how =
                  shown ? QStringLiteral("shown as ") + *shown : QStringLiteral("shown by your real name");
              notices.append(QStringLiteral("In ") + where +
                  QStringLiteral(" you are ") + how +
                                 QStringLiteral(" — the school's setting; nicknames are off there."));
          }
          return notices;
      })
{}

QDateTime NameVisibilityController::now() const
{
    return (_deps.clock ? *_deps.clock : Clock::instance()).now();
}

void NameVisibilityController::onInit()
{
    if (_deps.markNudgeSeen) detach(_deps.markNudgeSeen(), QStringLiteral("name nudge"));
    launch(load());
}

std::optional<QString> NameVisibilityController::modeFor(NameContext place) const
{
    const auto& s = settings.value();
    if (!s) return std::nullopt;
    const std::optional<QString>& mode = place == NameContext::classmates ? s->classmatesMode
                                         : place == NameContext::chat     ? s->chatMode
                                                                          : s->leaderboardMode;
    return mode.value_or(fullMode);
}

std::optional<QString> NameVisibilityController::previewFor(NameContext place) const
{
    const auto& s = settings.value();
    if (!s || !s->preview) return std::nullopt;
    return place == NameContext::classmates ? s->preview->classmates
           : place == NameContext::chat     ? s->preview->chat
                                            : s->preview->leaderboard;
}

QStringList NameVisibilityController::modesOffered(NameContext place)
{
    QStringList modes{fullMode, firstInitialMode, nicknameMode};
    if (place == NameContext::leaderboard) modes.append(hiddenMode);
    return modes;
}

QString NameVisibilityController::modeLabel(const QString& mode)
{
    if (mode == fullMode) return QStringLiteral("Full name");
    if (mode == firstInitialMode) return QStringLiteral("First name + initial");
    if (mode == nicknameMode) return QStringLiteral("Nickname");
    if (mode == hiddenMode) return QStringLiteral("Hidden");
    return mode;
}

QString NameVisibilityController::placeName(NameContext place)
{
    return place == NameContext::classmates ? QStringLiteral("classmates")
                                            : place == NameContext::chat
        ? QStringLiteral("chat")
        : QStringLiteral("leaderboard");
}

void NameVisibilityController::apply(const qm::api::NameVisibilityDto& answer)
{
    settings.set(answer);
    nicknameField.set(answer.nickname.value_or(QString()));
    _ticks.update([](int& t) { ++t; });
}

Job<> NameVisibilityController::load()
{
    loading.set(true);
    loadError.set(std::nullopt);
    try {
        apply(co_await _deps.get());
    } catch (...) {
        loadError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> NameVisibilityController::setMode(NameContext place, QString mode)
{
    if (saving.peek() || locked.peek() || modeFor(place) == mode) co_return;
    NameVisibilityService::Update change;
    if (place == NameContext::classmates) change.classmatesMode = mode;
    if (place == NameContext::chat) change.chatMode = mode;
    if (place == NameContext::leaderboard) change.leaderboardMode = mode;
    co_await save(std::move(change), false);
}

Job<> NameVisibilityController::saveNickname()
{
    if (saving.peek() || locked.peek()) co_return;
    const QString text = nicknameField.peek().trimmed();
    const QString saved = settings.peek() ? settings.peek()->nickname.value_or(QString()) : QString();
    if (text == saved) co_return;
    nicknameError.set(std::nullopt);
    NameVisibilityService::Update change;
    change.nickname = text;
    co_await save(std::move(change), true);
}

Job<> NameVisibilityController::save(NameVisibilityService::Update change, bool nicknameChange)
{
    saving.set(true);
    const bool clearing = change.nickname && change.nickname->isEmpty();
    std::exception_ptr failure;
    try {
        const qm::api::NameVisibilityDto answer = co_await _deps.update(std::move(change));
        apply(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (nicknameChange && _deps.success) _deps.success(clearing ? nicknameCleared : nicknameSaved);
        saving.set(false);
        co_return;
    }
    const QString sentence = NameVisibilityService::explainUpdate(failure);
    const ApiError mapped = ApiErrorMapper::map(failure);
    if (nicknameChange && mapped.code == kNamevcNicknameRejected) {
        nicknameError.set(sentence);
        saving.set(false);
        co_return;
    }
    if (_deps.error) _deps.error(sentence);
    if (ApiErrorMapper::httpStatusOf(failure) == kNamevcConflictStatus) co_await reloadQuietly();
    saving.set(false);
}

Job<> NameVisibilityController::reloadQuietly()
{
    try {
        apply(co_await _deps.get());
    } catch (...) {
        // Nothing changes.
    }
}

} // namespace qm
