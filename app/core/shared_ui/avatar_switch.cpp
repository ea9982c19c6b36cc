#include "app/core/shared_ui/avatar_switch.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/people/avatar_picture_service.h"
#include "app/core/preferences/feature_switches.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcAvatarSwitch, "AvatarSwitch")
} // namespace

AvatarSwitch::Deps AvatarSwitch::Deps::fromRegistry(ServiceRegistry* registry)
{
    Deps deps;
    deps.picturesEnabled = [registry] { return avatarPicturesEnabled(registry); };
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto pictures = where.findOrNull<AvatarPictureService>();
    if (!pictures) return deps;
    deps.settings = [pictures](QString spaceId) { return pictures->settings(std::move(spaceId)); };
    deps.setPicturesShown = [pictures](QString spaceId, bool shown) {
        return pictures->setPicturesShown(std::move(spaceId), shown);
    };
    return deps;
}

AvatarSwitch::AvatarSwitch(Controller& owner, Deps deps)
    : shown([this] {
          const auto& known = settings();
          return !known || known->picturesShown.value_or(true);
      }),
      canManage([this] {
          const auto& known = settings();
          return known && known->canManage.value_or(false);
      }),
      visible([this] { return settings().has_value() && canManage(); }),
      _owner(owner),
      _deps(std::move(deps))
{}

void AvatarSwitch::load(std::optional<QString> spaceId)
{
    ++_loads; // an older answer is dropped
    if (!spaceId || !_deps.settings || !(_deps.picturesEnabled && _deps.picturesEnabled())) {
        settings.set(std::nullopt);
        return;
    }
    _owner.launch(loadJob(*spaceId), lcAvatarSwitch(), QStringLiteral("reading a space's picture setting"));
}

Job<> AvatarSwitch::loadJob(QString spaceId)
{
    const quint64 mine = _loads;
    std::optional<qm::api::AvatarSettingsDto> read;
    try {
        auto reading = _deps.settings(spaceId);
        read = co_await std::move(reading);
    } catch (...) {
        // Hidden without a word.
    }
    if (mine == _loads) settings.set(read);
}

void AvatarSwitch::set(std::optional<QString> spaceId, bool wanted)
{
    if (!spaceId || !_deps.setPicturesShown || saving.peek() || wanted == shown.peek()) return;
    saving.set(true);
    error.set(std::nullopt);
    _owner.launch(setJob(*spaceId, wanted), lcAvatarSwitch(),
                  QStringLiteral("changing a space's picture setting"));
}

Job<> AvatarSwitch::setJob(QString spaceId, bool wanted)
{
    try {
        auto sending = _deps.setPicturesShown(spaceId, wanted);
        const qm::api::AvatarSettingsDto answer = co_await std::move(sending);
        settings.set(answer);
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    saving.set(false);
}

} // namespace qm
