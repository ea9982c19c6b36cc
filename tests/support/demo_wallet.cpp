// Demo answers of the money pages: the wallet's top-ups (checkout pages on a reserved example
// domain), subscriptions (active, cancelling at the period's end, past due) with checkout and
// cancel, a provider's profile and classes (the tutor runs classes, the staff account's profile
// waits for review, the student has none), a class roster and the learner's enrolments in every
// status, each on a day of its own, paid with credits (one refused for too few credits) or withdrawn.
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <QJsonDocument>
#include <atomic>
#include <memory>
#include <string>

namespace qm::test {

namespace {

std::string walletAt(int days) { return demo::isoAt(days, 9).toStdString(); }

// An enrolment in the Algebra crash course, asked for `requestedDaysAgo` days before the demo's
// start (each row its own day, so the list reads in order).
QJsonObject walletEnrolment(const char* id, const char* status, int expiresInDays, int requestedDaysAgo = 20)
{
    QJsonObject enrolment{{"enrolmentId", id},
                          {"classId", "pc-algebra"},
                          {"status", status},
                          {"requestedAt", QString::fromStdString(walletAt(-requestedDaysAgo))}};
    if (expiresInDays != 0) enrolment["expiresAt"] = QString::fromStdString(walletAt(expiresInDays));
    return enrolment;
}

QJsonArray walletEnrolments()
{
    return QJsonArray{walletEnrolment("enr-pay", "AWAITING_PAYMENT", 0, 2),
                      walletEnrolment("enr-pay-short", "AWAITING_PAYMENT", 0, 4),
                      walletEnrolment("enr-req", "REQUESTED", 0, 1),
                      walletEnrolment("enr-active", "ACTIVE", 60, 30),
                      walletEnrolment("enr-expired", "EXPIRED", -30, 120),
                      walletEnrolment("enr-refunded", "REFUNDED", 0, 75),
                      walletEnrolment("enr-cancelled", "CANCELLED", 0, 50)};
}

QJsonArray walletRoster()
{
    QJsonArray roster;
    const char* statuses[] = {"REQUESTED",        "REQUESTED", "ACTIVE",    "ACTIVE",  "ACTIVE",
                              "AWAITING_PAYMENT", "EXPIRED",   "CANCELLED", "REFUNDED"};
    int index = 0;
    for (const char* status : statuses) {
        const std::string id = "ros-" + std::to_string(++index);
        roster.append(walletEnrolment(id.c_str(), status, std::string(status) == "ACTIVE" ? 40 + index : 0,
                                      index * 6 - 5));
    }
    return roster;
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

    service.json(
        "GET", "/api/v1/subscriptions", 200,
        QJsonDocument(QJsonObject{
            {"items", QJsonArray{QJsonObject{{"id", "sub-1"},
                                             {"planCode", "INDIVIDUAL_MONTHLY"},
                                             {"status", "ACTIVE"},
                                             {"cancelAtPeriodEnd", true},
                                             {"provider", "PAYSTACK"},
                                             {"currentPeriodEnd", QString::fromStdString(walletAt(20))}},
                                 QJsonObject{{"id", "sub-2"},
                                             {"planCode", "CLASS_TERM"},
                                             {"status", "PAST_DUE"},
                                             {"cancelAtPeriodEnd", false},
                                             {"provider", "FLUTTERWAVE"}}}},
            {"page", 0},
            {"size", 20},
            {"totalElements", 2},
            {"totalPages", 1}}));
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
        QJsonObject admitted = walletEnrolment("", "AWAITING_PAYMENT", 0);
        admitted["enrolmentId"] = QString::fromStdString(request.pathParam("id"));
        return FakeResponse::json(200, admitted);
    });

    // The learner's enrolments.
    // A provider's roster is the tutor's (and the staff's to look into), never the student's.
    refuseDemoAccountsWithout(service,
                              {{"GET", "/api/v1/providers/me/classes/:classId/enrolments"},
                               {"POST", "/api/v1/providers/me/enrolments/:id/approve"}},
                              {"TUTOR", "ADMIN"});

    // The student's enrolments in the tutor's Algebra crash course; the tutor and the staff account
    // are enrolled in no provider class.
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
        QJsonObject paid = walletEnrolment("", "ACTIVE", 90);
        paid["enrolmentId"] = QString::fromStdString(id);
        return FakeResponse::json(200, paid);
    });
    service.route("DELETE", "/api/v1/enrolments/:id", [](const FakeRequest& request) {
        QJsonObject withdrawn = walletEnrolment("", "CANCELLED", 0);
        withdrawn["enrolmentId"] = QString::fromStdString(request.pathParam("id"));
        return FakeResponse::json(200, withdrawn);
    });
}

} // namespace qm::test
