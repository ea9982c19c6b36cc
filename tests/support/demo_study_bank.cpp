// Demo data: what the question bank of Physics SS2 takes from its readers, flags and removal
// requests. The bank's questions, passages, fixes and similar questions are the question bank
// demo's (demo_question_bank.cpp), the promotions offered to the library the disputes and
// progress demo's. The study plans of the class (and the student's enrolments in them) are the
// guided study demo's alone (demo_study.cpp), so every list of plans names the plans their pages
// open.
#include "demo_data.h"
#include "fake_service.h"

#include <QJsonObject>

#include <memory>
#include <mutex>

namespace qm::test {

void installStudyBankDemo(FakeService& service)
{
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
}

} // namespace qm::test
