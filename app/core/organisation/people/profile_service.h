#pragma once
// ProfileService: the user's profile and built avatar: the profile, the catalogue and parts of
// built avatars, putting a built or chosen avatar to use, and the avatar description jobs.
//
//   auto profile = registry.find<qm::ProfileService>();
//   std::optional<qm::api::UserProfile> me = co_await profile->me();
//   qm::api::AvatarPartsDto parts = co_await profile->parts();      // loaded once per process
//   co_await profile->setAvatar({.kind = "CHOICE", .choice = "owl", .colour = 3});
//
// A new avatar's answer replaces AuthService's cached profile. The parts stay across sign-out.
// UI thread only.
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/model/avatar_spec_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qm {

class AuthService;

struct AvatarChoice
{
    QString kind{};
    std::optional<QString> choice{};
    std::optional<qint64> colour{};
};

class ProfileService
{
public:
    static inline const QString builtKind = QStringLiteral("BUILT");

    ProfileService(std::shared_ptr<AuthService> auth, std::shared_ptr<qm::api::UsersApi> users);

    // The profile AuthService has cached, else fetched (without binding the device).
    [[nodiscard]] QCoro::Task<std::optional<qm::api::UserProfile>> me();
    [[nodiscard]] QCoro::Task<qm::api::AvatarPartsDto> parts();
    [[nodiscard]] QCoro::Task<qm::api::AvatarCatalogueDto> catalogue();
    [[nodiscard]] QCoro::Task<qm::api::UserProfile> setBuilt(qm::api::AvatarSpecDto spec);
    [[nodiscard]] QCoro::Task<qm::api::UserProfile> setAvatar(AvatarChoice choice);
    [[nodiscard]] QCoro::Task<qm::api::DescribeAvatarResultDto> describe(QString text);
    [[nodiscard]] QCoro::Task<qm::api::DescribeAvatarResultDto> describeResult(QString jobId);

private:
    [[nodiscard]] QCoro::Task<qm::api::UserProfile> putAvatar(qm::api::UpdateAvatarRequest body);

    std::shared_ptr<AuthService> _auth;
    std::shared_ptr<qm::api::UsersApi> _users;
    std::optional<qm::api::AvatarPartsDto> _parts;
};

} // namespace qm
