// Demo data: guided study and the question bank. The demo student follows one study plan in
// Physics SS2 (Mechanics); the class's bank holds a few active questions, a passage, a fix
// waiting for a decision and a promotion offered to the library course.
#include "demo_data.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <mutex>

namespace qm::test {

namespace {

const char* const kPlan =
    R"({"planId":"plan-mech","spaceId":"space-phy-ss2","courseId":"course-mech","courseTitle":"Mechanics",)"
    R"("title":"Mechanics before the mock","status":"ACTIVE","startDate":"2026-11-30","endDate":"2027-02-26",)"
    R"("passMarkPct":70,"pacing":"STEADY","capstoneQuestionCount":25})";

const char* const kPlanSummary =
    R"({"planId":"plan-mech","spaceId":"space-phy-ss2","courseId":"course-mech","courseTitle":"Mechanics",)"
    R"("title":"Mechanics before the mock","mode":"CLASS","status":"ACTIVE","startDate":"2026-11-30",)"
    R"("endDate":"2027-02-26","behindSchedule":false})";

const char* const kEnrollment =
    R"({"enrollmentId":"enr-ada-mech","planId":"plan-mech","status":"ACTIVE","enrolledAt":"2026-11-30T08:00:00Z",)"
    R"("courseTitle":"Mechanics","onTrack":true,"nextDueDate":"2026-12-21","nextTopicTitle":"Newton's second law",)"
    R"("capstoneUnlocked":false,"capstoneOpensOn":"2027-02-19"})";

QJsonObject question(const char* id, const char* type, const char* difficulty, const char* stem)
{
    return QJsonObject{{"id", id},
                       {"spaceId", "space-phy-ss2"},
                       {"questionType", type},
                       {"difficulty", difficulty},
                       {"stem", stem},
                       {"contentFormat", "MARKDOWN_V1"},
                       {"origin", "USER_AUTHORED"},
                       {"vettingStatus", "SME_APPROVED"},
                       {"status", "ACTIVE"},
                       {"pool", "GENERAL"},
                       {"createdAt", "2026-11-02T10:00:00Z"}};
}

QJsonArray bankQuestions()
{
    return QJsonArray{
        question("q-mech-1", "MCQ", "EASY", "A car moves at a steady 20 m/s. How far does it go in 6 s?"),
        question("q-mech-2", "MCQ", "MEDIUM",
                 "Which quantity is a vector: speed, mass, displacement or energy?"),
        question("q-mech-3", "SHORT_ANSWER", "MEDIUM", "State Newton's second law of motion."),
        question("q-mech-4", "THEORY", "HARD",
                 "Explain why a passenger lurches forward when a bus brakes suddenly, using inertia."),
    };
}

QJsonObject studyBankPage(const QJsonArray& items)
{
    return QJsonObject{{"items", items},
                       {"page", 0},
                       {"size", items.size()},
                       {"totalElements", items.size()},
                       {"totalPages", items.isEmpty() ? 0 : 1}};
}

} // namespace

void installStudyBankDemo(FakeService& service)
{
    // Guided study.
    service.json("GET", "/api/v1/study-plans/enrollments/mine", 200, "[" + std::string(kEnrollment) + "]");
    service.json("GET", "/api/v1/study-plans", 200, "[" + std::string(kPlanSummary) + "]");
    service.json("GET", "/api/v1/study-plans/:planId", 200, kPlan);
    service.json(
        "GET", "/api/v1/study-plans/:planId/readiness", 200,
        R"({"planId":"plan-mech","items":[{"itemId":"item-kinematics","scopeTitle":"Kinematics","readiness":"READY"},)"
        R"({"itemId":"item-newton","scopeTitle":"Newton's laws","readiness":"READY"}]})");

    // The question bank of the class.
    service.json("GET", "/api/v1/questions", 200, QJsonDocument(studyBankPage(bankQuestions())));
    service.route("GET", "/api/v1/questions/:questionId", [](const FakeRequest& request) {
        for (const auto& item : bankQuestions()) {
            if (item.toObject().value("id").toString().toStdString() == request.pathParam("questionId"))
                return FakeResponse::json(200, item.toObject());
        }
        return FakeResponse::error(404, "NOT_FOUND", "That question is not in the bank.");
    });
    service.json("GET", "/api/v1/questions/similar", 200, "[]");
    service.json(
        "GET", "/api/v1/stimuli", 200,
        R"({"items":[{"id":"stim-ramp","title":"The loading ramp","snippet":"A crate of mass 40 kg is pushed up a ramp..."}],)"
        R"("page":0,"size":1,"totalElements":1,"totalPages":1})");
    service.json(
        "GET", "/api/v1/stimuli/:stimulusId", 200,
        R"({"id":"stim-ramp","title":"The loading ramp","content":"A crate of mass 40 kg is pushed up a )"
        R"(ramp inclined at 30° to the horizontal. Friction is negligible.","contentFormat":"MARKDOWN_V1",)"
        R"("questionIds":["q-mech-1","q-mech-2"]})");

    // Flags and removal requests are taken and counted.
    auto flags = std::make_shared<std::pair<std::mutex, int>>();
    service.route("POST", "/api/v1/questions/:questionId/flags", [flags](const FakeRequest& request) {
        std::lock_guard lock(flags->first);
        const int n = ++flags->second;
        return FakeResponse::json(
            201, QJsonObject{{"id", QString("flag-%1").arg(n)},
                             {"questionId", QString::fromStdString(request.pathParam("questionId"))},
                             {"status", "OPEN"}});
    });
    service.route("POST", "/api/v1/questions/:questionId/removal-requests", [](const FakeRequest& request) {
        return FakeResponse::json(
            201, QJsonObject{{"id", "removal-1"},
                             {"questionId", QString::fromStdString(request.pathParam("questionId"))},
                             {"status", "PENDING"}});
    });

    // One fix waiting for the staff's decision, one promotion offered to the library.
    const char* const fix =
        R"({"id":"fix-1","questionId":"q-mech-2","referenceCode":"PHY-0142","questionType":"MCQ",)"
        R"("spaceId":"space-phy-ss2","className":"Physics SS2","courseTitle":"Mechanics","schoolName":"Northgate College",)"
        R"("proposedByName":"Tobi Tutor","proposedAt":"2026-12-15T14:20:00Z",)"
        R"("current":{"stem":"Which quantity is a vector: speed, mass, displacement or energy?"},)"
        R"("proposed":{"stem":"Which of these quantities is a vector: speed, mass, displacement or energy?"},)"
        R"("libraryStatus":"PENDING","schoolStatus":"PENDING","canDecideLibrary":true,"canDecideSchool":false,)"
        R"("outdated":false,"answerChanged":false,"canAccept":true,"canRevise":true,"canReject":true})";
    service.json("GET", "/api/v1/question-fixes", 200,
                 "{\"items\":[" + std::string(fix) +
                     "],\"page\":0,\"size\":1,\"totalElements\":1,\"totalPages\":1}");
    service.json(
        "GET", "/api/v1/question-promotions", 200,
        R"({"items":[{"id":"promo-1","sourceQuestionId":"q-mech-3","sourceStem":"State Newton's second law )"
        R"json(of motion.","libraryCourseId":"lib-mech","libraryCourseTitle":"Mechanics (library)",)json"
        R"("status":"PENDING","autoAccepted":false,"requestedAt":"2026-12-10T09:00:00Z"}],)"
        R"("page":0,"size":1,"totalElements":1,"totalPages":1})");
}

} // namespace qm::test
