// The profile page: the colour count and the illustrations on offer, the choices with no, a
// built and a picture avatar, one change at a time, the check poll of a new picture (every 3 s
// on the page's clock, at most 10 re-reads, stopping when the status moves on or the page
// closes), the picture rows and notes, and the upload page answering "build". Shots under
// shots/account/.
#include "app/core/navigation/routes.h"
#include "app/features/account/controllers/profile_controller.h"
#include "app/features/account/views/picture_note.h"
#include "app/features/account/views/profile_view.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "qt_printers.h"
#include "screen_harness.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

using qm::ProfileController;
using namespace std::chrono_literals;

QCoro::Task<std::optional<qm::api::UserProfile>> profileTask(std::optional<qm::api::UserProfile> p)
{
    co_return p;
}
QCoro::Task<qm::api::AvatarCatalogueDto> catalogueTask(qm::api::AvatarCatalogueDto c) { co_return c; }
QCoro::Task<qm::api::UserProfile> savedTask(qm::api::UserProfile p) { co_return p; }
QCoro::Task<qm::api::UserProfile> refusedSave()
{
    throw std::runtime_error("refused");
    co_return qm::api::UserProfile{};
}
QCoro::Task<qm::api::MyAvatarPicturesDto> picturesTask(qm::api::MyAvatarPicturesDto p) { co_return p; }
QCoro::Task<qm::api::MyAvatarPicturesDto> picturesFail()
{
    throw std::runtime_error("offline");
    co_return qm::api::MyAvatarPicturesDto{};
}
QCoro::Task<> profileReplyDone() { co_return; }
QCoro::Task<std::optional<QVariant>> pageAnswer(std::optional<QVariant> v) { co_return v; }

qm::api::AvatarDto avatarOf(const QString& kind, std::optional<QString> choice = std::nullopt,
                            std::optional<qint64> colour = std::nullopt)
{
    qm::api::AvatarDto a;
    a.kind = kind;
    a.choice = choice;
    a.colour = colour;
    return a;
}

qm::api::AvatarPictureDto pictureOf(const QString& id, const QString& status)
{
    qm::api::AvatarPictureDto p;
    p.pictureId = id;
    p.status = status;
    p.pictureUrl = QStringLiteral("https://pictures.quillmere.test/") + id + QStringLiteral(".png");
    return p;
}

struct ProfileRig
{
    qm::FakeClock clock;
    std::optional<qm::api::AvatarDto> avatar;
    qm::api::AvatarCatalogueDto catalogue;
    bool picturesOn = true;
    bool pictureService = true;
    std::function<qm::api::MyAvatarPicturesDto(int)> pictures = [](int) {
        return qm::api::MyAvatarPicturesDto{};
    };
    int pictureReads = 0;
    bool picturesFailAfterFirst = false;
    std::vector<qm::AvatarChoice> saves;
    bool refuseSaves = false;
    std::vector<QString> opened;
    std::function<std::optional<QVariant>(const QString&)> answers = [](const QString&) {
        return std::optional<QVariant>();
    };
    std::vector<QString> removed;

    ProfileRig()
    {
        catalogue.keys =
            std::vector<QString>{QStringLiteral("owl"), QStringLiteral("fox"), QStringLiteral("cat")};
        catalogue.colours = 8;
    }

    ProfileController::Deps deps()
    {
        ProfileController::Deps d;
        d.me = [this] {
            qm::api::UserProfile me;
            me.displayName = QStringLiteral("Ada Sule");
            me.avatar = avatar;
            return profileTask(me);
        };
        d.catalogue = [this] { return catalogueTask(catalogue); };
        d.setAvatar = [this](qm::AvatarChoice choice) {
            saves.push_back(choice);
            if (refuseSaves) return refusedSave();
            avatar = avatarOf(choice.kind, choice.choice, choice.colour);
            qm::api::UserProfile answer;
            answer.avatar = avatar;
            return savedTask(answer);
        };
        if (pictureService) {
            d.myPictures = [this] {
                ++pictureReads;
                if (picturesFailAfterFirst && pictureReads > 1) return picturesFail();
                return picturesTask(pictures(pictureReads));
            };
            d.usePicture = [this](QString id) {
                avatar = avatarOf(QStringLiteral("PICTURE"), QStringLiteral("owl"), 3);
                avatar->pictureId = id;
                qm::api::UserProfile answer;
                answer.avatar = avatar;
                return savedTask(answer);
            };
            d.removePicture = [this](QString id) {
                removed.push_back(id);
                return profileReplyDone();
            };
        }
        d.picturesEnabled = [this] { return picturesOn; };
        d.toNamedForResult = [this](QString route, QVariant) {
            opened.push_back(route);
            return pageAnswer(answers(route));
        };
        d.clock = &clock;
        return d;
    }
};

class ProfilePage : public ::testing::Test
{
protected:
    void SetUp() override { QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/account")); }

    void open(ProfileRig& rig)
    {
        ProfileRig* r = &rig;
        qm::RouteEntry entry;
        entry.pattern = qm::Routes::accountProfile;
        entry.binding = qm::makeBinding([r](const qm::RouteContext& route) {
            route.services().lazyPut<ProfileController>(
                [r] { return std::make_shared<ProfileController>(r->deps()); });
        });
        entry.view = [](const qm::RouteContext& route) -> QWidget* { return new qm::ProfileView(route); };
        screen.setRoutes({entry});
        ASSERT_TRUE(screen.open(qm::Routes::accountProfile));
        ASSERT_TRUE(screen.waitFor("profile-list"));
    }

    std::shared_ptr<ProfileController> controller() { return screen.registry().find<ProfileController>(); }

    // A controller without a page, loaded.
    std::shared_ptr<ProfileController> loaded(ProfileRig& rig)
    {
        auto c = std::make_shared<ProfileController>(rig.deps());
        c->onInit();
        screen.waitUntil([&] { return !c->loading.peek(); });
        return c;
    }

    void shots(const char* name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("account/") + QLatin1String(name)))
            EXPECT_FALSE(path.isEmpty()) << name;
    }

    qm::test::ScreenHarness screen;
};

} // namespace

TEST_F(ProfilePage, TheCatalogueSetsSwatchesAndTiles)
{
    struct Case
    {
        std::optional<qint64> offered;
        int shown;
    };
    for (const Case& c : {Case{20, 12}, Case{5, 5}, Case{std::nullopt, 12}}) {
        ProfileRig rig;
        rig.catalogue.colours = c.offered;
        rig.catalogue.keys = std::vector<QString>{
            QStringLiteral("owl"), QStringLiteral("dragon"), QStringLiteral("fox"), QStringLiteral("cat")};
        rig.catalogue.retired = std::vector<QString>{QStringLiteral("fox")};
        auto profile = loaded(rig);
        EXPECT_EQ(profile->colourCount.peek(), c.shown) << c.offered.value_or(-1);
        EXPECT_EQ(profile->illustrations.peek(), (QStringList{QStringLiteral("owl"), QStringLiteral("cat")}))
                  << "a retired key and a key without a drawing get no tile";
    }
}

TEST_F(ProfilePage, WithoutAnAvatarInitialsAreWornAndNoSwatchIsSelected)
{
    ProfileRig rig;
    open(rig);
    auto c = controller();
    EXPECT_TRUE(c->wearsInitials.peek());
    EXPECT_FALSE(c->selectedColour.peek());
    EXPECT_EQ(screen.text("avatar-build"), QStringLiteral("Build my avatar"));
    for (int i = 0; i < 8; ++i) {
        auto* swatch = screen.find(QStringLiteral("avatar-colour-%1").arg(i));
        ASSERT_TRUE(swatch) << i;
        EXPECT_TRUE(swatch->accessibleDescription().isEmpty()) << i;
        EXPECT_TRUE(swatch->isEnabled());
    }
    EXPECT_FALSE(screen.find("avatar-colour-8"));
    EXPECT_EQ(screen.find("avatar-initials")->accessibleDescription(), QStringLiteral("selected"));
    EXPECT_EQ(screen.find("avatar-tile-owl")->accessibleName(), QStringLiteral("Owl"));

    ASSERT_TRUE(screen.click("avatar-colour-3"));
    ASSERT_TRUE(screen.waitUntil([&] { return rig.saves.size() == 1; }));
    EXPECT_EQ(rig.saves[0].kind, QStringLiteral("INITIALS"));
    EXPECT_EQ(rig.saves[0].colour, 3);
    ASSERT_TRUE(screen.waitUntil([&] { return c->selectedColour.peek() == 3; }));

    ASSERT_TRUE(screen.click("avatar-tile-owl"));
    ASSERT_TRUE(screen.waitUntil([&] { return rig.saves.size() == 2; }));
    EXPECT_EQ(rig.saves[1].kind, QStringLiteral("ILLUSTRATED"));
    EXPECT_EQ(rig.saves[1].choice, QStringLiteral("owl"));
    EXPECT_EQ(rig.saves[1].colour, 3);
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.find("avatar-tile-owl")->accessibleDescription() == QStringLiteral("selected");
    }));

    // The same tile and the same colour again send nothing.
    ASSERT_TRUE(screen.click("avatar-tile-owl"));
    ASSERT_TRUE(screen.click("avatar-colour-3"));
    screen.settle();
    EXPECT_EQ(rig.saves.size(), 2u);
    shots("profile-illustrated");
}

TEST_F(ProfilePage, ABuiltAvatarDisablesEverySwatchAndShowsTheBuilderNote)
{
    ProfileRig rig;
    rig.avatar = avatarOf(QStringLiteral("BUILT"), std::nullopt, 4);
    rig.avatar->spec = qm::api::AvatarSpecDto{};
    open(rig);
    auto c = controller();
    ASSERT_TRUE(c->built.peek());
    EXPECT_TRUE(screen.find("profile-built-note"));
    EXPECT_EQ(screen.text("avatar-build"), QStringLiteral("Change my built avatar"));
    for (int i = 0; i < 8; ++i) {
        auto* swatch = screen.find(QStringLiteral("avatar-colour-%1").arg(i));
        ASSERT_TRUE(swatch);
        EXPECT_FALSE(swatch->isEnabled()) << i;
        EXPECT_TRUE(swatch->accessibleDescription().isEmpty()) << i;
    }
    c->start(c->pickColour(2));
    screen.settle();
    EXPECT_TRUE(rig.saves.empty());
    shots("profile-built");
}

TEST_F(ProfilePage, APictureAvatarShowsItsKeptColourAsSelected)
{
    ProfileRig rig;
    rig.avatar = avatarOf(QStringLiteral("PICTURE"), QStringLiteral("owl"), 5);
    rig.pictures = [](int) {
        qm::api::MyAvatarPicturesDto p;
        p.approved = pictureOf(QStringLiteral("pic-1"), QStringLiteral("APPROVED"));
        return p;
    };
    open(rig);
    EXPECT_EQ(screen.find("avatar-colour-5")->accessibleDescription(), QStringLiteral("selected"));
    ASSERT_TRUE(screen.waitFor("profile-picture-APPROVED"));
    EXPECT_TRUE(controller()->wearsPicture.peek());
}

// An older account's colour: one of the palette the catalogue offers no more (8 on offer), or a
// number beyond the palette. The page shows the avatar, marks no swatch and saves the swatch
// chosen, keeping what the avatar wears.
namespace {

struct OutsideColour
{
    const char* kind;
    const char* choice; // none for initials
    qint64 colour;
};

void PrintTo(const OutsideColour& c, std::ostream* os) { *os << c.kind << " on colour " << c.colour; }

class ProfilePageOutsideColour : public ProfilePage, public ::testing::WithParamInterface<OutsideColour>
{};

} // namespace

TEST_P(ProfilePageOutsideColour, MarksNoSwatchAndAnySwatchReplacesIt)
{
    const OutsideColour& c = GetParam();
    const QString kind = QString::fromLatin1(c.kind);
    const std::optional<QString> choice =
        c.choice ? std::optional<QString>(QString::fromLatin1(c.choice)) : std::nullopt;
    ProfileRig rig;
    rig.avatar = avatarOf(kind, choice, c.colour);
    open(rig);
    ASSERT_TRUE(screen.find("profile-current"));
    for (int i = 0; i < 8; ++i) {
        auto* swatch = screen.find(QStringLiteral("avatar-colour-%1").arg(i));
        ASSERT_TRUE(swatch) << i;
        EXPECT_TRUE(swatch->accessibleDescription().isEmpty()) << i;
        EXPECT_TRUE(swatch->isEnabled()) << i;
    }
    ASSERT_TRUE(screen.click("avatar-colour-2"));
    ASSERT_TRUE(screen.waitUntil([&] { return rig.saves.size() == 1; }));
    EXPECT_EQ(rig.saves[0].kind, kind);
    EXPECT_EQ(rig.saves[0].choice, choice);
    EXPECT_EQ(rig.saves[0].colour, 2);
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.find("avatar-colour-2")->accessibleDescription() == QStringLiteral("selected");
    }));
}

INSTANTIATE_TEST_SUITE_P(OlderAccounts, ProfilePageOutsideColour,
                         ::testing::Values(OutsideColour{"INITIALS", nullptr, 10},
                                           OutsideColour{"ILLUSTRATED", "owl", 10},
                                           OutsideColour{"INITIALS", nullptr, 40}),
                         [](const ::testing::TestParamInfo<OutsideColour>& info) {
                             return std::string(info.param.kind) + "On" + std::to_string(info.param.colour);
                         });

TEST_F(ProfilePage, AFailedChangeShowsTheSaveErrorAndKeepsTheAvatar)
{
    ProfileRig rig;
    rig.refuseSaves = true;
    open(rig);
    ASSERT_TRUE(screen.click("avatar-tile-fox"));
    ASSERT_TRUE(screen.waitFor("profile-save-error"));
    EXPECT_TRUE(controller()->wearsInitials.peek());
    EXPECT_FALSE(controller()->saving.peek());
}

TEST_F(ProfilePage, OneChangeAtATime)
{
    ProfileRig rig;
    auto c = loaded(rig);
    c->saving.set(true);
    c->start(c->pickIllustration(QStringLiteral("owl")));
    c->start(c->useInitials());
    screen.settle();
    EXPECT_TRUE(rig.saves.empty());
}

TEST_F(ProfilePage, APictureUnderCheckIsReadEveryThreeSecondsAtMostTenTimes)
{
    ProfileRig rig;
    rig.pictures = [](int) {
        qm::api::MyAvatarPicturesDto p;
        p.pending = pictureOf(QStringLiteral("pic-2"), QStringLiteral("CHECKING"));
        return p;
    };
    auto c = loaded(rig);
    ASSERT_TRUE(c->polling());
    EXPECT_EQ(rig.pictureReads, 1);
    rig.clock.advance(2999ms);
    screen.settle();
    EXPECT_EQ(c->pollReads(), 0) << "not before 3 s";
    for (int round = 1; round <= 12; ++round) {
        rig.clock.advance(ProfileController::pollEvery);
        screen.settle();
        screen.settle();
    }
    EXPECT_EQ(c->pollReads(), ProfileController::pollRounds);
    EXPECT_FALSE(c->polling());
}

TEST_F(ProfilePage, ThePollStopsWhenTheCheckEndsOrThePageCloses)
{
    {
        ProfileRig rig;
        rig.pictures = [](int read) {
            qm::api::MyAvatarPicturesDto p;
            p.pending = pictureOf(QStringLiteral("pic-2"), read < 3 ? QStringLiteral("CHECKING")
                                                                    : QStringLiteral("PENDING_REVIEW"));
            return p;
        };
        auto c = loaded(rig);
        for (int round = 0; round < 6; ++round) {
            rig.clock.advance(ProfileController::pollEvery);
            screen.settle();
        }
        EXPECT_EQ(c->pollReads(), 2) << "stopped once the status moved on";
        EXPECT_FALSE(c->polling());
    }
    {
        ProfileRig rig;
        rig.pictures = [](int) {
            qm::api::MyAvatarPicturesDto p;
            p.pending = pictureOf(QStringLiteral("pic-2"), QStringLiteral("UPLOADING"));
            return p;
        };
        rig.picturesFailAfterFirst = true;
        auto c = loaded(rig);
        rig.clock.advance(ProfileController::pollEvery);
        screen.settle();
        EXPECT_TRUE(c->pendingPicture.peek()) << "a failed re-read keeps what was shown";
        c->onClose();
        const int reads = rig.pictureReads;
        for (int round = 0; round < 4; ++round) {
            rig.clock.advance(ProfileController::pollEvery);
            screen.settle();
        }
        EXPECT_EQ(rig.pictureReads, reads) << "no re-read after the page closed";
    }
}

TEST_F(ProfilePage, PictureRowsAndNotesFollowThePictures)
{
    ProfileRig rig;
    rig.avatar = avatarOf(QStringLiteral("ILLUSTRATED"), QStringLiteral("owl"), 2);
    rig.pictures = [](int) {
        qm::api::MyAvatarPicturesDto p;
        p.pending = pictureOf(QStringLiteral("pic-3"), QStringLiteral("PENDING_REVIEW"));
        p.approved = pictureOf(QStringLiteral("pic-1"), QStringLiteral("APPROVED"));
        return p;
    };
    open(rig);
    auto* waiting = screen.waitFor<qm::PictureNote>(QStringLiteral("profile-picture-waiting"));
    ASSERT_TRUE(waiting);
    EXPECT_EQ(waiting->tone(), qm::PictureNoteTone::waiting);
    EXPECT_FALSE(screen.find("profile-picture-checking"));
    auto* upload = screen.find("profile-picture-upload");
    ASSERT_TRUE(upload);
    EXPECT_FALSE(upload->isEnabled()) << "disabled while a picture waits";
    EXPECT_TRUE(screen.find("profile-picture-PENDING_REVIEW"));
    EXPECT_TRUE(screen.find("profile-picture-APPROVED"));
    shots("profile-pictures");

    ASSERT_TRUE(screen.click("profile-picture-APPROVED"));
    ASSERT_TRUE(screen.waitUntil([&] { return controller()->wearsPicture.peek(); }));
    ASSERT_TRUE(screen.click("profile-picture-remove-PENDING_REVIEW"));
    ASSERT_TRUE(screen.waitUntil([&] { return rig.removed.size() == 1; }));
    EXPECT_EQ(rig.removed[0], QStringLiteral("pic-3"));
}

TEST_F(ProfilePage, BarredUploadsAreDimmedWithoutTheBadge)
{
    ProfileRig rig;
    rig.pictures = [](int) {
        qm::api::MyAvatarPicturesDto p;
        p.blockedUntil = qm::api::Instant::fromCivil(2024, 3, 4, 12);
        return p;
    };
    open(rig);
    QWidget* removed = screen.waitFor(QStringLiteral("profile-picture-removed"));
    ASSERT_TRUE(removed);
    // The removal reads in the refused tone, not the waiting one.
    auto* note = removed->findChild<qm::PictureNote*>();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->tone(), qm::PictureNoteTone::refused);
    EXPECT_EQ(note->text(), "You can upload a new picture from 4 March.");
    auto* upload = screen.find("profile-picture-upload");
    ASSERT_TRUE(upload);
    EXPECT_FALSE(upload->isEnabled());
    const auto labels = upload->findChildren<QLabel*>();
    EXPECT_FALSE(std::any_of(labels.begin(), labels.end(),
                             [](QLabel* l) { return l->text() == QStringLiteral("NEW"); }));
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
        return l->text().startsWith(QStringLiteral("Available again from 4 March."));
    }));
    shots("profile-barred");
}

TEST_F(ProfilePage, WithoutPicturesNothingAboutPicturesShows)
{
    for (const bool service : {false, true}) {
        ProfileRig rig;
        rig.pictureService = service;
        rig.picturesOn = false;
        rig.pictures = [](int) {
            qm::api::MyAvatarPicturesDto p;
            p.pending = pictureOf(QStringLiteral("pic-2"), QStringLiteral("CHECKING"));
            return p;
        };
        open(rig);
        EXPECT_FALSE(screen.find("profile-picture-upload"));
        EXPECT_FALSE(screen.find("profile-picture-checking"));
        EXPECT_EQ(rig.pictureReads, 0);
        EXPECT_FALSE(controller()->polling());
    }
}

TEST_F(ProfilePage, UploadAnsweringBuildLeadsOnToTheBuilder)
{
    ProfileRig rig;
    rig.answers = [](const QString& route) -> std::optional<QVariant> {
        if (route == qm::Routes::accountProfilePicture) return QVariant(ProfileController::buildAnswer);
        return QVariant(true);
    };
    auto c = loaded(rig);
    const int readsBefore = rig.pictureReads;
    rig.avatar = avatarOf(QStringLiteral("BUILT"));
    c->start(c->openUpload());
    ASSERT_TRUE(screen.waitUntil([&] { return rig.opened.size() == 2; }));
    EXPECT_EQ(rig.opened[0], qm::Routes::accountProfilePicture);
    EXPECT_EQ(rig.opened[1], qm::Routes::accountProfileBuild);
    EXPECT_EQ(rig.pictureReads, readsBefore + 1) << "the pictures were read again first";
    ASSERT_TRUE(screen.waitUntil(
        [&] { return c->avatar.peek() && c->avatar.peek()->kind == QStringLiteral("BUILT"); }));
}
