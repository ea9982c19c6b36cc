// The teaching staff of an institution class over the demo: the badge lines, who gets "Stand
// down" and the Library menus with the switch on and off, who may be appointed (staff left out,
// a person in two groups once, "Nobody available"), appointing and standing down with their
// notices, a refused appointment showing its sentence after the reload, the Library choice and
// lead answering in place, one action per group, and a class without course groups.
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/features/institutions/tutors/class_tutors_controller.h"
#include "app/features/institutions/tutors/class_tutors_view.h"
#include "institutions_rig.h"
#include "quillmere_api_client/api/groups_api.h"
#include "quillmere_api_client/api/library_tutors_api.h"
#include "quillmere_api_client/api/tutoring_api.h"

#include <QMenu>

namespace {

using namespace qm;
using namespace qm::test;
using namespace Qt::StringLiterals;

constexpr const char* kAssignPath = "/api/v1/classes/:classId/groups/:groupId/tutors";
constexpr const char* kLibraryPath = "/api/v1/class-offerings/:spaceId/courses/:groupId/library-tutors";
constexpr const char* kLeadPath = "/api/v1/class-offerings/:spaceId/courses/:groupId/lead-tutor";

class ClassTutorsScreen : public InstitutionsScreen
{
protected:
    void SetUp() override
    {
        InstitutionsScreen::SetUp();
        ServiceRegistry& r = screen.registry();
        r.put(std::make_shared<GroupsService>(std::make_shared<qm::api::GroupsApi>(_transport)));
        r.put(std::make_shared<LibraryTutorsService>(std::make_shared<qm::api::LibraryTutorsApi>(_transport),
                                                     std::make_shared<qm::api::TutoringApi>(_transport)));
        RouteEntry entry;
        entry.pattern = Routes::institutionClassTutors;
        entry.binding = makeBinding([this](const RouteContext& route) {
            ServiceRegistry* registry = &route.services();
            const QString classId = route.param(u"classId"_s);
            registry->lazyPut<ClassTutorsController>(
                [this, registry, classId] {
                    ClassTutorsController::Deps deps;
                    deps.institutions = registry->find<InstitutionsService>();
                    deps.groups = registry->find<GroupsService>();
                    if (libraryOn) deps.libraryTutors = registry->find<LibraryTutorsService>();
                    return std::make_shared<ClassTutorsController>(std::move(deps), classId);
                },
                classId);
        });
        entry.view = [](const RouteContext& route) -> QWidget* { return new ClassTutorsView(route); };
        routes({entry});
    }
    std::shared_ptr<ClassTutorsController> controller(const QString& classId = u"class-acc-1"_s)
    {
        return screen.registry().findOrNull<ClassTutorsController>(classId);
    }
    bool openTutors(const QString& classId = u"class-acc-1"_s)
    {
        return screen.open(Routes::institutionClassTutorsPath(classId)) && settled(classId);
    }
    bool settled(const QString& classId = u"class-acc-1"_s)
    {
        if (!screen.waitUntil([&] {
                auto c = controller(classId);
                return c && !c->loading.peek() && c->busyGroups.peek().isEmpty();
            }))
            return false;
        screen.settle();
        return true;
    }
    QWidget* card(const char* groupId) { return screen.find(u"course-group-"_s + QLatin1String(groupId)); }
    QWidget* tutorRow(const char* assignmentId)
    {
        return screen.find(u"tutor-"_s + QLatin1String(assignmentId));
    }
    QString rowText(QWidget* row, const char* part)
    {
        auto* label = row ? row->findChild<QLabel*>(QLatin1String(part)) : nullptr;
        return label ? label->text() : QString();
    }
    template <class W = QWidget>
    W* inRow(QWidget* row, const QString& name)
    {
        return row ? row->findChild<W*>(name) : nullptr;
    }
    // Runs a menu entry of the button named `key`.
    bool choose(const QString& key, const QString& entry)
    {
        auto* button = screen.find(key);
        auto* menu = button ? button->findChild<QMenu*>() : nullptr;
        if (!menu) return false;
        for (QAction* action : menu->actions())
            if (action->text() == entry) {
                action->trigger();
                return true;
            }
        return false;
    }
    std::vector<QString> candidateIds(const char* groupId)
    {
        auto c = controller();
        for (const CourseGroupTutors& entry : c->courseGroups.peek()) {
            if (entry.group.groupId != QLatin1String(groupId)) continue;
            std::vector<QString> ids;
            bool done = false;
            c->launch([](ClassTutorsController* c, qm::api::CourseGroupSummary group,
                         std::vector<QString>* ids, bool* done) -> Job<> {
                const auto found = co_await c->candidatesFor(group);
                for (const auto& m : found)
                    ids->push_back(m.userId.value_or(QString()));
                *done = true;
            }(c.get(), entry.group, &ids, &done));
            screen.waitUntil([&] { return done; });
            return ids;
        }
        return {};
    }

    bool libraryOn = true;
};

TEST(ClassTutorsBadges, WhatEachPartSays)
{
    struct Case
    {
        const char* source;
        const char* role;
        bool pinned;
        std::optional<qm::api::LibraryCourseReferenceDto> course;
        QString line;
    };
    qm::api::LibraryCourseReferenceDto coded;
    coded.code = u"ACC-L101"_s;
    coded.title = u"Accounting"_s;
    qm::api::LibraryCourseReferenceDto titled;
    titled.title = u"Accounting"_s;
    const std::vector<Case> cases{
        {"LIBRARY", "LEAD", true, coded, u"From the Library: ACC-L101 · lead · pinned"_s},
        {"LIBRARY", "SUPPORT", false, titled, u"From the Library: Accounting · backup"_s},
        {"LIBRARY", nullptr, false, std::nullopt, u"From the Library: a course"_s},
        {"CLASS", "LEAD", false, std::nullopt, QString()}, // a class lead is no badge
        {"CLASS", "LEAD", true, std::nullopt, u"lead · pinned"_s},
        {nullptr, "SUPPORT", false, std::nullopt, u"backup"_s},
    };
    for (const Case& c : cases) {
        qm::api::TutorAssignmentDto tutor;
        if (c.source) tutor.source_ = QLatin1String(c.source);
        if (c.role) tutor.role = QLatin1String(c.role);
        tutor.pinned = c.pinned;
        tutor.libraryCourse = c.course;
        EXPECT_EQ(ClassTutorsController::badgeLine(tutor), c.line) << c.line.toStdString();
    }
}

TEST_F(ClassTutorsScreen, WithTheLibraryOnItsTutorsAreNotStoodDownHere)
{
    ASSERT_TRUE(openTutors());
    EXPECT_TRUE(screen.find(u"tutors-note"_s));
    QWidget* yakubu = tutorRow("asg-yakubu");
    QWidget* ife = tutorRow("asg-lib-ife");
    ASSERT_TRUE(yakubu && ife);
    EXPECT_TRUE(inRow(yakubu, u"tutor-stand-down"_s));
    EXPECT_FALSE(inRow(ife, u"tutor-stand-down"_s));
    EXPECT_EQ(rowText(yakubu, "tutor-badges"), QString());
    EXPECT_EQ(rowText(ife, "tutor-badges"), u"From the Library: ACC-L101 · lead · pinned"_s);
    // Each course group's Library tutors come from its own Library course.
    EXPECT_EQ(rowText(tutorRow("asg-lib-kemi"), "tutor-badges"), u"From the Library: ACC-L102 · backup"_s);
    // Financial Accounting takes Library tutors (one of them is), so leads can be chosen.
    EXPECT_TRUE(inRow(card("grp-fin"), u"course-takes-library"_s));
    // The icon-only menus say what they hold, to the pointer and to a screen reader.
    for (const auto& [key, tooltip] :
         {std::pair{u"tutorLead-asg-lib-ife"_s, u"Lead tutor"_s},
          std::pair{u"libraryTutorsSwitch-grp-tax"_s, u"Tutors from the Library"_s}}) {
        QWidget* menu = screen.find(key);
        ASSERT_TRUE(menu) << key.toStdString();
        EXPECT_EQ(menu->toolTip(), tooltip);
        EXPECT_EQ(menu->accessibleName(), tooltip);
    }
    EXPECT_EQ(rowText(card("grp-tax"), "course-no-tutor"), u"No tutor appointed"_s);
    shots(u"tutors"_s);

    // A pinned lead offers only "Unpin", which clears the lead.
    auto* leadMenu = screen.find(u"tutorLead-asg-lib-ife"_s)->findChild<QMenu*>();
    ASSERT_TRUE(leadMenu);
    ASSERT_EQ(leadMenu->actions().size(), 1);
    EXPECT_EQ(leadMenu->actions()[0]->text(), u"Unpin"_s);
    ASSERT_TRUE(choose(u"tutorLead-asg-lib-ife"_s, u"Unpin"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"The lead follows the rule again."_s; }));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(screen.service().requestsTo("PUT", kLeadPath).back().json.object().contains("userId"));
}

TEST_F(ClassTutorsScreen, WithTheLibraryOffEveryTutorCanBeStoodDown)
{
    libraryOn = false;
    ASSERT_TRUE(openTutors());
    for (const char* id : {"asg-yakubu", "asg-lib-ife", "asg-lib-kemi"}) {
        QWidget* row = tutorRow(id);
        ASSERT_TRUE(row) << id;
        EXPECT_TRUE(inRow(row, u"tutor-stand-down"_s)) << id;
        EXPECT_EQ(rowText(row, "tutor-badges"), QString()) << id;
    }
    EXPECT_FALSE(screen.find(u"libraryTutorsSwitch-grp-fin"_s));
    EXPECT_FALSE(screen.find(u"tutorLead-asg-lib-ife"_s));
    EXPECT_FALSE(inRow(card("grp-fin"), u"course-takes-library"_s));
    shots(u"tutors-library-off"_s);
}

TEST_F(ClassTutorsScreen, WhoMayBeAppointedAndAppointingThem)
{
    ASSERT_TRUE(openTutors());
    // Staff of the group are left out; a person in two groups comes once, in the order found.
    EXPECT_EQ(candidateIds("grp-fin"),
              (std::vector<QString>{u"user-emeka"_s, u"user-refused"_s, u"user-sade"_s}));

    QTest::mouseClick(inRow<QMButton>(card("grp-fin"), u"course-appoint"_s), Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor(u"appoint-dialog"_s));
    EXPECT_TRUE(screen.find(u"appoint-option-user-emeka"_s));
    shots(u"tutors-appoint-dialog"_s);
    ASSERT_TRUE(screen.click(u"appoint-option-user-emeka"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Tutor appointed."_s; }));
    ASSERT_TRUE(settled());
    EXPECT_EQ(screen.service().requestsTo("POST", kAssignPath).back().json.object().value("userId"),
              u"user-emeka"_s);
    EXPECT_TRUE(tutorRow("asg-made-1"));

    // A refusal reloads and then shows its sentence at the top.
    QTest::mouseClick(inRow<QMButton>(card("grp-fin"), u"course-appoint"_s), Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor(u"appoint-option-user-refused"_s));
    ASSERT_TRUE(screen.click(u"appoint-option-user-refused"_s));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(screen.waitFor(u"tutors-error"_s));
    EXPECT_EQ(screen.text(u"tutors-error"_s), u"Tunde cannot tutor this course."_s);
    shots(u"tutors-error"_s);

    // Everyone in Taxation already holds a role there.
    QTest::mouseClick(inRow<QMButton>(card("grp-tax"), u"course-appoint"_s), Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor(u"appoint-nobody-dialog"_s));
    shots(u"tutors-nobody"_s);
    ASSERT_TRUE(screen.click(u"appoint-nobody-close"_s));
}

TEST_F(ClassTutorsScreen, StandingDownAsksFirst)
{
    ASSERT_TRUE(openTutors());
    QTest::mouseClick(inRow<QMButton>(tutorRow("asg-yakubu"), u"tutor-stand-down"_s), Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor(u"qm-confirm-dialog"_s));
    bool named = false;
    for (QLabel* label : screen.find(u"qm-confirm-dialog"_s)->findChildren<QLabel*>())
        named = named || label->text().startsWith(u"Yakubu Danladi loses access to this course group"_s);
    EXPECT_TRUE(named);
    shots(u"tutors-stand-down"_s);
    ASSERT_TRUE(screen.click(u"dialog-cancel"_s));
    screen.settle();
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/classes/:classId/groups/:groupId/tutors/:assignmentId"), 0u);
    QTest::mouseClick(inRow<QMButton>(tutorRow("asg-yakubu"), u"tutor-stand-down"_s), Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.click(u"dialog-confirm"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Yakubu Danladi stood down."_s; }));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(tutorRow("asg-yakubu"));
}

TEST_F(ClassTutorsScreen, LibraryChoicesAnswerInPlaceAndOneActionPerGroup)
{
    ASSERT_TRUE(openTutors());
    const std::size_t loads = requestsTo("GET", "/api/v1/classes/:classId/groups");
    screen.service().failNext(
        "PUT", kLibraryPath,
        Failure::answer(FakeResponse::json(
            200, QJsonObject{{"groupId", "grp-tax"}, {"inherits", true}, {"tutors", QJsonArray{}}})));
    ASSERT_TRUE(choose(u"libraryTutorsSwitch-grp-tax"_s, u"Follow the rule"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"This course follows the rule again."_s; }));
    ASSERT_TRUE(settled());
    EXPECT_FALSE(screen.service().requestsTo("PUT", kLibraryPath).back().json.object().contains("enabled"));
    // The answer's choice holds from now on, though no tutor there comes from the Library.
    ASSERT_TRUE(screen.waitFor(u"course-takes-library"_s));
    EXPECT_TRUE(inRow(card("grp-tax"), u"course-takes-library"_s));
    EXPECT_EQ(requestsTo("GET", "/api/v1/classes/:classId/groups"), loads);

    // While one group's action runs, its menus wait and a second action is ignored.
    qm::test::FakeGate answer;
    screen.service().failNext("PUT", kLibraryPath, Failure::held(answer));
    ASSERT_TRUE(choose(u"libraryTutorsSwitch-grp-cost"_s, u"Use own tutors only"_s));
    ASSERT_TRUE(
        screen.waitForEnabled(u"libraryTutorsSwitch-grp-cost"_s, false));
    EXPECT_TRUE(screen.find(u"libraryTutorsSwitch-grp-fin"_s)->isEnabled());
    auto c = controller();
    c->launch(c->setLibraryTutors(c->courseGroups.peek()[1].group, true));
    answer.open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(requestsTo("PUT", kLibraryPath), 2u);
    EXPECT_EQ(screen.service().requestsTo("PUT", kLibraryPath).back().json.object().value("enabled"), false);
}

TEST_F(ClassTutorsScreen, AClassWithoutCourseGroups)
{
    ASSERT_TRUE(openTutors(u"class-no-courses"_s));
    EXPECT_TRUE(screen.find(u"tutors-empty"_s));
    EXPECT_FALSE(screen.find(u"tutors-note"_s));
    shots(u"tutors-empty"_s);
}

} // namespace
