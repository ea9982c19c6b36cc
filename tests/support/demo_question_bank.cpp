// Demo data: the question bank screens of Physics SS2 ("space-phy-ss2"), on top of the bank of
// demo_study_bank.cpp: new questions and passages are taken and answered with their ids, and a
// stem about speed or distance finds its near twins in the bank.
#include "demo_data.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>

namespace qm::test {

namespace {

std::atomic<int> nextQuestion{1};
std::atomic<int> nextStimulus{1};

} // namespace

void installQuestionBankDemo(FakeService& service)
{
    // The course's passages: the loading ramp already has three questions.
    service.json(
        "GET", "/api/v1/stimuli", 200,
        R"({"items":[{"id":"stim-ramp","title":"The loading ramp","snippet":"A crate of mass 40 kg is pushed up a ramp...",)"
        R"("questionCount":3},{"id":"stim-lift","snippet":"A lift of mass 800 kg rises at a steady 2 m/s...",)"
        R"("questionCount":1}],"page":0,"size":2,"totalElements":2,"totalPages":1})");
    service.route("GET", "/api/v1/stimuli/:stimulusId", [](const FakeRequest& request) {
        if (request.pathParam("stimulusId") == "stim-lift")
            return FakeResponse::json(
                200,
                QJsonObject{{"id", "stim-lift"},
                            {"content", "A lift of mass 800 kg rises at a steady 2 m/s from the ground floor "
                                        "of a tall office block. Take $g = 10\\,\\text{m/s}^2$."},
                            {"contentFormat", "MARKDOWN_V1"},
                            {"questionIds", QJsonArray{"q-mech-6"}}});
        return FakeResponse::json(
            200, QJsonObject{{"id", "stim-ramp"},
                             {"title", "The loading ramp"},
                             {"content",
                              "A crate of mass 40 kg is pushed up a ramp inclined at $30^\\circ$ to the "
                              "horizontal. Friction is negligible, and the push is parallel to the ramp."},
                             {"contentFormat", "MARKDOWN_V1"},
                             {"questionIds", QJsonArray{"q-mech-1", "q-mech-2", "q-mech-5"}}});
    });
    service.route("POST", "/api/v1/stimuli", [](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        QJsonObject answer{{"id", QStringLiteral("stim-new-%1").arg(nextStimulus++)},
                            {"spaceId", body.value("spaceId")}, {"courseId", body.value("courseId")},
                            {"content", body.value("content")}, {"contentFormat", "MARKDOWN_V1"}};
        if (body.contains("title")) answer.insert("title", body.value("title"));
        return FakeResponse::json(201, answer);
    });
    service.route("POST", "/api/v1/questions", [](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        QJsonArray options;
        int position = 0;
        for (const auto& option : body.value("options").toArray()) {
            const QJsonObject o = option.toObject();
            options.append(QJsonObject{{"id", QStringLiteral("opt-%1").arg(position)},
                                        {"label", QString(QChar(u'A' + position))}, {"body", o.value("body")},
                                        {"isCorrect", o.value("correct").toBool()}, {"position", position}});
            ++position;
        }
        QJsonObject answer{
            {"id", QStringLiteral("q-new-%1").arg(nextQuestion++)}, {"spaceId", body.value("spaceId")},
             {"questionType", "MCQ"}, {"stem", body.value("stem")}, {"origin", "USER_AUTHORED"},
             {"vettingStatus", "UNVETTED"}, {"status", "ACTIVE"}, {"pool", "PRACTICE"}, {"options", options}};
        for (const char* key : {"stimulusId", "stimulusPosition", "explanation"})
            if (body.contains(QLatin1String(key)))
                answer.insert(QLatin1String(key), body.value(QLatin1String(key)));
        return FakeResponse::json(201, answer);
    });
    service.route("GET", "/api/v1/questions/similar", [](const FakeRequest& request) {
        const QString stem = QString::fromStdString(request.queryValue("stem")).toLower();
        QJsonArray found;
        if (stem.contains(QLatin1String("speed")) || stem.contains(QLatin1String("how far")))
            found.append(QJsonObject{{"id", "q-mech-1"},
                                     {"stem", "A car moves at a steady 20 m/s. How far does it go in 6 s?"},
                                     {"origin", "USER_AUTHORED"},
                                     {"vettingStatus", "SME_APPROVED"}});
        return FakeResponse::json(200, QJsonDocument(found));
    });
}

} // namespace qm::test
