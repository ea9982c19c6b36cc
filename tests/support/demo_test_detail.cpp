// Demo data of the test page: the re-tests of the daily tests (the Respiration daily
// "demo-test-6" has 23 grants, so its list pages with "Show more"), granting and withdrawing
// them (a used one cannot be withdrawn: 409), and the class as the grant dialog lists it.
// Installed after the tests demo, whose single-test answers and daily moves it leaves alone.
#include "demo_data.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

namespace {

constexpr int kDemoRetakePageSize = 20;
constexpr int kDemoManyRetakes = 23;

using namespace demo;

// The class's student at `index` of the roster (the student account first).
const DemoPerson& rosterAt(int index) { return biologyRoster().at(std::size_t(index)); }

QString detailDemoAt(qint64 secondsFromNow) { return demo::isoFromNow(secondsFromNow); }

struct DemoGrant
{
    QString id;
    QString userId;
    QString name;
    QString scope;
    QString expiresAt;
    QString usedAt;
    QString withdrawnAt;
};

struct DemoDetailState
{
    std::mutex mutex;
    std::map<std::string, std::vector<DemoGrant>> grants; // by test id
    int nextGrant = 100;
};

QJsonObject grantJson(const DemoGrant& grant)
{
    QJsonObject json{{"id", grant.id},
                     {"batchId", QString(QStringLiteral("demo-batch-") + grant.id)}, {"userId", grant.userId},
                      {"name", grant.name}, {"scope", grant.scope}, {"grantedBy", "demo-staff"},
                      {"grantedAt", detailDemoAt(-24 * 3600)}};
    if (!grant.expiresAt.isEmpty()) json.insert("expiresAt", grant.expiresAt);
    if (!grant.usedAt.isEmpty()) json.insert("usedAt", grant.usedAt);
    if (!grant.withdrawnAt.isEmpty()) json.insert("withdrawnAt", grant.withdrawnAt);
    return json;
}

void seedGrants(DemoDetailState& state)
{
    std::vector<DemoGrant> many;
    for (int i = 0; i < kDemoManyRetakes; ++i) {
        DemoGrant grant;
        grant.id = QStringLiteral("demo-retake-6-%1").arg(i + 1);
        // The student account sat it and needs no re-test: the grants are her classmates'.
        grant.userId = QString::fromUtf8(rosterAt(i + 1).id);
        grant.name = QString::fromUtf8(rosterAt(i + 1).name);
        grant.scope = QStringLiteral("STUDENT");
        grant.expiresAt = detailDemoAt((i % 5 + 1) * 24 * 3600);
        if (i % 4 == 1) grant.usedAt = detailDemoAt(-(i + 1) * 3600);
        if (i % 7 == 3) grant.withdrawnAt = detailDemoAt(-(i + 2) * 3600);
        many.push_back(grant);
    }
    state.grants["demo-test-6"] = many;
    state.grants["demo-test-7"] = {
        {"demo-retake-7-1", "", "", "CLASS", detailDemoAt(2 * 24 * 3600), "", ""},
        {"demo-retake-7-2", chidi.id, chidi.name, "STUDENT", detailDemoAt(26 * 3600), "", ""},
    };
    state.grants["demo-test-8"] = {
        {"demo-retake-8-1", studentAccount.id, studentAccount.name, "STUDENT", detailDemoAt(30 * 3600), "",
         ""},
        {"demo-retake-8-2", bola.id, bola.name, "STUDENT", "", detailDemoAt(-5 * 3600), ""},
    };
}

QJsonArray demoClass()
{
    QJsonArray members;
    for (int i = 0; i < 9; ++i) {
        QJsonObject member{{"userId", rosterAt(i).id}, {"name", rosterAt(i).name}};
        if (i == 0) {
            // The student account handed its attempt in.
            member.insert("status", "SUBMITTED");
            member.insert("percentage", 75.0);
            member.insert("attemptCount", 1);
        } else if (i % 4 == 0) {
            member.insert("status", "NOT_STARTED");
        } else if (i % 4 == 1) {
            member.insert("status", "SUBMITTED");
            member.insert("percentage", 40.0 + i * 6.5);
            member.insert("attemptCount", 1);
        } else if (i % 4 == 2) {
            member.insert("status", "SUBMITTED");
            member.insert("percentage", 72.5);
            member.insert("attemptCount", 2);
        } else {
            member.insert("status", "IN_PROGRESS");
            member.insert("attemptCount", 1);
        }
        members.append(member);
    }
    members.append(
        QJsonObject{{"name", "Guest reader"}, {"status", "NOT_STARTED"}}); // no account: not listed
    return members;
}

} // namespace

void installTestDetailDemo(FakeService& service)
{
    auto state = std::make_shared<DemoDetailState>();
    seedGrants(*state);
    FakeService* where = &service;

    service.route("GET", "/api/v1/tests/:testId/retakes", [state](const FakeRequest& request) {
        int page = 0;
        try {
            if (request.hasQuery("page")) page = std::max(0, std::stoi(request.queryValue("page")));
        } catch (...) {
            return FakeResponse::error(400, "BAD_REQUEST", "page must be a number");
        }
        std::lock_guard lock(state->mutex);
        const auto& all = state->grants[request.pathParam("testId")];
        QJsonArray items;
        for (int i = page * kDemoRetakePageSize; i < int(all.size()) && i < (page + 1) * kDemoRetakePageSize;
             ++i)
            items.append(grantJson(all[std::size_t(i)]));
        const int total = int(all.size());
        return FakeResponse::json(
            200, QJsonObject{{"items", items},
                             {"page", page},
                             {"size", kDemoRetakePageSize},
                             {"totalElements", total},
                             {"totalPages", (total + kDemoRetakePageSize - 1) / kDemoRetakePageSize}});
    });
    service.route("POST", "/api/v1/tests/:testId/retakes", [state, where](const FakeRequest& request) {
        if (demoAccountOf(*where, request) == demoStudentEmail)
            return FakeResponse::error(403, "FORBIDDEN", "Only the class's tutors can grant re-tests.");
        const QJsonObject body = request.json.object();
        const bool wholeClass = body.value("wholeClass").toBool();
        const QJsonArray ids = body.value("userIds").toArray();
        if (!wholeClass && ids.isEmpty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "Name the students, or the whole class.");
        std::lock_guard lock(state->mutex);
        auto& list = state->grants[request.pathParam("testId")];
        const QString until = body.value("expiresAt").toString();
        int granted = 0;
        if (wholeClass) {
            list.insert(list.begin(), DemoGrant{QStringLiteral("demo-retake-%1").arg(++state->nextGrant), "",
                                                               "", "CLASS", until, "", ""});
            granted = 24;
        } else {
            for (const QJsonValue& id : ids) {
                const QString userId = id.toString();
                QString name = QStringLiteral("Student");
                for (const DemoPerson& person : biologyRoster())
                    if (userId == QLatin1String(person.id)) name = QString::fromUtf8(person.name);
                list.insert(list.begin(), DemoGrant{QStringLiteral("demo-retake-%1").arg(++state->nextGrant),
                                                                   userId, name, "STUDENT", until, "", ""});
                ++granted;
            }
        }
        QJsonObject answer{{"batchId", QStringLiteral("demo-batch-%1").arg(state->nextGrant)},
                            {"granted", granted}};
        if (!until.isEmpty()) answer.insert("expiresAt", until);
        if (wholeClass)
            answer.insert("warning", "Two students already hold a re-test; theirs stays as it was.");
        return FakeResponse::json(201, answer);
    });
    service.route("DELETE", "/api/v1/tests/:testId/retakes/:grantId", [state](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        auto& list = state->grants[request.pathParam("testId")];
        for (DemoGrant& grant : list) {
            if (grant.id.toStdString() != request.pathParam("grantId")) continue;
            if (!grant.usedAt.isEmpty())
                return FakeResponse::error(409, "RETAKE_USED", "This re-test was used already.");
            if (grant.withdrawnAt.isEmpty()) grant.withdrawnAt = detailDemoAt(0);
            return FakeResponse::noContent();
        }
        return FakeResponse::error(404, "NOT_FOUND", "No such re-test.");
    });
    service.route("GET", "/api/v1/analytics/class-tests/:testId/results",
                  [](const FakeRequest&) { return FakeResponse::json(200, demoClass()); });
}

} // namespace qm::test
