// Demo data: the marked results behind the result page, and what the page does from there.
//
// - "demo-attempt-2" ("Photosynthesis check"): a re-marked result with two sections, a cloze
//   passage, a question awaiting grading, an answer re-marked after a tutor's fix, and the
//   disputes of the student's list on its questions (hers, settled and ruled on by the tutor, and
//   a classmate's she may vote on). Its share context may invite to a study group that approves
//   who joins.
// - "flash-attempt-1" … "flash-attempt-12": the Flash sessions the flash demo starts, 4 of 5 right.
// - "attempt-tt-motion" (passed, 90 %) and "attempt-tt-forces" (60 %, once the student handed
//   it in): topic test sittings.
// Disputes raised on these questions are kept (guarded by a mutex) and listed; the share
// targets of every question are the class conversation and a classmate; questions sent into a
// conversation and invites made for sharing are answered as the server would.
#include "demo_data.h"
#include "demo_figures.h"
#include "demo_flash.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <httplib.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

namespace {

constexpr int kFlashSessions = 12;
constexpr int kFirstPhysicsRef = 1040;

struct RaisedFlags
{
    std::mutex mutex;
    std::map<QString, std::vector<QJsonObject>> byQuestion;
    int raised = 0;
    int shared = 0;
    int invites = 0;
};

QString iso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODate); }

// The student's sitting of the Forces topic test, which the flash demo starts.
constexpr char kForcesAttempt[] = "attempt-tt-forces";

// When the account handed the attempt in, as the attempts demo lists it (asked with the caller's
// token); none while it is still running or was never started.
std::optional<QString> handedInAt(FakeService& service, const FakeRequest& request, const char* attemptId)
{
    httplib::Client loopback("127.0.0.1", service.port());
    const httplib::Headers headers{{"Authorization", request.header("Authorization")}};
    const auto listed = loopback.Get("/api/v1/attempts?status=SUBMITTED", headers);
    if (!listed || listed->status != 200) return std::nullopt;
    const QJsonArray items =
        QJsonDocument::fromJson(QByteArray::fromStdString(listed->body)).object().value("items").toArray();
    for (const QJsonValue& item : items)
        if (item.toObject().value("id").toString() == QLatin1String(attemptId))
            return item.toObject().value("submittedAt").toString();
    return std::nullopt;
}

QJsonObject resultOption(const QString& id, const QString& label, const QString& body, bool correct)
{
    return QJsonObject{{"id", id}, {"label", label}, {"body", body}, {"isCorrect", correct}};
}

QJsonObject resultsPage(const QJsonArray& items)
{
    return QJsonObject{{"items", items},
                       {"page", 0},
                       {"size", 20},
                       {"totalElements", items.size()},
                       {"totalPages", items.isEmpty() ? 0 : 1}};
}

// The re-marked Biology result.
QJsonObject photosynthesisResult(const QDateTime& now)
{
    const QString passage = QStringLiteral(
        "Plants make their own food by **photosynthesis**. In the leaves, chlorophyll absorbs light and the "
        "plant turns carbon dioxide and water into glucose, giving off ___ as a by-product.");
    // The first question, sat after its key was corrected: marked with the key it has now. The
    // student chose the mitochondrion.
    const demo::DemoChoiceQuestion& respiration = demo::respirationQuestion;
    constexpr int kMitochondrion = 0;
    QJsonArray respirationOptions;
    for (int i = 0; i < int(std::size(respiration.options)); ++i) {
        const QString letter = demo::demoOptionLetter(i);
        respirationOptions.append(resultOption(QStringLiteral("demo-test-2-q1-") + letter.toLower(), letter,
                                               respiration.options[i], i == respiration.key));
    }
    // The gap, whose key the class's tutor fixed after the student's dispute: re-marked, her
    // answer (oxygen) counts as right since.
    const demo::DemoChoiceQuestion& gap = demo::gapQuestion;
    constexpr int kOxygen = 0;
    const auto gapOptionId = [](int i) -> QString {
        return QStringLiteral("demo-test-2-q4-") + demo::demoOptionLetter(i).toLower();
    };
    QJsonArray gapOptions;
    for (int i = 0; i < gap.optionCount(); ++i)
        gapOptions.append(
            resultOption(gapOptionId(i), demo::demoOptionLetter(i), gap.options[i], i == gap.key));
    const QString remarkedAt = demo::isoHoursFromNow(-gap.keyChangedHoursAgo);
    QJsonArray answers{
        QJsonObject{{"questionId", "demo-test-2-q1"},
                    {"stem", respiration.stem},
                    {"questionType", "MCQ"},
                    {"position", 1},
                    {"referenceCode", "BIO-Q1"},
                    {"options", respirationOptions},
                    {"selectedOptionId", QString(QStringLiteral("demo-test-2-q1-") +
                                                 demo::demoOptionLetter(kMitochondrion).toLower())},
                    {"isCorrect", kMitochondrion == respiration.key},
                    {"pointsAwarded", kMitochondrion == respiration.key ? 1 : 0},
                    {"scoreStatus", "AUTO_SCORED"},
                    {"explanation",
                     "Mitochondria hold the enzymes of the Krebs cycle and the electron transport "
                     "chain, where most of the cell's ATP is made."},
                    {"vettingStatus", "SME_APPROVED"},
                    {"answerCorrectedAfterSubmit", false}},
        QJsonObject{
            {"questionId", "demo-test-2-q2"},
            {"stem", "Name the pigment that gives leaves their green colour."},
            {"questionType", "SHORT_ANSWER"},
            {"position", 2},
            {"referenceCode", "BIO-Q2"},
            {"responseText", "Chloroplast"},
            {"isCorrect", false},
            {"pointsAwarded", 0},
            {"scoreStatus", "AUTO_SCORED"},
            {"correctAnswer", "Chlorophyll"},
            {"explanation", "Chloroplasts are the organelles; chlorophyll is the pigment inside them."},
            {"vettingStatus", "SME_APPROVED"},
            {"answerCorrectedAfterSubmit", true}},
        QJsonObject{{"questionId", "demo-test-2-q3"},
                    {"stem",
                     "Explain why the rate of photosynthesis levels off at high light intensity. Mention "
                     "one limiting factor."},
                    {"questionType", "THEORY"},
                    {"position", 3},
                    {"referenceCode", "BIO-Q3"},
                    {"responseText", "Carbon dioxide runs short, so more light adds nothing."},
                    {"scoreStatus", "PENDING"},
                    {"vettingStatus", "UNVETTED"}},
        QJsonObject{{"questionId", "demo-test-2-q4"},
                    {"stem", gap.stem},
                    {"questionType", "MCQ"},
                    {"position", 4},
                    {"referenceCode", "BIO-Q4"},
                    {"stimulusId", "demo-test-2-passage"},
                    {"stimulusTitle", "Photosynthesis"},
                    {"stimulusContent", passage},
                    {"clozeGap", 1},
                    {"options", gapOptions},
                    {"selectedOptionId", gapOptionId(kOxygen)},
                    {"isCorrect", kOxygen == gap.key},
                    {"pointsAwarded", kOxygen == gap.key ? 1 : 0},
                    {"scoreStatus", "AUTO_SCORED"},
                    {"correctAnswer", gap.options[gap.key]},
                    {"vettingStatus", "SME_APPROVED"},
                    {"remark", QJsonObject{{"at", remarkedAt},
                                           {"wasCorrect", kOxygen == gap.formerKey},
                                           {"nowCorrect", kOxygen == gap.key},
                                           {"fromLabel", demo::demoOptionLetter(gap.formerKey)},
                                           {"toLabel", demo::demoOptionLetter(gap.key)},
                                           {"cause", "FIX"}}}},
        QJsonObject{{"questionId", "demo-test-2-q5"},
                    {"stem", QString("![Light falling on a leaf](asset:" + kDemoFigureLeaf +
                                     ")\n\nThe figure shows light falling on a leaf. Where does the light "
                                     "reaction take place?")},
                    {"questionType", "MCQ"},
                    {"position", 5},
                    {"referenceCode", "BIO-Q5"},
                    {"figures", QJsonArray{QJsonObject{{"assetId", kDemoFigureLeaf},
                                                       {"credit", "Drawing: Quillmere demo"}}}},
                    {"options", QJsonArray{resultOption("demo-test-2-q5-a", "A", "Thylakoid membranes", true),
                                           resultOption("demo-test-2-q5-b", "B", "Cell wall", false),
                                           resultOption("demo-test-2-q5-c", "C", "Vacuole", false)}},
                    {"selectedOptionId", "demo-test-2-q5-a"},
                    {"isCorrect", true},
                    {"pointsAwarded", 1},
                    {"scoreStatus", "AUTO_SCORED"},
                    {"correctAnswer", "Thylakoid membranes"},
                    {"vettingStatus", "SME_APPROVED"},
                    {"answerCorrectedAfterSubmit", false}},
    };
    // A point in each section: one of the own questions' two marked points, the gap and the figure.
    QJsonArray sections;
    for (const demo::DemoTestSection& s : demo::photosynthesisSections) {
        const int position = int(sections.size());
        sections.append(QJsonObject{
            {"position", position}, {"name", s.name}, {"pointsAwarded", 1}, {"pointsPossible", position == 0 ? 2 : 1}});
    }
    return QJsonObject{{"id", "score-demo-attempt-2"},
                       {"attemptId", "demo-attempt-2"},
                       {"pointsAwarded", 3},
                       {"pointsPossible", 4},
                       {"percentage", 75.0},
                       {"gradedCount", 4},
                       {"unscoredCount", 1},
                       {"answers", answers},
                       {"scoredAt", iso(now.addDays(-3))},
                       {"sections", sections},
                       {"reviewAvailable", true},
                       {"submittedBy", "TIME_UP"},
                       {"rescoredAt", remarkedAt},
                       {"previousPointsAwarded", 2},
                       {"previousPercentage", 50.0}};
}

QJsonObject physicsAnswer(int position, const QString& id, const QString& stem, const QStringList& bodies,
                          int key, int chosen)
{
    QJsonArray options;
    for (int i = 0; i < bodies.size(); ++i)
        options.append(
            resultOption(QString(id + "-" + QChar(u'a' + i)), QString(QChar(u'A' + i)), bodies[i], i == key));
    return QJsonObject{{"questionId", id},
                       {"stem", stem},
                       {"questionType", "MCQ"},
                       {"position", position},
                       {"referenceCode", QStringLiteral("PHY-Q%1").arg(kFirstPhysicsRef + position)},
                        {"options", options}, {"selectedOptionId", QString(id + "-" + QChar(u'a' + chosen))},
                        {"isCorrect", key == chosen}, {"pointsAwarded", key == chosen ? 1 : 0},
                        {"scoreStatus", "AUTO_SCORED"}, {"correctAnswer", bodies[key]},
                        {"vettingStatus", "SME_APPROVED"}};
}

QJsonArray mechanicsAnswers(const QString& prefix, int wrongAt)
{
    struct Q
    {
        const char* stem;
        QStringList bodies;
        int key;
    };
    const std::vector<Q> questions = {
        {"A car speeds up from $0$ to $20\\,\\text{m/s}$ in $5\\,\\text{s}$. What is its acceleration?",
         {"$2\\,\\text{m/s}^2$", "$4\\,\\text{m/s}^2$", "$100\\,\\text{m/s}^2$"},
         1},
        {"Which quantity is a vector?", {"Speed", "Mass", "Displacement", "Energy"}, 2},
        {"A $2\\,\\text{kg}$ mass feels a net force of $6\\,\\text{N}$. Its acceleration is",
         {"$3\\,\\text{m/s}^2$", "$12\\,\\text{m/s}^2$", "$0.33\\,\\text{m/s}^2$"},
         0},
        {"Newton's third law pairs act on", {"the same body", "different bodies", "only moving bodies"}, 1},
        {"The area under a velocity–time graph gives", {"acceleration", "displacement", "force"}, 1},
    };
    QJsonArray answers;
    int position = 1;
    for (const Q& q : questions) {
        const int chosen = position - 1 == wrongAt ? (q.key + 1) % int(q.bodies.size()) : q.key;
        answers.append(physicsAnswer(position, QStringLiteral("%1-q%2").arg(prefix).arg(position),
                                                              QString::fromUtf8(q.stem), q.bodies, q.key,
                                                              chosen));
        ++position;
    }
    return answers;
}

QJsonObject flashResult(const QString& attemptId, const QDateTime& now)
{
    return QJsonObject{{"id", QString("score-" + attemptId)},
                       {"attemptId", attemptId},
                       {"pointsAwarded", 4},
                       {"pointsPossible", 5},
                       {"percentage", 80.0},
                       {"gradedCount", 5},
                       {"unscoredCount", 0},
                       {"answers", mechanicsAnswers(attemptId, 2)},
                       {"scoredAt", iso(now)},
                       {"reviewAvailable", true},
                       {"submittedBy", "STUDENT"},
                       {"flash", QJsonObject{{"spaceId", "space-phy-ss2"}, {"courseId", "course-mech"}}}};
}

QJsonObject topicTestResult(const QString& attemptId, int right, const QString& scoredAt)
{
    QJsonArray answers = mechanicsAnswers(attemptId, right >= 5 ? -1 : 1);
    const int total = 5;
    if (right < 4) {
        QJsonObject third = answers[2].toObject();
        third.insert("selectedOptionId", QString(attemptId + "-q3-b"));
        third.insert("isCorrect", false);
        third.insert("pointsAwarded", 0);
        answers[2] = third;
    }
    return QJsonObject{{"id", QString("score-" + attemptId)},
                       {"attemptId", attemptId},
                       {"pointsAwarded", right},
                       {"pointsPossible", total},
                       {"percentage", 100.0 * right / total},
                       {"gradedCount", total},
                       {"unscoredCount", 0},
                       {"answers", answers},
                       {"scoredAt", scoredAt},
                       {"reviewAvailable", true},
                       {"submittedBy", "STUDENT"}};
}

} // namespace

void installResultsDemo(FakeService& service)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto flags = std::make_shared<RaisedFlags>();

    // The results.
    std::vector<std::pair<QString, QJsonObject>> results;
    results.emplace_back("demo-attempt-2", photosynthesisResult(now));
    for (int n = 1; n <= kFlashSessions; ++n) {
        const QString id = QStringLiteral("flash-attempt-%1").arg(n);
        results.emplace_back(id, flashResult(id, now));
    }
    results.emplace_back("attempt-tt-motion",
                         topicTestResult("attempt-tt-motion", 5, flashdemo::motionPassedAt()));
    results.emplace_back(kForcesAttempt, topicTestResult(kForcesAttempt, 3, iso(now)));

    std::vector<QString> questionIds;
    FakeService* where = &service;
    for (const auto& [attemptId, result] : results) {
        const std::string path = "/api/v1/attempts/" + attemptId.toStdString() + "/result";
        if (attemptId == QLatin1String(kForcesAttempt)) {
            // The Forces topic test nobody has sat yet: its result is there once the student hands
            // her sitting in, marked then; until then the attempts demo answers as for any attempt.
            service.route("GET", path, [where, result](const FakeRequest& request) {
                const std::optional<QString> handedIn = handedInAt(*where, request, kForcesAttempt);
                if (!handedIn) return FakeResponse::passToEarlier();
                QJsonObject marked = result;
                marked.insert("scoredAt", *handedIn);
                return FakeResponse::json(200, marked);
            });
        } else {
            service.json("GET", path, 200, QJsonDocument(result));
        }
        for (const auto& answer : result.value("answers").toArray()) {
            const QString questionId = answer.toObject().value("questionId").toString();
            questionIds.push_back(questionId);
            // The disputes the student's list holds on the question.
            for (const QJsonValue& dispute : demo::demoDisputesOnQuestion(questionId))
                flags->byQuestion[questionId].push_back(dispute.toObject());
        }
    }

    // Where the re-marked result can be shared: a study group that approves who joins.
    service.json("GET", "/api/v1/attempts/demo-attempt-2/share-context", 200,
                 QJsonDocument(QJsonObject{{"spaceType", "GROUP"},
                                           {"groupId", "demo-group-bio"},
                                           {"groupName", "Biology revision circle"},
                                           {"canInvite", true},
                                           {"requireJoinApproval", true},
                                           {"appUrl", "https://quillmere.test/app"}}));
    service.route("POST", "/api/v1/groups/demo-group-bio/invites", [flags](const FakeRequest& r) {
        int n = 0;
        {
            std::lock_guard lock(flags->mutex);
            n = ++flags->invites;
        }
        const QJsonObject body = r.json.object();
        return FakeResponse::json(
            201,
            QJsonObject{{"id", QStringLiteral("demo-invite-%1").arg(n)}, {"groupId", "demo-group-bio"},
                         {"token", QStringLiteral("bio-circle-%1").arg(n)},
                          {"inviteUrl", QStringLiteral("https://quillmere.test/join/bio-circle-%1").arg(n)},
                           {"roleOnJoin", body.value("roleOnJoin").toString("MEMBER")},
                           {"expiresAt", body.value("expiresAt")}, {"useCount", 0}, {"live", true},
                           {"createdAt", iso(QDateTime::currentDateTimeUtc())}});
    });

    // Disputes on the results' questions: listed with those raised since.
    for (const QString& questionId : questionIds) {
        const std::string path = "/api/v1/questions/" + questionId.toStdString() + "/flags";
        service.route("GET", path, [flags, questionId](const FakeRequest&) {
            QJsonArray items;
            std::lock_guard lock(flags->mutex);
            for (const QJsonObject& flag : flags->byQuestion[questionId])
                items.append(flag);
            return FakeResponse::json(200, resultsPage(items));
        });
        service.route("POST", path, [flags, questionId](const FakeRequest& r) {
            const QJsonObject body = r.json.object();
            const QString reason = body.value("reasonCode").toString();
            if (reason.isEmpty()) return FakeResponse::error(400, "VALIDATION_FAILED", "A reason is needed.");
            std::lock_guard lock(flags->mutex);
            QJsonObject flag{{"id", QStringLiteral("demo-flag-%1").arg(++flags->raised)},
                              {"questionId", questionId}, {"reasonCode", reason}, {"status", "OPEN"},
                              {"agrees", 0}, {"disagrees", 0}, {"mine", true}, {"canVote", false},
                              {"createdAt", iso(QDateTime::currentDateTimeUtc())}};
            if (body.contains("comment")) flag.insert("comment", body.value("comment"));
            flags->byQuestion[questionId].push_back(flag);
            QJsonObject detail = flag;
            if (body.contains("proposedOptionId"))
                detail.insert("proposedOptionId", body.value("proposedOptionId"));
            if (body.contains("proposedNone")) detail.insert("proposedNone", body.value("proposedNone"));
            return FakeResponse::json(201, detail);
        });
        service.route("POST", path + "/:flagId/votes", [flags, questionId](const FakeRequest& r) {
            const QString flagId = QString::fromStdString(r.pathParam("flagId"));
            const bool agree = r.json.object().value("agree").toBool();
            std::lock_guard lock(flags->mutex);
            for (QJsonObject& flag : flags->byQuestion[questionId]) {
                if (flag.value("id").toString() != flagId) continue;
                if (!flag.value("canVote").toBool())
                    return FakeResponse::error(409, "VOTE_NOT_ALLOWED", "You cannot vote on this dispute.");
                const char* side = agree ? "agrees" : "disagrees";
                flag.insert(side, flag.value(side).toInt() + 1);
                flag.insert("myVote", agree);
                flag.insert("canVote", false);
                return FakeResponse::json(200, flag);
            }
            return FakeResponse::error(404, "NOT_FOUND", "No such dispute.");
        });
    }

    // Asking about a question in chat.
    service.route("GET", "/api/v1/chat/share-targets", [](const FakeRequest& r) {
        if (r.queryValue("attemptId").empty() || r.queryValue("questionId").empty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "An attempt and a question are needed.");
        return FakeResponse::json(
            200, QJsonObject{{"testTitle", "Photosynthesis check"},
                             {"vaskName", "Biology SS2"},
                             {"targets", QJsonArray{QJsonObject{{"kind", "VASK"},
                                                                {"spaceId", "demo-vask-1"},
                                                                {"title", "Biology SS2"}},
                                                    QJsonObject{{"kind", "DIRECT"},
                                                                {"channelId", "demo-direct-tobi"},
                                                                {"title", "Tobi Adeyemi"}}}}});
    });
    service.route("POST", "/api/v1/chat/shared-questions", [flags](const FakeRequest& r) {
        const QJsonObject body = r.json.object();
        const bool toSpace = body.contains("spaceId") && !body.value("spaceId").toString().isEmpty();
        const bool toChannel = body.contains("channelId") && !body.value("channelId").toString().isEmpty();
        if (toSpace == toChannel)
            return FakeResponse::error(400, "VALIDATION_FAILED", "Name either a class or a conversation.");
        int n = 0;
        {
            std::lock_guard lock(flags->mutex);
            n = ++flags->shared;
        }
        const QString channel = toChannel ? body.value("channelId").toString()
                                          : QString("space-" + body.value("spaceId").toString());
        QJsonObject message{{"id", QStringLiteral("demo-shared-%1").arg(n)}, {"channelId", channel},
                             {"seq", n}, {"authorId", "demo-student"}, {"authorName", "Ada Obi"},
                             {"clientMessageId", body.value("clientMessageId")},
                             {"createdAt", iso(QDateTime::currentDateTimeUtc())}};
        if (body.contains("body")) message.insert("body", body.value("body"));
        return FakeResponse::json(201, message);
    });
}

} // namespace qm::test
