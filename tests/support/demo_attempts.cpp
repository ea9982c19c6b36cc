// Demo data: attempts and their answers, disputes, score changes and analytics.
//
// The demo student has one attempt in progress ("demo-attempt-1" of test "demo-test-1", a
// Biology 101 test with a choice question, a short answer, a theory question and a cloze
// passage, two answers already given) and two handed-in attempts with their results
// ("demo-attempt-2" of "demo-test-2", "demo-attempt-3" of "demo-test-3"). Starting
// "demo-test-4" makes a fresh attempt. Answers and hand-ins change the demo state (guarded by
// a mutex); a second hand-in answers 409 "ATTEMPT_SUBMITTED". Two disputes are open on the
// questions of the handed-in attempts.
#include "demo_data.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qm::test {

namespace {

const QString kInProgress = QStringLiteral("demo-attempt-1");
constexpr int kTimeLimitSeconds = 45 * 60;

struct DemoAnswer
{
    std::optional<QString> option;
    std::optional<QString> text;
};

struct DemoAttempt
{
    QString id;
    QString testId;
    QString testTitle;
    QString spaceId;
    QString status = QStringLiteral("IN_PROGRESS");
    QString startedAt;
    QString submittedAt;
    std::map<QString, DemoAnswer> answers;
};

struct DemoAttempts
{
    std::mutex mutex;
    std::map<QString, DemoAttempt> byId;
    int started = 0;
};

QJsonObject option(const QString& id, const QString& label, const QString& body, int position)
{
    return QJsonObject{{"id", id}, {"label", label}, {"body", body}, {"position", position}};
}

// The questions of every demo test, with the key of the choice and cloze questions.
struct DemoQuestion
{
    QJsonObject question;
    std::optional<QString> key;
    QString correctAnswer;
};

std::vector<DemoQuestion> questionsOf(const QString& testId)
{
    const QString p = testId + QStringLiteral("-q");
    const QString passage = QStringLiteral(
        "Plants make their own food by **photosynthesis**. In the leaves, chlorophyll absorbs light and the "
        "plant turns carbon dioxide and water into glucose, giving off ___ as a by-product.");
    std::vector<DemoQuestion> out;
    out.push_back({QJsonObject{{"position", 0},
                               {"questionId", QString(p + "1")},
                               {"questionType", "MCQ"},
                               {"contentFormat", "MARKDOWN_V1"},
                               {"stem", "Which organelle carries out aerobic respiration?"},
                               {"options", QJsonArray{option(QString(p + "1-a"), "A", "Nucleus", 0),
                                                      option(QString(p + "1-b"), "B", "Mitochondrion", 1),
                                                      option(QString(p + "1-c"), "C", "Ribosome", 2),
                                                      option(QString(p + "1-d"), "D", "Golgi body", 3)}}},
                   QString(p + "1-b"), QStringLiteral("Mitochondrion")});
    out.push_back({QJsonObject{{"position", 1},
                               {"questionId", QString(p + "2")},
                               {"questionType", "SHORT_ANSWER"},
                               {"contentFormat", "MARKDOWN_V1"},
                               {"stem", "Name the pigment that gives leaves their green colour."}},
                   std::nullopt, QStringLiteral("Chlorophyll")});
    out.push_back({QJsonObject{{"position", 2},
                               {"questionId", QString(p + "3")},
                               {"questionType", "THEORY"},
                               {"contentFormat", "MARKDOWN_V1"},
                               {"stem", "Explain why the rate of photosynthesis levels off at high light "
                                        "intensity. Mention one limiting factor."}},
                   std::nullopt,
                   QStringLiteral("Another factor, such as carbon dioxide or temperature, limits it.")});
    out.push_back({QJsonObject{{"position", 3},
                               {"questionId", QString(p + "4")},
                               {"questionType", "MCQ"},
                               {"contentFormat", "MARKDOWN_V1"},
                               {"stimulusId", QString(testId + "-passage")},
                               {"stimulusTitle", "Photosynthesis"},
                               {"stimulusContent", passage},
                               {"stimulusPosition", 0},
                               {"clozeGap", 1},
                               {"stem", "Choose the word for the gap."},
                               {"options", QJsonArray{option(QString(p + "4-a"), "A", "oxygen", 0),
                                                      option(QString(p + "4-b"), "B", "nitrogen", 1),
                                                      option(QString(p + "4-c"), "C", "hydrogen", 2)}}},
                   QString(p + "4-a"), QStringLiteral("oxygen")});
    return out;
}

QJsonObject attemptJson(const DemoAttempt& attempt)
{
    QJsonArray questions;
    for (DemoQuestion& q : questionsOf(attempt.testId)) {
        const QString id = q.question.value("questionId").toString();
        if (const auto found = attempt.answers.find(id); found != attempt.answers.end()) {
            if (found->second.option) q.question.insert("selectedOptionId", *found->second.option);
            if (found->second.text) q.question.insert("responseText", *found->second.text);
        }
        questions.append(q.question);
    }
    QJsonObject out{{"id", attempt.id},
                    {"testId", attempt.testId},
                    {"spaceId", attempt.spaceId},
                    {"takerId", "demo-student"},
                    {"status", attempt.status},
                    {"timeLimitSeconds", kTimeLimitSeconds},
                    {"startedAt", attempt.startedAt},
                    {"questions", questions},
                    {"sections", QJsonArray{QJsonObject{{"position", 0},
                                                        {"name", "Cells and energy"},
                                                        {"firstPosition", 0},
                                                        {"lastPosition", 3},
                                                        {"marksPerQuestion", 1}}}},
                    {"serverNow", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
    if (attempt.status == "IN_PROGRESS") {
        const QDateTime started = QDateTime::fromString(attempt.startedAt, Qt::ISODate);
        out.insert("deadlineAt", started.addSecs(kTimeLimitSeconds).toString(Qt::ISODate));
    } else {
        out.insert("submittedAt", attempt.submittedAt);
    }
    return out;
}

QJsonObject scoreJson(const DemoAttempt& attempt)
{
    QJsonArray answers;
    int awarded = 0;
    int graded = 0;
    int unscored = 0;
    int position = 0;
    for (const DemoQuestion& q : questionsOf(attempt.testId)) {
        const QString id = q.question.value("questionId").toString();
        const auto given = attempt.answers.find(id);
        QJsonObject a{{"questionId", id},
                      {"stem", q.question.value("stem")},
                      {"questionType", q.question.value("questionType")},
                      {"position", position++},
                      {"correctAnswer", q.correctAnswer},
                      {"vettingStatus", id.endsWith("q3") ? "UNVETTED" : "SME_APPROVED"},
                      {"referenceCode", QString("BIO-" + id.right(2).toUpper())}};
        if (q.question.contains("options")) {
            QJsonArray options;
            for (const auto& value : q.question.value("options").toArray()) {
                QJsonObject o = value.toObject();
                o.remove("position");
                o.insert("isCorrect", q.key && o.value("id").toString() == *q.key);
                options.append(o);
            }
            a.insert("options", options);
        }
        if (q.question.contains("stimulusId")) {
            for (const char* key : {"stimulusId", "stimulusTitle", "stimulusContent", "clozeGap"})
                a.insert(key, q.question.value(key));
        }
        bool correct = false;
        if (given != attempt.answers.end()) {
            if (given->second.option) a.insert("selectedOptionId", *given->second.option);
            if (given->second.text) a.insert("responseText", *given->second.text);
            if (q.key)
                correct = given->second.option == q.key;
            else
                correct = given->second.text && given->second.text->contains(
                                                    q.correctAnswer.section(' ', 0, 0), Qt::CaseInsensitive);
        }
        const bool theory = q.question.value("questionType").toString() == "THEORY";
        if (theory) {
            a.insert("scoreStatus", "PENDING");
            ++unscored;
        } else {
            a.insert("scoreStatus", "AUTO_SCORED");
            a.insert("isCorrect", correct);
            a.insert("pointsAwarded", correct ? 1 : 0);
            awarded += correct ? 1 : 0;
            ++graded;
        }
        a.insert("answerCorrectedAfterSubmit", false);
        answers.append(a);
    }
    const int possible = graded;
    return QJsonObject{{"id", QString("score-" + attempt.id)},
                       {"attemptId", attempt.id},
                       {"pointsAwarded", awarded},
                       {"pointsPossible", possible},
                       {"percentage", possible > 0 ? 100.0 * awarded / possible : 0.0},
                       {"gradedCount", graded},
                       {"unscoredCount", unscored},
                       {"answers", answers},
                       {"scoredAt", attempt.submittedAt},
                       {"sections", QJsonArray{QJsonObject{{"position", 0},
                                                           {"name", "Cells and energy"},
                                                           {"pointsAwarded", awarded},
                                                           {"pointsPossible", possible}}}},
                       {"reviewAvailable", true},
                       {"submittedBy", "STUDENT"}};
}

QJsonObject summaryJson(const DemoAttempt& attempt)
{
    QJsonObject out{{"id", attempt.id},
                    {"testId", attempt.testId},
                    {"testTitle", attempt.testTitle},
                    {"scopeNodeType", "COURSE"},
                    {"scopeNodeId", "course-bio-101"},
                    {"scopeNodeTitle", "Biology 101"},
                    {"spaceId", attempt.spaceId},
                    {"takerId", "demo-student"},
                    {"status", attempt.status},
                    {"startedAt", attempt.startedAt}};
    if (attempt.status == "SUBMITTED") {
        const QJsonObject score = scoreJson(attempt);
        out.insert("scorePercentage", score.value("percentage"));
        out.insert("gradedCount", score.value("gradedCount"));
        out.insert("unscoredCount", score.value("unscoredCount"));
        out.insert("submittedAt", attempt.submittedAt);
    }
    return out;
}

QJsonObject page(const QJsonArray& items)
{
    return QJsonObject{{"items", items},
                       {"page", 0},
                       {"size", 20},
                       {"totalElements", items.size()},
                       {"totalPages", items.isEmpty() ? 0 : 1}};
}

DemoAttempt demoAttempt(const QString& id, const QString& testId, const QString& title,
                        const QDateTime& started)
{
    DemoAttempt attempt;
    attempt.id = id;
    attempt.testId = testId;
    attempt.testTitle = title;
    attempt.spaceId = QStringLiteral("demo-vask-1");
    attempt.startedAt = started.toString(Qt::ISODate);
    return attempt;
}

QJsonObject dispute(const QString& id, const QString& questionId, const QString& stem, const QString& status,
                    int agrees, const QDateTime& created)
{
    return QJsonObject{{"id", id},
                       {"questionId", questionId},
                       {"referenceCode", QString("BIO-" + questionId.right(2).toUpper())},
                       {"questionStem", stem},
                       {"reasonCode", "INCORRECT_ANSWER"},
                       {"comment", "The textbook names a second correct answer."},
                       {"status", status},
                       {"agrees", agrees},
                       {"disagrees", 1},
                       {"myVote", true},
                       {"mine", true},
                       {"canVote", false},
                       {"createdAt", created.toString(Qt::ISODate)},
                       {"updatedAt", created.addSecs(3600).toString(Qt::ISODate)},
                       {"messageCount", 2},
                       {"canMessage", true},
                       {"courseLabel", "Biology 101"},
                       {"canEscalate", status == "OPEN"}};
}

} // namespace

void installAttemptsDemo(FakeService& service)
{
    auto state = std::make_shared<DemoAttempts>();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        DemoAttempt running =
            demoAttempt(kInProgress, "demo-test-1", "Cells and energy", now.addSecs(-10 * 60));
        running.answers["demo-test-1-q1"] = {QStringLiteral("demo-test-1-q1-b"), std::nullopt};
        running.answers["demo-test-1-q2"] = {std::nullopt, QStringLiteral("chlorophyll")};
        DemoAttempt second =
            demoAttempt("demo-attempt-2", "demo-test-2", "Photosynthesis check", now.addDays(-3));
        second.status = "SUBMITTED";
        second.submittedAt = now.addDays(-3).addSecs(30 * 60).toString(Qt::ISODate);
        second.answers["demo-test-2-q1"] = {QStringLiteral("demo-test-2-q1-b"), std::nullopt};
        second.answers["demo-test-2-q2"] = {std::nullopt, QStringLiteral("Chlorophyll")};
        second.answers["demo-test-2-q3"] = {
            std::nullopt, QStringLiteral("Carbon dioxide runs short, so more light adds nothing.")};
        second.answers["demo-test-2-q4"] = {QStringLiteral("demo-test-2-q4-a"), std::nullopt};
        DemoAttempt third =
            demoAttempt("demo-attempt-3", "demo-test-3", "Cell structure quiz", now.addDays(-9));
        third.status = "SUBMITTED";
        third.submittedAt = now.addDays(-9).addSecs(25 * 60).toString(Qt::ISODate);
        third.answers["demo-test-3-q1"] = {QStringLiteral("demo-test-3-q1-a"), std::nullopt};
        third.answers["demo-test-3-q2"] = {std::nullopt, QStringLiteral("Chlorophyll")};
        third.answers["demo-test-3-q4"] = {QStringLiteral("demo-test-3-q4-b"), std::nullopt};
        for (DemoAttempt* a : {&running, &second, &third})
            state->byId[a->id] = *a;
    }

    service.route("POST", "/api/v1/attempts", [state](const FakeRequest& r) {
        const QString testId = r.json.object().value("testId").toString();
        if (testId.isEmpty()) return FakeResponse::error(400, "VALIDATION_FAILED", "A test id is needed.");
        std::lock_guard lock(state->mutex);
        for (const auto& [id, attempt] : state->byId)
            if (attempt.testId == testId && attempt.status == "IN_PROGRESS")
                return FakeResponse::json(200, attemptJson(attempt));
        DemoAttempt fresh =
            demoAttempt(QStringLiteral("demo-attempt-%1-%2").arg(testId).arg(++state->started), testId,
                                       "Practice test", QDateTime::currentDateTimeUtc());
        state->byId[fresh.id] = fresh;
        return FakeResponse::json(200, attemptJson(fresh));
    });
    service.route("GET", "/api/v1/attempts", [state](const FakeRequest& r) {
        const QString testId = QString::fromStdString(r.queryValue("testId"));
        const QString status = QString::fromStdString(r.queryValue("status"));
        QJsonArray items;
        std::lock_guard lock(state->mutex);
        for (const auto& [id, attempt] : state->byId) {
            if (!testId.isEmpty() && attempt.testId != testId) continue;
            if (!status.isEmpty() && attempt.status != status) continue;
            items.append(summaryJson(attempt));
        }
        return FakeResponse::json(200, page(items));
    });
    service.route("GET", "/api/v1/attempts/:attemptId", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const auto found = state->byId.find(QString::fromStdString(r.pathParam("attemptId")));
        if (found == state->byId.end()) return FakeResponse::error(404, "NOT_FOUND", "No such attempt.");
        return FakeResponse::json(200, attemptJson(found->second));
    });
    service.route("PUT", "/api/v1/attempts/:attemptId/answers", [state](const FakeRequest& r) {
        const QJsonObject body = r.json.object();
        const QString questionId = body.value("questionId").toString();
        std::lock_guard lock(state->mutex);
        const auto found = state->byId.find(QString::fromStdString(r.pathParam("attemptId")));
        if (found == state->byId.end()) return FakeResponse::error(404, "NOT_FOUND", "No such attempt.");
        DemoAttempt& attempt = found->second;
        if (attempt.status != "IN_PROGRESS") return FakeResponse::error(409, "TIME_UP", "The time is up.");
        DemoAnswer answer;
        if (body.contains("selectedOptionId")) answer.option = body.value("selectedOptionId").toString();
        if (body.contains("responseText")) answer.text = body.value("responseText").toString();
        attempt.answers[questionId] = answer;
        if (r.header("X-Flash-Verdict") != "true") return FakeResponse::json(200, std::string("{}"));
        for (const DemoQuestion& q : questionsOf(attempt.testId)) {
            if (q.question.value("questionId").toString() == questionId && q.key)
                return FakeResponse::json(200, QJsonObject{{"correct", answer.option == q.key}});
        }
        return FakeResponse::json(200, std::string("{}"));
    });
    service.route("POST", "/api/v1/attempts/:attemptId/submit", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const auto found = state->byId.find(QString::fromStdString(r.pathParam("attemptId")));
        if (found == state->byId.end()) return FakeResponse::error(404, "NOT_FOUND", "No such attempt.");
        DemoAttempt& attempt = found->second;
        if (attempt.status != "IN_PROGRESS")
            return FakeResponse::error(409, "ATTEMPT_SUBMITTED", "This attempt was already handed in.");
        attempt.status = "SUBMITTED";
        attempt.submittedAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
        return FakeResponse::json(200, scoreJson(attempt));
    });
    service.route("GET", "/api/v1/attempts/:attemptId/result", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const auto found = state->byId.find(QString::fromStdString(r.pathParam("attemptId")));
        if (found == state->byId.end()) return FakeResponse::error(404, "NOT_FOUND", "No such attempt.");
        if (found->second.status != "SUBMITTED")
            return FakeResponse::error(409, "ATTEMPT_IN_PROGRESS", "The attempt is still running.");
        return FakeResponse::json(200, scoreJson(found->second));
    });
    service.route("GET", "/api/v1/attempts/:attemptId/share-context", [](const FakeRequest&) {
        return FakeResponse::json(200, QJsonObject{{"spaceType", "CLASS"},
                                                   {"canInvite", false},
                                                   {"requireJoinApproval", false},
                                                   {"appUrl", "https://quillmere.test/app"}});
    });
    service.route("GET", "/api/v1/attempts/:attemptId/staff-view", [state](const FakeRequest& r) {
        std::lock_guard lock(state->mutex);
        const auto found = state->byId.find(QString::fromStdString(r.pathParam("attemptId")));
        if (found == state->byId.end()) return FakeResponse::error(404, "NOT_FOUND", "No such attempt.");
        const DemoAttempt& attempt = found->second;
        QJsonObject view{
            {"attemptId", attempt.id},  {"testId", attempt.testId}, {"testTitle", attempt.testTitle},
            {"userId", "demo-student"}, {"name", "Ada Obi"},        {"number", 1},
            {"attemptCount", 1},        {"status", attempt.status}, {"startedAt", attempt.startedAt}};
        if (attempt.status == "SUBMITTED") {
            view.insert("submittedAt", attempt.submittedAt);
            view.insert("submittedBy", "STUDENT");
            view.insert("score", scoreJson(attempt));
        }
        return FakeResponse::json(200, view);
    });

    // Disputes on the questions of the handed-in attempts.
    const QJsonArray disputes{dispute("demo-dispute-1", "demo-test-2-q4", "Choose the word for the gap.",
                                      "OPEN", 4, now.addDays(-2)),
                              dispute("demo-dispute-2", "demo-test-3-q1",
                                      "Which organelle carries out aerobic respiration?", "RESOLVED", 7,
                                      now.addDays(-8))};
    service.route("GET", "/api/v1/disputes", [disputes](const FakeRequest& r) {
        const std::string status = r.queryValue("status");
        QJsonArray items;
        for (const auto& value : disputes)
            if (status.empty() || status == "ALL" ||
                value.toObject().value("status").toString().toStdString() == status)
                items.append(value);
        return FakeResponse::json(200, page(items));
    });
    service.route("GET", "/api/v1/questions/:questionId/flags", [disputes](const FakeRequest& r) {
        const QString questionId = QString::fromStdString(r.pathParam("questionId"));
        QJsonArray items;
        for (const auto& value : disputes) {
            QJsonObject d = value.toObject();
            if (d.value("questionId").toString() != questionId) continue;
            QJsonObject flag{{"id", d.value("id")},
                             {"questionId", questionId},
                             {"reasonCode", d.value("reasonCode")},
                             {"comment", d.value("comment")},
                             {"status", d.value("status")},
                             {"agrees", d.value("agrees")},
                             {"disagrees", d.value("disagrees")},
                             {"myVote", true},
                             {"mine", true},
                             {"canVote", false},
                             {"createdAt", d.value("createdAt")}};
            items.append(flag);
        }
        return FakeResponse::json(200, page(items));
    });
    service.route("POST", "/api/v1/questions/:questionId/flags/:flagId/votes", [](const FakeRequest& r) {
        const bool agree = r.json.object().value("agree").toBool();
        return FakeResponse::json(
            200, QJsonObject{{"id", QString::fromStdString(r.pathParam("flagId"))},
                             {"questionId", QString::fromStdString(r.pathParam("questionId"))},
                             {"reasonCode", "INCORRECT_ANSWER"},
                             {"status", "OPEN"},
                             {"agrees", agree ? 5 : 4},
                             {"disagrees", agree ? 1 : 2},
                             {"myVote", agree},
                             {"mine", false},
                             {"canVote", true},
                             {"createdAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
    });
}

} // namespace qm::test
