#pragma once
// ProfileController: the profile page ("/home/account/profile"): the avatar the user wears
// (initials or an animal on a colour, a built avatar, or an approved picture), the colours and
// illustrations on offer, and the user's uploaded pictures with their check and review state.
//
// One change at a time: an avatar choice, a picture use or a removal is refused while `saving`.
// A picture still under the automatic check is re-read every 3 s (on the page's clock), at
// most 10 times, and the poll stops when the page closes. Without a picture service, or with
// the avatar-pictures switch off, nothing about pictures shows.
#include "app/core/organisation/people/profile_service.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/avatar_catalogue_dto.h"
#include "quillmere_api_client/model/avatar_dto.h"
#include "quillmere_api_client/model/my_avatar_pictures_dto.h"
#include "quillmere_api_client/model/user_profile.h"

#include "avatar/avatar_parts.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <optional>

namespace qm {

class Clock;
class ServiceRegistry;

class ProfileController : public Controller
{
    Q_OBJECT
public:
    static constexpr int maxColours = 12;
    static constexpr std::chrono::milliseconds pollEvery{3000};
    static constexpr int pollRounds = 10;
    static inline const QString buildAnswer = QStringLiteral("build");

    struct Deps
    {
        std::function<QCoro::Task<std::optional<qm::api::UserProfile>>()> me;
        std::function<QCoro::Task<qm::api::AvatarCatalogueDto>()> catalogue;
        std::function<QCoro::Task<qm::api::UserProfile>(AvatarChoice)> setAvatar;
        // The picture service, when registered (all empty otherwise).
        std::function<QCoro::Task<qm::api::MyAvatarPicturesDto>()> myPictures;
        std::function<QCoro::Task<qm::api::UserProfile>(QString pictureId)> usePicture;
        std::function<QCoro::Task<>(QString pictureId)> removePicture;
        // The "avatar_pictures" switch (with "avatars").
        std::function<bool()> picturesEnabled;
        std::function<QCoro::Task<std::optional<QVariant>>(QString route, QVariant arguments)>
            toNamedForResult;
        Clock* clock = nullptr;

        static Deps fromRegistry(ServiceRegistry& registry);
    };

    explicit ProfileController(Deps deps);

private:
    Deps _deps; // first: the computed values below read it as they are built

public:
    Rx<bool> loading{true};
    Rx<std::optional<QString>> loadError{std::nullopt};
    Rx<bool> saving{false};
    Rx<std::optional<QString>> saveError{std::nullopt};
    Rx<std::optional<QString>> displayName{std::nullopt};
    Rx<std::optional<qm::api::AvatarDto>> avatar{std::nullopt};
    Rx<QStringList> illustrations{{}};
    Rx<int> colourCount{maxColours};
    Rx<std::optional<qm::api::MyAvatarPicturesDto>> pictures{std::nullopt};
    Rx<std::optional<QString>> pictureError{std::nullopt};

    Computed<bool> wearsInitials;
    Computed<bool> wearsPicture;
    Computed<std::optional<AvatarParts>> built;
    Computed<std::optional<QString>> selectedKey;
    Computed<std::optional<int>> selectedColour;
    Computed<std::optional<qm::api::AvatarPictureDto>> pendingPicture;
    Computed<std::optional<qm::api::AvatarPictureDto>> approvedPicture;
    Computed<bool> pictureBeingChecked;
    Computed<std::optional<QDateTime>> blockedUntil;
    // Pictures are on and were read: the picture rows, notes and preview show.
    Computed<bool> picturesShown;

    bool picturesOn() const;
    // How many times the check poll has re-read the pictures (for the page's own tests).
    int pollReads() const { return _pollReads; }
    bool polling() const { return _polling; }

    void onInit() override;
    void onClose() override;

    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadPictures();
    [[nodiscard]] Job<> useInitials();
    [[nodiscard]] Job<> pickIllustration(QString key);
    [[nodiscard]] Job<> pickColour(int index);
    [[nodiscard]] Job<> openBuilder();
    [[nodiscard]] Job<> openUpload();
    [[nodiscard]] Job<> usePicture();
    [[nodiscard]] Job<> removePicture(qm::api::AvatarPictureDto picture);

    void start(Job<> job) { launch(std::move(job)); }

private:
    [[nodiscard]] Job<> readPictures(bool keepOnFailure);
    void watchChecking();
    [[nodiscard]] Job<> pollChecking();
    [[nodiscard]] Job<> apply(std::optional<int> colour, QString kind, std::optional<QString> choice);

    bool _closed = false;
    bool _polling = false;
    int _pollReads = 0;
};

} // namespace qm
