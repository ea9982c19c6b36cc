#pragma once
// The small types of the test player that its controller and its views share: the layout (kept
// with the player's device preferences), the status of a question in the navigation strip, the
// save state of one answer, and how the controller asks the view to bring a question into sight.
#include "app/core/preferences/test_player_preference_service.h"

#include <QString>

#include <chrono>
#include <optional>

namespace qm {

// What the navigation strip shows for a question: a flag wins over an answer.
enum class QuestionStatus { flagged, attempted, unattempted };

// The save state of one answer: a save is under way, the server holds it, it waits on the
// device for a later send, or the server refused it for good (kept on the device, not sent
// again, and no hand-in waits for it).
enum class SyncStatus { syncing, synced, pendingRetry, refused };

// "QuestionStatus.flagged", "SyncStatus.pendingRetry", ...
QString toString(QuestionStatus status);
QString toString(SyncStatus status);

// A request to scroll a question into sight (continuous layout only).
struct PlayerScrollRequest
{
    int index = 0;                           // the question's index
    QString key;                             // its scroll key (questionKeys[index])
    double viewportFraction = 0.05;          // where its top goes, as a share of the viewport's height
    std::chrono::milliseconds duration{300}; // the animation, ease-in-out
    friend bool operator==(const PlayerScrollRequest&, const PlayerScrollRequest&) = default;
};

// The label of an answer option: the label without its surrounding blanks when it is not empty,
// else the capital letter at `index` counted from "A" (index 0 gives "A").
QString optionLetter(const std::optional<QString>& label, int index);

} // namespace qm
