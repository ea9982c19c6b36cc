// The drawn avatar: the built face's value and its layers, initials and colours from names (and
// the one shortening of a name they come from),
// what shows for which input, the artwork in the bundle, and pictures that arrive late or fail.
#include "avatar/asset_images.h"
#include "avatar/avatar_parts.h"
#include "avatar/qm_avatar.h"
#include "avatar/qm_image_source.h"
#include "format/person_names.h"
#include "theme/theme_host.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>

#include <gtest/gtest.h>

#include <functional>

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;

QStringList pathsOf(const QList<BuiltFaceLayer>& layers)
{
    QStringList paths;
    for (const BuiltFaceLayer& layer : layers)
        paths << layer.path;
    return paths;
}

std::optional<QColor> tintOf(const QList<BuiltFaceLayer>& layers, const QString& path)
{
    for (const BuiltFaceLayer& layer : layers)
        if (layer.path == path) return layer.tint;
    return std::nullopt;
}

QColor paletteColour(int i) { return QColor::fromRgba(QMAvatar::palette()[size_t(i)]); }

TEST(AvatarNames, DerivedColourIndexHashesTheCodeUnits)
{
    const std::pair<const char16_t*, int> rows[] = {
        {u"abc", 6},          {u"a", 1},           {u"", 0}, {u"Ngozi Okonkwo-Adeyemi", 2},
        {u"Chukwuemeka", 10}, {u"\U0001F600x", 1},
    };
    for (const auto& [name, index] : rows)
        EXPECT_EQ(QMAvatar::derivedColourIndex(QString::fromUtf16(name)), index)
            << QString::fromUtf16(name).toStdString();
}

TEST(AvatarNames, InitialsTakeTheFirstAndLastWords)
{
    const std::pair<const char16_t*, const char16_t*> rows[] = {
        {u"blue   green  team", u"BT"},
        {u"  ada  ", u"A"},
        {u"ada obi", u"AO"},
        {u"ada\tnkem\nobi", u"AO"},
        {u"\u00e9mile zola", u"\u00c9Z"},
        {u"\U0001D49Clex bo", u"\U0001D49CB"},
        {u"   ", u""},
        {u"", u""},
    };
    for (const auto& [name, initials] : rows)
        EXPECT_EQ(QMAvatar::initialsOf(QString::fromUtf16(name)), QString::fromUtf16(initials))
            << QString::fromUtf16(name).toStdString();
}

// Every shortening of a name over one table: the first name a prompt addresses, the avatar's
// initials, the first name and initial, and the titled short name of a notice.
TEST(PersonNames, ALeadingHonorificIsNeitherTheFirstNameNorAnInitial)
{
    const struct
    {
        const char16_t* name;
        const char16_t* first;
        const char16_t* initials;
        const char16_t* firstAndInitial;
        const char16_t* titledShort;
    } rows[] = {
        {u"Ada Obi", u"Ada", u"AO", u"Ada O.", u"Ada"},
        {u"Mr Tunde Bello", u"Tunde", u"TB", u"Tunde B.", u"Mr Tunde"},
        {u"Mr Musa Bello", u"Musa", u"MB", u"Musa B.", u"Mr Musa"},
        {u"Mrs Okafor", u"Mrs Okafor", u"O", u"Mrs O.", u"Mrs Okafor"},
        {u"Mr Bassey", u"Mr Bassey", u"B", u"Mr B.", u"Mr Bassey"},
        {u"Dr. Ada Nkem Obi", u"Ada", u"AO", u"Ada O.", u"Dr. Ada"},
        {u"prof  chidi   okeke", u"chidi", u"CO", u"chidi O.", u"prof chidi"},
        {u"MISS Ngozi Eze", u"Ngozi", u"NE", u"Ngozi E.", u"MISS Ngozi"},
        {u"Ms. Funke Ade", u"Funke", u"FA", u"Funke A.", u"Ms. Funke"},
        {u"Dr", u"Dr", u"D", u"Dr", u"Dr"},
        {u"  Dr.  ", u"Dr.", u"D", u"Dr.", u"Dr."},
        // Words that only begin like an honorific are names.
        {u"Mrsa Dare", u"Mrsa", u"MD", u"Mrsa D.", u"Mrsa"},
        {u"Drew Carey", u"Drew", u"DC", u"Drew C.", u"Drew"},
        {u"Promise Eke", u"Promise", u"PE", u"Promise E.", u"Promise"},
        {u"Solo", u"Solo", u"S", u"Solo", u"Solo"},
        {u"Dr \U0001D49Clex Bo", u"\U0001D49Clex", u"\U0001D49CB", u"\U0001D49Clex B.", u"Dr \U0001D49Clex"},
        {u"the coordinator", u"the", u"TC", u"the C.", u"the"},
        {u"   ", u"", u"", u"", u""},
        {u"", u"", u"", u"", u""},
    };
    for (const auto& r : rows) {
        const QString name = QString::fromUtf16(r.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(personFirstName(name), QString::fromUtf16(r.first));
        EXPECT_EQ(personInitials(name), QString::fromUtf16(r.initials));
        EXPECT_EQ(QMAvatar::initialsOf(name), QString::fromUtf16(r.initials));
        EXPECT_EQ(personFirstNameAndInitial(name), QString::fromUtf16(r.firstAndInitial));
        EXPECT_EQ(personTitledShortName(name), QString::fromUtf16(r.titledShort));
    }
}

TEST(AvatarPartsTest, SlotsReadAndReplaceByName)
{
    const AvatarParts parts;
    const AvatarParts darker = parts.withSlot(QStringLiteral("skin"), 5);
    EXPECT_EQ(darker.skin, 5);
    EXPECT_EQ(darker.withSlot(QStringLiteral("skin"), parts.skin), parts);
    EXPECT_EQ(parts.withSlot(QStringLiteral("colour"), 3), parts);
    EXPECT_EQ(parts.withSlot(QStringLiteral("hair"), QStringLiteral("locs")).hair, QStringLiteral("locs"));
    EXPECT_EQ(parts.withSlot(QStringLiteral("hair"), QStringLiteral("locs")).version, parts.version);
    EXPECT_EQ(std::get<QString>(parts.valueOf(QStringLiteral("mood"))), QStringLiteral("happy"));
    EXPECT_EQ(std::get<int>(parts.valueOf(QStringLiteral("background"))), 7);
    for (const QString& slot : AvatarParts::slotNames())
        EXPECT_NO_THROW((void)parts.valueOf(slot)) << slot.toStdString();

    try {
        (void)parts.valueOf(QStringLiteral("colour"));
        FAIL() << "no error";
    } catch (const AvatarSlotError& error) {
        EXPECT_EQ(error.argumentName(), QStringLiteral("slot"));
        EXPECT_EQ(error.invalidValue(), QStringLiteral("colour"));
    }
    EXPECT_THROW((void)parts.withSlot(QStringLiteral("skin"), QStringLiteral("5")), AvatarSlotTypeError);
    EXPECT_THROW((void)parts.withSlot(QStringLiteral("face"), 1), AvatarSlotTypeError);
}

TEST(AvatarPartsTest, VersionsAndDrawability)
{
    AvatarParts v1;
    v1.glasses = QStringLiteral("round");
    v1.headwear = QStringLiteral("cap");
    v1.prop = QStringLiteral("book");
    EXPECT_EQ(v1.lowestVersion(), 1);
    EXPECT_EQ(v1.withSlot(QStringLiteral("outfit"), QStringLiteral("gown")).lowestVersion(), 2);
    EXPECT_EQ(v1.withSlot(QStringLiteral("glasses"), QStringLiteral("eyepatch")).lowestVersion(), 2);
    EXPECT_EQ(v1.withSlot(QStringLiteral("prop"), QStringLiteral("parrot")).lowestVersion(), 2);
    EXPECT_EQ(v1.withVersion(2).version, 2);
    EXPECT_EQ(v1.withVersion(2).withVersion(1), v1);

    const std::pair<AvatarParts, bool> rows[] = {
        {AvatarParts{}, true},
        {AvatarParts{}.withVersion(2), true},
        {AvatarParts{}.withVersion(3), false},
        {AvatarParts{}.withVersion(0), false},
        {AvatarParts{}.withSlot(QStringLiteral("face"), QStringLiteral("triangle")), false},
         {AvatarParts{}.withSlot(QStringLiteral("face"), QStringLiteral("heart")), true},
         };
    for (const auto& [parts, drawable] : rows)
        EXPECT_EQ(parts.drawable(), drawable) << parts.toString().toStdString();
}

TEST(AvatarPartsTest, TextFormEqualityAndHash)
{
    AvatarParts parts;
    parts.hair = QStringLiteral("x%1");
    EXPECT_EQ(
        parts.toString(),
        QStringLiteral("AvatarParts(v1, round, skin 2, x%1/black, round, happy, glasses none, headwear none, "
                                               "prop none, outfit plain, top 5, background 7)"));
    const AvatarParts other = parts.withSlot(QStringLiteral("top"), 6);
    EXPECT_NE(other, parts);
    EXPECT_NE(qHash(other), qHash(parts));
    EXPECT_EQ(qHash(parts), qHash(AvatarParts(parts)));
    EXPECT_NE(qHash(AvatarParts{}.withVersion(2)), qHash(AvatarParts{}));
}

TEST(AvatarLook, WhatShowsForWhichInput)
{
    AvatarParts parts;
    parts.background = 3;
    struct Row
    {
        const char* what;
        QMAvatarInput input;
        QMAvatarContent content;
        QColor disc;
    };
    const Row rows[] = {
        {"built face on its background",
         {.name = u"Ada"_s, .parts = parts},
         QMAvatarContent::builtFace,
         paletteColour(3)},
        {"background 12",
         {.name = u"Ada"_s, .parts = parts.withSlot(u"background"_s, 12)},
         QMAvatarContent::builtFace,
         paletteColour(7)},
        {"background -1",
         {.parts = parts.withSlot(u"background"_s, -1)},
         QMAvatarContent::builtFace,
         paletteColour(7)},
        {"parts of version 3",
         {.name = u"abc"_s, .parts = parts.withVersion(3)},
         QMAvatarContent::initials,
         paletteColour(6)},
        {"unknown face",
         {.name = u"abc"_s, .parts = parts.withSlot(u"face"_s, u"blob"_s)},
         QMAvatarContent::initials,
         paletteColour(6)},
        {"illustration",
         {.name = u"abc"_s, .illustrationKey = u"owl"_s, .colourIndex = 2},
         QMAvatarContent::illustration,
         paletteColour(2)},
        {"unknown illustration",
         {.name = u"abc"_s, .illustrationKey = u"unicorn"_s},
         QMAvatarContent::initials,
         paletteColour(6)},
        {"own colour", {.name = u"abc"_s, .colourIndex = 11}, QMAvatarContent::initials, paletteColour(11)},
        {"colour outside the palette",
         {.name = u"abc"_s, .colourIndex = 12},
         QMAvatarContent::initials,
         paletteColour(6)},
        {"illustration without a name",
         {.name = u"  "_s, .illustrationKey = u"owl"_s},
         QMAvatarContent::personIcon,
         QColor::fromRgba(QMAvatar::iconDiscLight)},
        {"no name", {}, QMAvatarContent::personIcon, QColor::fromRgba(QMAvatar::iconDiscLight)},
        {"anonymous",
         {.name = u"Ada"_s, .anonymous = true, .parts = parts},
         QMAvatarContent::personIcon,
         QColor::fromRgba(QMAvatar::iconDiscLight)},
    };
    for (const Row& row : rows) {
        const QMAvatarLook look = QMAvatar::lookOf(row.input, Brightness::light);
        EXPECT_EQ(look.content, row.content) << row.what;
        EXPECT_EQ(look.disc, row.disc) << row.what;
    }
    EXPECT_EQ(QMAvatar::lookOf({}, Brightness::dark).disc, QColor::fromRgba(0xFF2C3044));
    EXPECT_EQ(QMAvatar::lookOf({.name = u"  blue green  team "_s}, Brightness::light).initials, u"BT"_s);
}

TEST(BuiltFace, LayersInOrderWithTheirTints)
{
    AvatarParts parts;
    parts.outfit = QStringLiteral("gown");
    parts.glasses = QStringLiteral("round");
    parts.headwear = QStringLiteral("cap");
    parts.prop = QStringLiteral("book");
    parts.hair = QStringLiteral("locs");
    parts.hairColour = QStringLiteral("auburn");
    parts.skin = 6;
    parts.top = 1;
    const QList<BuiltFaceLayer> layers = QMAvatar::builtFaceLayers(parts, 48);
    EXPECT_EQ(pathsOf(layers),
              (QStringList{"top/top", "top/top-line", "outfit/gown", "hair/locs-back", "face/round",
                           "face/round-line", "eyes/round", "mood/happy", "glasses/round", "hair/locs-front",
                           "hair/locs-line", "headwear/cap", "prop/book"}));
    EXPECT_EQ(tintOf(layers, u"top/top"_s), paletteColour(1));
    EXPECT_EQ(tintOf(layers, u"face/round"_s), QColor::fromRgba(QMAvatar::skinTones()[6]));
    EXPECT_EQ(tintOf(layers, u"hair/locs-front"_s), QColor::fromRgba(0xFF8E3B22));
    EXPECT_EQ(tintOf(layers, u"hair/locs-back"_s), QColor::fromRgba(0xFF8E3B22));
    EXPECT_EQ(tintOf(layers, u"headwear/cap"_s), std::nullopt);
    EXPECT_EQ(tintOf(layers, u"hair/locs-line"_s), std::nullopt);
}

TEST(BuiltFace, CoveringHeadwearHidesTheHairAndTakesTheTopColour)
{
    for (const QString& headwear : {u"hijab"_s, u"gele"_s}) {
        const AvatarParts parts = AvatarParts{}.withSlot(u"headwear"_s, headwear).withSlot(u"top"_s, 9);
        const QList<BuiltFaceLayer> layers = QMAvatar::builtFaceLayers(parts, 48);
        for (const QString& path : pathsOf(layers))
            EXPECT_FALSE(path.startsWith(QLatin1String("hair/"))) << path.toStdString();
        EXPECT_EQ(pathsOf(layers).mid(pathsOf(layers).size() - 2),
                  (QStringList{u"headwear/"_s + headwear, u"headwear/"_s + headwear + u"-line"_s}));
        EXPECT_EQ(tintOf(layers, u"headwear/"_s + headwear), paletteColour(9));
    }
}

TEST(BuiltFace, OutOfRangeColoursAndSmallSizes)
{
    AvatarParts parts =
        AvatarParts{}.withSlot(u"skin"_s, 9).withSlot(u"top"_s, 40).withSlot(u"hairColour"_s, u"blue"_s);
    parts.mood = QStringLiteral("cheeky");
    parts.prop = QStringLiteral("calculator");
    auto layers = QMAvatar::builtFaceLayers(parts, 48);
    EXPECT_EQ(tintOf(layers, u"face/round"_s), QColor::fromRgba(QMAvatar::skinTones()[2]));
    EXPECT_EQ(tintOf(layers, u"top/top"_s), paletteColour(5));
    EXPECT_EQ(tintOf(layers, u"hair/short-natural-front"_s), QColor::fromRgba(0xFF24202A));

    struct Row
    {
        int size;
        const char* prop;
        const char* mood;
        bool propDrawn;
    };
    const Row rows[] = {
        {48, "calculator", "mood/cheeky", true},  {36, "calculator", "mood/cheeky", true},
        {35, "calculator", "mood/cheeky", false}, {31, "calculator", "mood/calm", false},
        {24, "headphones", "mood/calm", true},    {24, "none", "mood/calm", false},
    };
    for (const Row& row : rows) {
        layers = QMAvatar::builtFaceLayers(parts.withSlot(u"prop"_s, QLatin1String(row.prop)), row.size);
        EXPECT_TRUE(pathsOf(layers).contains(QLatin1String(row.mood))) << row.size;
        EXPECT_EQ(pathsOf(layers).contains(u"prop/"_s + QLatin1String(row.prop)), row.propDrawn)
            << row.size << row.prop;
    }
    // The lab coat sits under the hair and face at any size.
    layers = QMAvatar::builtFaceLayers(parts.withSlot(u"prop"_s, u"lab-coat"_s), 24);
    EXPECT_EQ(pathsOf(layers).indexOf(u"prop/lab-coat"_s), 2);
    EXPECT_EQ(pathsOf(layers).count(u"prop/lab-coat"_s), 1);
}

TEST(AvatarArtwork, EveryLayerTheFaceCanAskForIsInTheBundle)
{
    QSet<QString> paths;
    const AvatarParts base;
    for (const auto& [slot, values] : AvatarParts::options())
        for (const QString& value : values) {
            for (const AvatarParts& parts :
                 {base.withSlot(slot, value), base.withSlot(slot, value).withSlot(u"headwear"_s, u"hijab"_s)})
                for (const BuiltFaceLayer& layer : QMAvatar::builtFaceLayers(parts, 48))
                    paths.insert(layer.path);
        }
    for (const QString& path : paths) {
        const QImage image = AssetImages::image(QMAvatar::partAsset(path));
        EXPECT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.width(), image.height()) << path.toStdString();
    }
    EXPECT_EQ(QMAvatar::illustrations().size(), 25);
    for (const QString& key : QMAvatar::illustrations()) {
        EXPECT_TRUE(QMAvatar::hasIllustration(key));
        EXPECT_EQ(QMAvatar::illustrationAsset(key), u"assets/avatars/"_s + key + u".png"_s);
        EXPECT_TRUE(AssetImages::exists(QMAvatar::illustrationAsset(key))) << key.toStdString();
    }
    EXPECT_FALSE(QMAvatar::hasIllustration(std::nullopt));
}

QImage paintAvatar(const QMAvatarInput& input, const std::optional<QPixmap>& picture = std::nullopt)
{
    QImage image(input.size, input.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QMAvatar::paint(painter, QRectF(0, 0, input.size, input.size), input, picture, Brightness::light);
    return image;
}

TEST(AvatarDrawing, DiscContentAndMissingParts)
{
    const int size = 96;
    // The disc colour shows at the rim; the corners stay empty.
    const QImage initials = paintAvatar({.name = u"Ada Obi"_s, .colourIndex = 4, .size = size});
    EXPECT_EQ(QColor(initials.pixel(size / 2, 3)), paletteColour(4));
    EXPECT_EQ(qAlpha(initials.pixel(1, 1)), 0);
    // White initials in the middle.
    int white = 0;
    for (int y = size / 3; y < 2 * size / 3; ++y)
        for (int x = size / 3; x < 2 * size / 3; ++x)
            if (QColor(initials.pixel(x, y)).lightness() > 230) ++white;
    EXPECT_GT(white, 20);

    // A built face with its face shape missing still draws the rest.
    AvatarParts parts;
    QPixmapCache::clear();
    AssetImages::setLookupForTesting([](const QString& path) {
        return path.endsWith(QLatin1String("/face/round.png")) ? QImage() : AssetImages::fromBundle(path);
    });
    const QImage missing = paintAvatar({.name = u"Ada"_s, .size = size, .parts = parts});
    AssetImages::setLookupForTesting({});
    QPixmapCache::clear();
    const QImage whole = paintAvatar({.name = u"Ada"_s, .size = size, .parts = parts});
    const QPoint cheek(size * 100 / 256, size * 160 / 256);
    const QPoint shoulder(size / 4, int(size * 0.9));
    EXPECT_NE(missing.pixel(cheek), whole.pixel(cheek));
    EXPECT_EQ(missing.pixel(shoulder), whole.pixel(shoulder));
    EXPECT_EQ(QColor(missing.pixel(cheek)), paletteColour(7)); // the disc shows through
}

// A picture that arrives when the test says so.
class ManualSource : public QMImageSource
{
public:
    explicit ManualSource(QString key) : _key(std::move(key)) {}
    QString cacheKey() const override { return _key; }
    void load(std::function<void(QImage)> done, std::function<void(QString)> failed) const override
    {
        ++loads;
        _done = std::move(done);
        _failed = std::move(failed);
    }
    void arrive(QColor colour) const
    {
        QImage image(40, 20, QImage::Format_ARGB32);
        image.fill(colour);
        _done(image);
    }
    void fail() const { _failed(QStringLiteral("gone")); }
    mutable int loads = 0;

private:
    QString _key;
    mutable std::function<void(QImage)> _done;
    mutable std::function<void(QString)> _failed;
};

TEST(AvatarPicture, ShowsWhenItArrivesAndFallsBackWhenItFails)
{
    QPixmapCache::clear();
    auto source = std::make_shared<ManualSource>(u"test-picture:1"_s);
    QMAvatar avatar({.name = u"Ada"_s, .size = 40, .picture = source});
    EXPECT_EQ(source->loads, 1);
    EXPECT_FALSE(avatar.showsPicture());
    EXPECT_EQ(avatar.fallbackContent(), QMAvatarContent::initials);
    source->arrive(Qt::green);
    EXPECT_TRUE(avatar.showsPicture());

    // A second avatar of the same picture has it at once; nothing loads again.
    QMAvatar again({.name = u"Ada"_s, .size = 40, .picture = source});
    EXPECT_TRUE(again.showsPicture());
    EXPECT_EQ(source->loads, 1);

    // Anonymous rows never show the picture.
    QMAvatar anonymous({.name = u"Ada"_s, .size = 40, .anonymous = true, .picture = source});
    EXPECT_FALSE(anonymous.showsPicture());

    auto broken = std::make_shared<ManualSource>(u"test-picture:2"_s);
    QMAvatar failing({.name = u"Ada"_s, .size = 40, .picture = broken});
    broken->fail();
    EXPECT_FALSE(failing.showsPicture());
    EXPECT_FALSE(QMImageCache::instance().loading(broken->cacheKey()));
    // The next avatar asks for the picture again.
    QMAvatar retry({.name = u"Ada"_s, .size = 40, .picture = broken});
    EXPECT_EQ(broken->loads, 2);
    broken->arrive(Qt::blue);
    EXPECT_TRUE(retry.showsPicture());
}

TEST(AvatarPicture, ThePictureCoversTheDisc)
{
    QImage wide(60, 30, QImage::Format_ARGB32);
    wide.fill(Qt::white);
    for (int y = 0; y < 30; ++y)
        for (int x = 15; x < 45; ++x)
            wide.setPixel(x, y, qRgb(255, 0, 0));
    const QImage drawn = paintAvatar({.name = u"Ada"_s, .size = 40}, QPixmap::fromImage(wide));
    // The centre square of the wide picture fills the circle: red at its left and right rims.
    EXPECT_EQ(QColor(drawn.pixel(3, 20)), QColor(Qt::red));
    EXPECT_EQ(QColor(drawn.pixel(36, 20)), QColor(Qt::red));
}

TEST(ResizedSource, FitsInsideItsSquareAndNamesItsSide)
{
    auto inner = std::make_shared<ManualSource>(u"pic"_s);
    QMResizedImageSource resized(inner, 20);
    EXPECT_EQ(resized.cacheKey(), u"pic@20"_s);
    QImage got;
    resized.load([&](QImage image) { got = image; }, [](QString) {});
    inner->arrive(Qt::red);
    EXPECT_EQ(got.size(), QSize(20, 10));
    EXPECT_EQ(QMResizedImageSource::fitInside(QImage(30, 20, QImage::Format_ARGB32), 48).size(),
              QSize(30, 20));
}

} // namespace
} // namespace qm
