// A Library course's tutor pool, the refusal for a person who studies the course, the tutor
// gaps and the tutors overview over the demo service.
#include "app/features/tutoring/controllers/library_tutors_controller.h"
#include "app/features/tutoring/controllers/tutor_gaps_controller.h"
#include "app/features/tutoring/controllers/tutors_admin_controller.h"
#include "app/features/tutoring/tutor_refusal.h"
#include "app/features/tutoring/views/library_tutors_view.h"
#include "app/features/tutoring/views/tutor_gaps_view.h"
#include "app/features/tutoring/views/tutors_admin_view.h"
#include "library_rig.h"
#include "widgets/qm_switch.h"
#include "widgets/qm_segmented.h"

#include <QAction>
#include <QJsonArray>
#include <QPointer>
#include <QTest>
#include <QVariantList>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

using qm::test::Failure;
using qm::test::FakeRequest;
using qm::test::FakeResponse;

QVariantMap place(const QVariant& kind, const QVariant& spaceId, const QVariant& title,
                  const QVariant& removable = {})
{
    QVariantMap map;
    if (kind.isValid()) map.insert(u"kind"_s, kind);
    if (spaceId.isValid()) map.insert(u"spaceId"_s, spaceId);
    if (title.isValid()) map.insert(u"title"_s, title);
    if (removable.isValid()) map.insert(u"removable"_s, removable);
    return map;
}

TEST(TutoringRefusal, ReadsThePlacesAndTheNameAsTheServerSendsThem)
{
    struct Case
    {
        const char* what;
        QVariant value;
        bool kept;
        bool isClass;
        bool removable;
        QString title;
        std::optional<QString> spaceId;
    };
    const Case cases[] = {
        {"a removable class", place(u"CLASS"_s, u"s1"_s, u"SS2"_s, true), true, true, true, u"SS2"_s,
         u"s1"_s},
        {"a class without a space id", place(u"CLASS"_s, {}, u"SS2"_s, true), false, true, false, {}, {}},
        {"a class with an empty space id",
         place(u"CLASS"_s, u""_s, u"SS2"_s, true),
         false,
         true,
         false,
         {},
         {}},
        {"removable as text", place(u"CLASS"_s, u"s2"_s, {}, u"true"_s), true, true, false, u"a class"_s,
         u"s2"_s},
        {"removable as a number", place(u"CLASS"_s, u"s3"_s, u"X"_s, 1), true, true, false, u"X"_s, u"s3"_s},
        {"removable missing", place(u"CLASS"_s, u"s4"_s, u"X"_s), true, true, false, u"X"_s, u"s4"_s},
        {"a study group without a space id",
         place(u"STUDY_GROUP"_s, {}, {}, true),
         true,
         false,
         false,
         u"a study group"_s,
         {}},
        {"an unknown kind", place(u"SOMETHING"_s, u"g1"_s, u"Club"_s, true), true, false, false, u"Club"_s,
         u"g1"_s},
        {"not a map", QVariant(u"CLASS"_s), false, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        const auto read = qm::StudyPlace::fromJson(c.value);
        ASSERT_EQ(read.has_value(), c.kept) << c.what;
        if (!read) continue;
        EXPECT_EQ(read->isClass, c.isClass) << c.what;
        EXPECT_EQ(read->removable, c.removable) << c.what;
        EXPECT_EQ(read->title, c.title) << c.what;
        EXPECT_EQ(read->spaceId, c.spaceId) << c.what;
    }

    qm::ApiError error;
    error.code = u"SOMETHING_ELSE"_s;
    qm::api::UserRolesDto person;
    EXPECT_FALSE(qm::TutorRefusal::fromError(error, person));
    error.code = qm::studiesThesePapers;
    EXPECT_EQ(qm::TutorRefusal::fromError(error, person)->personName, u"This person"_s);
    person.displayName = u"Ada Obi"_s;
    EXPECT_EQ(qm::TutorRefusal::fromError(error, person)->personName, u"Ada Obi"_s);
    error.details.insert(u"personName"_s, QString());
    EXPECT_EQ(qm::TutorRefusal::fromError(error, person)->personName, u"Ada Obi"_s);
    error.details.insert(u"personName"_s, u"Ada O."_s);
    EXPECT_EQ(qm::TutorRefusal::fromError(error, person)->personName, u"Ada O."_s);
    // No places: never clear, and the second form of the hint.
    const auto bare = *qm::TutorRefusal::fromError(error, person);
    EXPECT_FALSE(bare.clear());
    EXPECT_EQ(
        qm::refusalHint(bare, false),
        u"Ada O. leaves it, or whoever runs it takes Ada O. out. Or appoint somebody who does not sit these papers."_s);
    EXPECT_EQ(qm::refusalHint(bare, true), u"Remove Ada O. from it, then add as tutor."_s);
}

TEST(TutoringRefusal, ClearOnlyOnceEveryPlaceIsRemoved)
{
    qm::ApiError error;
    error.code = qm::studiesThesePapers;
    error.details.insert(u"places"_s, QVariantList{place(u"CLASS"_s, u"a"_s, u"A"_s, true),
                                                   place(u"CLASS"_s, u"b"_s, u"B"_s, true)});
    auto refusal = *qm::TutorRefusal::fromError(error, {});
    EXPECT_EQ(refusal.remaining().size(), 2u);
    refusal = refusal.withRemoved(u"a"_s);
    EXPECT_FALSE(refusal.clear());
    EXPECT_EQ(refusal.remaining().size(), 1u);
    refusal = refusal.withRemoved(u"b"_s);
    EXPECT_TRUE(refusal.clear());
    // A study group without a space id stays in the way.
    error.details.insert(u"places"_s,
                         QVariantList{place(u"CLASS"_s, u"a"_s, u"A"_s, true), place(u"GROUP"_s, {}, {})});
    refusal = qm::TutorRefusal::fromError(error, {})->withRemoved(u"a"_s);
    EXPECT_FALSE(refusal.clear());
    EXPECT_EQ(refusal.remaining().size(), 1u);
}

TEST(TutoringLines, PoolClassesGapsAndTutors)
{
    qm::api::LibraryTutorDto tutor;
    EXPECT_EQ(qm::LibraryTutorsController::tutorLine(tutor), u"Leads 0 classes · 0 students"_s);
    tutor.classesLed = 2;
    tutor.capacityClasses = 4;
    tutor.studentsLed = 58;
    EXPECT_EQ(qm::LibraryTutorsController::tutorLine(tutor), u"Leads 2 of 4 classes · 58 students"_s);
    qm::api::ClassLeadDto row;
    EXPECT_EQ(qm::LibraryTutorsController::leadLine(row), u"No lead"_s);
    row.lead = qm::api::PersonRef{};
    EXPECT_EQ(qm::LibraryTutorsController::leadLine(row), u"No lead"_s);
    row.lead->displayName = u"Mrs Okafor"_s;
    row.leadSource = u"MANUAL"_s;
    row.pinned = true;
    EXPECT_EQ(qm::LibraryTutorsController::leadLine(row),
              u"Lead: Mrs Okafor (appointed in the class) · pinned"_s);
    row.gap = u"OVER_CAPACITY"_s;
    EXPECT_EQ(qm::LibraryTutorsController::gapLabel(row), u"Over capacity: the primary leads"_s);
    row.gap = u"ELSE"_s;
    EXPECT_FALSE(qm::LibraryTutorsController::gapLabel(row));

    struct Reason
    {
        std::optional<QString> code;
        std::optional<qint64> classes;
        QString line;
    };
    for (const Reason& r : {Reason{u"NO_PRIMARY"_s, 1, u"No primary · 1 class"_s},
                            Reason{u"NO_TUTOR"_s, std::nullopt, u"No tutor yet · 0 classes"_s},
                            Reason{u"NO_LEAD"_s, 3, u"Nobody may lead it · 3 classes"_s},
                            Reason{u"OVER_CAPACITY"_s, 2, u"Over capacity · 2 classes"_s},
                            Reason{std::nullopt, 2, u"Needs a tutor · 2 classes"_s}}) {
        qm::api::TutorGapReasonDto reason;
        reason.reason = r.code;
        reason.classes = r.classes;
        EXPECT_EQ(qm::TutorGapsController::reasonLine(reason), r.line);
    }
    qm::api::TutorGapCourseDto gap;
    EXPECT_EQ(qm::TutorGapsController::offersLabel(gap), QString());
    gap.interests = 1;
    EXPECT_EQ(qm::TutorGapsController::offersLabel(gap), u"1 offer"_s);
    gap.interests = 4;
    EXPECT_EQ(qm::TutorGapsController::offersLabel(gap), u"4 offers"_s);

    qm::api::TutorCourseRoleDto role;
    EXPECT_EQ(qm::TutorsAdminController::courseLine(role), u"Course · leads 0"_s);
    role.course = qm::api::LibraryCourseReferenceDto{};
    role.course->title = u"Mechanics"_s;
    role.rank = u"PRIMARY"_s;
    role.classesLed = 2;
    role.capacityClasses = 4;
    role.available = false;
    EXPECT_EQ(qm::TutorsAdminController::courseLine(role),
              u"Mechanics · primary · leads 2 of 4 · not taking new classes"_s);
    qm::api::TutorOverviewDto overview;
    EXPECT_EQ(qm::TutorsAdminController::gapsLine(overview), QString());
    overview.gaps = 1;
    EXPECT_EQ(qm::TutorsAdminController::gapsLine(overview), u"1 class on their courses need a tutor"_s);
}

class TutoringPoolScreens : public qm::test::LibraryScreens
{
protected:
    qm::LibraryTutorsController& pool() { return shownController<qm::LibraryTutorsView>(); }
    bool openPool(const QString& courseId = u"lib-mech"_s)
    {
        if (!screen.open(u"/home/admin/library-course/"_s + courseId + u"/tutors"_s)) return false;
        return screen.waitUntil([&] { return !pool().loading.peek() && pool().courseLabel.peek(); }) &&
               screen.waitFor(u"libraryTutorSearch"_s);
    }
    // The menu entry, once its button shows; a missing one fails the test instead of crashing it.
    QAction* entry(const QString& button, const QString& name)
    {
        QWidget* owner = screen.waitFor(button);
        QAction* found = owner ? owner->findChild<QAction*>(name) : nullptr;
        if (!found) {
            ADD_FAILURE() << "no " << name.toStdString() << " under " << button.toStdString();
            static QAction missing;
            return &missing;
        }
        return found;
    }
    void search(const QString& text)
    {
        ASSERT_TRUE(screen.type(u"libraryTutorSearch"_s, text));
        screen.fakeClock()->advance(350ms);
    }
    std::vector<FakeRequest> patches()
    {
        return screen.service().requestsTo("PATCH", "/api/v1/admin/library/courses/:courseId/tutors/:id");
    }
    std::vector<FakeRequest> adds()
    {
        return screen.service().requestsTo("POST", "/api/v1/admin/library/courses/:courseId/tutors");
    }
};

TEST_F(TutoringPoolScreens, BothTabsShowThePoolAndTheClasses)
{
    ASSERT_TRUE(openPool());
    EXPECT_FALSE(onUnknownLink());
    ASSERT_TRUE(screen.waitFor(u"library-tutor-lt-okafor"_s));
    EXPECT_TRUE(screen.find(u"library-tutor-primary-lt-okafor"_s));
    EXPECT_TRUE(screen.find(u"library-tutor-unavailable-lt-bello"_s));
    EXPECT_EQ(screen.text(u"library-tutor-line-lt-sam"_s), u"Leads 2 of 2 classes · 75 students"_s);
    ASSERT_TRUE(screen.waitFor(u"tutorActions-lt-okafor"_s));
    EXPECT_FALSE(screen.find(u"tutorActions-lt-okafor"_s)->findChild<QAction*>(u"tutor-make-primary"_s));
    EXPECT_EQ(entry(u"tutorActions-lt-bello"_s, u"tutor-available"_s)->text(), u"Take new classes again"_s);
    EXPECT_EQ(entry(u"tutorActions-lt-sam"_s, u"tutor-available"_s)->text(), u"Take no new classes"_s);
    shots(u"pool-tutors"_s);
    auto* tabs = screen.find<qm::QMSegmented>(u"library-tutors-tabs"_s);
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(tabs->segment(u"classes"_s));
    QTest::mouseClick(tabs->segment(u"classes"_s), Qt::LeftButton);
    EXPECT_EQ(tabs->current(), u"classes"_s);
    ASSERT_TRUE(screen.waitFor(u"library-class-grp-phy-mech"_s));
    EXPECT_EQ(screen.text(u"library-class-lead-grp-phy-mech"_s),
              u"Lead: Mr Tunde Bello (appointed in the class) · pinned"_s);
    EXPECT_EQ(screen.text(u"library-class-lead-grp-phy-mech-b"_s), u"No lead"_s);
    EXPECT_TRUE(screen.find(u"library-class-gap-grp-phy-mech-b"_s));
    EXPECT_TRUE(screen.find(u"library-class-gap-grp-phy-mech-c"_s));
    EXPECT_FALSE(screen.find(u"library-class-gap-grp-jamb-mech"_s));
    EXPECT_TRUE(entry(u"classActions-grp-phy-mech"_s, u"class-unpin"_s));
    EXPECT_FALSE(screen.find(u"classActions-grp-jamb-mech"_s)->findChild<QAction*>(u"class-unpin"_s));
    shots(u"pool-classes"_s);
    // Unpinning returns the class to the rule: no user is sent.
    entry(u"classActions-grp-phy-mech"_s, u"class-unpin"_s)->trigger();
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Physics SS2 follows the rule again."_s; }));
    const auto leads =
        screen.service().requestsTo("PUT", "/api/v1/class-offerings/:spaceId/courses/:groupId/lead-tutor");
    ASSERT_EQ(leads.size(), 1u);
    EXPECT_FALSE(leads[0].json.object().contains("userId"));
}

TEST_F(TutoringPoolScreens, CapacityChoicesSendOnlyTheirField)
{
    ASSERT_TRUE(openPool());
    qm::api::LibraryTutorDto sam;
    for (const auto& tutor : pool().pool.peek())
        if (tutor.id == u"lt-sam"_s) sam = tutor;
    struct Case
    {
        std::optional<qint64> limit;
        const char* present;
        const char* absent;
        QString notice;
    };
    for (const Case& c :
         {Case{std::nullopt, "unlimitedCapacity", "capacityClasses",
               u"Sam Staff may lead any number of classes."_s},
          Case{10, "capacityClasses", "unlimitedCapacity", u"Sam Staff may lead up to 10 classes."_s}}) {
        const std::size_t before = patches().size();
        pool().launch(pool().setCapacity(sam, c.limit));
        ASSERT_TRUE(
            screen.waitUntil([&] { return patches().size() == before + 1 && !pool().isBusy(sam.id); }));
        const QJsonObject body = patches().back().json.object();
        EXPECT_TRUE(body.contains(QLatin1String(c.present))) << c.present;
        EXPECT_FALSE(body.contains(QLatin1String(c.absent))) << c.absent;
        EXPECT_EQ(body.size(), 1);
        if (c.limit) {
            EXPECT_EQ(body.value("capacityClasses").toInteger(), *c.limit);
        }
        ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == c.notice; })) << c.notice.toStdString();
    }
    // Through the dialog.
    entry(u"tutorActions-lt-sam"_s, u"tutor-capacity"_s)->trigger();
    ASSERT_TRUE(screen.waitFor(u"capacity-choice-5"_s));
    ASSERT_TRUE(screen.click(u"capacity-choice-5"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return patches().size() == 3; }));
    EXPECT_EQ(patches().back().json.object().value("capacityClasses").toInteger(), 5);
}

TEST_F(TutoringPoolScreens, AFailedActionsMessageSurvivesTheReload)
{
    ASSERT_TRUE(openPool());
    screen.service().failNext("PATCH", "/api/v1/admin/library/courses/:courseId/tutors/:id",
                              Failure::status(409, "LAST_PRIMARY", "Name another primary first."));
    entry(u"tutorActions-lt-sam"_s, u"tutor-make-primary"_s)->trigger();
    ASSERT_TRUE(screen.waitUntil([&] { return patches().size() == 1 && !pool().isBusy(u"lt-sam"_s); }));
    ASSERT_TRUE(screen.waitFor(u"library-tutors-error"_s));
    EXPECT_EQ(screen.text(u"library-tutors-error"_s), u"Name another primary first."_s);
    EXPECT_GE(screen.service().requestsTo("GET", "/api/v1/admin/library/courses/:courseId/tutors").size(),
              2u);
}

TEST_F(TutoringPoolScreens, ASlowSearchAnswerForAnOlderQueryIsDropped)
{
    ASSERT_TRUE(openPool());
    qm::test::FakeGate older;
    screen.service().failNext("GET", "/api/v1/admin/users", Failure::held(older));
    search(u"ad"_s);
    ASSERT_TRUE(older.waitForHeld());
    search(u"a"_s); // "ada"
    ASSERT_TRUE(screen.service().waitForRequestTo("GET", "/api/v1/admin/users", 2));
    ASSERT_TRUE(screen.waitFor(u"library-tutor-result-user-ada"_s));
    older.open(); // the answer for "ad" comes last
    ASSERT_TRUE(screen.waitUntil([&] { return pool().jobs().active() == 0; }));
    screen.settle();
    // Only the answer for "ada" shows.
    for (const auto& person : pool().results.peek())
        EXPECT_TRUE(person.displayName.value_or(QString()).contains(u"ada"_s, Qt::CaseInsensitive) ||
                    person.email.value_or(QString()).contains(u"ada"_s, Qt::CaseInsensitive))
            << person.displayName.value_or(QString()).toStdString();
    EXPECT_FALSE(screen.find(u"library-tutor-result-user-adeyemi"_s));
    EXPECT_FALSE(pool().searching.peek());
    // One visible character asks nothing and hides "Nobody matches that."
    const std::size_t asked = screen.service().requestsTo("GET", "/api/v1/admin/users").size();
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(screen.press(u"libraryTutorSearch"_s, Qt::Key_Backspace));
    screen.fakeClock()->advance(350ms);
    screen.settle();
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/admin/users").size(), asked);
    EXPECT_TRUE(pool().results.peek().empty());
    EXPECT_FALSE(screen.find(u"library-tutors-nobody"_s));
}

TEST_F(TutoringPoolScreens, TwoQuickAddsSendOnePost)
{
    ASSERT_TRUE(openPool());
    search(u"ngozi"_s);
    ASSERT_TRUE(screen.waitFor(u"library-tutor-add-user-ngozi"_s));
    qm::test::FakeGate added;
    screen.service().failNext("POST", "/api/v1/admin/library/courses/:courseId/tutors", Failure::held(added));
    QPointer<QAction> add = entry(u"library-tutor-add-user-ngozi"_s, u"library-tutor-add-tutor-user-ngozi"_s);
    ASSERT_TRUE(add);
    add->trigger();
    ASSERT_TRUE(screen.waitFor(u"library-tutor-adding-user-ngozi"_s));
    EXPECT_FALSE(screen.find(u"library-tutor-add-user-ngozi"_s));
    qm::api::UserRolesDto ngozi = pool().results.peek().front();
    pool().launch(pool().add(ngozi));
    added.open();
    ASSERT_TRUE(screen.waitFor(u"library-tutor-in-pool-user-ngozi"_s));
    EXPECT_EQ(adds().size(), 1u);
    EXPECT_EQ(noticeText(), u"Ngozi Eze joined the pool. Their classes are being set up now."_s);
}

TEST_F(TutoringPoolScreens, ARefusedPersonCanBeTakenOutOfTheClassesThatAllowIt)
{
    ASSERT_TRUE(openPool());
    search(u"ada"_s);
    ASSERT_TRUE(screen.waitFor(u"library-tutor-add-user-ada"_s));
    entry(u"library-tutor-add-user-ada"_s, u"library-tutor-add-tutor-user-ada"_s)->trigger();
    ASSERT_TRUE(screen.waitFor(u"tutor-refusal"_s));
    EXPECT_EQ(screen.text(u"tutor-refusal-title"_s), u"Ada Obi is a student here"_s);
    EXPECT_EQ(screen.text(u"tutor-refusal-text"_s), u"A tutor reads every answer, so Ada Obi can't tutor "
                                                    u"PHY-L201 · Mechanics while sitting tests drawn from "
                                                    u"it. Ada Obi studies in:"_s);
    EXPECT_TRUE(screen.find(u"tutor-refusal-place-2"_s));
    EXPECT_TRUE(screen.find(u"tutor-refusal-remove-space-ada-ss2"_s));
    EXPECT_FALSE(screen.find(u"tutor-refusal-remove-space-ada-jamb"_s));
    EXPECT_EQ(screen.text(u"tutor-refusal-hint"_s), u"Remove Ada Obi from it, then add as tutor."_s);
    EXPECT_FALSE(screen.find(u"library-tutors-error"_s));
    shots(u"pool-refused"_s);
    ASSERT_TRUE(screen.click(u"tutor-refusal-remove-space-ada-ss2"_s));
    ASSERT_TRUE(screen.waitFor(u"remove-from-class-confirm"_s));
    ASSERT_TRUE(screen.waitForEnabled(u"remove-from-class-confirm"_s));
    ASSERT_TRUE(screen.click(u"remove-from-class-confirm"_s));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.find(u"tutor-refusal"_s) && !screen.find(u"tutor-refusal-place-2"_s); }));
    // The fixed class and the study group remain: still refused, and the other hint.
    EXPECT_TRUE(screen.find(u"tutor-refusal"_s));
    EXPECT_EQ(
        screen.text(u"tutor-refusal-hint"_s),
        u"Ada Obi leaves it, or whoever runs it takes Ada Obi out. Or appoint somebody who does not sit these papers."_s);
    ASSERT_TRUE(screen.click(u"tutor-refusal-dismiss"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"tutor-refusal"_s); }));
}

TEST_F(TutoringPoolScreens, ARefusalTurnsClearOnceEveryClassIsLeftAndASuccessfulAddClearsIt)
{
    screen.service().route("POST", "/api/v1/admin/library/courses/:courseId/tutors", [](const FakeRequest&) {
        return FakeResponse::json(
            409,
            QJsonObject{
                {"code", "STUDIES_THESE_PAPERS"},
                {"message", "Ada Obi sits tests drawn from this course."},
                {"details", QJsonObject{{"places", QJsonArray{QJsonObject{{"kind", "CLASS"},
                                                                          {"spaceId", "space-ada-ss2"},
                                                                          {"title", "Physics SS2 (weekend)"},
                                                                          {"removable", true}}}}}}});
    });
    ASSERT_TRUE(openPool());
    search(u"ada"_s);
    ASSERT_TRUE(screen.waitFor(u"library-tutor-add-user-ada"_s));
    entry(u"library-tutor-add-user-ada"_s, u"library-tutor-add-primary-user-ada"_s)->trigger();
    ASSERT_TRUE(screen.waitFor(u"tutor-refusal"_s));
    EXPECT_EQ(adds().back().json.object().value("rank").toString(), u"PRIMARY"_s);
    ASSERT_TRUE(screen.click(u"tutor-refusal-remove-space-ada-ss2"_s));
    ASSERT_TRUE(screen.waitFor(u"remove-from-class-confirm"_s));
    ASSERT_TRUE(screen.waitForEnabled(u"remove-from-class-confirm"_s));
    ASSERT_TRUE(screen.click(u"remove-from-class-confirm"_s));
    ASSERT_TRUE(screen.waitFor(u"tutor-refusal-clear"_s));
    EXPECT_EQ(screen.text(u"tutor-refusal-title"_s), u"Ada Obi can tutor PHY-L201 · Mechanics now"_s);
    shots(u"pool-refusal-clear"_s);
    screen.service().route("POST", "/api/v1/admin/library/courses/:courseId/tutors", [](const FakeRequest&) {
        return FakeResponse::json(201,
                                  QJsonObject{{"id", "lt-ada"}, {"userId", "user-ada"}, {"name", "Ada Obi"}});
    });
    ASSERT_TRUE(screen.click(u"tutor-refusal-add"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"tutor-refusal-clear"_s); }));
    EXPECT_FALSE(pool().refusal.peek());
    EXPECT_EQ(adds().back().json.object().value("rank").toString(), u"TUTOR"_s);
}

class TutoringGapsScreens : public qm::test::LibraryScreens
{
protected:
    qm::TutorGapsController& gaps() { return shownController<qm::TutorGapsView>(); }
    std::vector<FakeRequest> reads(const char* scope)
    {
        std::vector<FakeRequest> found;
        for (const auto& request : screen.service().requestsTo("GET", "/api/v1/admin/tutors/gaps"))
            if (request.queryValue("scope") == scope && request.queryValue("size") == "50")
                found.push_back(request);
        return found;
    }
};

TEST_F(TutoringGapsScreens, ThreePagesShowMoreTwiceAndTheOfferSwitch)
{
    ASSERT_TRUE(screen.open(u"/home/admin/tutor-gaps"_s));
    ASSERT_TRUE(screen.waitFor(u"tutorGap-lib-mech"_s));
    EXPECT_FALSE(onUnknownLink());
    ASSERT_TRUE(screen.waitUntil([&] { return gaps().inUseTotal.peek() == 150; }));
    EXPECT_EQ(gaps().shortTotal.peek(), 120);
    // The rows and the offers' door follow the controller on the page's next pass.
    EXPECT_TRUE(screen.waitFor(u"tutorGap-offers-lib-mech"_s));
    EXPECT_TRUE(screen.waitFor(u"tutorGaps-offers"_s));
    EXPECT_EQ(screen.text(u"tutorGap-reason-lib-lit-0"_s), u"No tutor yet · 2 classes"_s);
    shots(u"tutor-gaps"_s);
    ASSERT_TRUE(screen.click(u"tutorGaps-more"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return gaps().items.peek().size() == 100; }));
    ASSERT_TRUE(screen.waitFor(u"tutorGaps-more"_s));
    ASSERT_TRUE(screen.click(u"tutorGaps-more"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return gaps().items.peek().size() == 120; }));
    // Once the last page's last row shows, the list is built as the controller now holds it.
    const auto last = gaps().items.peek().back().course;
    ASSERT_TRUE(last && last->courseId);
    ASSERT_TRUE(screen.waitFor(u"tutorGap-"_s + *last->courseId));
    EXPECT_FALSE(screen.find(u"tutorGaps-more"_s));
    EXPECT_EQ(reads("SHORT").back().queryValue("page"), "2");
}

TEST_F(TutoringGapsScreens, TwoQuickScopeChangesShowOnlyTheLast)
{
    ASSERT_TRUE(screen.open(u"/home/admin/tutor-gaps"_s));
    ASSERT_TRUE(screen.waitFor(u"tutorGap-lib-mech"_s));
    screen.service().clearRequests();
    qm::test::FakeGate inUse; // the in-use answer comes after the short one
    screen.service().failNext("GET", "/api/v1/admin/tutors/gaps", Failure::held(inUse));
    ASSERT_TRUE(screen.click(u"tutorGaps-scope-inUse"_s));
    ASSERT_TRUE(inUse.waitForHeld());
    ASSERT_TRUE(screen.click(u"tutorGaps-scope-short"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !reads("SHORT").empty() && !reads("IN_USE").empty(); }));
    ASSERT_TRUE(screen.waitUntil([&] { return !gaps().loading.peek(); }));
    inUse.open();
    ASSERT_TRUE(screen.waitUntil([&] { return gaps().jobs().active() == 0; }));
    screen.settle();
    EXPECT_EQ(gaps().scope.peek(), u"SHORT"_s);
    // Every row of the short scope has a reason; the in-use answer (rows without one) never showed.
    for (const auto& row : gaps().items.peek())
        EXPECT_FALSE(row.reasons.value_or(std::vector<qm::api::TutorGapReasonDto>{}).empty());
    EXPECT_EQ(gaps().shortTotal.peek(), 120);
}

TEST_F(TutoringGapsScreens, AFailedSwitchGoesBack)
{
    ASSERT_TRUE(screen.open(u"/home/admin/tutor-gaps"_s));
    ASSERT_TRUE(screen.waitFor(u"tutorGap-open-lib-lit"_s));
    EXPECT_FALSE(screen.find<qm::QMSwitch>(u"tutorGap-open-lib-lit"_s)->isChecked());
    screen.service().failNext("PUT", "/api/v1/admin/interest-openings/courses/:courseId",
                              Failure::status(500, "BOOM", "The site could not be changed."));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* laid = screen.find<qm::QMSwitch>(u"tutorGap-open-lib-lit"_s);
        return laid && laid->height() > 0;
    }));
    ASSERT_TRUE(screen.click(u"tutorGap-open-lib-lit"_s));
    ASSERT_TRUE(
        screen.service().waitForRequestTo("PUT", "/api/v1/admin/interest-openings/courses/:courseId"));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"The site could not be changed."_s; }));
    ASSERT_TRUE(screen.waitUntil([&] {
        for (const auto& row : gaps().items.peek())
            if (row.course && row.course->courseId == u"lib-lit"_s) return row.openForInterest == false;
        return false;
    }));
    ASSERT_TRUE(screen.waitUntil([&] {
        auto* shown = screen.find<qm::QMSwitch>(u"tutorGap-open-lib-lit"_s);
        return shown && !shown->isChecked() && shown->isEnabled();
    }));
}

TEST_F(TutoringGapsScreens, TheTutorsOverviewOpensATutorsActivity)
{
    ASSERT_TRUE(screen.open(u"/home/admin/tutors"_s));
    ASSERT_TRUE(screen.waitFor(u"tutor-card-user-tutor"_s));
    EXPECT_FALSE(onUnknownLink());
    EXPECT_EQ(screen.text(u"tutor-acts-user-tutor"_s), u"124 acts in the last 30 days"_s);
    EXPECT_EQ(screen.text(u"tutor-gaps-user-bello"_s), u"2 classes on their courses need a tutor"_s);
    shots(u"tutors-overview"_s);
    ASSERT_TRUE(screen.click(u"tutor-card-user-tutor"_s));
    ASSERT_TRUE(screen.waitFor(u"activity-summary"_s));
    EXPECT_TRUE(qobject_cast<qm::TutorActivityView*>(screen.page()));
    EXPECT_EQ(screen.text(u"activity-response"_s), u"Typical answer to @tutor: 45 min"_s);
    EXPECT_EQ(screen.text(u"activity-kind-14"_s), u"Mentoring calls"_s);
    EXPECT_EQ(screen.text(u"activity-kind-15"_s), u"Other"_s);
    EXPECT_EQ(screen.text(u"activity-weight-0"_s), u"(28 counted)"_s);
    EXPECT_FALSE(screen.find(u"activity-weight-1"_s));
    shots(u"tutor-activity"_s);
}

class TutoringGapsAsCurator : public TutoringGapsScreens
{
protected:
    std::vector<QString> roles() const override { return {u"CURATOR"_s}; }
};

TEST_F(TutoringGapsAsCurator, TheOffersDoorFollowsARoleThatArrivesAfterThePageWasBuilt)
{
    ASSERT_TRUE(screen.open(u"/home/admin/tutor-gaps"_s));
    ASSERT_TRUE(screen.waitFor(u"tutorGap-lib-mech"_s));
    EXPECT_FALSE(screen.find(u"tutorGaps-offers"_s));
    qm::api::UserProfile me = *auth->cachedProfile().peek();
    me.roles = std::vector<QString>{u"SUPERVISOR"_s};
    auth->cachedProfile().set(me);
    ASSERT_TRUE(screen.waitFor(u"tutorGaps-offers"_s));
    me.roles = std::vector<QString>{u"CURATOR"_s};
    auth->cachedProfile().set(me);
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"tutorGaps-offers"_s); }));
}

class TutoringGapsWithoutActivity : public TutoringGapsScreens
{
protected:
    QJsonObject switches() const override { return QJsonObject{{"library_tutors", true}}; }
    std::vector<QString> roles() const override { return {u"CURATOR"_s}; }
};

TEST_F(TutoringGapsWithoutActivity, CardsShowNoActsAndOpenNothing)
{
    ASSERT_TRUE(screen.open(u"/home/admin/tutors"_s));
    ASSERT_TRUE(screen.waitFor(u"tutor-card-user-tutor"_s));
    EXPECT_FALSE(screen.find(u"tutor-acts-user-tutor"_s));
    ASSERT_TRUE(screen.click(u"tutor-card-user-tutor"_s));
    screen.settle();
    EXPECT_TRUE(qobject_cast<qm::TutorsAdminView*>(screen.page()));
    // Without the site switch and the roles: no offers door and no interest switch.
    ASSERT_TRUE(screen.open(u"/home/admin/tutor-gaps"_s));
    ASSERT_TRUE(screen.waitFor(u"tutorGap-lib-mech"_s));
    EXPECT_FALSE(screen.find(u"tutorGaps-offers"_s));
    EXPECT_FALSE(screen.find(u"tutorGap-open-lib-mech"_s));
}

} // namespace
