// The provider pages through the screen harness against the demo service: a provider's classes
// with their price lines and doors, the profile form without a profile and the review card, the
// create sheet (price checks, one class for a double press, a refusal kept in the open sheet,
// closed once made), a status change, the roster's counts with admit and decline, and the
// learner's enrolments: labels, one payment for a double press, the top-up way after too few
// credits, an unknown outcome reloaded before paying again, and the returned enrolment shown
// at once. Shots under shots/spaces/.
#include "app/core/navigation/routes.h"
#include "app/features/provider/controllers/my_enrolments_controller.h"
#include "app/features/provider/controllers/provider_classes_controller.h"
#include "demo_time.h"
#include "spaces_rig.h"

#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>

#include <chrono>
#include <memory>

namespace {

using qm::test::Failure;
using qm::test::FakeResponse;

constexpr const char* kCreateRoute = "/api/v1/providers/me/classes";
constexpr const char* kPayRoute = "/api/v1/enrolments/:id/pay";

class ProviderScreens : public qm::test::SpacesScreens
{
protected:
    // The tutor runs the provider classes; the student has no profile, the staff account's waits.
    void openClasses(const char* email = qm::test::demoTutorEmail, bool credits = true)
    {
        signIn(email);
        if (credits) switchesOn({QStringLiteral("credits_wallet")});
        ASSERT_TRUE(screen.open(qm::Routes::providerClasses));
        ASSERT_TRUE(screen.waitUntil([&] { return !controller()->loading.peek(); }));
    }
    std::shared_ptr<qm::ProviderClassesController> controller()
    {
        return screen.registry().findOrNull<qm::ProviderClassesController>();
    }
    void typeInto(const QString& field, const QString& text)
    {
        if (auto* area = screen.find<qm::QMTextArea>(field)) return area->setText(text);
        auto* edit = screen.find<qm::QMTextField>(field);
        ASSERT_TRUE(edit) << field.toStdString();
        edit->setText(text);
    }
};

TEST_F(ProviderScreens, AProvidersClassesWithTheirPricesAndDoors)
{
    openClasses();
    ASSERT_TRUE(waitForLaidOut("provider-class-pc-algebra"));
    EXPECT_EQ(screen.text("provider-class-price-pc-algebra"),
              QString::fromUtf8("\u20A62500 \u00B7 3 month term"));
    EXPECT_EQ(screen.text("provider-class-price-pc-essay"),
              QString::fromUtf8("\u20A65000 \u00B7 1 month term"));
    EXPECT_EQ(screen.text("provider-class-price-pc-draft"), QString::fromUtf8("Free \u00B7 6 month term"));
    EXPECT_EQ(screen.text("provider-class-toggle-pc-algebra"), QStringLiteral("Close to new students"));
    EXPECT_EQ(screen.text("provider-class-toggle-pc-essay"), QStringLiteral("Open for enrolment"));
    EXPECT_TRUE(screen.find("provider-class-subjects-pc-algebra"));
    EXPECT_FALSE(screen.find("provider-class-subjects-pc-draft"));
    EXPECT_FALSE(screen.find("provider-review"));
    EXPECT_TRUE(screen.find("provider-new-class"));
    shots(QStringLiteral("provider-classes"));

    ASSERT_TRUE(screen.click("provider-class-toggle-pc-algebra"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return !screen.service().requestsTo("PUT", "/api/v1/providers/me/classes/:classId/status").empty();
    }));
    const auto sent = screen.service().requestsTo("PUT", "/api/v1/providers/me/classes/:classId/status");
    EXPECT_EQ(sent.front().queryValue("status"), "CLOSED");
    EXPECT_TRUE(sent.front().body.empty());
}

TEST_F(ProviderScreens, CreditsOffShowsTermsOnlyAndNoPriceField)
{
    openClasses(qm::test::demoTutorEmail, /*credits=*/false);
    ASSERT_TRUE(screen.waitFor("provider-class-pc-algebra"));
    EXPECT_EQ(screen.text("provider-class-price-pc-algebra"), QStringLiteral("3 month term"));
    ASSERT_TRUE(screen.click("provider-new-class"));
    ASSERT_TRUE(screen.waitFor("create-class-sheet"));
    EXPECT_FALSE(screen.find("create-class-price"));
    typeInto(QStringLiteral("create-class-title"), QStringLiteral("Physics revision"));
    ASSERT_TRUE(screen.click("create-class-submit"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.service().requestsTo("POST", kCreateRoute).empty(); }));
    EXPECT_EQ(screen.service()
                  .requestsTo("POST", kCreateRoute)
                  .front()
                  .json.object()
                  .value("priceCredits")
                  .toInteger(-1),
              0);
}

TEST_F(ProviderScreens, WithoutAProfileTheFormShowsAndAPendingOneWaits)
{
    openClasses(qm::test::demoStudentEmail);
    ASSERT_TRUE(screen.waitFor("provider-profile-form"));
    EXPECT_FALSE(screen.find("provider-new-class"));
    shots(QStringLiteral("provider-become"));
    ASSERT_TRUE(screen.click("provider-profile-save"));
    EXPECT_EQ(screen.find<qm::QMTextField>("provider-profile-name")->errorText(), QStringLiteral("Required"));
    typeInto(QStringLiteral("provider-profile-name"), QStringLiteral("  Sam Ade  "));
    typeInto(QStringLiteral("provider-profile-bio"), QStringLiteral("   "));
    ASSERT_TRUE(screen.click("provider-profile-save"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !screen.service().requestsTo("PUT", "/api/v1/providers/me").empty(); }));
    EXPECT_EQ(screen.service().requestsTo("PUT", "/api/v1/providers/me").front().json.object(),
              (QJsonObject{{"displayName", "Sam Ade"}}));
}

TEST_F(ProviderScreens, APendingProfileShowsTheReviewCard)
{
    openClasses(qm::test::demoStaffEmail);
    ASSERT_TRUE(screen.waitFor("provider-review"));
    EXPECT_FALSE(screen.find("provider-new-class"));
    EXPECT_FALSE(screen.find("provider-empty"));
    shots(QStringLiteral("provider-review"));
}

TEST_F(ProviderScreens, TheCreateSheetChecksWaitsAndKeepsARefusal)
{
    openClasses();
    ASSERT_TRUE(screen.waitForEnabled("provider-new-class"));
    ASSERT_TRUE(screen.click("provider-new-class"));
    ASSERT_TRUE(screen.waitFor("create-class-sheet"));
    shots(QStringLiteral("provider-create-sheet"));
    for (const char* bad : {"-1", "1.5", "1e3", "123456789012345678901", "twelve"}) {
        typeInto(QStringLiteral("create-class-title"), QStringLiteral("Algebra"));
        typeInto(QStringLiteral("create-class-price"), QString::fromUtf8(bad));
        ASSERT_TRUE(screen.click("create-class-submit"));
        EXPECT_EQ(screen.find<qm::QMTextField>("create-class-price")->errorText(),
                  QStringLiteral("Enter a whole number")) << bad;
    }
    typeInto(QStringLiteral("create-class-title"), QStringLiteral("   "));
    typeInto(QStringLiteral("create-class-price"), QStringLiteral("12"));
    ASSERT_TRUE(screen.click("create-class-submit"));
    EXPECT_EQ(screen.find<qm::QMTextField>("create-class-title")->errorText(), QStringLiteral("Required"));
    screen.settle();
    EXPECT_TRUE(screen.service().requestsTo("POST", kCreateRoute).empty());

    // A refusal stays in the open sheet with what was typed.
    qm::test::FakeGate refusal;
    screen.service().failNext(
        "POST", kCreateRoute,
        Failure::status(422, "TITLE_TAKEN", "You already run a class with that title.").until(refusal));
    typeInto(QStringLiteral("create-class-title"), QStringLiteral("Algebra crash course"));
    ASSERT_TRUE(screen.click("create-class-submit"));
    ASSERT_TRUE(refusal.waitForHeld());
    screen.click("create-class-submit"); // a double press sends once
    refusal.open();
    ASSERT_TRUE(screen.waitFor("create-class-error"));
    EXPECT_EQ(screen.text("create-class-error"), QStringLiteral("You already run a class with that title."));
    EXPECT_EQ(screen.service().requestsTo("POST", kCreateRoute).size(), 1u);
    EXPECT_TRUE(screen.find("create-class-sheet"));
    EXPECT_EQ(screen.find<qm::QMTextField>("create-class-title")->text(),
              QStringLiteral("Algebra crash course"));
    shots(QStringLiteral("provider-create-refused"));

    // The term slider moves by the keyboard, a month a step.
    ASSERT_TRUE(screen.press(QStringLiteral("create-class-term"), Qt::Key_Right));
    ASSERT_TRUE(screen.press(QStringLiteral("create-class-term"), Qt::Key_Right));
    ASSERT_TRUE(screen.click("create-class-submit"));
    ASSERT_TRUE(screen.waitUntil([&] { return !screen.find("create-class-sheet"); }));
    const auto sent = screen.service().requestsTo("POST", kCreateRoute);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().json.object(), (QJsonObject{{"title", "Algebra crash course"},
                                                      {"priceCredits", 1200},
                                                      {"termMonths", 5},
                                                      {"approvalRequired", false}}));
}

TEST_F(ProviderScreens, TheRosterCountsAdmitsAndDeclines)
{
    signIn(qm::test::demoTutorEmail);
    ASSERT_TRUE(screen.open(QStringLiteral("/home/provider/class/pc-algebra/students")));
    ASSERT_TRUE(waitForLaidOut("roster-summary"));
    EXPECT_EQ(screen.text("roster-active"), QStringLiteral("3 active"));
    EXPECT_EQ(screen.text("roster-waiting"), QStringLiteral("2 waiting"));
    EXPECT_EQ(screen.text("roster-status-ros-6"), QString::fromUtf8("Approved \u2014 waiting to pay"));
    EXPECT_FALSE(screen.find("roster-admit-ros-6"));
    // The Algebra crash course runs a three-month term and opened 40 days ago: an active
    // student's term ends three months after a day between the class's opening and today.
    const QDate today = qm::test::demo::demoStart().date();
    for (const char* id : {"ros-3", "ros-4", "ros-5"}) {
        const QString until = screen.text(QStringLiteral("roster-until-") + QLatin1String(id));
        const QDate end = QDate::fromString(until.mid(6), QStringLiteral("d/M/yyyy"));
        ASSERT_TRUE(end.isValid()) << id << ": " << until.toStdString();
        EXPECT_GE(end, today.addDays(-40).addMonths(3)) << id << ": " << until.toStdString();
        EXPECT_LE(end, today.addMonths(3)) << id << ": " << until.toStdString();
    }
    shots(QStringLiteral("roster"));
    const auto asked = screen.service().requestsTo("GET", "/api/v1/providers/me/classes/:classId/enrolments");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().queryValue("size"), "50");

    ASSERT_TRUE(screen.click("roster-admit-ros-1"));
    ASSERT_TRUE(screen.waitUntil([&] {
        return screen.service()
                   .requestsTo("GET", "/api/v1/providers/me/classes/:classId/enrolments")
                   .size() == 2;
    }));
    EXPECT_EQ(screen.service().requestsTo("POST", "/api/v1/providers/me/enrolments/:id/approve").size(), 1u);
    screen.service().failNext("DELETE", "/api/v1/enrolments/:id",
                              Failure::status(409, "GONE", "Already withdrawn."));
    ASSERT_TRUE(screen.waitFor("roster-decline-ros-2"));
    ASSERT_TRUE(screen.click("roster-decline-ros-2"));
    ASSERT_TRUE(screen.waitFor("roster-action-error"));
    EXPECT_EQ(screen.text("roster-action-error"), QStringLiteral("Already withdrawn."));
}

class EnrolmentScreens : public ProviderScreens
{
protected:
    void openEnrolments(bool credits = true)
    {
        signIn();
        if (credits) switchesOn({QStringLiteral("credits_wallet")});
        ASSERT_TRUE(screen.open(qm::Routes::enrolments));
        ASSERT_TRUE(waitForLaidOut("enrolment-enr-pay"));
    }
};

TEST_F(EnrolmentScreens, EachStatusWithItsActions)
{
    openEnrolments();
    EXPECT_EQ(screen.text("enrolment-status-enr-pay"), QStringLiteral("Payment needed"));
    EXPECT_TRUE(screen.find("enrolment-pay-enr-pay"));
    EXPECT_TRUE(screen.find("enrolment-withdraw-enr-pay"));
    EXPECT_EQ(screen.text("enrolment-status-enr-req"), QStringLiteral("Waiting for approval"));
    EXPECT_FALSE(screen.find("enrolment-pay-enr-req"));
    EXPECT_TRUE(screen.find("enrolment-withdraw-enr-req"));
    // Each enrolment is in a class of its own: no class is in two states at once.
    QSet<QString> classes;
    const auto shown = screen.registry().findOrNull<qm::MyEnrolmentsController>()->enrolments.peek();
    for (const qm::api::EnrolmentDto& enrolment : shown) {
        const QString klass = enrolment.classId.value_or(QString());
        EXPECT_FALSE(klass.isEmpty() || classes.contains(klass))
            << enrolment.enrolmentId.value_or(QString()).toStdString() << " in " << klass.toStdString();
        classes.insert(klass);
    }
    EXPECT_EQ(std::size_t(classes.size()), shown.size());
    for (const char* id : {"enr-active", "enr-expired", "enr-refunded", "enr-cancelled"}) {
        EXPECT_FALSE(screen.find(QStringLiteral("enrolment-pay-") + QLatin1String(id))) << id;
        EXPECT_FALSE(screen.find(QStringLiteral("enrolment-withdraw-") + QLatin1String(id))) << id;
    }
    // Every term's end is written "until" and the day, an ended one too.
    for (const char* id : {"enr-active", "enr-expired"})
        EXPECT_TRUE(
            screen.text(QStringLiteral("enrolment-until-") + QLatin1String(id))
                            .contains(QRegularExpression(QStringLiteral("^until \\d{1,2}/\\d{1,2}/\\d{4}$"))))
            << screen.text(QStringLiteral("enrolment-until-") + QLatin1String(id)).toStdString();
    // "Withdraw" alone under a status starts where the status starts; beside "Pay with
    // credits" it stands after it.
    const auto leftOf = [&](const QString& key) {
        QWidget* w = screen.find(key);
        return w ? w->mapTo(w->window(), QPoint()).x() : -1;
    };
    EXPECT_EQ(leftOf(QStringLiteral("enrolment-withdraw-enr-req")), leftOf(QStringLiteral("enrolment-status-enr-req")));
    EXPECT_GT(leftOf(QStringLiteral("enrolment-withdraw-enr-pay")), leftOf(QStringLiteral("enrolment-pay-enr-pay")));
    shots(QStringLiteral("enrolments"));
}

TEST_F(EnrolmentScreens, CreditsOffOffersNoPayment)
{
    openEnrolments(/*credits=*/false);
    EXPECT_EQ(screen.text("enrolment-status-enr-pay"), QStringLiteral("Paid classes are not available yet"));
    EXPECT_FALSE(screen.find("enrolment-pay-enr-pay"));
    EXPECT_TRUE(screen.find("enrolment-withdraw-enr-pay"));
}

TEST_F(EnrolmentScreens, ADoublePressPaysOnceAndShowsTheReturnedEnrolment)
{
    openEnrolments();
    // The reload after the payment still says "AWAITING_PAYMENT": the server's answer stands.
    qm::test::FakeGate paid;
    screen.service().failNext(
        "POST", kPayRoute,
        Failure::answer(
            FakeResponse::json(
                200, R"({"enrolmentId":"enr-pay","status":"ACTIVE","expiresAt":"2026-09-01T09:00:00Z"})"))
            .until(paid));
    ASSERT_TRUE(screen.click("enrolment-pay-enr-pay"));
    ASSERT_TRUE(paid.waitForHeld());
    screen.click("enrolment-pay-enr-pay");
    screen.click("enrolment-pay-enr-pay-short");
    paid.open();
    ASSERT_TRUE(screen.waitUntil(
        [&] { return screen.text("enrolment-status-enr-pay") == QStringLiteral("Active"); }));
    auto c = screen.registry().findOrNull<qm::MyEnrolmentsController>();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busyId.peek(); }));
    // The row is made again once the payment is over; it shows on the next layout pass.
    EXPECT_TRUE(screen.waitUntil([&] {
        return screen.text("enrolment-status-enr-pay") ==
               QStringLiteral("Active") &&
                              screen.text("enrolment-until-enr-pay") == QStringLiteral("until 1/9/2026");
    })) << screen.text("enrolment-status-enr-pay").toStdString();
    EXPECT_EQ(screen.service().requestsTo("POST", kPayRoute).size(), 1u);
}

TEST_F(EnrolmentScreens, TooFewCreditsOffersTheWallet)
{
    openEnrolments();
    ASSERT_TRUE(screen.click("enrolment-pay-enr-pay-short"));
    ASSERT_TRUE(screen.waitFor("enrolments-top-up"));
    EXPECT_TRUE(screen.find("enrolments-action-error"));
    shots(QStringLiteral("enrolments-too-few-credits"));
    // Another refusal says only its own sentence.
    screen.service().failNext("POST", kPayRoute, Failure::status(403, "CLOSED", "This class is closed."));
    ASSERT_TRUE(screen.click("enrolment-pay-enr-pay"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return !screen.find("enrolments-top-up") && screen.find("enrolments-action-error"); }));
}

TEST_F(EnrolmentScreens, AnUnknownOutcomeReloadsBeforePayingAgain)
{
    openEnrolments();
    auto c = screen.registry().findOrNull<qm::MyEnrolmentsController>();
    const std::size_t before = screen.service().requestsTo("GET", "/api/v1/enrolments").size();
    // Qt sends a request once more when its connection closes before any answer: two drops end
    // the one reply without an answer.
    screen.service().failNext("POST", kPayRoute, Failure::drop(), 2);
    // The reload after the unknown outcome is held until the checks below are done.
    qm::test::FakeGate reload;
    screen.service().failAlways("GET", "/api/v1/enrolments", Failure::held(reload));
    ASSERT_TRUE(screen.click("enrolment-pay-enr-pay"));
    ASSERT_TRUE(screen.waitUntil(
        [&] { return c->actionError.peek() == qm::MyEnrolmentsController::outcomeUnknown; }));
    // Until the list came back, no payment can start.
    EXPECT_TRUE(c->busyId.peek().has_value());
    EXPECT_TRUE(screen.waitForEnabled("enrolment-pay-enr-pay", false));
    reload.open();
    ASSERT_TRUE(screen.waitUntil([&] { return !c->busyId.peek(); }));
    EXPECT_GT(screen.service().requestsTo("GET", "/api/v1/enrolments").size(), before);
}

} // namespace
