// The class settings page over the demo accounting class: which course switches can move (a
// locked course, a waivable one, one not running), one save per course with its spinner, a
// refused save going back, renaming (blank refused without a request, trimmed, the answer's
// title or the sent name kept across a refresh), and the pages of a class the user may not
// edit, one without a course list and one whose courses fail.
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/features/programmes/bindings/programme_bindings.h"
#include "app/features/programmes/settings/class_subjects_controller.h"
#include "app/features/programmes/settings/class_subjects_view.h"
#include "institutions_rig.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "widgets/qm_empty_state.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

using namespace qm;
using namespace qm::test;
using namespace Qt::StringLiterals;

constexpr const char* kRequiredPath = "/api/v1/class-offerings/:spaceId/subjects/:courseId";
constexpr const char* kActivePath = "/api/v1/class-offerings/:spaceId/subjects/:courseId/active";
constexpr const char* kSubjectsPath = "/api/v1/class-offerings/:spaceId/subjects";
constexpr const char* kClassPath = "/api/v1/class-offerings/:spaceId";

class ClassSettingsScreen : public InstitutionsScreen
{
protected:
    void SetUp() override
    {
        InstitutionsScreen::SetUp();
        routes({institutionsPage<ClassSubjectsBinding, ClassSubjectsView>(Routes::classSubjects)});
    }
    std::shared_ptr<ClassSubjectsController> controller(const QString& spaceId = u"space-acc-1"_s)
    {
        return screen.registry().findOrNull<ClassSubjectsController>(spaceId);
    }
    bool openSettings(const QString& spaceId = u"space-acc-1"_s)
    {
        return screen.open(Routes::classSubjectRequirementsPath(spaceId)) && settled(spaceId);
    }
    bool settled(const QString& spaceId = u"space-acc-1"_s)
    {
        if (!screen.waitUntil([&] {
                auto c = controller(spaceId);
                return c && !c->loading.peek() && c->savingIds.peek().isEmpty();
            }))
            return false;
        screen.settle();
        return true;
    }
    QAbstractButton* toggle(const char* kind, const char* courseId)
    {
        return screen.find<QAbstractButton>(QLatin1String(kind) + u'-' + QLatin1String(courseId));
    }
    QString courseText(const char* courseId, const char* part)
    {
        QWidget* card = screen.find(u"course-"_s + QLatin1String(courseId));
        auto* label = card ? card->findChild<QLabel*>(QLatin1String(part)) : nullptr;
        return label ? label->text() : QString();
    }
    KeyValueBox* _names()
    {
        if (!_namesBox) _namesBox = KeyValueBox::open(_namesFolder.path(), u"names"_s);
        return _namesBox.get();
    }
    QTemporaryDir _namesFolder;
    std::unique_ptr<KeyValueBox> _namesBox;

    bool rename(const QString& name)
    {
        if (!screen.click(u"rename-class"_s)) return false;
        auto* field = screen.waitFor<QLineEdit>(u"rename-class-name"_s);
        if (!field) return false;
        field->setText(name);
        return screen.click(u"rename-class-confirm"_s);
    }
};

TEST_F(ClassSettingsScreen, WhichSwitchesMoveFollowsTheProgrammesRules)
{
    ASSERT_TRUE(openSettings());
    struct Case
    {
        const char* course;
        bool required, requiredMoves, running;
        QString rule;
    };
    const QString locked = u"Compulsory for this programme and cannot be made optional here."_s;
    const QString optional = u"Optional by default for this programme; this class may still require it."_s;
    const QString waivable = u"Compulsory for this programme, but this class may make it optional."_s;
    const std::vector<Case> cases{
        {"course-fin-acc", true, false, true, locked},
        {"course-cost", true, true, true, optional},
        {"course-tax", false, true, true, waivable},
        {"course-audit", false, false, false, optional}, // not running: "Required" waits
        {"course-law", false, true, true, optional},
    };
    for (const Case& c : cases) {
        QAbstractButton* required = toggle("required", c.course);
        QAbstractButton* active = toggle("active", c.course);
        ASSERT_TRUE(required && active) << c.course;
        EXPECT_EQ(required->isChecked(), c.required) << c.course;
        EXPECT_EQ(required->isEnabled(), c.requiredMoves) << c.course;
        EXPECT_EQ(active->isChecked(), c.running) << c.course;
        EXPECT_TRUE(active->isEnabled()) << c.course;
        EXPECT_EQ(courseText(c.course, "course-rule"), c.rule) << c.course;
        EXPECT_EQ(!courseText(c.course, "course-not-running").isEmpty(), !c.running) << c.course;
    }
    EXPECT_TRUE(screen.find(u"rename-class"_s));
    shots(u"class-settings"_s);

    // A waivable requirement is added and taken away again; a paused course is started.
    QTest::mouseClick(toggle("required", "course-tax"), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(toggle("required", "course-tax")->isChecked());
    EXPECT_EQ(screen.service().requestsTo("PUT", kRequiredPath).back().json.object().value("required"), true);
    QTest::mouseClick(toggle("required", "course-tax"), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_FALSE(toggle("required", "course-tax")->isChecked());
    QTest::mouseClick(toggle("active", "course-audit"), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(toggle("active", "course-audit")->isChecked());
    EXPECT_TRUE(toggle("required", "course-audit")->isEnabled());
    EXPECT_TRUE(courseText("course-audit", "course-not-running").isEmpty());
}

TEST_F(ClassSettingsScreen, OneSavePerCourseAndARefusalGoesBack)
{
    ASSERT_TRUE(openSettings());
    qm::test::FakeGate answer;
    screen.service().failNext("PUT", kActivePath, Failure::held(answer));
    QTest::mouseClick(toggle("active", "course-law"), Qt::LeftButton);
    ASSERT_TRUE(screen.waitFor(u"course-saving"_s));
    EXPECT_FALSE(toggle("required", "course-law"));
    shots(u"class-settings-saving"_s);
    // Both switches of the course wait; another course does not.
    auto c = controller();
    const auto law = c->subjects.peek()[4];
    c->launch(c->setRequired(law, true));
    EXPECT_TRUE(toggle("required", "course-cost")->isEnabled());
    answer.open();
    ASSERT_TRUE(settled());
    EXPECT_EQ(requestsTo("PUT", kActivePath), 1u);
    EXPECT_EQ(requestsTo("PUT", kRequiredPath), 0u);
    EXPECT_FALSE(toggle("active", "course-law")->isChecked());

    screen.service().failNext("PUT", kRequiredPath,
                              Failure::status(409, "COMPULSORY", "Not allowed for this course."));
    QTest::mouseClick(toggle("required", "course-cost"), Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Not allowed for this course."_s; }));
    ASSERT_TRUE(settled());
    EXPECT_TRUE(toggle("required", "course-cost")->isChecked());
}

TEST_F(ClassSettingsScreen, RenamingTrimsRefusesBlanksAndKeepsTheNameAcrossARefresh)
{
    ASSERT_TRUE(openSettings());
    EXPECT_EQ(controller()->className.peek(), u"Accounting Foundation"_s);
    ASSERT_TRUE(screen.click(u"rename-class"_s));
    auto* field = screen.waitFor<QLineEdit>(u"rename-class-name"_s);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), u"Accounting Foundation"_s);
    shots(u"class-settings-rename"_s);
    field->setText(u"   "_s);
    ASSERT_TRUE(screen.click(u"rename-class-confirm"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"A class needs a name."_s; }));
    EXPECT_EQ(requestsTo("PATCH", kClassPath), 0u);

    ASSERT_TRUE(rename(u"  Accounting Evening  "_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Class renamed."_s; }));
    EXPECT_EQ(screen.service().requestsTo("PATCH", kClassPath).back().json.object().value("title"),
              u"Accounting Evening"_s);
    EXPECT_EQ(controller()->className.peek(), u"Accounting Evening"_s);

    // An answer without a title keeps the name that was sent.
    screen.service().failNext("PATCH", kClassPath, Failure::answer(FakeResponse::json(200, QJsonObject{})));
    ASSERT_TRUE(rename(u"Accounting Weekend "_s));
    ASSERT_TRUE(screen.waitUntil([&] { return controller()->className.peek() == u"Accounting Weekend"_s; }));
    controller()->reload();
    ASSERT_TRUE(settled());
    EXPECT_EQ(controller()->className.peek(), u"Accounting Weekend"_s);
    ASSERT_TRUE(screen.click(u"rename-class"_s));
    field = screen.waitFor<QLineEdit>(u"rename-class-name"_s);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), u"Accounting Weekend"_s);
    ASSERT_TRUE(screen.click(u"rename-class-cancel"_s));
}

TEST_F(ClassSettingsScreen, WhoMayEditAndWhatTheServerHas)
{
    struct Case
    {
        const char* space;
        bool rename, courses, fetched;
    };
    const std::vector<Case> cases{
        {"space-view-only", false, false, false}, // the class says no
        {"space-locked", false, false, false},    // the class detail refuses
        {"space-no-courses", true, false, true},  // the course list is missing
    };
    for (const Case& c : cases) {
        screen.service().clearRequests();
        const QString space = QLatin1String(c.space);
        ASSERT_TRUE(openSettings(space)) << c.space;
        EXPECT_EQ(screen.find(u"rename-class"_s) != nullptr, c.rename) << c.space;
        EXPECT_EQ(screen.find(u"class-courses-section"_s) != nullptr, c.courses) << c.space;
        EXPECT_EQ(requestsTo("GET", kSubjectsPath) > 0, c.fetched) << c.space;
        EXPECT_FALSE(screen.find(u"class-settings-error"_s)) << c.space;
    }

    // Any other failure of the course list stands alone with "Retry".
    screen.service().failNext("GET", kSubjectsPath, Failure::status(500, "BOOM", "Courses are resting."));
    ASSERT_TRUE(openSettings());
    auto* failed = screen.find<QMEmptyState>(u"class-settings-error"_s);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->messageLabel()->text(), u"Courses are resting."_s);
    shots(u"class-settings-error"_s);
    QTest::mouseClick(failed->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(settled());
    EXPECT_TRUE(toggle("required", "course-cost"));
}

TEST_F(ClassSettingsScreen, TheRealNamesSectionLoadsAfterThePageAndOnlyWhenItDoes)
{
    auto names = std::make_shared<NameVisibilityService>(
        std::make_shared<qm::api::UsersApi>(_transport), std::make_shared<qm::api::SpacesApi>(_transport),
        [] { return std::optional<QString>(u"Ada"_s); }, [] { return std::optional<QString>(u"user-ada"_s); },
        [this]() -> KeyValueBox& { return *_names(); });
    screen.registry().put(names);
    switchesOn({u"name_visibility"_s});

    ASSERT_TRUE(openSettings());
    ASSERT_TRUE(screen.waitFor(u"name-policy-section"_s));
    EXPECT_TRUE(screen.find<QAbstractButton>(u"name-policy-switch"_s)->isChecked());
    EXPECT_EQ(screen.service().requestsTo("GET", "/api/v1/spaces/:spaceId/name-policy").back().path,
              u"/api/v1/spaces/space-acc-1/name-policy"_s.toStdString());
    shots(u"class-settings-names"_s);

    // A page whose courses fail loads none of the settings it hosts.
    screen.service().clearRequests();
    screen.service().failNext("GET", kSubjectsPath, Failure::status(500, "BOOM", "Courses are resting."));
    ASSERT_TRUE(openSettings(u"space-acc-2"_s));
    ASSERT_TRUE(screen.waitFor(u"class-settings-error"_s));
    EXPECT_EQ(requestsTo("GET", "/api/v1/spaces/:spaceId/name-policy"), 0u);
    EXPECT_FALSE(screen.find(u"name-policy-section"_s));
}

} // namespace
