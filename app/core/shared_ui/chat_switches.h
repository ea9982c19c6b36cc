#pragma once
// ChatSwitches: the chat settings of one class or group as the server last answered, and the
// changes its managers make from the space's settings page: chat on or off, staff oversight,
// pictures, who may post, slow mode and quiet hours, and the log of changes to the controls.
// The settings page creates one, loads it with the space's id and places ChatSwitchesSection.
//
//   auto switches = std::make_shared<qm::ChatSwitches>(&registry);
//   switches->launch(switches->load(spaceId));
//   switches->launch(switches->setPosting(spaceId, u"NOBODY"_s));
//
// Every change is one request carrying only its field, one at a time: a change asked while one
// is being sent is dropped. A refused or dropped change redraws the controls from `settings`
// (so a toggled switch snaps back); a load that was answered after a change's answer does not
// overwrite it.
#include "platform/state/controller.h"
#include "platform/state/rx.h"

#include "quillmere_api_client/model/chat_control_change_dto.h"
#include "quillmere_api_client/model/chat_settings_dto.h"

#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace qm {

class ChatEngine;
class ServiceRegistry;

class ChatSwitches : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 changesPageSize = 20;

    struct Change
    {
        std::optional<bool> enabled;
        std::optional<bool> images;
        std::optional<bool> oversight;
        std::optional<QString> posting;
        std::optional<QString> quietStart;
        std::optional<QString> quietEnd;
        std::optional<QString> quietTimezone;
        std::optional<qint64> slowModeSeconds;
    };

    // Services are found in `registry` (the process registry when none).
    explicit ChatSwitches(ServiceRegistry* registry = nullptr);
    ~ChatSwitches() override;

    Rx<std::optional<qm::api::ChatSettingsDto>> settings{std::nullopt};
    Rx<bool> saving{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::ChatControlChangeDto>> changes;
    Rx<bool> loadingChanges{false};
    Rx<bool> hasMoreChanges{false};
    Rx<std::optional<QString>> changesError{std::nullopt};

    [[nodiscard]] Job<> load(std::optional<QString> spaceId);
    [[nodiscard]] Job<> set(std::optional<QString> spaceId, Change change);
    [[nodiscard]] Job<> setPosting(std::optional<QString> spaceId, QString posting);
    [[nodiscard]] Job<> setSlowMode(std::optional<QString> spaceId, qint64 seconds);
    [[nodiscard]] Job<> setQuietHours(std::optional<QString> spaceId, std::optional<QTime> start,
                                      std::optional<QTime> end, QString zone);
    [[nodiscard]] Job<> loadChanges(std::optional<QString> spaceId, bool more = false);

    // Hours and minutes of a stored time ("22:00", "22:00:30"); none when it is not a time.
    static std::optional<QTime> timeOfDay(const std::optional<QString>& text);

    bool canManage() const;
    bool canOversee() const;
    bool visible() const;
    std::optional<qm::api::ChatControlDto> control() const;
    bool showsControls() const;
    // The values the controls block shows: known posting and slow mode, else "EVERYONE" and 0;
    // the zone, "Africa/Lagos" when none is stored.
    QString shownPosting() const;
    qint64 shownSlowMode() const;
    QString shownZone() const;

private:
    std::shared_ptr<ChatEngine> engine() const;
    ServiceRegistry& services() const;

    ServiceRegistry* _registry;
    qint64 _changesPage = 0;
    int _answers = 0; // settings taken from change answers, so an older load does not overwrite them
    int _loads = 0;
};

} // namespace qm
