#pragma once
// AvatarSwitch: a space's setting "members' own pictures are shown here", as the settings page of
// a group and the subjects page of a class hold it (with AvatarSwitchSection to show it). It
// lives inside the owning page's controller and runs its calls through that controller's jobs.
//
//   qm::AvatarSwitch pictures{*this, qm::AvatarSwitch::Deps::fromRegistry(&registry)};
//   pictures.load(spaceId);          // after the page's own data; none hides the section
//   pictures.set(spaceId, false);    // PATCH at once; nothing when it is already so
//
// A failed load hides the section without a word; a failed change keeps the server's last
// value and shows the sentence under the switch until the next change starts.
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/avatar_settings_dto.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace qm {

class ServiceRegistry;

class AvatarSwitch
{
public:
    struct Deps
    {
        // Both empty without AvatarPictureService.
        std::function<QCoro::Task<qm::api::AvatarSettingsDto>(QString)> settings;
        std::function<QCoro::Task<qm::api::AvatarSettingsDto>(QString, bool)> setPicturesShown;
        std::function<bool()> picturesEnabled; // the "avatars" and "avatar_pictures" switches
        static Deps fromRegistry(ServiceRegistry* registry);
    };

    AvatarSwitch(Controller& owner, Deps deps);

    Rx<std::optional<qm::api::AvatarSettingsDto>> settings;
    Rx<bool> saving{false};
    Rx<std::optional<QString>> error;
    Computed<bool> shown;
    Computed<bool> canManage;
    Computed<bool> visible;

    void load(std::optional<QString> spaceId);
    void set(std::optional<QString> spaceId, bool wanted);

private:
    [[nodiscard]] Job<> loadJob(QString spaceId);
    [[nodiscard]] Job<> setJob(QString spaceId, bool wanted);

    Controller& _owner;
    Deps _deps;
    quint64 _loads = 0;
};

} // namespace qm
