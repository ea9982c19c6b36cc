#pragma once
// Whether the user may write in a conversation now: ComposerState::derive turns the chat
// control (who may post, slow mode, quiet hours in a named zone), the viewer's standing, the
// archived flag, the user's slow-mode wait and the time into one state. ChatControl does the
// quiet-hours clock arithmetic; tagsAdmin tells a text that calls the service team.
//
//   auto state = qm::ComposerState::derive(archived, control, now, slowUntil, standing);
//   if (state.closed()) line->setText(*state.message);
#include "quillmere_api_client/model/chat_control_change_dto.h"
#include "quillmere_api_client/model/chat_control_dto.h"
#include "quillmere_api_client/model/viewer_standing_dto.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>

namespace qm {

enum class ComposerMode { open, slowMode, quietHours, muted, suspended, paused, announcements, archived };

struct ComposerState
{
    ComposerMode mode = ComposerMode::open;
    std::optional<QString> message;
    std::optional<QString> note;
    std::optional<QDateTime> until;
    std::optional<QString> actionId;

    bool closed() const;
    bool mayPost() const;
    bool operator==(const ComposerState&) const = default;

    static ComposerState derive(bool archived, const std::optional<qm::api::ChatControlDto>& control,
                                const QDateTime& now, const std::optional<QDateTime>& slowUntil,
                                const std::optional<qm::api::ViewerStandingDto>& standing);
    static bool dependsOnTime(const std::optional<qm::api::ChatControlDto>& control,
                              const std::optional<qm::api::ViewerStandingDto>& standing);
};

class ChatControl
{
public:
    static inline const QString defaultZone = QStringLiteral("Africa/Lagos");
    // The end of the quiet hours in force at `now` (in the control's zone, else device time).
    static std::optional<QDateTime> quietUntil(const std::optional<qm::api::ChatControlDto>& control,
                                               const QDateTime& now);
    static std::optional<int> secondsOfDay(const std::optional<QString>& text);
    static std::optional<QTimeZone> zone(const std::optional<QString>& name);
    static QString zoneCity(const QString& name);
    static QString quietEndLabel(const QDateTime& time);
    // Loads the time-zone database; answers whether it is usable. Replaceable for tests.
    static std::function<bool()>& loadZones();

    // The wording of the chat settings.
    // "06:05": two-digit hour and minute, as times are sent.
    static QString wireTime(int hour, int minute);
    // None or 0 "Off"; whole minutes "<n> min"; else "<n> s".
    static QString slowModeLabel(std::optional<qint64> seconds);
    // A stored time of day on the 12-hour clock ("10:00 pm"); none when it is not a time.
    static std::optional<QString> timeLabel(const std::optional<QString>& text);
    // One sentence for a change of the chat controls ("Sam set Slow mode to 30 s").
    static QString describeChange(const qm::api::ChatControlChangeDto& change);
};

// Whether a text calls the service team with the admin tag ("@admin" first, not part of a
// longer word).
bool tagsAdmin(const QString& text);

} // namespace qm
