// Demo answers of the money pages: the wallet's top-ups (checkout pages on a reserved example
// domain), subscriptions (active, cancelling at the period's end, past due) with checkout and
// cancel, a provider's profile and classes (the tutor runs classes, the staff account's profile
// waits for review, the student has none), a class roster and the learner's enrolments in every
// status, each in a class of its own and on a day of its own, paid with credits (one refused for
// too few credits) or withdrawn.
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QTime>
#include <QTimeZone>

#include <QJsonDocument>
#include <atomic>
#include <memory>
#include <string>

namespace qm::test {

namespace {

std::string walletAt(int days) { return demo::isoAt(days, 9).toStdString(); }

// An enrolment in the provider class `classId`, asked for `requestedDaysAgo` days before the
// demo's start (each row its own day, so the list reads in order); one that ran began the day
// after it was asked for and, when `termMonths` is given, ends that many months on (a past end
// when the term is over).
QJsonObject walletEnrolment(const char* id, const char* classId, const char* status, int requestedDaysAgo,
                            int termMonths = 0)
{
    QJsonObject enrolment{{"enrolmentId", id},
                          {"classId", classId},
                          {"status", status},
                          {"requestedAt", QString::fromStdString(walletAt(-requestedDaysAgo))}};
    if (termMonths > 0) {
        const QDate began = demo::demoStart().date().addDays(1 - requestedDaysAgo);
        enrolment["activatedAt"] = QDateTime(began, QTime(9, 0), QTimeZone::utc()).toString(Qt::ISODate);
        enrolment["expiresAt"] =
            QDateTime(began.addMonths(termMonths), QTime(9, 0), QTimeZone::utc()).toString(Qt::ISODate);
    }
    return enrolment;
}

// The Algebra crash course's term, as its class says.
constexpr int kAlgebraTermMonths = 3;

// The student's enrolments, one class each: the Algebra crash course she studies in, the Essay
// writing clinic whose month ran out, and other providers' classes waiting for her payment, for
// their tutor's approval, refunded or withdrawn.
QJsonArray walletEnrolments()
{
    return QJsonArray{walletEnrolment("enr-pay", "pc-chem-practicals", "AWAITING_PAYMENT", 2),
                      walletEnrolment("enr-pay-short", "pc-jamb-english", "AWAITING_PAYMENT", 4),
                      walletEnrolment("enr-req", "pc-biology-revision", "REQUESTED", 1),
                      walletEnrolment("enr-active", "pc-algebra", "ACTIVE",
                                      demo::algebraEnrolmentAskedDaysAgo, kAlgebraTermMonths),
                      walletEnrolment("enr-expired", "pc-essay", "EXPIRED", 62, 1),
                      walletEnrolment("enr-refunded", "pc-physics-tutorials", "REFUNDED", 75),
                      walletEnrolment("enr-cancelled", "pc-french-conversation", "CANCELLED", 50)};
}

// The roster's row n (from 1) asked this many days before the demo's start.
constexpr int rosterAskedDaysAgo(int n) { return n * 6 - 5; }
// The student's enrolment is the roster's fifth row, its third active one.
constexpr int kStudentRosterRow = 5;
static_assert(rosterAskedDaysAgo(kStudentRosterRow) == demo::algebraEnrolmentAskedDaysAgo);

// A provider class's roster (the tutor's Algebra crash course's for any class); its active
// students' terms run three months from the day after they asked, the student's among them.
QJsonArray walletRoster()
{
    QJsonArray roster;
    const char* statuses[] = {"REQUESTED",        "REQUESTED", "ACTIVE",    "ACTIVE",  "ACTIVE",
                              "AWAITING_PAYMENT", "EXPIRED",   "CANCELLED", "REFUNDED"};
    int index = 0;
    for (const char* status : statuses) {
        const std::string id = "ros-" + std::to_string(++index);
        roster.append(walletEnrolment(id.c_str(), "pc-algebra", status, rosterAskedDaysAgo(index),
                                      std::string(status) == "ACTIVE" ? kAlgebraTermMonths : 0));
    }
    return roster;
}

// The student's enrolment `id` as a payment or a withdrawal leaves it: paid, a three-month term
// starts today; withdrawn, it never ran.
QJsonObject walletEnrolmentAfter(const std::string& id, const char* status)
{
    QString classId;
    for (const QJsonValue& enrolment : walletEnrolments())
        if (enrolment["enrolmentId"].toString().toStdString() == id) classId = enrolment["classId"].toString();
    const QByteArray klass = classId.toUtf8();
    const int termMonths = std::string(status) == "ACTIVE" ? kAlgebraTermMonths : 0;
    return walletEnrolment(id.c_str(), klass.constData(), status, 1, termMonths);
}

QJsonArray walletProviderClasses()
{
    return QJsonArray{
        QJsonObject{{"classId", "pc-algebra"},
                    {"spaceId", "space-pc-algebra"},
                    {"title", "Algebra crash course"},
                    {"priceCredits", 250000},
                    {"termMonths", 3},
                    {"approvalRequired", true},
                    {"status", "OPEN"},
                    {"createdAt", QString::fromStdString(walletAt(-40))}},
        QJsonObject{{"classId", "pc-essay"},
                    {"spaceId", "space-pc-essay"},
                    {"title", "Essay writing clinic"},
                    {"priceCredits", 500000},
                    {"termMonths", 1},
                    {"status", "CLOSED"},
                    {"createdAt", QString::fromStdString(walletAt(-90))}},
        QJsonObject{{"classId", "pc-draft"},
                    {"title", "Further maths"},
                    {"priceCredits", 0},
                    {"termMonths", 6},
                    {"status", "DRAFT"},
                    {"createdAt", QString::fromStdString(walletAt(-2))}},
    };
}

} // namespace

void installWalletDemo(FakeService& service)
{
    auto references = std::make_shared<std::atomic<int>>(0);
    service.route("POST", "/api/v1/spaces/:spaceId/wallet/top-ups", [references](const FakeRequest& request) {
        const std::string reference = "demo-top-up-" + std::to_string(++*references);
        return FakeResponse::json(
            200, QJsonObject{{"paymentId", QString::fromStdString("pay-" + reference)},
                             {"provider", "PAYSTACK"},
                             {"authorizationUrl",
                              QString::fromStdString("https://checkout.example.com/pay/" + reference)},
                             {"reference", QString::fromStdString(reference)},
                             {"amountMinor", request.json.object().value("amountMinor").toInteger()}});
    });

    // Each account's own subscriptions: the student's monthly plan ends with its period and her
    // class term is past due; the tutor renews a monthly plan of his own; the staff account has none.
    FakeService* caller = &service;
    service.route("GET", "/api/v1/subscriptions", [caller](const FakeRequest& request) {
        QJsonArray items;
        switch (demoAccountKindOf(*caller, request)) {
        case DemoAccount::tutor:
            items = {QJsonObject{{"id", "sub-tutor"},
                                 {"planCode", "INDIVIDUAL_MONTHLY"},
                                 {"status", "ACTIVE"},
                                 {"cancelAtPeriodEnd", false},
                                 {"provider", "FLUTTERWAVE"},
                                 {"currentPeriodEnd", QString::fromStdString(walletAt(9))}}};
            break;
        case DemoAccount::staff:
            break;
        case DemoAccount::student:
        case DemoAccount::nobody:
            items = {QJsonObject{{"id", "sub-1"},
                                 {"planCode", "INDIVIDUAL_MONTHLY"},
                                 {"status", "ACTIVE"},
                                 {"cancelAtPeriodEnd", true},
                                 {"provider", "PAYSTACK"},
                                 {"currentPeriodEnd", QString::fromStdString(walletAt(20))}},
                     QJsonObject{{"id", "sub-2"},
                                 {"planCode", "CLASS_TERM"},
                                 {"status", "PAST_DUE"},
                                 {"cancelAtPeriodEnd", false},
                                 {"provider", "FLUTTERWAVE"}}};
            break;
        }
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", 0},
                                                   {"size", 20},
                                                   {"totalElements", items.size()},
                                                   {"totalPages", items.isEmpty() ? 0 : 1}});
    });
    service.json(
        "POST", "/api/v1/subscriptions/checkout", 200,
        R"({"paymentId":"pay-sub-1","provider":"PAYSTACK",)"
        R"("authorizationUrl":"https://checkout.example.com/subscribe/demo","reference":"demo-sub"})");
    service.route("POST", "/api/v1/subscriptions/:id/cancel", [](const FakeRequest& request) {
        return FakeResponse::json(200, QJsonObject{{"id", QString::fromStdString(request.pathParam("id"))},
                                                   {"planCode", "INDIVIDUAL_MONTHLY"},
                                                   {"status", "ACTIVE"},
                                                   {"cancelAtPeriodEnd", true},
                                                   {"provider", "PAYSTACK"}});
    });

    // Providers: the tutor runs classes, the staff account's profile waits for review, the
    // student has none.
    FakeService* where = &service;
    service.route("GET", "/api/v1/providers/me", [where](const FakeRequest& request) {
        const DemoAccount who = demoAccountKindOf(*where, request);
        if (who == DemoAccount::student) return FakeResponse::error(404, "NOT_FOUND", "No provider profile.");
        const bool pending = who == DemoAccount::staff;
        return FakeResponse::json(
            200, QJsonObject{{"providerId", pending ? "prov-staff" : "prov-tutor"},
                             {"displayName", pending ? demo::staffAccount.name : demo::tutorAccount.name},
                             {"subjects", "Mathematics, Further mathematics"},
                             {"bio", "Ten years of WAEC and JAMB preparation."},
                             {"status", pending ? "PENDING_REVIEW" : "ACTIVE"}});
    });
    service.route("PUT", "/api/v1/providers/me", [](const FakeRequest& request) {
        QJsonObject saved = request.json.object();
        saved["providerId"] = "prov-new";
        saved["status"] = "PENDING_REVIEW";
        return FakeResponse::json(200, saved);
    });
    service.route("GET", "/api/v1/providers/me/classes", [where](const FakeRequest& request) {
        const DemoAccount who = demoAccountKindOf(*where, request);
        if (who == DemoAccount::student || who == DemoAccount::staff)
            return FakeResponse::json(200, QJsonArray{});
        return FakeResponse::json(200, walletProviderClasses());
    });
    service.route("POST", "/api/v1/providers/me/classes", [](const FakeRequest& request) {
        QJsonObject made = request.json.object();
        made["classId"] = "pc-new";
        made["status"] = "DRAFT";
        return FakeResponse::json(200, made);
    });
    service.route("PUT", "/api/v1/providers/me/classes/:classId/status", [](const FakeRequest& request) {
        return FakeResponse::json(
            200, QJsonObject{{"classId", QString::fromStdString(request.pathParam("classId"))},
                             {"status", QString::fromStdString(request.queryValue("status"))}});
    });
    service.route("GET", "/api/v1/providers/me/classes/:classId/enrolments",
                  [](const FakeRequest&) { return FakeResponse::json(200, walletRoster()); });
    service.route("POST", "/api/v1/providers/me/enrolments/:id/approve", [](const FakeRequest& request) {
        QJsonObject admitted = walletEnrolment("", "pc-algebra", "AWAITING_PAYMENT", 20);
        admitted["enrolmentId"] = QString::fromStdString(request.pathParam("id"));
        return FakeResponse::json(200, admitted);
    });

    // The learner's enrolments.
    // A provider's roster is the tutor's (and the staff's to look into), never the student's.
    refuseDemoAccountsWithout(service,
                              {{"GET", "/api/v1/providers/me/classes/:classId/enrolments"},
                               {"POST", "/api/v1/providers/me/enrolments/:id/approve"}},
                              {"TUTOR", "ADMIN"});

    // The student's enrolments in provider classes; the tutor and the staff account are enrolled
    // in no provider class.
    service.route("GET", "/api/v1/enrolments", [where](const FakeRequest& request) {
        const DemoAccount who = demoAccountKindOf(*where, request);
        if (who == DemoAccount::tutor || who == DemoAccount::staff)
            return FakeResponse::json(200, QJsonArray{});
        return FakeResponse::json(200, walletEnrolments());
    });
    service.route("POST", "/api/v1/enrolments/:id/pay", [](const FakeRequest& request) {
        const std::string id = request.pathParam("id");
        if (id == "enr-pay-short")
            return FakeResponse::error(409, "INSUFFICIENT_CREDITS",
                                       "Your wallet does not hold enough credits.");
        return FakeResponse::json(200, walletEnrolmentAfter(id, "ACTIVE"));
    });
    service.route("DELETE", "/api/v1/enrolments/:id", [](const FakeRequest& request) {
        return FakeResponse::json(200, walletEnrolmentAfter(request.pathParam("id"), "CANCELLED"));
    });
}

} // namespace qm::test
