#pragma once
// NameVisibilityService: how people are named to each other. It keeps the signed-in user's own
// name settings (per context: classmates, chat, leaderboard), answers which spaces require real
// names and what the user's real name looks like there, remembers the one-time hint about these
// settings, reads and sets a space's name policy, and carries profile reports and their
// decisions.
//
//   auto names = registry.find<qm::NameVisibilityService>();
//   std::optional<qm::api::NameVisibilityDto> mine = co_await names->ensureLoaded(); // never fails
//   bool real = names->isRealNamesVask(spaceId);
//   std::optional<QString> shown =
//       qm::NameVisibilityService::realNameShown(settings, qm::NameContext::classmates, person.name);
//   co_await names->update({.chatMode = QStringLiteral("NICKNAME")});
//   try { co_await names->reportProfile(userId, {.reason = reason}); }
//   catch (...) { notice(qm::NameVisibilityService::explainReport(std::current_exception())); }
//
// Settings are kept per profile: get() and update() keep their answer only for the profile that
// was current when the request was sent, and only while it still is; mine() answers nothing for
// settings of another profile. clear() runs at sign-out (SignOutSlot::NameVisibility):
//
//   registry.put<qm::SignOutStep>(std::make_shared<qm::NameVisibilitySignOutStep>(names),
//                                 qm::signOutTag(qm::SignOutSlot::NameVisibility), /*permanent=*/true);
//
// The hint entry "name_visibility_nudge_seen_<profile id>" lives in the default key-value box
// and survives sign-out.
//
// Failures are the HTTP client's (an answer without a body fails with an ApiException of kind
// Unknown); ensureLoaded() swallows them. The explain* functions turn a failure into the
// sentence a screen shows. UI thread only; the service must outlive its calls.
#include "app/core/http/page_decoding.h"
#include "app/core/session/sign_out_steps.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/model/name_policy_dto.h"
#include "quillmere_api_client/model/name_visibility_dto.h"
#include "quillmere_api_client/model/profile_report_dto.h"
#include "quillmere_api_client/model/update_name_visibility_request.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qm {

class KeyValueBox;
class ServiceRegistry;

enum class NameContext { classmates, chat, leaderboard };

// Which page of the moderators' queue: status "PENDING" unless told.
struct ProfileReportQuery
{
    qint64 page = 0;
    QString status = QStringLiteral("PENDING");
};

class NameVisibilityService
{
public:
    static inline const QString nudgeKeyPrefix = QStringLiteral("name_visibility_nudge_seen_");
    static inline const QString fullMode = QStringLiteral("FULL");
    static inline const QString firstInitialMode = QStringLiteral("FIRST_INITIAL");
    static inline const QString nameAspect = QStringLiteral("NAME");
    static inline const QString pendingStatus = QStringLiteral("PENDING");

    // Gives a text of the current profile (its display name, its id), or nothing.
    using ProfileReader = std::function<std::optional<QString>()>;
    // Gives the default key-value box; called on first use.
    using BoxOpener = std::function<KeyValueBox&()>;

    struct Update
    {
        std::optional<QString> chatMode{};
        std::optional<QString> classmatesMode{};
        std::optional<QString> leaderboardMode{};
        std::optional<QString> nickname{};
    };
    struct Report
    {
        std::optional<QString> comment{};
        std::optional<QString> reason{};
        std::optional<QString> spaceId{};
    };
    using ReportQuery = ProfileReportQuery;
    struct Decision
    {
        std::optional<QString> action{};
        std::optional<qint64> lockDays{};
        std::optional<QString> note{};
    };

    NameVisibilityService(std::shared_ptr<qm::api::UsersApi> users,
                          std::shared_ptr<qm::api::SpacesApi> spaces, ProfileReader profileName,
                          ProfileReader profileId, BoxOpener box);
    NameVisibilityService(const NameVisibilityService&) = delete;
    NameVisibilityService& operator=(const NameVisibilityService&) = delete;

    // The default readers: displayName and id of the profile AuthService has cached; nothing
    // when AuthService is not registered in `registry` or holds no profile. `registry` must
    // outlive the readers.
    static ProfileReader cachedProfileName(ServiceRegistry& registry);
    static ProfileReader cachedProfileId(ServiceRegistry& registry);

    // --- Own settings
    // The held settings when they belong to the current profile; else nothing.
    std::optional<qm::api::NameVisibilityDto> mine() const;
    // The observable behind mine() (not filtered by profile); empty at start and after clear().
    Rx<std::optional<qm::api::NameVisibilityDto>>& mySettings() { return _mySettings; }
    // The held settings, loading them when needed; nothing when the load fails.
    [[nodiscard]] QCoro::Task<std::optional<qm::api::NameVisibilityDto>> ensureLoaded();
    // Loads the settings and keeps them for the current profile.
    [[nodiscard]] QCoro::Task<qm::api::NameVisibilityDto> get();
    // GET "/api/v1/users/me/name-visibility"; nothing is kept.
    [[nodiscard]] QCoro::Task<qm::api::NameVisibilityDto> fetchSettings();
    // Sends the change (unset fields left out) and keeps the answer for the current profile.
    [[nodiscard]] QCoro::Task<qm::api::NameVisibilityDto> update(Update change);
    // PUT "/api/v1/users/me/name-visibility"; nothing is kept.
    [[nodiscard]] QCoro::Task<qm::api::NameVisibilityDto>
    sendUpdate(qm::api::UpdateNameVisibilityRequest request);
    // Empties the held settings and their owner.
    void clear();
    // Whether the hint was marked seen for the current profile.
    bool nudgeSeen() const;
    // Marks the hint seen for the current profile; completes when written.
    [[nodiscard]] QCoro::Task<> markNudgeSeen();

    // --- Real names
    // Whether mine() lists the space in realNamesIn; no without an id or settings.
    bool isRealNamesVask(const std::optional<QString>& spaceId) const;
    // The user's real name as shown in chat in that space when it requires real names.
    std::optional<QString> realNameIn(const QString& spaceId) const;
    // How a real name shows in a context under these settings.
    static std::optional<QString> realNameShown(const qm::api::NameVisibilityDto& settings,
                                                NameContext context, const std::optional<QString>& realName);
    // "Alpha Beta Gamma" -> "Alpha G."; fewer than two words: the name trimmed; a leading
    // honorific is not the first name ("Mr Tunde Bello" -> "Tunde B.", personFirstNameAndInitial).
    static QString firstNameInitial(const QString& name);

    // --- Space name policy
    [[nodiscard]] QCoro::Task<qm::api::NamePolicyDto> namePolicy(QString spaceId);
    // On an answer, empties the held settings (the owner stays) so the next ensureLoaded reads
    // them again.
    [[nodiscard]] QCoro::Task<qm::api::NamePolicyDto> setNamePolicy(QString spaceId, bool realNamesRequired);

    // --- Profile reports
    // POST "/api/v1/users/{userId}/profile-reports" about the person's name.
    [[nodiscard]] QCoro::Task<qm::api::ProfileReportDto> reportProfile(QString userId, Report report);
    // GET "/api/v1/moderation/profile-reports": the moderators' queue.
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ProfileReportDto>> profileReports(qint64 pageSize,
                                                                                     ReportQuery query = {});
    [[nodiscard]] QCoro::Task<qm::api::ProfileReportDto> decideProfileReport(QString reportId,
                                                                             Decision decision);

    // --- Sentences for failures (never fail)
    static QString explainReport(std::exception_ptr failure);
    static QString explainDecision(std::exception_ptr failure);
    // `placeName`: the place that sets the policy, when known.
    static QString explainPolicy(std::exception_ptr failure, std::optional<QString> placeName = std::nullopt);
    static QString explainUpdate(std::exception_ptr failure);

private:
    void keepFor(const std::optional<QString>& owner, const qm::api::NameVisibilityDto& settings);
    QString nudgeKey() const;
    KeyValueBox& box() const;

    std::shared_ptr<qm::api::UsersApi> _users;
    std::shared_ptr<qm::api::SpacesApi> _spaces;
    ProfileReader _profileName;
    ProfileReader _profileId;
    BoxOpener _openBox;
    mutable KeyValueBox* _box = nullptr;
    Rx<std::optional<qm::api::NameVisibilityDto>> _mySettings{std::nullopt};
    std::optional<QString> _settingsOwner;
};

// The sign-out step of the service: clear (nothing once the service is gone).
class NameVisibilitySignOutStep : public SignOutStep
{
public:
    explicit NameVisibilitySignOutStep(std::weak_ptr<NameVisibilityService> service)
        : _service(std::move(service))
    {}
    [[nodiscard]] QCoro::Task<> run(std::optional<QString> userId) override;

private:
    std::weak_ptr<NameVisibilityService> _service;
};

} // namespace qm
