#include "avatar/qm_avatar.h"

#include "avatar/asset_images.h"
#include "format/person_names.h"
#include "theme/theme_host.h"
#include "widgets/qm_icon.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <cmath>

namespace qm {
namespace {

const QString hijab = QStringLiteral("hijab");
const QString gele = QStringLiteral("gele");
const QString none = QStringLiteral("none");
const QString plain = QStringLiteral("plain");
const QString labCoat = QStringLiteral("lab-coat");
const QString headphones = QStringLiteral("headphones");

QColor paletteAt(int index, int fallback)
{
    const auto& p = QMAvatar::palette();
    return QColor::fromRgba(index >= 0 && index < int(p.size()) ? p[size_t(index)] : p[size_t(fallback)]);
}

QString trimmedName(const std::optional<QString>& name) { return name ? name->trimmed() : QString(); }

// Multiplies every pixel's colour by the tint (alpha kept, times the tint's alpha).
QImage tinted(const QImage& source, const QColor& tint)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int tr = tint.red(), tg = tint.green(), tb = tint.blue(), ta = tint.alpha();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = line[x];
            line[x] = qRgba(qRed(px) * tr / 255, qGreen(px) * tg / 255, qBlue(px) * tb / 255,
                            qAlpha(px) * ta / 255);
        }
    }
    return image;
}

// Draws a pixmap so that it covers the square, cut to its centre.
void drawCovering(QPainter& painter, const QRectF& rect, const QPixmap& pixmap)
{
    if (pixmap.isNull()) return;
    const qreal w = pixmap.width(), h = pixmap.height();
    const qreal side = std::min(w, h);
    painter.drawPixmap(rect, pixmap, QRectF((w - side) / 2, (h - side) / 2, side, side));
}

void paintInitials(QPainter& painter, const QRectF& rect, const QString& initials)
{
    const qreal size = rect.width();
    QFont font = painter.font();
    font.setPixelSize(
        std::max(1, int(std::round(size * (initials.toUcs4().size() < 2 ? QMAvatar::initialsShareOne
                                                                        : QMAvatar::initialsShareTwo)))));
    font.setWeight(QFont::Weight(QMAvatar::initialsWeight));
    font.setLetterSpacing(QFont::AbsoluteSpacing, QMAvatar::initialsLetterSpacing);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(colors::white));
    // Centred on the line box of height 1.0 × the font size.
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(initials);
    const qreal baseline = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    painter.drawText(QPointF(rect.center().x() - width / 2, baseline), initials);
}

} // namespace

const std::array<QRgb, 12>& QMAvatar::palette()
{
    static constexpr std::array<QRgb, 12> colours = {0xFFC0392B, 0xFFB4501A, 0xFF8F6508, 0xFF5A7A1C,
                                                     0xFF1D7A45, 0xFF0E7672, 0xFF0B6A9A, 0xFF2F5FD0,
                                                     0xFF4F46C8, 0xFF7B4FD6, 0xFFA13C8F, 0xFFC0356A};
    return colours;
}

const std::array<QRgb, 8>& QMAvatar::skinTones()
{
    static constexpr std::array<QRgb, 8> tones = {0xFF3B2219, 0xFF5A3825, 0xFF7A4B2E, 0xFF9A6439,
                                                  0xFFB57D4E, 0xFFC99566, 0xFFE0B48C, 0xFFF1CFAE};
    return tones;
}

const QList<std::pair<QString, QRgb>>& QMAvatar::hairColours()
{
    static const QList<std::pair<QString, QRgb>> colours = {{QStringLiteral("black"), 0xFF24202A},
                                                             {QStringLiteral("dark-brown"), 0xFF4A3326},
                                                              {QStringLiteral("brown"), 0xFF7A5235},
                                                               {QStringLiteral("auburn"), 0xFF8E3B22},
                                                                {QStringLiteral("grey"), 0xFFA6A3AD}};
    return colours;
}

const QStringList& QMAvatar::illustrations()
{
    static const QStringList keys = {QStringLiteral("cat"),      QStringLiteral("dog"),
                                                                                QStringLiteral("owl"),      QStringLiteral("fox"),
                                                                                                                           QStringLiteral("lion"),     QStringLiteral("elephant"),
                                                                                                                                                                      QStringLiteral("giraffe"),  QStringLiteral("zebra"),
                                                                                                                                                                                                                 QStringLiteral("parrot"),   QStringLiteral("turtle"),
                                                                                                                                                                                                                                                            QStringLiteral("dolphin"),  QStringLiteral("butterfly"),
                                                                                                                                                                                                                                                                                                       QStringLiteral("bee"),      QStringLiteral("frog"),
                                                                                                                                                                                                                                                                                                                                                  QStringLiteral("rabbit"),   QStringLiteral("panda"),
                                                                                                                                                                                                                                                                                                                                                                                             QStringLiteral("koala"),    QStringLiteral("penguin"),
                                                                                                                                                                                                                                                                                                                                                                                                                                        QStringLiteral("hedgehog"), QStringLiteral("octopus"),
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                   QStringLiteral("camel"),    QStringLiteral("antelope"),
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                              QStringLiteral("flamingo"), QStringLiteral("chameleon"),
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                         QStringLiteral("sunbird")};
    return keys;
}

bool QMAvatar::hasIllustration(const std::optional<QString>& key)
{
    return key && illustrations().contains(*key);
}

QString QMAvatar::illustrationAsset(const QString& key)
{
    return QStringLiteral("assets/avatars/") + key + QStringLiteral(".png");
}

QString QMAvatar::partAsset(const QString& layerPath)
{
    return QStringLiteral("assets/avatars/parts/") + layerPath + QStringLiteral(".png");
}

QString QMAvatar::initialsOf(const QString& name) { return personInitials(name); }

int QMAvatar::derivedColourIndex(const QString& name)
{
    quint32 h = 0;
    for (const QChar unit : name)
        h = (h * 31u + unit.unicode()) & 0x7FFFFFFFu;
    return int(h % 12u);
}

QMAvatarLook QMAvatar::lookOf(const QMAvatarInput& input, Brightness brightness)
{
    QMAvatarLook look;
    const QString name = trimmedName(input.name);
    if (!input.anonymous && input.parts && input.parts->drawable()) {
        look.content = QMAvatarContent::builtFace;
        look.disc = paletteAt(input.parts->background, paletteFallback);
        return look;
    }
    if (!input.anonymous && !name.isEmpty()) {
        const int index = input.colourIndex && *input.colourIndex >= 0 && *input.colourIndex < 12
                              ? *input.colourIndex
                              : derivedColourIndex(name);
        look.disc = paletteAt(index, index);
        look.initials = initialsOf(name);
        look.content = QMAvatarContent::initials;
        if (hasIllustration(input.illustrationKey)) {
            look.content = QMAvatarContent::illustration;
            look.illustrationKey = *input.illustrationKey;
        }
        return look;
    }
    const bool dark = brightness == Brightness::dark;
    look.content = QMAvatarContent::personIcon;
    look.disc = QColor::fromRgba(dark ? iconDiscDark : iconDiscLight);
    return look;
}

QList<BuiltFaceLayer> QMAvatar::builtFaceLayers(const AvatarParts& parts, int size)
{
    const bool covered = parts.headwear == hijab || parts.headwear == gele;
    const auto& tones = skinTones();
    const QColor skin =
        QColor::fromRgba(parts.skin >= 0 && parts.skin < int(tones.size()) ? tones[size_t(parts.skin)]
                                                                           : tones[size_t(skinFallback)]);
    QColor hairColour = QColor::fromRgba(hairColours().front().second);
    for (const auto& [name, rgb] : hairColours())
        if (name == parts.hairColour) hairColour = QColor::fromRgba(rgb);
    const QColor top = paletteAt(parts.top, topFallback);
    const QString mood = size >= moodMinSize ? parts.mood : QStringLiteral("calm");

    QList<BuiltFaceLayer> layers;
    layers.append({QStringLiteral("top/top"), top});
    layers.append({QStringLiteral("top/top-line"), std::nullopt});
    if (parts.outfit != plain) layers.append({QStringLiteral("outfit/") + parts.outfit, std::nullopt});
    if (parts.prop == labCoat) layers.append({QStringLiteral("prop/lab-coat"), std::nullopt});
    if (!covered) layers.append({QStringLiteral("hair/") + parts.hair + QStringLiteral("-back"), hairColour});
    layers.append({QStringLiteral("face/") + parts.face, skin});
    layers.append({QStringLiteral("face/") + parts.face + QStringLiteral("-line"), std::nullopt});
    layers.append({QStringLiteral("eyes/") + parts.eyes, std::nullopt});
    layers.append({QStringLiteral("mood/") + mood, std::nullopt});
    if (parts.glasses != none) layers.append({QStringLiteral("glasses/") + parts.glasses, std::nullopt});
    if (!covered) {
        layers.append({QStringLiteral("hair/") + parts.hair + QStringLiteral("-front"), hairColour});
        layers.append({QStringLiteral("hair/") + parts.hair + QStringLiteral("-line"), std::nullopt});
    }
    if (parts.headwear != none) {
        layers.append({QStringLiteral("headwear/") + parts.headwear,
                                      covered ? std::optional<QColor>(top) : std::nullopt});
        if (covered)
            layers.append(
                {QStringLiteral("headwear/") + parts.headwear + QStringLiteral("-line"), std::nullopt});
    }
    const bool smallProp = parts.prop != none && parts.prop != labCoat && parts.prop != headphones;
    if (parts.prop == headphones || (smallProp && size >= smallPropMinSize))
        layers.append({QStringLiteral("prop/") + parts.prop, std::nullopt});
    return layers;
}

QPixmap QMAvatar::builtFace(const AvatarParts& parts, int size, int pixels)
{
    if (pixels <= 0) return {};
    const QString key = QStringLiteral("qm-built-face:") + parts.toString() + QLatin1Char('@') +
                                       QString::number(size) + QLatin1Char('/') + QString::number(pixels);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) return cached;
    QImage canvas(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const BuiltFaceLayer& layer : builtFaceLayers(parts, size)) {
            const QPixmap image = AssetImages::scaled(partAsset(layer.path), pixels);
            if (image.isNull()) continue; // a missing part draws nothing
            if (layer.tint)
                painter.drawImage(0, 0, tinted(image.toImage(), *layer.tint));
            else
                painter.drawPixmap(0, 0, image);
        }
    }
    QPixmap face = QPixmap::fromImage(canvas);
    QPixmapCache::insert(key, face);
    return face;
}

void QMAvatar::paint(QPainter& painter, const QRectF& rect, const QMAvatarInput& input,
                     const std::optional<QPixmap>& picture, Brightness brightness)
{
    const QMAvatarLook look = lookOf(input, brightness);
    const qreal side = std::min(rect.width(), rect.height());
    const QRectF square(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.disc);
    painter.drawEllipse(square);
    QPainterPath circle;
    circle.addEllipse(square);
    painter.setClipPath(circle, Qt::IntersectClip);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int pixels = int(std::ceil(side * ratio));
    if (picture && !input.anonymous) {
        drawCovering(painter, square, *picture);
    } else {
        switch (look.content) {
        case QMAvatarContent::builtFace:
            painter.drawPixmap(square, builtFace(*input.parts, input.size, pixels),
                               QRectF(0, 0, pixels, pixels));
            break;
        case QMAvatarContent::illustration: {
            const QPixmap image = AssetImages::scaled(illustrationAsset(look.illustrationKey), pixels);
            if (!image.isNull()) {
                drawCovering(painter, square, image);
                break;
            }
            paintInitials(painter, square, look.initials); // the image could not be loaded
            break;
        }
        case QMAvatarContent::initials:
            paintInitials(painter, square, look.initials);
            break;
        case QMAvatarContent::personIcon: {
            const qreal icon = side * iconShare;
            paintIcon(painter, QMIconKind::person,
                      QRectF(square.center().x() - icon / 2, square.center().y() - icon / 2, icon, icon),
                      QColor::fromRgba(brightness == Brightness::dark ? iconDark : iconLight));
            break;
        }
        }
    }
    painter.restore();
}

QMAvatar::QMAvatar(QMAvatarInput input, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("qm-avatar"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    connect(&QMImageCache::instance(), &QMImageCache::ready, this, &QMAvatar::pictureReady);
    connect(&QMImageCache::instance(), &QMImageCache::failed, this, &QMAvatar::pictureFailed);
    watchTheme(this);
    setInput(std::move(input));
}

void QMAvatar::setInput(QMAvatarInput input)
{
    _input = std::move(input);
    setFixedSize(_input.size, _input.size);
    if (_input.picture && !_input.anonymous) {
        _pictureKey = _input.picture->cacheKey();
        if (auto cached = QMImageCache::instance().find(_pictureKey)) {
            _shown = *cached; // available at once
        } else {
            // The previous picture (if any) stays until the new one has arrived.
            QMImageCache::instance().fetch(_input.picture);
        }
    } else {
        _pictureKey.clear();
        _shown.reset();
    }
    updateGeometry();
    update();
}

QMAvatarContent QMAvatar::fallbackContent() const
{
    QMAvatarLook look = lookOf(_input, ThemeHost::instance().brightness());
    if (look.content == QMAvatarContent::illustration &&
        !AssetImages::exists(illustrationAsset(look.illustrationKey)))
        return QMAvatarContent::initials;
    return look.content;
}

void QMAvatar::pictureReady(const QString& key)
{
    if (key != _pictureKey || _pictureKey.isEmpty()) return;
    if (auto cached = QMImageCache::instance().find(key)) _shown = *cached;
    update();
}

void QMAvatar::pictureFailed(const QString& key)
{
    if (key != _pictureKey || _pictureKey.isEmpty()) return;
    _shown.reset();
    update();
}

void QMAvatar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), _input, _shown, ThemeHost::instance().brightness());
}

} // namespace qm
