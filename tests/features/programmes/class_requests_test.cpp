// The class's join requests over the demo: the subject and applied lines, admitting (the row
// leaves at once, the notice names the student, one request per press), declining after the
// question (Cancel sends nothing), a refused decision reloading before its sentence shows, and
// the empty and error states.
#include "app/core/navigation/routes.h"
#include "app/core/people/person_name.h"
#include "app/features/programmes/bindings/programme_bindings.h"
#include "app/features/programmes/requests/class_requests_controller.h"
#include "app/features/programmes/requests/class_requests_view.h"
#include "demo_time.h"
#include "institutions_rig.h"
#include "widgets/qm_destructive.h"

#include <ctime>

namespace {

using namespace qm;
using namespace qm::test;
using namespace Qt::StringLiterals;

constexpr const char* kAdminPath = "/api/v1/class-offerings/:spaceId/requests/:enrolmentId/admit";
constexpr const char* kDeclinePath = "/api/v1/class-offerings/:spaceId/requests/:enrolmentId/decline";

class ClassRequestsScreen : public InstitutionsScreen
{
protected:
    void SetUp() override
    {
        InstitutionsScreen::SetUp();
        routes({institutionsPage<ClassRequestsBinding, ClassRequestsView>(Routes::classRequests)});
    }
    std::shared_ptr<ClassRequestsController> controller(const QString& spaceId = u"space-acc-1"_s)
    {
        return screen.registry().findOrNull<ClassRequestsController>(spaceId);
    }
    bool openRequests(const QString& spaceId = u"space-acc-1"_s)
    {
        if (!screen.open(Routes::classRequestsPath(spaceId))) return false;
        if (!screen.waitUntil([&] { return controller(spaceId) && !controller(spaceId)->loading.peek(); }))
            return false;
        // Let the page take the answer before the test looks at it.
        screen.settle();
        return true;
    }
    QString rowText(const char* enrolment, const char* part)
    {
        QWidget* row = screen.find(u"request-"_s + QLatin1String(enrolment));
        auto* label = row ? row->findChild<QLabel*>(QLatin1String(part)) : nullptr;
        return label ? label->text() : QString();
    }
};

TEST_F(ClassRequestsScreen, RowsReadTheChosenSubjectsAndTheDayOfApplying)
{
    ASSERT_TRUE(openRequests());
    EXPECT_EQ(rowText("enr-1", "request-subjects"),
              u"3 subjects: Financial Accounting, Taxation, Business Law"_s);
    // Three days before the demo started, as the day's plain numbers.
    EXPECT_EQ(rowText("enr-1", "request-applied"),
              u"Applied "_s + demo::demoStart().date().addDays(-3).toString(u"d/M/yyyy"_s));
    EXPECT_EQ(rowText("enr-2", "request-subjects"), u"1 subject: Taxation"_s);
    EXPECT_EQ(rowText("enr-3", "request-subjects"), u"No optional subjects chosen"_s);
    shots(u"requests"_s);
}

TEST_F(ClassRequestsScreen, ARequestWithoutANameReadsAsAStudent)
{
    screen.service().route("GET", "/api/v1/class-offerings/:spaceId/requests", [](const FakeRequest& r) {
        if (r.pathParam("spaceId") != "space-nameless") return FakeResponse::passToEarlier();
        return FakeResponse::json(200, QJsonArray{QJsonObject{{"enrolmentId", "enr-nameless"},
                                                              {"studentUserId", "user-nameless"},
                                                              {"requestedAt", demo::isoAt(-1, 8)}}});
    });
    screen.service().route("POST", kAdminPath, [](const FakeRequest& r) {
        if (r.pathParam("spaceId") != "space-nameless") return FakeResponse::passToEarlier();
        return FakeResponse::noContent();
    });
    ASSERT_TRUE(openRequests(u"space-nameless"_s));
    auto* unnamed = screen.find(u"request-enr-nameless"_s)->findChild<PersonName*>(u"request-name"_s);
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->text(), u"Student"_s);
    QTest::mouseClick(screen.find(u"request-enr-nameless"_s)->findChild<QWidget*>(u"request-admit"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Student admitted."_s; }));
}

// The process's zone for one test, by its POSIX rule ("XYZ-3": three hours east of UTC).
class LocalZone
{
public:
    explicit LocalZone(const char* rule) : _had(qEnvironmentVariableIsSet("TZ")), _was(qgetenv("TZ"))
    {
        qputenv("TZ", rule);
        tzset();
    }
    ~LocalZone()
    {
        if (_had)
            qputenv("TZ", _was);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool _had;
    QByteArray _was;
};

TEST(ClassRequestsTexts, AppliedNamesTheDayTheRequestCarriesWhateverTheZoneHere)
{
    const LocalZone east("XYZ-3");
    const auto applied = [](const char* iso) {
        qm::api::PendingJoinRequestDto request;
        request.requestedAt = qm::api::Instant::parseIso(QString::fromLatin1(iso));
        return ClassRequestsController::appliedLine(request);
    };
    // Late in the evening UTC is already the next day here; the line keeps the request's day.
    EXPECT_EQ(applied("2026-03-05T22:30:00Z"), u"Applied 5/3/2026"_s);
    EXPECT_EQ(applied("2026-03-05T00:10:00Z"), u"Applied 5/3/2026"_s);
    EXPECT_EQ(applied("2026-12-31T23:59:00Z"), u"Applied 31/12/2026"_s);
    EXPECT_EQ(ClassRequestsController::appliedLine({}), QString());
}

TEST_F(ClassRequestsScreen, AdmittingRemovesTheRowAtOnceAndNamesTheStudent)
{
    ASSERT_TRUE(openRequests());
    QWidget* admit = screen.find(u"request-enr-3"_s)->findChild<QWidget*>(u"request-admit"_s);
    QTest::mouseClick(admit, Qt::LeftButton);
    QTest::mouseClick(admit, Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Kunle Bade admitted."_s; }));
    ASSERT_TRUE(
        screen.waitUntil([&] { return !controller()->loading.peek() && !screen.find(u"request-enr-3"_s); }));
    EXPECT_EQ(requestsTo("POST", kAdminPath), 1u);
    EXPECT_TRUE(screen.find(u"request-enr-1"_s));
}

TEST_F(ClassRequestsScreen, DecliningAsksFirst)
{
    ASSERT_TRUE(openRequests());
    ASSERT_TRUE(screen.click(u"request-decline"_s)); // the first row: Chioma Eze
    ASSERT_TRUE(screen.waitFor(u"decline-dialog"_s));
    EXPECT_EQ(
        screen.text(u"decline-text"_s),
        u"Chioma Eze will see that they were turned down. Declining does not block them — they can apply "
        u"again."_s);
    EXPECT_TRUE(qm::isDestructive(screen.find(u"decline-confirm"_s))) << "turning down takes the red button";
    shots(u"requests-decline-dialog"_s);
    ASSERT_TRUE(screen.click(u"decline-cancel"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find(u"decline-dialog"_s); }));
    EXPECT_EQ(requestsTo("POST", kDeclinePath), 0u);

    ASSERT_TRUE(screen.click(u"request-decline"_s));
    ASSERT_TRUE(screen.waitFor(u"decline-dialog"_s));
    ASSERT_TRUE(screen.click(u"decline-confirm"_s));
    ASSERT_TRUE(screen.waitUntil([&] { return noticeText() == u"Chioma Eze declined."_s; }));
    ASSERT_TRUE(
        screen.waitUntil([&] { return !controller()->loading.peek() && !screen.find(u"request-enr-1"_s); }));
    EXPECT_EQ(requestsTo("POST", kDeclinePath), 1u);
}

TEST_F(ClassRequestsScreen, ARefusedDecisionReloadsAndThenSaysWhy)
{
    ASSERT_TRUE(openRequests());
    screen.service().failNext(
        "POST", kAdminPath,
        Failure::status(409, "CLASS_FULL", "The class is full, so nobody more can join."));
    const std::size_t reads = requestsTo("GET", "/api/v1/class-offerings/:spaceId/requests");
    QTest::mouseClick(screen.find(u"request-enr-2"_s)->findChild<QWidget*>(u"request-admit"_s),
                      Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.text(u"requests-error"_s) == u"The class is full, so nobody more can join."_s;
    }));
    EXPECT_EQ(requestsTo("GET", "/api/v1/class-offerings/:spaceId/requests"), reads + 1);
    EXPECT_TRUE(screen.find(u"request-enr-2"_s));
    shots(u"requests-refused"_s);
}

TEST_F(ClassRequestsScreen, NobodyWaitingAndAFailedLoad)
{
    ASSERT_TRUE(openRequests(u"space-bio-1"_s));
    ASSERT_TRUE(screen.waitFor(u"requests-empty"_s));
    shots(u"requests-empty"_s);

    screen.service().failNext("GET", "/api/v1/class-offerings/:spaceId/requests",
                              Failure::status(500, "BOOM", "The requests are resting."));
    ASSERT_TRUE(openRequests(u"space-acc-1"_s));
    ASSERT_TRUE(
        screen.waitUntil([&] { return screen.text(u"requests-error"_s) == u"The requests are resting."_s; }));
    EXPECT_TRUE(screen.find(u"requests-empty"_s));
}

} // namespace
