// The class join page over the demo classes: what starts ticked (required, preselected, not
// running), what can be toggled, the enrolment body in tick order with a valid invite token only,
// the "REQUESTED" confirmation, a refused enrolment keeping the choice, a failed first load with
// "Retry", and a class without subjects.
#include "app/core/navigation/routes.h"
#include "app/features/programmes/bindings/programme_bindings.h"
#include "app/features/programmes/join/class_join_controller.h"
#include "app/features/programmes/join/class_join_view.h"
#include "institutions_rig.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QJsonArray>

namespace {

using namespace qm;
using namespace qm::test;
using namespace Qt::StringLiterals;

constexpr const char* kEnrolPath = "/api/v1/class-offerings/:spaceId/enrol";
const QString kGoodToken = u"AbCdEf123456"_s;

class ClassJoinScreen : public InstitutionsScreen
{
protected:
    void SetUp() override
    {
        InstitutionsScreen::SetUp();
        routes({institutionsPage<ClassJoinBinding, ClassJoinView>(Routes::classJoin),
                institutionsStandIn(Routes::programmesMine)});
    }
    std::shared_ptr<ClassJoinController> controller()
    {
        return screen.registry().findOrNull<ClassJoinController>();
    }
    bool openJoin(const QString& path, const QVariant& argument = {})
    {
        if (!screen.open(path, argument)) return false;
        if (!screen.waitUntil([&] { return controller() && !controller()->loading.peek(); })) return false;
        // Let the page take the answer before the test looks at it.
        screen.settle();
        return true;
    }
    // A subject's check row.
    QAbstractButton* box(const char* courseId)
    {
        return qobject_cast<QAbstractButton*>(screen.find(u"subject-"_s + QLatin1String(courseId)));
    }
    QJsonObject lastEnrolment()
    {
        const auto sent = screen.service().requestsTo("POST", kEnrolPath);
        return sent.empty() ? QJsonObject{} : sent.back().json.object();
    }
};

TEST_F(ClassJoinScreen, WhatStartsTickedAndWhatCanChange)
{
    qm::api::ClassOfferingSummaryDto summary;
    summary.title = u"Accounting Foundation"_s;
    summary.stageTitle = u"Year 1"_s;
    summary.approvalRequired = true;
    ASSERT_TRUE(openJoin(Routes::classJoinPath(u"space-acc-1"_s), QVariant::fromValue(summary)));
    struct Case
    {
        const char* course;
        bool ticked;
        bool running;    // drawn as available: enabled, its title in the text colour
        bool changeable; // a tap changes it (assistive technology reads it enabled)
        const char* note;
    };
    const std::vector<Case> cases{
        {"course-fin-acc", true, true, false, "Compulsory for this programme"}, // required, no preselected
        {"course-cost", false, true, false, "Required by this class"},          // required, preselected false
        {"course-tax", true, true, true, nullptr},                              // preselected
        {"course-audit", false, false, false, "Not running right now"},         // preselected but not running
        {"course-law", false, true, true, nullptr},                             // optional
    };
    const auto titleColour = [&](const char* course) {
        auto* title =
            screen.find(u"subject-"_s + QLatin1String(course))->findChild<QLabel*>(u"subject-title"_s);
        return title ? title->palette().color(QPalette::WindowText) : QColor();
    };
    const QColor available = titleColour("course-law");
    for (const Case& c : cases) {
        QAbstractButton* check = box(c.course);
        ASSERT_TRUE(check) << c.course;
        EXPECT_EQ(check->isChecked(), c.ticked) << c.course;
        EXPECT_EQ(check->isEnabled(), c.running) << c.course;
        EXPECT_EQ(titleColour(c.course) == available, c.running) << c.course;
        auto* note =
            screen.find(u"subject-"_s + QLatin1String(c.course))->findChild<QLabel*>(u"subject-note"_s);
        EXPECT_EQ(note ? note->text() : QString(), c.note ? QString::fromLatin1(c.note) : QString())
            << c.course;
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(check);
        ASSERT_TRUE(read) << c.course;
        EXPECT_EQ(read->state().disabled, !c.changeable) << c.course;
        EXPECT_EQ(read->state().checked, c.ticked) << c.course;
    }
    EXPECT_TRUE(screen.find(u"join-approval"_s));
    shots(u"join-choice"_s);

    // Ticks follow the order they were made in; required and not-running rows ignore toggles,
    // and a tap on a required one, ticked or not, reaches nothing.
    controller()->toggleSubject(controller()->subjects.peek()[1]);
    controller()->toggleSubject(controller()->subjects.peek()[3]);
    for (const char* required : {"course-fin-acc", "course-cost"}) {
        const bool before = box(required)->isChecked();
        QTest::mouseClick(box(required), Qt::LeftButton);
        screen.settle();
        EXPECT_EQ(box(required)->isChecked(), before) << required;
    }
    EXPECT_EQ(controller()->picked.peek(), (QStringList{u"course-fin-acc"_s, u"course-tax"_s}));
    QTest::mouseClick(box("course-law"), Qt::LeftButton);
    QTest::mouseClick(box("course-tax"), Qt::LeftButton);
    QTest::mouseClick(box("course-tax"), Qt::LeftButton);
    ASSERT_TRUE(screen.waitUntil([&] { return box("course-law")->isChecked(); }));
    EXPECT_EQ(controller()->picked.peek(),
              (QStringList{u"course-fin-acc"_s, u"course-law"_s, u"course-tax"_s}));

    ASSERT_TRUE(screen.click(u"join-submit"_s));
    ASSERT_TRUE(screen.waitFor(u"join-confirmation"_s));
    const QJsonObject body = lastEnrolment();
    EXPECT_EQ(body.value("subjectCourseIds").toArray(),
              (QJsonArray{u"course-fin-acc"_s, u"course-law"_s, u"course-tax"_s}));
    EXPECT_FALSE(body.contains("inviteToken"));
    EXPECT_EQ(screen.text(u"join-confirmation-line"_s), u"Request sent to Accounting Foundation"_s);
    EXPECT_EQ(screen.text(u"join-confirmation-count"_s), u"3 subjects selected"_s);
    EXPECT_TRUE(screen.find(u"join-waiting-note"_s));
    shots(u"join-requested"_s);
    ASSERT_TRUE(screen.click(u"join-my-programmes"_s));
    ASSERT_TRUE(screen.waitFor(u"stand-in:"_s + Routes::programmesMine));
}

TEST_F(ClassJoinScreen, AValidInviteTokenTravelsWithTheEnrolmentAndAMalformedOneNever)
{
    struct Case
    {
        QString token;
        bool sent;
    };
    for (const Case& c :
         {Case{kGoodToken, true}, Case{u"short"_s, false}, Case{u"not a token&x=1"_s, false}}) {
        ASSERT_TRUE(openJoin(Routes::classJoinViaInvitePath(u"space-bio-1"_s, c.token)))
            << c.token.toStdString();
        EXPECT_EQ(screen.find(u"join-invalid-invite"_s) != nullptr, !c.sent) << c.token.toStdString();
        if (!c.sent) {
            EXPECT_EQ(screen.text(u"join-invalid-invite"_s), ClassJoinController::invalidTokenNote);
        }
        EXPECT_EQ(screen.navigator().currentPattern(), Routes::classJoin);
        ASSERT_TRUE(screen.click(u"join-submit"_s)) << c.token.toStdString();
        ASSERT_TRUE(screen.waitFor(u"join-confirmation"_s)) << c.token.toStdString();
        const QJsonObject body = lastEnrolment();
        EXPECT_EQ(body.contains("inviteToken"), c.sent) << c.token.toStdString();
        if (c.sent) {
            EXPECT_EQ(body.value("inviteToken").toString(), c.token);
        }
        // Without a summary: "Join class" and "the class".
        EXPECT_EQ(screen.text(u"join-confirmation-line"_s), u"Joined the class"_s);
        if (!c.sent) shots(u"join-joined"_s);
    }
}

TEST_F(ClassJoinScreen, ARefusedEnrolmentKeepsTheChoiceAndSaysWhy)
{
    ASSERT_TRUE(openJoin(Routes::classJoinViaInvitePath(u"space-bio-1"_s, kGoodToken)));
    QTest::mouseClick(box("course-gen"), Qt::LeftButton);
    screen.service().failNext("POST", kEnrolPath,
                              Failure::status(410, "INVITE_REVOKED", "This invite link was revoked."));
    ASSERT_TRUE(screen.click(u"join-submit"_s));
    ASSERT_TRUE(screen.waitFor(u"join-enrol-error"_s));
    EXPECT_EQ(screen.text(u"join-enrol-error"_s), u"This invite link was revoked."_s);
    EXPECT_TRUE(box("course-gen")->isChecked());
    EXPECT_TRUE(screen.find(u"join-submit"_s)->isEnabled());
    shots(u"join-refused"_s);
}

TEST_F(ClassJoinScreen, NothingTickedMeansNoJoin)
{
    ASSERT_TRUE(openJoin(Routes::classJoinPath(u"space-bio-1"_s)));
    QTest::mouseClick(box("course-eco"), Qt::LeftButton);
    QTest::mouseClick(box("course-eco"), Qt::LeftButton);
    // Cell Biology is required and preselected: the page can still join with it alone.
    EXPECT_TRUE(screen.find(u"join-submit"_s)->isEnabled());
    screen.service().removeRoutes("GET", "/api/v1/class-offerings/:spaceId/subjects");
    screen.service().json("GET", "/api/v1/class-offerings/:spaceId/subjects", 200,
                          R"([{"courseId":"c1","courseTitle":"Only","required":true,"preselected":false}])");
    ASSERT_TRUE(openJoin(Routes::classJoinPath(u"space-bio-1"_s)));
    EXPECT_FALSE(screen.find(u"join-submit"_s)->isEnabled());
}

TEST_F(ClassJoinScreen, AFailedFirstLoadOffersRetryAndAnEmptyClassSaysSo)
{
    screen.service().failNext("GET", "/api/v1/class-offerings/:spaceId/subjects",
                              Failure::status(500, "BOOM", "The class list is resting."));
    ASSERT_TRUE(openJoin(Routes::classJoinPath(u"space-bio-1"_s)));
    ASSERT_TRUE(screen.waitFor(u"join-error"_s));
    EXPECT_FALSE(screen.find(u"join-choice"_s));
    shots(u"join-error"_s);
    ASSERT_TRUE(screen.click(u"join-retry"_s));
    ASSERT_TRUE(screen.waitFor(u"join-choice"_s));

    ASSERT_TRUE(openJoin(Routes::classJoinPath(u"space-empty"_s)));
    ASSERT_TRUE(screen.waitFor(u"join-empty"_s));
    shots(u"join-empty"_s);
}

TEST_F(ClassJoinScreen, ThePriceLineFollowsTheCreditsSwitch)
{
    struct Case
    {
        bool credits;
        std::optional<qint64> price;
        QString line; // empty: no line
    };
    const std::vector<Case> cases{
        {true, 25, u"25 credits to join"_s},      {true, 0, u"0 credits to join"_s},
        {true, std::nullopt, u"Free to join"_s},  {false, 0, u"Free to join"_s},
        {false, std::nullopt, u"Free to join"_s}, {false, 25, QString()},
    };
    for (const Case& c : cases) {
        switchesOn(c.credits ? QStringList{u"credits_wallet"_s} : QStringList{});
        qm::api::ClassOfferingSummaryDto summary;
        summary.title = u"Accounting Foundation"_s;
        summary.priceCredits = c.price;
        ASSERT_TRUE(openJoin(Routes::classJoinPath(u"space-acc-1"_s), QVariant::fromValue(summary)));
        EXPECT_EQ(screen.text(u"join-price"_s), c.line) << c.credits << " " << c.price.value_or(-1);
    }
}

} // namespace
