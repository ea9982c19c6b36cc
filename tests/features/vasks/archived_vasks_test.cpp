// The archive page: rows from archived Vasks and from a class's archived courses (names, second
// lines, which rows open), one action at a time, the take question's counts, and over the demo:
// reopening only after "Reopen" in the dialog, taking a course from its 3 students, and a failed
// load with "Retry". Shots under shots/spaces/.
#include "app/core/navigation/routes.h"
#include "app/features/vasks/controllers/archived_vasks_controller.h"
#include "spaces_rig.h"

#include "pending_answer.h"

#include <QCoro/QCoroTask>

namespace {

using qm::ArchivedRow;
using qm::ArchivedVasksController;

QCoro::Task<std::vector<ArchivedRow>> rowsOf(std::vector<ArchivedRow> rows) { co_return rows; }
QCoro::Task<> answered(QCoro::Task<bool> inner) { co_await std::move(inner); }
QCoro::Task<qint64> countOf(qint64 n) { co_return n; }
QCoro::Task<std::optional<bool>> yes() { co_return true; }

qm::api::ClassCourseDto course(const char* title, const char* code)
{
    qm::api::ClassCourseDto c;
    if (title) c.title = QString::fromUtf8(title);
    if (code) c.code = QString::fromUtf8(code);
    c.groupId = QStringLiteral("g-1");
    c.spaceId = QStringLiteral("s-1");
    return c;
}

TEST(ArchivedRows, AVaskWithoutATitleIsNamedThisCourse)
{
    qm::api::VaskSummary v;
    v.id = QStringLiteral("v-1");
    v.targetKey = QStringLiteral("class");
    v.targetId = QStringLiteral("c-1");
    ArchivedRow row = ArchivedRow::fromVask(v);
    EXPECT_EQ(row.title, QString());
    EXPECT_EQ(row.nameInText, QStringLiteral("this course"));
    EXPECT_EQ(row.kind, QStringLiteral("GROUP"));
    EXPECT_EQ(row.route, qm::Routes::myClassPath(QStringLiteral("c-1")));
    EXPECT_EQ(row.groupId, std::nullopt);
    EXPECT_EQ(row.spaceId, QStringLiteral("v-1"));
    v.targetId.reset();
    v.targetKey = QStringLiteral("group");
    v.canTakeFromStudents = true;
    row = ArchivedRow::fromVask(v);
    EXPECT_EQ(row.route, std::nullopt);
    EXPECT_EQ(row.groupId, std::nullopt); // cannot be taken from students either
}

TEST(ArchivedRows, ACourseIsNamedByItsCode)
{
    ArchivedRow same = ArchivedRow::fromCourse(course("Bio 101", "  BIO 101 "));
    EXPECT_EQ(same.subtitle, std::nullopt);
    EXPECT_EQ(same.nameInText, QStringLiteral("BIO 101"));
    ArchivedRow differs = ArchivedRow::fromCourse(course("Cell biology", "BIO 102"));
    EXPECT_EQ(differs.subtitle, QStringLiteral("BIO 102"));
    EXPECT_EQ(ArchivedVasksController::reopenTitle(differs), QStringLiteral("Reopen BIO 102?"));
    ArchivedRow plain = ArchivedRow::fromCourse(course(nullptr, "  "));
    EXPECT_EQ(plain.title, QStringLiteral("Course"));
    EXPECT_EQ(plain.nameInText, QStringLiteral("this course"));
    // Neither enrolled nor running it: no page.
    EXPECT_EQ(differs.route, std::nullopt);
    qm::api::ClassCourseDto enrolled = course("Cell biology", "BIO 102");
    enrolled.enrolled = true;
    EXPECT_EQ(ArchivedRow::fromCourse(enrolled).route, qm::Routes::groupDetailPath(QStringLiteral("g-1")));
}

TEST(ArchivedRows, TheTakeQuestionCountsStudents)
{
    ArchivedRow row = ArchivedRow::fromCourse(course("Cell biology", "BIO 102"));
    EXPECT_EQ(ArchivedVasksController::takeQuestion(row, 1),
              QStringLiteral("1 student still has BIO 102. Take it from them? Their scores are kept."));
    EXPECT_EQ(ArchivedVasksController::takeQuestion(row, 4),
              QStringLiteral("4 students still have BIO 102. Take it from them? Their scores are kept."));
}

class ArchivedScreen : public qm::test::SpacesScreens
{
protected:
    // The tutor's archive holds what may be reopened or taken from students.
    void openArchive(const char* email = qm::test::demoTutorEmail)
    {
        signIn(email);
        ASSERT_TRUE(screen.open(qm::Routes::groupsArchived));
        ASSERT_TRUE(waitForLaidOut("archived-demo-vask-9"));
    }
};

TEST_F(ArchivedScreen, ShowsEveryArchivedVask)
{
    openArchive();
    EXPECT_TRUE(screen.find("archived-open-demo-vask-9"));
    EXPECT_TRUE(screen.find("archived-reopen-demo-vask-9"));
    EXPECT_FALSE(screen.find("archived-take-demo-vask-9"));
    EXPECT_TRUE(screen.find("archived-take-demo-space-old-1"));
    shots(QStringLiteral("archived"));
}

TEST_F(ArchivedScreen, AStudentsArchiveOpensButReopensNothing)
{
    openArchive(qm::test::demoStudentEmail);
    EXPECT_TRUE(screen.find("archived-open-demo-vask-9"));
    EXPECT_FALSE(screen.find("archived-reopen-demo-vask-9"));
    EXPECT_TRUE(screen.find("archived-demo-space-old-2"));
    EXPECT_FALSE(screen.find("archived-open-demo-space-old-2"));
    EXPECT_FALSE(screen.find("archived-take-demo-space-old-1"));
}

TEST_F(ArchivedScreen, ReopensOnlyAfterTheDialogSaysReopen)
{
    openArchive();
    ASSERT_TRUE(screen.click("archived-reopen-demo-vask-9"));
    QWidget* dialog = screen.waitFor("qm-confirm-dialog");
    ASSERT_TRUE(dialog);
    shots(QStringLiteral("archived-reopen-dialog"));
    ASSERT_TRUE(screen.press("qm-confirm-dialog", Qt::Key_Escape));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("qm-confirm-dialog"); }));
    screen.settle();
    EXPECT_EQ(asked("DELETE", "/api/v1/spaces/:spaceId/archive"), 0u);
    ASSERT_TRUE(screen.click("archived-reopen-demo-vask-9"));
    ASSERT_TRUE(screen.waitFor("dialog-confirm"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("archived-demo-vask-9"); }));
    EXPECT_EQ(asked("DELETE", "/api/v1/spaces/:spaceId/archive"), 1u);
}

TEST_F(ArchivedScreen, TakesACourseFromItsStudents)
{
    openArchive();
    ASSERT_TRUE(screen.click("archived-take-demo-space-old-1"));
    QWidget* dialog = screen.waitFor("qm-confirm-dialog");
    ASSERT_TRUE(dialog);
    shots(QStringLiteral("archived-take-dialog"));
    ASSERT_TRUE(screen.click("dialog-confirm"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("archived-take-demo-space-old-1"); }));
    EXPECT_EQ(asked("DELETE", "/api/v1/groups/:groupId/archived-students"), 1u);
    // No student holds it any more: the count reloads without asking.
    EXPECT_EQ(asked("GET", "/api/v1/groups/:groupId/archived-students"), 1u);
}

TEST_F(ArchivedScreen, OneActionAtATime)
{
    ArchivedRow row = ArchivedRow::fromCourse(course("Cell biology", "BIO 102"));
    row.canReopen = true;
    row.canTakeFromStudents = true;
    qm::test::PendingAnswers<bool> reopening;
    int counts = 0;
    ArchivedVasksController::Deps deps;
    deps.title = QStringLiteral("Archived");
    deps.rows = [row] { return rowsOf({row}); };
    deps.reopen = [&reopening](QString id) { return answered(reopening.ask(std::move(id))); };
    deps.studentsHolding = [&counts](QString) {
        ++counts;
        return countOf(2);
    };
    auto c = std::make_shared<ArchivedVasksController>(deps);
    c->load();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->loading(); }));
    c->launch(c->reopenJob(row));
    c->launch(c->reopenJob(row));
    c->launch(c->askToTakeJob(
        row, [](qm::ConfirmDialogRequest) { return yes(); }, nullptr));
    screen.settle();
    EXPECT_EQ(reopening.count(), 1u);
    EXPECT_EQ(counts, 0);
    EXPECT_TRUE(c->busyRow().has_value());
    reopening.answer(0, true);
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busyRow().has_value(); }));
}

TEST_F(ArchivedScreen, AFailedLoadOffersRetry)
{
    signIn();
    screen.service().json("GET", "/api/v1/me/vasks", 503,
                          R"({"code":"UNAVAILABLE","message":"Down for a moment"})");
    ASSERT_TRUE(screen.open(qm::Routes::groupsArchived));
    ASSERT_TRUE(screen.waitFor("archived-retry"));
    qm::test::installVasksDemo(screen.service());
    ASSERT_TRUE(screen.click("archived-retry"));
    ASSERT_TRUE(screen.waitFor("archived-demo-vask-9"));
}

} // namespace
