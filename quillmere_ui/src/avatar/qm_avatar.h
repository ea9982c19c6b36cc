#pragma once
// QMAvatar: a person as a round avatar. It shows, in this order of preference, an uploaded
// picture, a face built from parts, an animal illustration, the initials of the name on a
// coloured disc, or a generic person; while a picture loads or when it fails, what would show
// without it stays in view.
//
//   auto* avatar = new qm::QMAvatar({.name = u"Ada Obi"_s, .colourIndex = 3, .size = 40});
//   avatar->setInput({.name = name, .size = 48, .parts = parts});   // a built face
//   qm::QMAvatar::initialsOf(u"  blue green   team "_s);            // "BT"
//   qm::QMAvatar::derivedColourIndex(u"abc"_s);                     // 6
//
// Lists that paint many avatars can call QMAvatar::paint with a picture they already hold.
#include "avatar/avatar_parts.h"
#include "avatar/qm_image_source.h"
#include "theme/app_colors.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

namespace qm {

struct QMAvatarInput
{
    std::optional<QString> name{};            // the person's display name
    std::optional<QString> illustrationKey{}; // one of the 25 animals
    std::optional<int> colourIndex{};         // the person's palette index
    int size = 40;                            // side in logical pixels
    bool anonymous = false;                   // only the generic person
    QMImageSourcePtr picture{};               // an uploaded picture
    std::optional<AvatarParts> parts{};       // a built face
};

enum class QMAvatarContent { builtFace, illustration, initials, personIcon };

// What shows without a picture, and the disc behind everything.
struct QMAvatarLook
{
    QMAvatarContent content = QMAvatarContent::personIcon;
    QColor disc{};
    QString initials{};
    QString illustrationKey{};
};

// One layer of a built face: its path under "assets/avatars/parts/" (no extension) and the
// colour it is multiplied by, if any.
struct BuiltFaceLayer
{
    QString path{};
    std::optional<QColor> tint{};
    bool operator==(const BuiltFaceLayer&) const = default;
};

class QMAvatar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int paletteFallback = 7; // disc of a built face outside the palette
    static constexpr int skinFallback = 2;
    static constexpr int topFallback = 5;
    static constexpr int moodMinSize = 32;      // below: always calm
    static constexpr int smallPropMinSize = 36; // below: only headphones
    static constexpr double iconShare = 0.62;
    static constexpr double initialsShareOne = 0.44;
    static constexpr double initialsShareTwo = 0.38;
    static constexpr double initialsLetterSpacing = 0.2;
    static constexpr int initialsWeight = 600;
    static constexpr QRgb iconLight = colors::secondaryTextLight;
    static constexpr QRgb iconDark = colors::secondaryTextDark;
    static constexpr QRgb iconDiscLight = colors::hairlineLight;
    static constexpr QRgb iconDiscDark = colors::hairlineDark;

    static const std::array<QRgb, 12>& palette();
    static const std::array<QRgb, 8>& skinTones();
    static const QList<std::pair<QString, QRgb>>& hairColours();
    static const QStringList& illustrations();

    static bool hasIllustration(const std::optional<QString>& key);
    static QString illustrationAsset(const QString& key);
    static QString partAsset(const QString& layerPath);
    // The initials of a name (personInitials: a leading honorific is skipped).
    static QString initialsOf(const QString& name);
    static int derivedColourIndex(const QString& name);

    // Steps of the choice without the picture.
    static QMAvatarLook lookOf(const QMAvatarInput& input, Brightness brightness);
    // The layers of a built face at a size, bottom to top.
    static QList<BuiltFaceLayer> builtFaceLayers(const AvatarParts& parts, int size);
    // The built face drawn at `pixels` by `pixels` (kept in QPixmapCache per parts and size).
    static QPixmap builtFace(const AvatarParts& parts, int size, int pixels);
    // Paints the avatar into `rect` (a square); `picture` is the decoded picture when it should show.
    static void paint(QPainter& painter, const QRectF& rect, const QMAvatarInput& input,
                      const std::optional<QPixmap>& picture, Brightness brightness);

    explicit QMAvatar(QMAvatarInput input = {}, QWidget* parent = nullptr);

    const QMAvatarInput& input() const { return _input; }
    void setInput(QMAvatarInput input);
    // Whether the picture is what shows now.
    bool showsPicture() const { return _shown.has_value(); }
    QMAvatarContent fallbackContent() const;

    QSize sizeHint() const override { return {_input.size, _input.size}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void pictureReady(const QString& key);
    void pictureFailed(const QString& key);

    QMAvatarInput _input;
    QString _pictureKey;
    std::optional<QPixmap> _shown;
};

} // namespace qm
