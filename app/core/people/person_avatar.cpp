#include "app/core/people/person_avatar.h"

#include "app/core/organisation/people/avatar_picture_decoded.h"
#include "app/core/organisation/people/avatar_picture_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace qm {
namespace {

Q_LOGGING_CATEGORY(lcPersonAvatar, "qm.person_avatar", QtWarningMsg)

using DoneFn = std::function<void(QImage)>;
using FailedFn = std::function<void(QString)>;

bool isKind(const std::optional<qm::api::AvatarDto>& avatar, const QString& kind)
{
    return avatar && avatar->kind == kind;
}

// Fetches and decodes one picture; reports the outcome through exactly one of the callbacks.
QCoro::Task<> loadPicture(std::shared_ptr<AvatarPictureService> service, QString pictureId, QString url,
                          bool persist, DoneFn done, FailedFn failed)
{
    QByteArray bytes;
    try {
        AvatarPictureService::BytesOptions options{.persist = persist};
        bytes = co_await service->pictureBytes(pictureId, QUrl(url), options);
    } catch (const std::exception& error) {
        failed(QString::fromUtf8(error.what()));
        co_return;
    } catch (...) {
        failed(QStringLiteral("The picture could not be loaded."));
        co_return;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer); // the first frame of a multi-frame picture
    QImage image = reader.read();
    if (image.isNull()) {
        failed(QStringLiteral("avatar-picture:") + pictureId + QStringLiteral(" could not be decoded"));
        co_return;
    }
    image.setText(QStringLiteral("debug-label"), QStringLiteral("avatar-picture:") + pictureId);
    done(std::move(image));
}

std::optional<int> asInt(const std::optional<qint64>& value)
{
    if (!value) return std::nullopt;
    return int(std::clamp<qint64>(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

AvatarPictureImage::AvatarPictureImage(QString pictureId, QString pictureUrl, bool persist,
                                       ServiceRegistry* registry)
    : _pictureId(std::move(pictureId)),
      _pictureUrl(std::move(pictureUrl)),
      _persist(persist),
      _registry(registry)
{}

QString AvatarPictureImage::describe() const
{
    return QStringLiteral("AvatarPictureImage(") + _pictureId + QLatin1Char(')');
}

QString AvatarPictureImage::cacheKey() const
{
    const QString key = describe();
    AvatarPictureDecoded::remember(_pictureId, key);
    return key;
}

void AvatarPictureImage::load(DoneFn done, FailedFn failed) const
{
    ServiceRegistry& registry = _registry ? *_registry : ServiceRegistry::instance();
    auto service = registry.findOrNull<AvatarPictureService>();
    if (!service) {
        failed(noServiceMessage);
        return;
    }
    detach(loadPicture(std::move(service), _pictureId, _pictureUrl, _persist, std::move(done),
                       std::move(failed)),
           lcPersonAvatar(), QStringLiteral("load an avatar picture"));
}

QMImageSourcePtr AvatarPictureImage::drawnAt(qreal size, qreal ratio) const
{
    const int side = int(std::ceil(size * ratio - 1e-9));
    auto self = shared_from_this();
    if (side < 1) return self;
    auto resized = std::make_shared<QMResizedImageSource>(self, side);
    AvatarPictureDecoded::remember(_pictureId, resized->cacheKey());
    return resized;
}

std::optional<QString> PersonAvatar::illustrationKeyOf(const std::optional<qm::api::AvatarDto>& avatar)
{
    if (isKind(avatar, illustratedKind)) return avatar->choice;
    return std::nullopt;
}

std::optional<AvatarParts> PersonAvatar::builtOf(const qm::api::AvatarDto& avatar)
{
    if (avatar.kind == builtKind && avatar.spec) return partsOf(*avatar.spec);
    return std::nullopt;
}

std::shared_ptr<AvatarPictureImage> PersonAvatar::pictureOf(const qm::api::AvatarDto& avatar,
                                                            ServiceRegistry* registry)
{
    if (avatar.kind != pictureKind || !avatar.pictureId || !avatar.pictureUrl || avatar.pictureUrl->isEmpty())
        return nullptr;
    return std::make_shared<AvatarPictureImage>(*avatar.pictureId, *avatar.pictureUrl, true, registry);
}

std::optional<QString>
PersonAvatar::fallbackIllustrationKeyOf(const std::optional<qm::api::AvatarDto>& avatar)
{
    if (isKind(avatar, pictureKind)) return avatar->choice;
    return illustrationKeyOf(avatar);
}

std::optional<AvatarParts> PersonAvatar::fallbackBuiltOf(const std::optional<qm::api::AvatarDto>& avatar)
{
    if (!avatar) return std::nullopt;
    if (avatar->kind == pictureKind) {
        if (avatar->spec) return partsOf(*avatar->spec);
        return std::nullopt;
    }
    return builtOf(*avatar);
}

AvatarParts PersonAvatar::partsOf(const qm::api::AvatarSpecDto& spec)
{
    AvatarParts parts; // the defaults are the value's own
    parts.version = asInt(spec.v).value_or(parts.version);
    parts.face = spec.face.value_or(parts.face);
    parts.skin = asInt(spec.skin).value_or(parts.skin);
    parts.hair = spec.hair.value_or(parts.hair);
    parts.hairColour = spec.hairColour.value_or(parts.hairColour);
    parts.eyes = spec.eyes.value_or(parts.eyes);
    parts.mood = spec.mood.value_or(parts.mood);
    parts.glasses = spec.glasses.value_or(parts.glasses);
    parts.headwear = spec.headwear.value_or(parts.headwear);
    parts.prop = spec.prop.value_or(parts.prop);
    parts.outfit = spec.outfit.value_or(parts.outfit);
    parts.top = asInt(spec.top).value_or(parts.top);
    parts.background = asInt(spec.background).value_or(parts.background);
    return parts;
}

qm::api::AvatarSpecDto PersonAvatar::specOf(const AvatarParts& parts)
{
    qm::api::AvatarSpecDto spec;
    spec.v = parts.version;
    spec.face = parts.face;
    spec.skin = parts.skin;
    spec.hair = parts.hair;
    spec.hairColour = parts.hairColour;
    spec.eyes = parts.eyes;
    spec.mood = parts.mood;
    spec.glasses = parts.glasses;
    spec.headwear = parts.headwear;
    spec.prop = parts.prop;
    if (parts.outfit != QLatin1String("plain")) spec.outfit = parts.outfit;
    spec.top = parts.top;
    spec.background = parts.background;
    return spec;
}

QMImageSourcePtr PersonAvatar::drawnAt(const QMImageSourcePtr& source, const QWidget* place, qreal size)
{
    const auto* picture = dynamic_cast<const AvatarPictureImage*>(source.get());
    if (!picture) return source;
    const qreal ratio = place ? place->devicePixelRatioF() : 1.0;
    return picture->drawnAt(size, ratio > 0 ? ratio : 1.0);
}

QMAvatarInput PersonAvatar::avatarInputOf(const PersonAvatarInput& input, const QWidget* place,
                                          ServiceRegistry* registry)
{
    QMAvatarInput out;
    out.name = input.name;
    out.illustrationKey = fallbackIllustrationKeyOf(input.avatar);
    if (input.avatar) out.colourIndex = asInt(input.avatar->colour);
    out.size = input.size;
    out.anonymous = input.anonymous;
    out.parts = fallbackBuiltOf(input.avatar);
    if (input.avatar)
        if (auto picture = pictureOf(*input.avatar, registry))
            out.picture = drawnAt(picture, place, input.size);
    return out;
}

PersonAvatar::PersonAvatar(PersonAvatarInput input, ServiceRegistry* registry, QWidget* parent)
    : QWidget(parent), _input(std::move(input)), _registry(registry)
{
    setObjectName(QStringLiteral("person-avatar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Drawn now, and again when the "avatars" switch changes while the avatar stands.
    autorun(this, [this] {
        (void)featureEnabled(avatarsSwitch, _registry);
        untracked([this] { rebuild(); });
    });
}

void PersonAvatar::setInput(PersonAvatarInput input)
{
    _input = std::move(input);
    rebuild();
}

void PersonAvatar::rebuild()
{
    auto* box = static_cast<QHBoxLayout*>(layout());
    while (QLayoutItem* item = box->takeAt(0)) {
        if (item->widget() && item->widget() != _avatar) item->widget()->deleteLater();
        delete item;
    }
    if (!featureEnabled(avatarsSwitch, _registry)) {
        delete _avatar;
        _avatar = nullptr;
        setFixedSize(0, 0);
        QWidget::setVisible(false); // no space at all, not even a layout's spacing
        _hiddenBySwitch = true;
        return;
    }
    if (_hiddenBySwitch) {
        _hiddenBySwitch = false;
        if (parentWidget())
            QWidget::setVisible(true);
        else
            setAttribute(Qt::WA_WState_ExplicitShowHide, false); // shown with its future parent
    }
    const QMAvatarInput avatarInput = avatarInputOf(_input, this, _registry);
    if (!_avatar)
        _avatar = new QMAvatar(avatarInput, this);
    else
        _avatar->setInput(avatarInput);
    box->addWidget(_avatar, 0, Qt::AlignVCenter);
    const int gap = std::max(0, _input.trailingGap);
    if (gap > 0) box->addSpacing(gap); // mirrored to the left in right-to-left text
    setFixedSize(_input.size + gap, _input.size);
}

void PersonAvatar::setVisible(bool visible) { QWidget::setVisible(visible && _avatar != nullptr); }

} // namespace qm
