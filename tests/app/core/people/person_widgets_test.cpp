// The person avatar and name: turning the server's avatar record into what the kit draws,
// uploaded pictures through the avatar picture service (arriving, failing, tried again), the
// "avatars" switch, and names with their aliases and suffixes.
#include "app/core/organisation/people/avatar_picture_decoded.h"
#include "app/core/organisation/people/avatar_picture_service.h"
#include "app/core/people/person_avatar.h"
#include "app/core/people/person_name.h"
#include "app/core/preferences/feature_flag_service.h"
#include "box_settle.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "task_probe.h"
#include "theme/theme_host.h"

#include <QApplication>
#include <QBuffer>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonObject>
#include <QPixmapCache>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace Qt::Literals::StringLiterals;
using qm::api::AvatarDto;
using qm::api::AvatarSpecDto;

AvatarDto record(std::optional<QString> kind)
{
    AvatarDto dto;
    dto.kind = std::move(kind);
    return dto;
}

TEST(PersonAvatarParts, MissingSpecValuesTakeTheDefaults)
{
    AvatarSpecDto onlyFace;
    onlyFace.face = u"heart"_s;
    AvatarParts expected;
    expected.face = u"heart"_s;
    const AvatarParts parts = PersonAvatar::partsOf(onlyFace);
    EXPECT_EQ(parts, expected);
    EXPECT_EQ(parts.version, 1);
    EXPECT_EQ(parts.skin, 2);
    EXPECT_EQ(parts.top, 5);
    EXPECT_EQ(parts.background, 7);
    EXPECT_EQ(parts.hair, u"short-natural"_s);
    EXPECT_EQ(parts.mood, u"happy"_s);
    EXPECT_EQ(parts.outfit, u"plain"_s);

    AvatarSpecDto full;
    full.v = 2;
    full.face = u"oval"_s;
    full.skin = 6;
    full.hair = u"locs"_s;
    full.hairColour = u"auburn"_s;
    full.eyes = u"wide"_s;
    full.mood = u"shy"_s;
    full.glasses = u"sunglasses"_s;
    full.headwear = u"cap"_s;
    full.prop = u"book"_s;
    full.outfit = u"gown"_s;
    full.top = 3;
    full.background = 11;
    EXPECT_EQ(PersonAvatar::specOf(PersonAvatar::partsOf(full)), full);
}

TEST(PersonAvatarParts, APlainOutfitIsSentAsAbsent)
{
    AvatarParts parts;
    const AvatarSpecDto spec = PersonAvatar::specOf(parts);
    EXPECT_FALSE(spec.outfit.has_value());
    EXPECT_EQ(spec.v, 1);
    EXPECT_EQ(spec.face, u"round"_s);
    EXPECT_EQ(spec.background, 7);
    EXPECT_EQ(PersonAvatar::partsOf(spec), parts);
    EXPECT_EQ(PersonAvatar::specOf(parts.withSlot(u"outfit"_s, u"jersey"_s)).outfit, u"jersey"_s);
}

TEST(PersonAvatarRecord, WhatEachKindGivesTheAvatar)
{
    AvatarSpecDto spec;
    spec.hair = u"afro"_s;
    AvatarParts afro;
    afro.hair = u"afro"_s;

    AvatarDto illustrated = record(u"ILLUSTRATED"_s);
    illustrated.choice = u"owl"_s;
    illustrated.spec = spec;
    AvatarDto built = record(u"BUILT"_s);
    built.spec = spec;
    built.choice = u"owl"_s;
    AvatarDto builtWithoutSpec = record(u"BUILT"_s);
    AvatarDto picture = record(u"PICTURE"_s);
    picture.pictureId = u"p1"_s;
    picture.pictureUrl = u"https://files.test/p1"_s;
    picture.choice = u"fox"_s;
    picture.spec = spec;
    AvatarDto pictureEmptyUrl = picture;
    pictureEmptyUrl.pictureUrl = QString();
    AvatarDto pictureNoId = picture;
    pictureNoId.pictureId.reset();
    AvatarDto pictureBare = record(u"PICTURE"_s);
    pictureBare.pictureId = u"p2"_s;
    pictureBare.pictureUrl = u"https://files.test/p2"_s;
    AvatarDto initials = record(u"INITIALS"_s);
    initials.choice = u"owl"_s;
    initials.spec = spec;

    struct Row
    {
        const char* what;
        std::optional<AvatarDto> avatar;
        std::optional<QString> illustration;
        std::optional<QString> fallbackIllustration;
        std::optional<AvatarParts> fallbackBuilt;
        bool picture;
    };
    const Row rows[] = {
        {"illustrated", illustrated, u"owl"_s, u"owl"_s, std::nullopt, false},
        {"built", built, std::nullopt, std::nullopt, afro, false},
        {"built without spec", builtWithoutSpec, std::nullopt, std::nullopt, std::nullopt, false},
        {"picture", picture, std::nullopt, u"fox"_s, afro, true},
        {"picture with an empty address", pictureEmptyUrl, std::nullopt, u"fox"_s, afro, false},
        {"picture without an id", pictureNoId, std::nullopt, u"fox"_s, afro, false},
        {"picture alone", pictureBare, std::nullopt, std::nullopt, std::nullopt, true},
        {"initials", initials, std::nullopt, std::nullopt, std::nullopt, false},
        {"no record", std::nullopt, std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(PersonAvatar::illustrationKeyOf(row.avatar), row.illustration);
        EXPECT_EQ(PersonAvatar::fallbackIllustrationKeyOf(row.avatar), row.fallbackIllustration);
        EXPECT_EQ(PersonAvatar::fallbackBuiltOf(row.avatar), row.fallbackBuilt);
        EXPECT_EQ(row.avatar && PersonAvatar::pictureOf(*row.avatar) != nullptr, row.picture);
    }
    EXPECT_EQ(PersonAvatar::builtOf(built), afro);
    EXPECT_EQ(PersonAvatar::builtOf(picture), std::nullopt);
    const auto image = PersonAvatar::pictureOf(picture);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pictureId(), u"p1"_s);
    EXPECT_EQ(image->pictureUrl(), u"https://files.test/p1"_s);
    EXPECT_TRUE(image->persist());
}

TEST(AvatarPictureImageTest, SameIdSameImageAndResizedToThePixelSide)
{
    const auto a = std::make_shared<AvatarPictureImage>(u"pic-a"_s, u"https://one"_s, true);
    const auto b = std::make_shared<AvatarPictureImage>(u"pic-a"_s, u"https://two"_s, false);
    EXPECT_TRUE(*a == *b);
    EXPECT_EQ(a->cacheKey(), b->cacheKey());
    EXPECT_NE(a->cacheKey(), AvatarPictureImage(u"pic-b"_s, u"https://one"_s, true).cacheKey());
    EXPECT_EQ(a->describe(), u"AvatarPictureImage(pic-a)"_s);
    EXPECT_TRUE(AvatarPictureDecoded::keysOf(u"pic-a"_s).contains(a->cacheKey()));

    struct Row
    {
        qreal size, ratio;
        int side; // 0: the image itself
    };
    const Row rows[] = {{32, 1.5, 48}, {31, 1.25, 39}, {40, 1, 40}, {24, 2, 48},
                        {0.5, 1, 1},   {0.2, 0.5, 1},  {0, 2, 0}};
    for (const Row& row : rows) {
        const QMImageSourcePtr drawn = a->drawnAt(row.size, row.ratio);
        if (row.side == 0) {
            EXPECT_EQ(drawn.get(), a.get()) << row.size;
            continue;
        }
        const auto* resized = dynamic_cast<const QMResizedImageSource*>(drawn.get());
        ASSERT_NE(resized, nullptr) << row.size;
        EXPECT_EQ(resized->side(), row.side) << row.size << " at " << row.ratio;
        EXPECT_TRUE(AvatarPictureDecoded::keysOf(u"pic-a"_s).contains(resized->cacheKey()));
    }
    // Other sources pass unchanged.
    const QMImageSourcePtr other = std::make_shared<QMResizedImageSource>(a, 10);
    EXPECT_EQ(PersonAvatar::drawnAt(other, nullptr, 40).get(), other.get());
}

// Storage that hands out picture bytes, or fails, and counts its downloads.
class PersonFakeStorage : public AvatarStorageClient
{
public:
    QCoro::Task<> put(QUrl, QByteArray, QString) override { co_return; }
    QCoro::Task<QByteArray> get(QUrl url) override
    {
        ++downloads;
        lastUrl = url;
        if (failing) throw std::runtime_error("offline");
        co_return bytes;
    }
    QByteArray bytes;
    bool failing = false;
    int downloads = 0;
    QUrl lastUrl;
};

QByteArray personPngOf(QColor colour, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PersonAvatarFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        box = KeyValueBox::open(dir.filePath(u"box"_s), u"default"_s);
        flags = registry.put(std::make_shared<FeatureFlagService>(nullptr, *box));
        setAvatars(true);
        storage = std::make_shared<PersonFakeStorage>();
        QPixmapCache::clear();
    }
    void TearDown() override { testing::settleBox(*box); }

    void setAvatars(bool on)
    {
        auto written =
            testing::watch(box->put(FeatureFlagService::storageKey, QJsonObject{{u"avatars"_s, on}}));
        testing::spinUntil([&] { return written->done; });
    }
    void registerPictures()
    {
        registry.put(std::make_shared<AvatarPictureService>(nullptr, nullptr, nullptr, storage,
                                                            dir.filePath(u"pictures"_s)));
    }
    AvatarDto pictureRecord(const QString& id) const
    {
        AvatarDto dto = record(u"PICTURE"_s);
        dto.pictureId = id;
        dto.pictureUrl = u"https://files.test/"_s + id;
        dto.choice = u"owl"_s;
        return dto;
    }

    QTemporaryDir dir;
    std::unique_ptr<KeyValueBox> box;
    ServiceRegistry registry;
    std::shared_ptr<FeatureFlagService> flags;
    std::shared_ptr<PersonFakeStorage> storage;
};

TEST_F(PersonAvatarFixture, WithTheSwitchOffNothingIsDrawnAndNoSpaceTaken)
{
    setAvatars(false);
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* avatar = new PersonAvatar({.name = u"Ada Obi"_s, .size = 40, .trailingGap = 12}, &registry);
    layout->addWidget(avatar);
    auto* after = new QWidget;
    after->setFixedSize(20, 20);
    layout->addWidget(after);
    layout->addStretch(1);
    row.resize(200, 40);
    row.show();
    QApplication::processEvents();
    EXPECT_FALSE(avatar->drawn());
    EXPECT_EQ(avatar->size(), QSize(0, 0));
    EXPECT_TRUE(avatar->isHidden());
    EXPECT_EQ(after->x(), 0); // not even the layout's spacing
    avatar->show();
    EXPECT_TRUE(avatar->isHidden());

    setAvatars(true);
    avatar->setInput(avatar->input());
    QApplication::processEvents();
    EXPECT_TRUE(avatar->drawn());
    EXPECT_FALSE(avatar->isHidden());
    EXPECT_EQ(avatar->size(), QSize(52, 40));
}

TEST_F(PersonAvatarFixture, TheTrailingGapFollowsTheAvatar)
{
    struct Row
    {
        int gap;
        int width;
    };
    for (const Row row : {Row{0, 32}, Row{8, 40}, Row{12, 44}, Row{-4, 32}}) {
        PersonAvatar avatar({.name = u"Ada"_s, .size = 32, .trailingGap = row.gap}, &registry);
        EXPECT_EQ(avatar.width(), row.width) << row.gap;
        EXPECT_EQ(avatar.avatar()->input().size, 32);
    }
    AvatarDto built = record(u"BUILT"_s);
    built.spec = AvatarSpecDto{};
    built.colour = 4;
    PersonAvatar avatar({.name = u"Ada"_s, .avatar = built, .size = 48}, &registry);
    EXPECT_EQ(avatar.avatar()->input().colourIndex, 4);
    EXPECT_EQ(avatar.avatar()->input().parts, AvatarParts{});
    EXPECT_EQ(avatar.avatar()->input().picture, nullptr);
}

TEST_F(PersonAvatarFixture, AnUploadedPictureShowsOnceItsBytesArrive)
{
    registerPictures();
    storage->bytes = personPngOf(Qt::red, {300, 200});
    PersonAvatar avatar(
        {.name = u"Ada"_s, .avatar = pictureRecord(u"0000aaaa-0000-0000-0000-000000000001"_s), .size = 40},
        &registry);
    // The owl shows until the picture has arrived (here it arrives without waiting).
    EXPECT_EQ(avatar.avatar()->fallbackContent(), QMAvatarContent::illustration);
    ASSERT_TRUE(testing::spinUntil([&] { return avatar.avatar()->showsPicture(); }));
    EXPECT_EQ(storage->downloads, 1);
    EXPECT_EQ(storage->lastUrl, QUrl(u"https://files.test/0000aaaa-0000-0000-0000-000000000001"_s));

    // The decoded picture fits the avatar's pixel square.
    const auto* resized = dynamic_cast<const QMResizedImageSource*>(avatar.avatar()->input().picture.get());
    ASSERT_NE(resized, nullptr);
    const auto cached = QMImageCache::instance().find(resized->cacheKey());
    ASSERT_TRUE(cached);
    EXPECT_LE(cached->width(), resized->side());
    EXPECT_LE(cached->height(), resized->side());

    // Forgetting the picture throws its decoded images away.
    AvatarPictureDecoded::evict({u"0000aaaa-0000-0000-0000-000000000001"_s});
    EXPECT_FALSE(QMImageCache::instance().find(resized->cacheKey()));
}

TEST_F(PersonAvatarFixture, AFailedPictureLeavesTheFallbackAndIsTriedAgainLater)
{
    registerPictures();
    storage->failing = true;
    const AvatarDto dto = pictureRecord(u"0000aaaa-0000-0000-0000-000000000002"_s);
    {
        PersonAvatar avatar({.name = u"Ada"_s, .avatar = dto, .size = 40}, &registry);
        ASSERT_TRUE(testing::spinUntil([&] { return storage->downloads == 1; }));
        QApplication::processEvents();
        EXPECT_FALSE(avatar.avatar()->showsPicture());
        EXPECT_EQ(avatar.avatar()->fallbackContent(), QMAvatarContent::illustration);
    }
    storage->failing = false;
    storage->bytes = personPngOf(Qt::blue, {64, 64});
    PersonAvatar again({.name = u"Ada"_s, .avatar = dto, .size = 40}, &registry);
    ASSERT_TRUE(testing::spinUntil([&] { return again.avatar()->showsPicture(); }));
    EXPECT_EQ(storage->downloads, 2);
}

TEST_F(PersonAvatarFixture, WithoutThePictureServiceTheFallbackStays)
{
    const auto picture =
        std::make_shared<AvatarPictureImage>(u"p9"_s, u"https://files.test/p9"_s, true, &registry);
    QString failure;
    bool done = false;
    picture->load([&](QImage) { done = true; }, [&](QString error) { failure = error; });
    EXPECT_FALSE(done);
    EXPECT_EQ(failure, u"No picture service"_s);

    PersonAvatar avatar({.name = u"Ada"_s, .avatar = pictureRecord(u"p9"_s), .size = 40}, &registry);
    QApplication::processEvents();
    EXPECT_FALSE(avatar.avatar()->showsPicture());
}

TEST_F(PersonAvatarFixture, UndecodableBytesLeaveTheFallback)
{
    registerPictures();
    storage->bytes = "not a picture";
    PersonAvatar avatar(
        {.name = u"Ada"_s, .avatar = pictureRecord(u"0000aaaa-0000-0000-0000-000000000003"_s), .size = 40},
        &registry);
    ASSERT_TRUE(testing::spinUntil([&] { return storage->downloads == 1; }));
    ASSERT_TRUE(testing::spinUntil(
        [&] { return !QMImageCache::instance().loading(avatar.avatar()->input().picture->cacheKey()); }));
    EXPECT_FALSE(avatar.avatar()->showsPicture());
}

TEST(PersonNameTest, ShownNameAliasAndSuffix)
{
    struct Row
    {
        std::optional<QString> name, alias, suffix;
        QString fallback;
        QString shown;
    };
    const Row rows[] = {
        {u"  Ada Obi  "_s, u"Ada Obi"_s, std::nullopt, u"Member"_s, u"Ada Obi"_s},
        {u"  Ada Obi  "_s, u" Adaeze "_s, std::nullopt, u"Member"_s, u"Ada Obi \u00B7 Adaeze"_s},
        {u"   "_s, std::nullopt, std::nullopt, u"Member"_s, u"Member"_s},
        {std::nullopt, u"Ace"_s, std::nullopt, u"Student"_s, u"Student \u00B7 Ace"_s},
        {u"Ada"_s, u"  "_s, u"Class coordinator"_s, u""_s, u"Ada \u00B7 Class coordinator"_s},
        {u"Ada"_s, u"ada"_s, u""_s, u""_s, u"Ada \u00B7 ada"_s},
        {u""_s, std::nullopt, std::nullopt, u""_s, u""_s},
    };
    for (const Row& row : rows) {
        PersonName name(
            {.name = row.name, .alias = row.alias, .fallback = row.fallback, .suffix = row.suffix});
        EXPECT_EQ(name.text(), row.shown);
        EXPECT_EQ(name.accessibleName(), row.shown);
    }
    EXPECT_EQ(PersonName::plain(std::nullopt, std::nullopt), u"someone"_s);
    EXPECT_EQ(PersonName::plain(u"  "_s, u"Ace"_s), u"someone \u00B7 Ace"_s);
    EXPECT_EQ(PersonName::plain(u" Ada "_s, u"Ada"_s), u"Ada"_s);
    EXPECT_EQ(PersonName::shownAlias(u"Ada"_s, u" Ace "_s), u"Ace"_s);
    EXPECT_EQ(PersonName::shownAlias(u"Ada"_s, std::nullopt), std::nullopt);
}

TEST(PersonNameTest, AliasAndSuffixTakeTheSecondaryColour)
{
    for (Brightness brightness : {Brightness::light, Brightness::dark}) {
        ThemeHost::instance().setBrightness(brightness);
        const AppTheme& theme = activeTheme();
        TextStyle style = theme.textTheme.titleSmall;
        const TextRuns runs = PersonName::runsOf(
            {.name = u"Ada"_s, .alias = u"Ace"_s, .style = style, .suffix = u"Class coordinator"_s}, theme);
        ASSERT_EQ(runs.runs().size(), 3);
        EXPECT_EQ(runs.runs()[0].style.color, style.color);
        EXPECT_EQ(runs.runs()[0].style.size, style.size);
        EXPECT_EQ(runs.runs()[1].style.color,
                  QColor::fromRgba(brightness == Brightness::dark ? 0xFFAEB4C7 : 0xFF5A6178));
        EXPECT_EQ(runs.runs()[2].style.color, runs.runs()[1].style.color);
        EXPECT_EQ(runs.runs()[2].style.size, style.size);
    }
    ThemeHost::instance().setBrightness(Brightness::light);
    // Without a style the theme's body style.
    EXPECT_EQ(PersonName::runsOf({.name = u"Ada"_s}, activeTheme()).runs()[0].style.size,
              activeTheme().textTheme.bodyMedium.size);
}

TEST(PersonNameTest, OneLineWithAnEllipsisStaysOneLine)
{
    PersonName name({.name = u"Adaeze Chinwendu Okonkwo-Adeyemi"_s,
                     .alias = u"The Quiet One"_s,
                     .fallback = u"Member"_s,
                     .maxLines = 1,
                     .overflow = PersonNameOverflow::ellipsis});
    const int oneLine = name.heightForWidth(1000);
    EXPECT_EQ(name.heightForWidth(80), oneLine);
    PersonName wrapping({.name = u"Adaeze Chinwendu Okonkwo-Adeyemi"_s, .fallback = u"Member"_s});
    EXPECT_GT(wrapping.heightForWidth(80), oneLine);
}

} // namespace
} // namespace qm
