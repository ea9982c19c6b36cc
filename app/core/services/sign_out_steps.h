#pragma once
// SignOutStep: one piece of per-user state that a sign-out clears. A service that holds such
// state registers a step under the tag of its slot; the two sign-outs (the user's, in
// AuthService, and the forced one of the HTTP client) find each with findOrNull and run the
// slots they clear in their own fixed order, skipping empty slots. A failing step is logged
// and the sign-out goes on.
//
//   registry.put<qm::SignOutStep>(std::make_shared<qm::SignOutCall>([chat](std::optional<QString>) {
//       return chat->endSession();
//   }), qm::signOutTag(qm::SignOutSlot::ChatSession), /*permanent=*/true);
//
// The routine of a SignOutCall returns the task; it must not itself be a capturing coroutine
// lambda (its captures would die at the first suspension).
//
// run() gets a user id only in the AppLockForget slot: the account whose app lock is offered
// again at its next sign-in on this device (nothing: forget without offering). Every other
// slot gets nothing.
//
// Who clears what:
//   forced sign-out (ApiHttpClient): clear the tokens; AppLockForget; SpaceCache;
//     KeptAlive::releaseAll(); ChatSession; ChatPolicy; ReviewCodes; QuestionFigures;
//     AvatarPictures; GlanceRefresh (started); GlanceBackground::cancel (started);
//     AttentionCentre (started); the session-ended notice of AuthService; back to "/login".
//   AuthService::logout / endErasedSession: PushStop first (logout only: before the server is
//     told), then the token clearing and AppLockForget; SpaceCache, PendingTests,
//     NotificationCentre, AttentionCentre (started), Wayfinding, NameVisibility, GlanceRefresh
//     (started), GlanceBackground::cancel, ChatSession, ChatPolicy, QuestionFigures,
//     AvatarPictures, ReviewCodes.
//   AuthService::takeOverDevice (another account's data was on the device): GlanceRefresh,
//     then ReviewCodes.
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QLoggingCategory;

namespace qm {

class ServiceRegistry;

enum class SignOutSlot {
    AppLockForget,       // AppLockService.forget
    SpaceCache,          // SpaceService.clearCache
    PendingTests,        // PendingTestsService.clear
    NotificationCentre,  // NotificationCenterService.clear
    AttentionCentre,     // AttentionCenterService.clear
    Wayfinding,          // WayfindingService.clearCache
    NameVisibility,      // NameVisibilityService.clear
    GlanceRefresh,       // GlanceRefreshService.clear
    ChatSession,         // ChatService.endSession
    ChatPolicy,          // ChatPolicyService.clear
    QuestionFigures,     // QuestionFigureService.forgetSession
    AvatarPictures,      // AvatarPictureService.forgetSession
    ReviewCodes,         // TestService.forgetReviewCodes
    PushStop,            // PushService.stop
};

// The registry tag of a slot ("signOut.chatSession", ...).
QString signOutTag(SignOutSlot slot);

class SignOutStep
{
public:
    virtual ~SignOutStep() = default;
    virtual QCoro::Task<> run(std::optional<QString> userId) = 0;
};

// A step made of a routine.
class SignOutCall : public SignOutStep
{
public:
    using Routine = std::function<QCoro::Task<>(std::optional<QString>)>;
    explicit SignOutCall(Routine routine) : _routine(std::move(routine)) {}
    QCoro::Task<> run(std::optional<QString> userId) override { return _routine(std::move(userId)); }

private:
    Routine _routine;
};

// Runs the step registered in `slot`, when there is one. Its failure is logged as a warning in
// `log` ("Sign-out step <tag> failed: ...") and goes no further: a sign-out always goes on.
// `registry` and `log` must outlive the run.
QCoro::Task<> runSignOutStep(ServiceRegistry* registry, SignOutSlot slot, std::optional<QString> userId,
                             const QLoggingCategory* log);
// Starts the step of `slot` without waiting for it (a failure is logged in `log` by detach).
void startSignOutStep(ServiceRegistry& registry, SignOutSlot slot, const QLoggingCategory& log);

// Who learns which user is signed in: crash reporting (tag crashReportingTag) and product
// analytics (tag productAnalyticsTag) register themselves under this type. AuthService tells
// them the id after every profile fetch and nothing at sign-out; neither call is awaited.
class SignedInUserListener
{
public:
    static inline const QString crashReportingTag = QStringLiteral("crashReporting");
    static inline const QString productAnalyticsTag = QStringLiteral("productAnalytics");

    virtual ~SignedInUserListener() = default;
    virtual void setUser(std::optional<QString> userId) = 0;
};

} // namespace qm
