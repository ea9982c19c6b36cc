// Demo data: the question bank of Physics SS2. The class's bank holds a few active questions, a
// passage, a fix waiting for a decision and a promotion offered to the library course. The study
// plans of the class (and the student's enrolments in them) are the guided study demo's alone
// (demo_study.cpp), so every list of plans names the plans their pages open.
#include "demo_data.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <mutex>

namespace qm::test {

namespace {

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
