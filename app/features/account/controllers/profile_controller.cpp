#include "app/features/account/controllers/profile_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/people/avatar_picture_service.h"
#include "app/core/people/person_avatar.h"
#include "app/core/preferences/feature_switches.h"
#include "avatar/qm_avatar.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"

#include <QSet>

namespace qm {

namespace {

const QString kProfilecInitialsKind = QStringLiteral("INITIALS");
const QString kProfilecCheckingStatus = QStringLiteral("CHECKING");
const QString kProfilecUploadingStatus = QStringLiteral("UPLOADING");

bool profilecBeingChecked(const std::optional<qm::api::AvatarPictureDto>& picture)
{
    return picture && picture->status &&
           (*picture->status == kProfilecCheckingStatus || *picture->status == kProfilecUploadingStatus);
}

QString profilecMessage(std::exception_ptr failure) { return ApiErrorMapper::map(failure).message; }

} // namespace

ProfileController::Deps ProfileController::Deps::fromRegistry(ServiceRegistry& registry)
{
    Deps deps;
    const auto profile = registry.find<ProfileService>();
    deps.me = [profile] { return profile->me(); };
    deps.catalogue = [profile] { return profile->catalogue(); };
    deps.setAvatar = [profile](AvatarChoice choice) { return profile->setAvatar(std::move(choice)); };
    if (const auto pictures = registry.findOrNull<AvatarPictureService>()) {
        deps.myPictures = [pictures] { return pictures->mine(); };
        deps.usePicture = [pictures](QString id) { return pictures->use(std::move(id)); };
        deps.removePicture = [pictures](QString id) { return pictures->remove(std::move(id)); };
    }
    deps.picturesEnabled = [&registry] { return avatarPicturesEnabled(&registry); };
    return deps;
}

ProfileController::ProfileController(Deps deps)
    : _deps(std::move(deps)),
      wearsInitials([this] {
          const auto& a = avatar();
          return !a || a->kind.value_or(kProfilecInitialsKind) == kProfilecInitialsKind;
      }),
      wearsPicture([this] {
          const auto& a = avatar();
          return a && a->kind == PersonAvatar::pictureKind;
      }),
      built([this] { return avatar() ? PersonAvatar::builtOf(*avatar()) : std::nullopt; }),
      selectedKey([this] { return PersonAvatar::illustrationKeyOf(avatar()); }),
      selectedColour([this]() -> std::optional<int> {
          const auto& a = avatar();
          if (!a || !a->colour) return std::nullopt;
          return int(*a->colour);
      }),
      pendingPicture([this]() -> std::optional<qm::api::AvatarPictureDto> {
          return pictures() ? pictures()->pending : std::nullopt;
      }),
      approvedPicture([this]() -> std::optional<qm::api::AvatarPictureDto> {
          return pictures() ? pictures()->approved : std::nullopt;
      }),
      pictureBeingChecked([this] { return profilecBeingChecked(pendingPicture()); }),
      blockedUntil([this]() -> std::optional<QDateTime> {
          if (!pictures() || !pictures()->blockedUntil) return std::nullopt;
          return pictures()->blockedUntil->toQDateTime().toLocalTime();
      }),
      picturesShown([this] { return pictures().has_value() && picturesOn(); })
{}

bool ProfileController::picturesOn() const
{
    return bool(_deps.myPictures) && _deps.picturesEnabled && _deps.picturesEnabled();
}

void ProfileController::onInit() { launch(load()); }

void ProfileController::onClose() { _closed = true; }

Job<> ProfileController::load()
{
    loading.set(true);
    loadError.set(std::nullopt);
    try {
        const std::optional<qm::api::UserProfile> me = co_await _deps.me();
        displayName.set(me ? me->displayName : std::nullopt);
        avatar.set(me ? me->avatar : std::nullopt);

        const qm::api::AvatarCatalogueDto catalogue = co_await _deps.catalogue();
        const std::vector<QString> retiredList = catalogue.retired.value_or(std::vector<QString>{});
        const QSet<QString> retired(retiredList.begin(), retiredList.end());
        QStringList offered;
        for (const QString& key : catalogue.keys.value_or(std::vector<QString>{}))
            if (QMAvatar::hasIllustration(key) && !retired.contains(key)) offered.append(key);
        illustrations.set(offered);
        colourCount.set(int(std::clamp<qint64>(catalogue.colours.value_or(maxColours), 0, maxColours)));

        co_await loadPictures();
    } catch (...) {
        loadError.set(profilecMessage(std::current_exception()));
    }
    loading.set(false);
}

Job<> ProfileController::loadPictures()
{
    co_await readPictures(false);
    watchChecking();
}

Job<> ProfileController::readPictures(bool keepOnFailure)
{
    if (!picturesOn()) {
        pictures.set(std::nullopt);
        co_return;
    }
    std::optional<qm::api::MyAvatarPicturesDto> answer;
    try {
        answer = co_await _deps.myPictures();
    } catch (...) {
        if (!keepOnFailure && !_closed) pictures.set(std::nullopt);
        co_return;
    }
    if (_closed) co_return;
    pictures.set(std::move(answer));
}

void ProfileController::watchChecking()
{
    if (_polling || _closed || !pictureBeingChecked.peek()) return;
    _polling = true;
    launch(pollChecking());
}

Job<> ProfileController::pollChecking()
{
    Clock& clock = _deps.clock ? *_deps.clock : Clock::instance();
    for (int round = 0; round < pollRounds; ++round) {
        if (!pictureBeingChecked.peek()) break;
        co_await clock.sleep(pollEvery);
        if (_closed) break;
        ++_pollReads;
        co_await readPictures(true);
        if (_closed) break;
    }
    _polling = false;
}

Job<> ProfileController::apply(std::optional<int> colour, QString kind, std::optional<QString> choice)
{
    if (saving.peek()) co_return;
    saving.set(true);
    saveError.set(std::nullopt);
    try {
        AvatarChoice sent;
        sent.kind = kind;
        sent.choice = choice;
        if (colour) sent.colour = *colour;
        const qm::api::UserProfile answer = co_await _deps.setAvatar(sent);
        avatar.set(answer.avatar);
        if (answer.displayName) displayName.set(answer.displayName);
    } catch (...) {
        saveError.set(profilecMessage(std::current_exception()));
    }
    saving.set(false);
}

Job<> ProfileController::useInitials()
{
    const auto& a = avatar.peek();
    if (a && a->kind == kProfilecInitialsKind) co_return;
    co_await apply(selectedColour.peek(), kProfilecInitialsKind, std::nullopt);
}

Job<> ProfileController::pickIllustration(QString key)
{
    if (selectedKey.peek() == key) co_return;
    co_await apply(selectedColour.peek(), PersonAvatar::illustratedKind, key);
}

Job<> ProfileController::pickColour(int index)
{
    if (selectedColour.peek() == index) co_return;
    if (built.peek()) co_return; // a built avatar's background belongs to the builder
    const auto& a = avatar.peek();
    if (a && a->kind == PersonAvatar::illustratedKind) {
        co_await apply(index, PersonAvatar::illustratedKind, selectedKey.peek());
    } else if (wearsInitials.peek()) {
        co_await apply(index, kProfilecInitialsKind, std::nullopt);
    }
}

Job<> ProfileController::openBuilder()
{
    if (!_deps.toNamedForResult) co_return;
    const std::optional<QVariant> answer =
        co_await _deps.toNamedForResult(Routes::accountProfileBuild, QVariant());
    if (!answer || answer->toBool() != true || answer->typeId() != QMetaType::Bool) co_return;
    try {
        const std::optional<qm::api::UserProfile> me = co_await _deps.me();
        if (me && me->avatar) avatar.set(me->avatar);
    } catch (...) {
        // The avatar shown stays as it was.
    }
}

Job<> ProfileController::openUpload()
{
    if (!_deps.toNamedForResult) co_return;
    const std::optional<QVariant> answer =
        co_await _deps.toNamedForResult(Routes::accountProfilePicture, QVariant());
    co_await loadPictures();
    if (answer && answer->typeId() == QMetaType::QString && answer->toString() == buildAnswer)
        co_await openBuilder();
}

Job<> ProfileController::usePicture()
{
    const std::optional<qm::api::AvatarPictureDto> approved = approvedPicture.peek();
    if (!_deps.usePicture || !approved || !approved->pictureId) co_return;
    if (wearsPicture.peek() || saving.peek()) co_return;
    saving.set(true);
    pictureError.set(std::nullopt);
    try {
        const qm::api::UserProfile answer = co_await _deps.usePicture(*approved->pictureId);
        avatar.set(answer.avatar);
        co_await loadPictures();
    } catch (...) {
        pictureError.set(profilecMessage(std::current_exception()));
    }
    saving.set(false);
}

Job<> ProfileController::removePicture(qm::api::AvatarPictureDto picture)
{
    if (!_deps.removePicture || !picture.pictureId || saving.peek()) co_return;
    saving.set(true);
    pictureError.set(std::nullopt);
    try {
        co_await _deps.removePicture(*picture.pictureId);
        const std::optional<qm::api::UserProfile> me = co_await _deps.me();
        if (me && me->avatar) avatar.set(me->avatar);
        co_await loadPictures();
    } catch (...) {
        pictureError.set(profilecMessage(std::current_exception()));
    }
    saving.set(false);
}

} // namespace qm
