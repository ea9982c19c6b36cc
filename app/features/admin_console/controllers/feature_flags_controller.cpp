#include "app/features/admin_console/controllers/feature_flags_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/staff_preview_check.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QPointer>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcFlagBoard, "FeatureFlagsController")

} // namespace

FeatureFlagsController::Deps FeatureFlagsController::Deps::fromRegistry(ServiceRegistry* registry,
                                                                        Navigator* navigator)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto service = where.find<FeatureFlagService>();
    auto auth = where.findOrNull<AuthService>();
    Deps deps;
    deps.list = [service] { return service->adminFlags(); };
    deps.set = [service](QString key, bool on) { return service->setFlag(std::move(key), on); };
    deps.toNamed = [nav = QPointer<Navigator>(navigator)](const QString& path) {
        if (nav) NavigationService(nav.data()).toNamed(path);
    };
    deps.success = [](const QString& text) { NoticeService::success(text); };
    deps.failure = [](const QString& text) { NoticeService::error(text); };
    deps.mayPreview = auth && mayOpenStaffPreview(*auth);
    return deps;
}

FeatureFlagsController::FeatureFlagsController(Deps deps) : _deps(std::move(deps)) {}

std::optional<QString> FeatureFlagsController::previewRoute(const QString& key)
{
    if (key == QLatin1String("avatars")) return Routes::adminFeaturesAvatars;
    if (key == QLatin1String("flash_mascot")) return Routes::adminFeaturesVasker;
    return std::nullopt;
}

void FeatureFlagsController::load()
{
    const quint64 number = ++_loadNumber;
    loading.set(true);
    error.set(QString());
    launch(loadJob(number), lcFlagBoard(), QStringLiteral("loading the feature switches"));
}

Job<> FeatureFlagsController::loadJob(quint64 number)
{
    try {
        auto reading = _deps.list();
        std::vector<qm::api::AdminFeatureFlagDto> read = co_await std::move(reading);
        if (number != _loadNumber) co_return;
        flags.set(std::move(read));
    } catch (...) {
        if (number != _loadNumber) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

bool FeatureFlagsController::isBusy(const qm::api::AdminFeatureFlagDto& flag) const
{
    return flag.key && busy.peek().contains(*flag.key);
}

bool FeatureFlagsController::hasPreview(const qm::api::AdminFeatureFlagDto& flag) const
{
    return _deps.mayPreview && flag.key && previewRoute(*flag.key).has_value();
}

void FeatureFlagsController::openPreview(const qm::api::AdminFeatureFlagDto& flag)
{
    if (!hasPreview(flag)) return;
    if (_deps.toNamed) _deps.toNamed(*previewRoute(*flag.key));
}

void FeatureFlagsController::openChatPolicy()
{
    if (_deps.toNamed) _deps.toNamed(chatPolicyRoute);
}

void FeatureFlagsController::toggle(const qm::api::AdminFeatureFlagDto& flag, bool on)
{
    // No role is checked here: the server refuses a role that may not change switches, and the
    // refusal shows as an error notice and reloads the list.
    if (!flag.key || flag.key->isEmpty() || busy.peek().contains(*flag.key)) return;
    const QString key = *flag.key;
    busy.update([&key](QSet<QString>& keys) { keys.insert(key); });
    launch(toggleJob(key, on), lcFlagBoard(), QStringLiteral("changing a feature switch"));
}

Job<> FeatureFlagsController::toggleJob(QString key, bool on)
{
    try {
        auto changing = _deps.set(key, on);
        const std::optional<qm::api::AdminFeatureFlagDto> answer = co_await std::move(changing);
        if (answer) {
            flags.update([&key, &answer](std::vector<qm::api::AdminFeatureFlagDto>& list) {
                for (auto& row : list)
                    if (row.key == key) {
                        row = *answer;
                        break;
                    }
            });
        } else {
            // No body: the list as the server now has it.
            auto reading = _deps.list();
            std::vector<qm::api::AdminFeatureFlagDto> read = co_await std::move(reading);
            ++_loadNumber; // an older load's answer must not cover this one
            flags.set(std::move(read));
            loading.set(false);
        }
        std::optional<bool> shown;
        for (const auto& row : flags.peek())
            if (row.key == key) {
                shown = row.enabled.value_or(false);
                break;
            }
        if (shown == on) {
            if (_deps.success)
                _deps.success(on ? QStringLiteral("Turned on.") : QStringLiteral("Turned off."));
        } else if (_deps.failure) {
            _deps.failure(key + QStringLiteral(" was not changed."));
        }
    } catch (...) {
        if (_deps.failure) _deps.failure(ApiErrorMapper::map(std::current_exception()).message);
        load();
    }
    busy.update([&key](QSet<QString>& keys) { keys.remove(key); });
}

} // namespace qm
