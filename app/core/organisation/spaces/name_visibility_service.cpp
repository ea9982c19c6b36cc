#include "app/core/organisation/spaces/name_visibility_service.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/storage_writes.h"
#include "format/person_names.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/model/profile_decision_request.h"
#include "quillmere_api_client/model/profile_report_request.h"
#include "quillmere_api_client/model/update_name_policy_request.h"

#include <QJsonValue>

#include <utility>

namespace qm {

namespace {

using qm::api::NameVisibilityDto;

// An empty text counts as absent in the bodies of this service.
std::optional<QString> namesNonEmpty(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}

// The mapped failure with the HTTP status, also when the server sent no error body.
struct NamesFailure
{
    ApiError error;
    std::optional<int> status;
};

NamesFailure namesFailureOf(std::exception_ptr failure)
{
    NamesFailure mapped{ApiErrorMapper::map(failure), std::nullopt};
    mapped.status = mapped.error.status;
    if (!mapped.status && failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const qm::api::ApiException& error) {
            if (error.response() && error.response()->statusCode > 0)
                mapped.status = error.response()->statusCode;
        } catch (...) {}
    }
    return mapped;
}

bool namesCodeIs(const NamesFailure& failure, const char* code)
{
    return failure.error.code && *failure.error.code == QLatin1String(code);
}

} // namespace

NameVisibilityService::NameVisibilityService(std::shared_ptr<qm::api::UsersApi> users,
                                             std::shared_ptr<qm::api::SpacesApi> spaces,
                                             ProfileReader profileName, ProfileReader profileId,
                                             BoxOpener box)
    : _users(std::move(users)),
      _spaces(std::move(spaces)),
      _profileName(std::move(profileName)),
      _profileId(std::move(profileId)),
      _openBox(std::move(box))
{}

NameVisibilityService::ProfileReader NameVisibilityService::cachedProfileName(ServiceRegistry& registry)
{
    return [&registry]() -> std::optional<QString> {
        const auto auth = registry.findOrNull<AuthService>();
        if (!auth) return std::nullopt;
        const auto& profile = auth->cachedProfile().peek();
        if (!profile) return std::nullopt;
        return profile->displayName;
    };
}

NameVisibilityService::ProfileReader NameVisibilityService::cachedProfileId(ServiceRegistry& registry)
{
    return [&registry]() -> std::optional<QString> {
        const auto auth = registry.findOrNull<AuthService>();
        if (!auth) return std::nullopt;
        const auto& profile = auth->cachedProfile().peek();
        if (!profile) return std::nullopt;
        return profile->id;
    };
}

std::optional<NameVisibilityDto> NameVisibilityService::mine() const
{
    const auto& held = _mySettings.peek();
    if (!held) return std::nullopt;
    const std::optional<QString> current = _profileId ? _profileId() : std::nullopt;
    if (_settingsOwner != current) return std::nullopt;
    return held;
}

QCoro::Task<std::optional<NameVisibilityDto>> NameVisibilityService::ensureLoaded()
{
    if (auto held = mine()) co_return held;
    const std::optional<QString> current = _profileId ? _profileId() : std::nullopt;
    if (_settingsOwner != current) clear();
    try {
        NameVisibilityDto loaded = co_await get();
        co_return loaded;
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<NameVisibilityDto> NameVisibilityService::get()
{
    const std::optional<QString> owner = _profileId ? _profileId() : std::nullopt;
    NameVisibilityDto settings = co_await fetchSettings();
    keepFor(owner, settings);
    co_return settings;
}

QCoro::Task<NameVisibilityDto> NameVisibilityService::fetchSettings()
{
    const auto answer = co_await _users->apiV1UsersMeNameVisibilityGet();
    co_return requiredBody(answer, "name settings");
}

QCoro::Task<NameVisibilityDto> NameVisibilityService::update(Update change)
{
    const std::optional<QString> owner = _profileId ? _profileId() : std::nullopt;
    qm::api::UpdateNameVisibilityRequest request;
    request.chatMode = change.chatMode;
    request.classmatesMode = change.classmatesMode;
    request.leaderboardMode = change.leaderboardMode;
    request.nickname = change.nickname;
    NameVisibilityDto settings = co_await sendUpdate(std::move(request));
    keepFor(owner, settings);
    co_return settings;
}

QCoro::Task<NameVisibilityDto> NameVisibilityService::sendUpdate(qm::api::UpdateNameVisibilityRequest request)
{
    const auto answer = co_await _users->apiV1UsersMeNameVisibilityPut(std::move(request));
    co_return requiredBody(answer, "name settings");
}

void NameVisibilityService::keepFor(const std::optional<QString>& owner, const NameVisibilityDto& settings)
{
    if (!owner || owner->isEmpty()) return;
    const std::optional<QString> current = _profileId ? _profileId() : std::nullopt;
    if (current != owner) return;
    _settingsOwner = owner;
    _mySettings.set(settings);
}

void NameVisibilityService::clear()
{
    _settingsOwner.reset();
    _mySettings.set(std::nullopt);
}

QString NameVisibilityService::nudgeKey() const
{
    const std::optional<QString> current = _profileId ? _profileId() : std::nullopt;
    return nudgeKeyPrefix + current.value_or(QString());
}

KeyValueBox& NameVisibilityService::box() const
{
    if (!_box) _box = &_openBox();
    return *_box;
}

bool NameVisibilityService::nudgeSeen() const { return box().get(nudgeKey()).toBool(false); }

QCoro::Task<> NameVisibilityService::markNudgeSeen()
{
    co_await StorageWrites::write(box(), nudgeKey(), QJsonValue(true));
}

bool NameVisibilityService::isRealNamesVask(const std::optional<QString>& spaceId) const
{
    if (!spaceId) return false;
    const auto settings = mine();
    if (!settings || !settings->realNamesIn) return false;
    for (const auto& space : *settings->realNamesIn)
        if (space.spaceId && *space.spaceId == *spaceId) return true;
    return false;
}

std::optional<QString> NameVisibilityService::realNameIn(const QString& spaceId) const
{
    const auto settings = mine();
    if (!settings || !isRealNamesVask(spaceId)) return std::nullopt;
    return realNameShown(*settings, NameContext::chat, _profileName ? _profileName() : std::nullopt);
}

std::optional<QString> NameVisibilityService::realNameShown(const NameVisibilityDto& settings,
                                                            NameContext context,
                                                            const std::optional<QString>& realName)
{
    std::optional<QString> mode;
    std::optional<QString> preview;
    switch (context) {
    case NameContext::classmates:
        mode = settings.classmatesMode;
        if (settings.preview) preview = settings.preview->classmates;
        break;
    case NameContext::chat:
        mode = settings.chatMode;
        if (settings.preview) preview = settings.preview->chat;
        break;
    case NameContext::leaderboard:
        mode = settings.leaderboardMode;
        if (settings.preview) preview = settings.preview->leaderboard;
        break;
    }
    const QString effective = mode && !mode->isEmpty() ? *mode : fullMode;
    const QString name = realName ? realName->trimmed() : QString();
    if (effective == fullMode) return name.isEmpty() ? preview : std::optional<QString>(name);
    if (effective == firstInitialMode && preview) return preview;
    if (name.isEmpty()) return std::nullopt;
    return firstNameInitial(name);
}

QString NameVisibilityService::firstNameInitial(const QString& name)
{
    return personFirstNameAndInitial(name);
}

QCoro::Task<qm::api::NamePolicyDto> NameVisibilityService::namePolicy(QString spaceId)
{
    const auto answer = co_await _spaces->apiV1SpacesSpaceIdNamePolicyGet(std::move(spaceId));
    co_return requiredBody(answer, "name policy");
}

QCoro::Task<qm::api::NamePolicyDto> NameVisibilityService::setNamePolicy(QString spaceId,
                                                                         bool realNamesRequired)
{
    qm::api::UpdateNamePolicyRequest request;
    request.realNamesRequired = realNamesRequired;
    const auto answer = co_await _spaces->apiV1SpacesSpaceIdNamePolicyPut(std::move(spaceId), request);
    qm::api::NamePolicyDto policy = requiredBody(answer, "name policy");
    _mySettings.set(std::nullopt);
    co_return policy;
}

QCoro::Task<qm::api::ProfileReportDto> NameVisibilityService::reportProfile(QString userId, Report report)
{
    qm::api::ProfileReportRequest request;
    request.aspect = nameAspect;
    request.reason = namesNonEmpty(report.reason);
    request.comment = namesNonEmpty(report.comment);
    request.spaceId = namesNonEmpty(report.spaceId);
    const auto answer =
        co_await _users->apiV1UsersUserIdProfileReportsPost(std::move(userId), std::move(request));
    co_return requiredBody(answer, "profile report");
}

QCoro::Task<DecodedPage<qm::api::ProfileReportDto>> NameVisibilityService::profileReports(qint64 pageSize,
                                                                                          ReportQuery query)
{
    const auto answer = co_await _users->apiV1ModerationProfileReportsGet(query.status, query.page, pageSize);
    co_return envelopePage<qm::api::ProfileReportDto>(answer, "report page");
}

QCoro::Task<qm::api::ProfileReportDto> NameVisibilityService::decideProfileReport(QString reportId,
                                                                                  Decision decision)
{
    qm::api::ProfileDecisionRequest request;
    request.action = namesNonEmpty(decision.action);
    request.lockDays = decision.lockDays;
    request.note = namesNonEmpty(decision.note);
    const auto answer = co_await _users->apiV1ModerationProfileReportsReportIdDecisionPost(
        std::move(reportId), std::move(request));
    co_return requiredBody(answer, "profile report");
}

QString NameVisibilityService::explainReport(std::exception_ptr failure)
{
    const NamesFailure mapped = namesFailureOf(failure);
    if (mapped.status == 404)
        return QStringLiteral("You can only report somebody you share a class or group with.");
    if (mapped.status == 409) return QStringLiteral("You have already reported this. Staff will look at it.");
    if (mapped.status == 422) return QStringLiteral("This cannot be reported.");
    return mapped.error.message;
}

QString NameVisibilityService::explainDecision(std::exception_ptr failure)
{
    const NamesFailure mapped = namesFailureOf(failure);
    if (mapped.status == 403) return QStringLiteral("A report about you is decided by somebody else.");
    if (mapped.status == 404) return QStringLiteral("This report is no longer yours to decide.");
    if (mapped.status == 409) return QStringLiteral("This report has already been decided.");
    return mapped.error.message;
}

QString NameVisibilityService::explainPolicy(std::exception_ptr failure, std::optional<QString> placeName)
{
    const NamesFailure mapped = namesFailureOf(failure);
    if (namesCodeIs(mapped, "NAME_POLICY_NOT_ALLOWED"))
        return QStringLiteral("Only a school's or a provider's class can require real names.");
    if (mapped.status == 409) {
        if (placeName && !placeName->isEmpty())
            return QStringLiteral("Required by ") + *placeName + QStringLiteral(" \u2014 change it there.");
        return QStringLiteral("This is set by a class or school above this one \u2014 change it there.");
    }
    if (mapped.status == 403)
        return QStringLiteral("Only the school or provider that runs this class can change this.");
    return mapped.error.message;
}

QString NameVisibilityService::explainUpdate(std::exception_ptr failure)
{
    const NamesFailure mapped = namesFailureOf(failure);
    if (namesCodeIs(mapped, "NICKNAME_REJECTED")) {
        // The mapper words an absent message as its general sentence.
        if (mapped.error.message.isEmpty() || mapped.error.message == ApiError::genericMessage)
            return QStringLiteral("That nickname cannot be used.");
        return mapped.error.message;
    }
    if (namesCodeIs(mapped, "NAME_LOCKED") || mapped.status == 409)
        return QStringLiteral("Staff reset your nickname, so your name choices are locked for now.");
    return mapped.error.message;
}

QCoro::Task<> NameVisibilitySignOutStep::run(std::optional<QString> userId)
{
    Q_UNUSED(userId);
    if (const auto service = _service.lock()) service->clear();
    co_return;
}

} // namespace qm
