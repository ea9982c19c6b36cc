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
// Who clears what, and in which order, is written down once, as tables of rows below
// (userSignOutRows, forcedSignOutRows, takeOverRows); runSignOutRows runs a table.
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <span>

class QLoggingCategory;

namespace qm {

class ServiceRegistry;

enum class SignOutSlot {
    AppLockForget,      // AppLockService.forget
    SpaceCache,         // SpaceService.clearCache
    PendingTests,       // PendingTestsService.clear
    NotificationCentre, // NotificationCenterService.clear
    AttentionCentre,    // AttentionCenterService.clear
    Wayfinding,         // WayfindingService.clearCache
    NameVisibility,     // NameVisibilityService.clear
    GlanceRefresh,      // GlanceRefreshService.clear
    ChatSession,        // ChatService.endSession
    ChatPolicy,         // ChatPolicyService.clear
    QuestionFigures,    // QuestionFigureService.forgetSession
    AvatarPictures,     // AvatarPictureService.forgetSession
    ReviewCodes,        // TestService.forgetReviewCodes
    FlashMemory,        // FlashService.forgetSession
    GenerationJobs,     // GenerationTrackerService.forgetSession
    AttemptSends,       // AttemptService.stopAutomaticSends
    ResumableUploads,   // ResumableUploadService.forgetSession
    PushStop,           // PushService.stop
    // VettingDecisionSender: send what is held, before the tokens go.
    VettingDecisions,
    // VettingDecisionSender: drop what is held, after a forced sign-out.
    VettingDecisionsDrop,
};

// The registry tag of a slot ("signOut.chatSession", ...).
QString signOutTag(SignOutSlot slot);

class SignOutStep
{
public:
    virtual ~SignOutStep() = default;
    [[nodiscard]] virtual QCoro::Task<> run(std::optional<QString> userId) = 0;
};

// A step made of a routine.
class SignOutCall : public SignOutStep
{
public:
    using Routine = std::function<QCoro::Task<>(std::optional<QString>)>;
    explicit SignOutCall(Routine routine) : _routine(std::move(routine)) {}
    [[nodiscard]] QCoro::Task<> run(std::optional<QString> userId) override
    {
        return _routine(std::move(userId));
    }

private:
    Routine _routine;
};

// Runs the step registered in `slot`, when there is one. Its failure is logged as a warning in
// `log` ("Sign-out step <tag> failed: ...") and goes no further: a sign-out always goes on.
// `registry` and `log` must outlive the run.
[[nodiscard]] QCoro::Task<> runSignOutStep(ServiceRegistry* registry, SignOutSlot slot,
                                           std::optional<QString> userId, const QLoggingCategory* log);
// Starts the step of `slot` without waiting for it (a failure is logged in `log` by detach).
void startSignOutStep(ServiceRegistry& registry, SignOutSlot slot, const QLoggingCategory& log);

// One row of a sign-out: a slot's step, awaited or started without waiting, or one of the
// two fixed actions that are not registered steps.
enum class SignOutRun {
    Awaited, // co_await the step; its failure is logged and the sign-out goes on
    Started, // start the step and go on at once (a failure is logged by detach)
};
struct SignOutRow
{
    enum class Kind {
        Step,                   // the step registered under `slot`
        ReleaseKeptAlive,       // KeptAlive::releaseAll()
        CancelGlanceBackground, // GlanceBackground::cancel(), started
    };
    Kind kind = Kind::Step;
    SignOutSlot slot = SignOutSlot::AppLockForget;
    SignOutRun run = SignOutRun::Awaited;

    static constexpr SignOutRow awaited(SignOutSlot s) { return {Kind::Step, s, SignOutRun::Awaited}; }
    static constexpr SignOutRow started(SignOutSlot s) { return {Kind::Step, s, SignOutRun::Started}; }
    static constexpr SignOutRow action(Kind k)
    {
        return {k, SignOutSlot::AppLockForget, SignOutRun::Awaited};
    }
    friend constexpr bool operator==(const SignOutRow&, const SignOutRow&) = default;
};
using SignOutRows = std::span<const SignOutRow>;

// The user's sign-out (AuthService::logout and endErasedSession), after VettingDecisions and
// PushStop (logout only: before the server is told), the token clearing, AppLockForget and the profile reset with
// KeptAlive::releaseAll().
inline constexpr SignOutRow userSignOutRows[] = {
    SignOutRow::awaited(SignOutSlot::SpaceCache),
    SignOutRow::awaited(SignOutSlot::PendingTests),
    SignOutRow::awaited(SignOutSlot::NotificationCentre),
    SignOutRow::started(SignOutSlot::AttentionCentre),
    SignOutRow::awaited(SignOutSlot::Wayfinding),
    SignOutRow::awaited(SignOutSlot::NameVisibility),
    SignOutRow::started(SignOutSlot::GlanceRefresh),
    SignOutRow::action(SignOutRow::Kind::CancelGlanceBackground),
    SignOutRow::awaited(SignOutSlot::ChatSession),
    SignOutRow::awaited(SignOutSlot::ChatPolicy),
    SignOutRow::awaited(SignOutSlot::QuestionFigures),
    SignOutRow::awaited(SignOutSlot::AvatarPictures),
    SignOutRow::awaited(SignOutSlot::ReviewCodes),
    SignOutRow::awaited(SignOutSlot::FlashMemory),
    SignOutRow::awaited(SignOutSlot::GenerationJobs),
    SignOutRow::awaited(SignOutSlot::AttemptSends),
    SignOutRow::awaited(SignOutSlot::ResumableUploads),
};

// The forced sign-out of the HTTP client when the session cannot be refreshed, after the token
// clearing and AppLockForget; then the session-ended notice and back to the sign-in page.
inline constexpr SignOutRow forcedSignOutRows[] = {
    SignOutRow::awaited(SignOutSlot::SpaceCache),
    SignOutRow::action(SignOutRow::Kind::ReleaseKeptAlive),
    SignOutRow::awaited(SignOutSlot::ChatSession),
    SignOutRow::awaited(SignOutSlot::ChatPolicy),
    SignOutRow::awaited(SignOutSlot::ReviewCodes),
    SignOutRow::awaited(SignOutSlot::QuestionFigures),
    SignOutRow::awaited(SignOutSlot::AvatarPictures),
    SignOutRow::started(SignOutSlot::GlanceRefresh),
    SignOutRow::action(SignOutRow::Kind::CancelGlanceBackground),
    SignOutRow::started(SignOutSlot::AttentionCentre),
    SignOutRow::awaited(SignOutSlot::FlashMemory),
    SignOutRow::awaited(SignOutSlot::GenerationJobs),
    SignOutRow::awaited(SignOutSlot::AttemptSends),
    SignOutRow::awaited(SignOutSlot::ResumableUploads),
    SignOutRow::awaited(SignOutSlot::VettingDecisionsDrop),
};

// AuthService::takeOverDevice, when another account's data was on the device.
inline constexpr SignOutRow takeOverRows[] = {
    SignOutRow::awaited(SignOutSlot::GlanceRefresh),
    SignOutRow::awaited(SignOutSlot::ReviewCodes),
    SignOutRow::awaited(SignOutSlot::AttemptSends),
    SignOutRow::awaited(SignOutSlot::ResumableUploads),
};

// Runs the rows in order (steps get no user id). `registry` and `log` must outlive the run.
[[nodiscard]] QCoro::Task<> runSignOutRows(ServiceRegistry* registry, SignOutRows rows,
                                           const QLoggingCategory* log);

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
