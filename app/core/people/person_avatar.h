#pragma once
// PersonAvatar: a person as the server describes their avatar (AvatarDto), drawn with the kit's
// QMAvatar: an uploaded picture, a built face, an animal, initials or the generic person. With
// the feature switch "avatars" off it draws nothing and takes no space; it follows the switch
// while it stands.
//
//   auto* avatar = new qm::PersonAvatar({.name = member.displayName, .avatar = member.avatar,
//                                        .size = 40, .trailingGap = 12});
//   qm::AvatarParts parts = qm::PersonAvatar::partsOf(spec);     // defaults for missing values
//   qm::api::AvatarSpecDto sent = qm::PersonAvatar::specOf(parts); // outfit "plain" left out
//
// AvatarPictureImage loads an uploaded picture through AvatarPictureService.pictureBytes (in
// memory, then the "avatar_pictures" folder, then the network). Its decoded images sit in
// QPixmapCache under keys remembered with AvatarPictureDecoded, so replacing, removing or
// clearing a picture throws them away; a failed load keeps nothing and is tried again on a
// later draw. UI thread only.
#include "avatar/avatar_parts.h"
#include "avatar/qm_avatar.h"
#include "avatar/qm_image_source.h"
#include "quillmere_api_client/model/avatar_dto.h"
#include "quillmere_api_client/model/avatar_spec_dto.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace qm {

class ServiceRegistry;

class AvatarPictureImage : public QMImageSource, public std::enable_shared_from_this<AvatarPictureImage>
{
public:
    static inline const QString noServiceMessage = QStringLiteral("No picture service");

    // `registry`: where AvatarPictureService is looked up when loading (null: the process registry).
    AvatarPictureImage(QString pictureId, QString pictureUrl, bool persist,
                       ServiceRegistry* registry = nullptr);

    const QString& pictureId() const { return _pictureId; }
    const QString& pictureUrl() const { return _pictureUrl; }
    bool persist() const { return _persist; }

    // Same picture id, same image; the address and the flag do not count.
    bool operator==(const AvatarPictureImage& other) const { return _pictureId == other._pictureId; }

    // "AvatarPictureImage(<id>)"; remembered under the picture id on the way.
    QString cacheKey() const override;
    void load(std::function<void(QImage)> done, std::function<void(QString)> failed) const override;
    QString describe() const override;

    // The picture decoded for `size` logical pixels at `ratio`: the pixel side is size × ratio
    // rounded up; below 1 pixel the image itself, else a resizing source remembered under the id.
    QMImageSourcePtr drawnAt(qreal size, qreal ratio) const;

private:
    QString _pictureId;
    QString _pictureUrl;
    bool _persist;
    ServiceRegistry* _registry;
};

struct PersonAvatarInput
{
    std::optional<QString> name{};
    std::optional<qm::api::AvatarDto> avatar{};
    int size = 40;
    bool anonymous = false;
    int trailingGap = 0; // space after the avatar on the end side
};

class PersonAvatar : public QWidget
{
    Q_OBJECT
public:
    static inline const QString avatarsSwitch = QStringLiteral("avatars");
    static inline const QString illustratedKind = QStringLiteral("ILLUSTRATED");
    static inline const QString builtKind = QStringLiteral("BUILT");
    static inline const QString pictureKind = QStringLiteral("PICTURE");

    static std::optional<QString> illustrationKeyOf(const std::optional<qm::api::AvatarDto>& avatar);
    static std::optional<AvatarParts> builtOf(const qm::api::AvatarDto& avatar);
    static std::shared_ptr<AvatarPictureImage> pictureOf(const qm::api::AvatarDto& avatar,
                                                         ServiceRegistry* registry = nullptr);
    static std::optional<QString> fallbackIllustrationKeyOf(const std::optional<qm::api::AvatarDto>& avatar);
    static std::optional<AvatarParts> fallbackBuiltOf(const std::optional<qm::api::AvatarDto>& avatar);
    static AvatarParts partsOf(const qm::api::AvatarSpecDto& spec);
    static qm::api::AvatarSpecDto specOf(const AvatarParts& parts);
    // For an AvatarPictureImage its drawnAt at the place's pixel ratio (1 without a place);
    // any other source unchanged.
    static QMImageSourcePtr drawnAt(const QMImageSourcePtr& source, const QWidget* place, qreal size);
    // What QMAvatar is given for the person.
    static QMAvatarInput avatarInputOf(const PersonAvatarInput& input, const QWidget* place,
                                       ServiceRegistry* registry = nullptr);

    explicit PersonAvatar(PersonAvatarInput input, ServiceRegistry* registry = nullptr,
                          QWidget* parent = nullptr);

    const PersonAvatarInput& input() const { return _input; }
    void setInput(PersonAvatarInput input);
    // The kit's avatar, or null while the switch is off.
    QMAvatar* avatar() const { return _avatar; }
    bool drawn() const { return _avatar != nullptr; }

    void setVisible(bool visible) override;

private:
    void rebuild();

    PersonAvatarInput _input;
    ServiceRegistry* _registry;
    QMAvatar* _avatar = nullptr;
    bool _hiddenBySwitch = false;
};

} // namespace qm
