#pragma once
// ForcedSignOutStep: one piece of per-user state that the forced sign-out (a refresh the
// server refuses, or no refresh token) clears. Services register a step under the tag of
// their slot; the HTTP client finds each with findOrNull and runs the slots in the fixed order
// below, skipping empty ones. A failing step is logged and the sign-out goes on.
//
//   registry.put<qm::ForcedSignOutStep>(std::make_shared<qm::ForcedSignOutCall>([chat] {
//       return chat->endSession();
//   }), qm::forcedSignOutTag(qm::ForcedSignOutSlot::ChatSession), /*permanent=*/true);
//
// Order of the whole sign-out: clear the tokens; AppLockForget (the lock record of the cached
// profile's user); SpaceCache; KeptAlive::releaseAll(); ChatSession; ChatPolicy; ReviewCodes;
// QuestionFigures; AvatarPictures; GlanceRefresh (started, not awaited); GlanceBackground::
// cancel (started, not awaited); AttentionCentre (started, not awaited); SessionEndedNotice
// (the authentication service keeps ApiHttpClient::sessionExpiredNotice for the sign-in
// screen); then back to "/login" unless a signed-out route is on top.
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

namespace qm {

enum class ForcedSignOutSlot {
    AppLockForget,
    SpaceCache,
    ChatSession,
    ChatPolicy,
    ReviewCodes,
    QuestionFigures,
    AvatarPictures,
    GlanceRefresh,    // started, not awaited
    AttentionCentre,  // started, not awaited
    SessionEndedNotice,
};

// The registry tag of a slot ("forcedSignOut.chatSession", ...).
QString forcedSignOutTag(ForcedSignOutSlot slot);

class ForcedSignOutStep
{
public:
    virtual ~ForcedSignOutStep() = default;
    virtual QCoro::Task<> run() = 0;
};

// A step made of a routine (which returns the task; it must not itself be a capturing
// coroutine lambda).
class ForcedSignOutCall : public ForcedSignOutStep
{
public:
    explicit ForcedSignOutCall(std::function<QCoro::Task<>()> routine) : _routine(std::move(routine)) {}
    QCoro::Task<> run() override { return _routine(); }

private:
    std::function<QCoro::Task<>()> _routine;
};

} // namespace qm
