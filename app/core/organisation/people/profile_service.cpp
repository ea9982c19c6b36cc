#include "app/core/organisation/people/profile_service.h"

#include "app/core/organisation/service_answers.h"
#include "app/core/session/auth_service.h"

#include <utility>

namespace qm {

ProfileService::ProfileService(std::shared_ptr<AuthService> auth, std::shared_ptr<qm::api::UsersApi> users)
    : _auth(std::move(auth)), _users(std::move(users))
{}

QCoro::Task<std::optional<qm::api::UserProfile>> ProfileService::me()
{
    if (!_auth) co_return std::nullopt;
    if (const auto& cached = _auth->cachedProfile().peek())
        co_return std::optional<qm::api::UserProfile>(*cached);
    qm::api::UserProfile fetched = co_await _auth->fetchMe(false);
    co_return fetched;
}

QCoro::Task<qm::api::AvatarPartsDto> ProfileService::parts()
{
    if (_parts) co_return qm::api::AvatarPartsDto(*_parts); // a copy: co_return moves from what it names
    const auto answer = co_await _users->apiV1AvatarsPartsGet();
    qm::api::AvatarPartsDto parts = requiredBody(answer, "avatar parts");
    _parts = parts;
    co_return parts;
}

QCoro::Task<qm::api::AvatarCatalogueDto> ProfileService::catalogue()
{
    const auto answer = co_await _users->apiV1AvatarsCatalogueGet();
    co_return requiredBody(answer, "avatar catalogue");
}

QCoro::Task<qm::api::UserProfile> ProfileService::putAvatar(qm::api::UpdateAvatarRequest body)
{
    const auto answer = co_await _users->apiV1UsersMeAvatarPut(std::move(body));
    qm::api::UserProfile profile = requiredBody(answer, "profile");
    if (_auth) _auth->replaceCachedProfile(profile);
    co_return profile;
}

QCoro::Task<qm::api::UserProfile> ProfileService::setBuilt(qm::api::AvatarSpecDto spec)
{
    qm::api::UpdateAvatarRequest body;
    body.kind = builtKind;
    body.spec = std::move(spec);
    qm::api::UserProfile profile = co_await putAvatar(std::move(body));
    co_return profile;
}

QCoro::Task<qm::api::UserProfile> ProfileService::setAvatar(AvatarChoice choice)
{
    qm::api::UpdateAvatarRequest body;
    body.kind = std::move(choice.kind);
    body.choice = std::move(choice.choice);
    body.colour = choice.colour;
    qm::api::UserProfile profile = co_await putAvatar(std::move(body));
    co_return profile;
}

QCoro::Task<qm::api::DescribeAvatarResultDto> ProfileService::describe(QString text)
{
    qm::api::DescribeAvatarRequest body;
    body.text = std::move(text);
    const auto answer = co_await _users->apiV1AvatarsDescribePost(std::move(body));
    co_return requiredBody(answer, "avatar description");
}

QCoro::Task<qm::api::DescribeAvatarResultDto> ProfileService::describeResult(QString jobId)
{
    const auto answer = co_await _users->apiV1AvatarsDescribeJobIdGet(std::move(jobId));
    co_return requiredBody(answer, "avatar description");
}

} // namespace qm
