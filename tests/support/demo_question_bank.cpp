// Demo data: the question bank screens of Physics SS2 ("space-phy-ss2"), on top of the bank of
// demo_study_bank.cpp: the list of a course, topic, subtopic or point is every question its
// course facts count there (demo_course_facts.h); new questions and passages are taken and
// answered with their ids, and a stem about speed or distance finds its near twins in the bank.
// A material's parse summary reads the pages its reader shows.
#include "demo_content.h"
#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_learning.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qm::test {

namespace {

std::atomic<int> nextQuestion{1};
std::atomic<int> nextStimulus{1};

QJsonObject demoOption(const char* id, const char* label, const char* body, bool correct, int position)
{
    return QJsonObject{
        {"id", id}, {"label", label}, {"body", body}, {"isCorrect", correct}, {"position", position}};
}

QJsonObject bankQuestion(const char* id, const char* stem)
{
    return QJsonObject{{"id", id},
                       {"spaceId", "space-phy-ss2"},
                       {"questionType", "MCQ"},
                       {"difficulty", "MEDIUM"},
                       {"stem", stem},
                       {"contentFormat", "MARKDOWN_V1"},
                       {"origin", "USER_AUTHORED"},
                       {"vettingStatus", "SME_APPROVED"},
                       {"status", "ACTIVE"},
                       {"pool", "PRACTICE"}};
}

// The questions the detail screen opens: the space's own (one in a passage, with maths and an
// explanation, one held back for exams, each in the pool the bank puts it in), one from a shared
// bank and one derived from another.
QJsonArray detailQuestions()
{
    QJsonObject ramp =
        bankQuestion("q-mech-1", "A crate of mass $40\\,\\text{kg}$ is pushed up the ramp at a "
                                 "steady speed. What is the push parallel to the ramp? Take "
                                 "$g = 10\\,\\text{m/s}^2$.");
    ramp.insert("difficulty", "EASY");
    ramp.insert("stimulusId", "stim-ramp");
    ramp.insert("stimulusPosition", 0);
    ramp.insert("options", QJsonArray{demoOption("q1-a", "A", "$100\\,\\text{N}$", false, 0),
                                      demoOption("q1-b", "B", "$200\\,\\text{N}$", true, 1),
                                      demoOption("q1-c", "C", "$346\\,\\text{N}$", false, 2),
                                      demoOption("q1-d", "D", "$400\\,\\text{N}$", false, 3)});
    ramp.insert("explanation", "Along the ramp the push balances $mg\\sin 30^\\circ = 40 \\times 10 \\times "
                               "0.5 = 200\\,\\text{N}$.");
    QJsonObject vector =
        bankQuestion("q-mech-2", "Which quantity is a vector: speed, mass, displacement or energy?");
    vector.insert("options", QJsonArray{demoOption("q2-a", "A", "Speed", false, 0),
                                        demoOption("q2-b", "B", "Mass", false, 1),
                                        demoOption("q2-c", "C", "Displacement", true, 2),
                                        demoOption("q2-d", "D", "Energy", false, 3)});
    QJsonObject law = bankQuestion("q-mech-3", "State Newton's second law of motion.");
    law.insert("questionType", "SHORT_ANSWER");
    law.insert("correctAnswer", "The net force on a body equals its mass times its acceleration, $F = ma$.");
    QJsonObject inertia =
        bankQuestion("q-mech-4", "Explain why a passenger lurches forward when a bus brakes "
                                 "suddenly, using inertia.");
    inertia.insert("questionType", "THEORY");
    inertia.insert("difficulty", "HARD");
    QJsonObject shared =
        bankQuestion("q-bank-1", "A ball is thrown straight up at $12\\,\\text{m/s}$. How high "
                                 "does it rise? Take $g = 10\\,\\text{m/s}^2$.");
    shared.insert("bankId", "bank-waec-physics");
    shared.insert("origin", "IMPORTED");
    shared.insert("options", QJsonArray{demoOption("qb-a", "A", "$6.0\\,\\text{m}$", false, 0),
                                        demoOption("qb-b", "", "$7.2\\,\\text{m}$", true, 1),
                                        demoOption("qb-c", "C", "$12\\,\\text{m}$", false, 2),
                                        demoOption("qb-d", "", "$14.4\\,\\text{m}$", false, 3)});
    QJsonObject derived =
        bankQuestion("q-derived-1", "A crate of mass $50\\,\\text{kg}$ rests on the same ramp. "
                                    "What force along the ramp holds it still?");
    derived.insert("parentQuestionId", "q-mech-1");
    derived.insert("origin", "AI_GENERATED");
    derived.insert("stimulusId", "stim-ramp");
    derived.insert("stimulusPosition", 2);
    derived.insert("options", QJsonArray{demoOption("qd-a", "A", "$125\\,\\text{N}$", false, 0),
                                         demoOption("qd-b", "B", "$250\\,\\text{N}$", true, 1),
                                         demoOption("qd-c", "C", "$433\\,\\text{N}$", false, 2),
                                         demoOption("qd-d", "D", "$500\\,\\text{N}$", false, 3)});
    return {ramp, vector, law, inertia, shared, derived};
}

QJsonObject fixContent(const QString& stem, const QStringList& bodies, int correct,
                       const QString& explanation = {})
{
    QJsonArray options;
    for (int i = 0; i < int(bodies.size()); ++i)
        options.append(QJsonObject{{"id", QStringLiteral("fo-%1").arg(i)},
                                    {"label", QString(QChar(u'A' + i))}, {"body", bodies[i]},
                                    {"isCorrect", i == correct}});
    QJsonObject out{{"stem", stem}, {"options", options}};
    if (!explanation.isEmpty()) out.insert("explanation", explanation);
    return out;
}

// The vector question of Mechanics, as its first cards show it.
const QStringList kVectorOptions{"Speed", "Mass", "Displacement", "Energy"};

QJsonObject fixContent(const char* stem, int correct, const char* explanation = nullptr)
{
    return fixContent(QString::fromUtf8(stem), kVectorOptions, correct,
                      explanation ? QString::fromUtf8(explanation) : QString());
}

// Mechanics' choice questions in the bank's order, which the plain fixes are proposed on.
const std::vector<demo::DemoBankQuestion>& mechanicsChoiceQuestions()
{
    static const std::vector<demo::DemoBankQuestion> questions = [] {
        std::vector<demo::DemoBankQuestion> found;
        for (const demo::DemoBankQuestion& q : demo::physicsQuestionsUnder(QString::fromUtf8(demo::mechanics.id)))
            if (q.type == QLatin1String("MCQ") && q.options.size() >= 2 && q.id != QLatin1String("q-mech-2"))
                found.push_back(q);
        return found;
    }();
    return questions;
}

// A Mechanics question's reference, the same on each of its fixes: the vector question's first,
// then the choice questions' in the bank's order.
QString mechanicsReference(const QString& questionId)
{
    const auto& plain = mechanicsChoiceQuestions();
    int index = 0;
    for (std::size_t i = 0; i < plain.size(); ++i)
        if (plain[i].id == questionId) index = int(i) + 1;
    return QStringLiteral("PHY-Q%1").arg(101 + index);
}

// A student of Physics SS3, one of the classes that learn the Library's Mechanics, named as its
// roll names its students.
QString physicsSs3Student() { return demo::rollStudentName(demo::physicsClassStudentCount + 7); }

// The demo account reading the fixes, as a person (none for another caller).
const demo::DemoPerson* fixReader(const FakeService& service, const FakeRequest& request)
{
    switch (demoAccountKindOf(service, request)) {
    case DemoAccount::tutor:
        return &demo::tutorAccount;
    case DemoAccount::staff:
        return &demo::staffAccount;
    case DemoAccount::student:
        return &demo::studentAccount;
    case DemoAccount::nobody:
        break;
    }
    return nullptr;
}

// Who proposes the fixes, in turn: Mechanics' tutors who decide none of them. The fixes are for
// the demo accounts to decide, so neither proposed any but the one returned to its reader.
const demo::DemoPerson* const kFixProposers[] = {&demo::classTutor, &demo::bello};

// The fixes of the queue (mechanicsQuestionFixCount) as `reader` reads it: the first four show
// each kind of card, on the vector question (the second from a Physics SS3 student's dispute,
// which Mrs Okafor, who leads that class's Mechanics, found right; the third the reader's own,
// returned); the rest are plain, each on one of Mechanics' choice questions in turn, worded more
// plainly or given an explanation.
QJsonObject demoFix(int n, const demo::DemoPerson* reader = nullptr)
{
    const demo::DemoPerson& proposer = n == 3 && reader ? *reader
                                       : n == 2         ? demo::classTutor
                                                : *kFixProposers[(n - 1) % int(std::size(kFixProposers))];
    QJsonObject fix{{"id", QStringLiteral("fix-%1").arg(n)},
                     {"questionId", "q-mech-2"},
                      {"referenceCode", mechanicsReference(QStringLiteral("q-mech-2"))}, {"questionType", "MCQ"},
                       {"spaceId", demo::physicsClass.id}, {"className", demo::physicsClass.title},
                       {"courseTitle", demo::mechanics.title}, {"schoolName", "Kings College Lagos"},
                       {"proposedByName", proposer.name}, {"proposedAt", demo::isoAt(-2, 14, 20)},
                       {"current", fixContent("Which quantity is a vector?", 2)},
                       {"proposed", fixContent("Which of these quantities is a vector?", 2)},
                       {"libraryStatus", "PENDING"}, {"schoolStatus", "PENDING"}, {"canDecideLibrary", true},
                       {"canDecideSchool", true}, {"outdated", false}, {"answerChanged", false},
                       {"timesAnswered", 12 + n}, {"canAccept", false}, {"canRevise", true},
                       {"canReject", true}};
    const auto& plain = mechanicsChoiceQuestions();
    if (n > 4 && !plain.empty()) {
        const demo::DemoBankQuestion& q = plain[std::size_t(n - 5) % plain.size()];
        QStringList bodies;
        int key = 0;
        for (const QJsonValue& v : demo::physicsOptionsJson(q)) {
            const QJsonObject option = v.toObject();
            if (option.value("isCorrect").toBool()) key = int(bodies.size());
            bodies << option.value("body").toString();
        }
        fix.insert("questionId", q.id);
        fix.insert("referenceCode", mechanicsReference(q.id));
        fix.insert("current", fixContent(q.stem, bodies, key));
        fix.insert("proposed",
                   n % 2 ? fixContent(q.stem + QStringLiteral(" Choose one answer."), bodies, key)
                         : fixContent(q.stem, bodies, key,
                                      QStringLiteral("The answer is %1: see %2.")
                                          .arg(q.options.front(), QString::fromUtf8(q.place.point->title))));
    }
    switch (n) {
    case 2: // from a dispute: the tutor agrees the key should move from B to C
        fix.insert("className", "Physics SS3");
        fix.remove("schoolName");
        fix.insert("current", fixContent("Which quantity is a vector?", 1));
        fix.insert("proposed",
                   fixContent("Which quantity is a vector?", 2, "Displacement has a size and a direction."));
        fix.insert("answerChanged", true);
        fix.insert("remarkUp", 9);
        fix.insert("remarkDown", 2);
        fix.insert("canDecideSchool", false);
        fix.insert("fromDispute", QJsonObject{{"disputeCount", 1},
                                              {"raisedBy", QJsonObject{{"displayName", physicsSs3Student()}}},
                                              {"comment", "Displacement is the vector here, not mass."},
                                              {"tutorOutcome", "KEY_CHANGED"}});
        break;
    case 3: // returned to its author with the approver's version
        fix.insert("returnedToMe", true);
        fix.insert("revisedByName", "Dr. Femi Bello Coker");
        fix.insert("decisionNote", "Kept your wording but named the four choices in the stem.");
        fix.insert("revisedFrom", fixContent("Which of these is a vector?", 2));
        fix.insert("proposed", fixContent("Which of speed, mass, displacement and energy is a vector?", 2));
        fix.insert("canAccept", true);
        fix.insert("canDecideLibrary", false);
        fix.insert("canDecideSchool", false);
        break;
    case 4: // the question changed since
        fix.insert("outdated", true);
        fix.insert("libraryStatus", "REJECTED");
        fix.insert("canDecideLibrary", false);
        break;
    default:
        break;
    }
    return fix;
}

QJsonObject listed(const char* id, const char* type, const char* difficulty, const char* vetting, int flags,
                   const char* stem)
{
    QJsonObject q{{"id", id},           {"spaceId", "space-phy-ss2"}, {"questionType", type},
                  {"stem", stem},       {"origin", "AI_GENERATED"},   {"vettingStatus", vetting},
                  {"status", "ACTIVE"}, {"pool", "PRACTICE"},         {"openFlagCount", flags}};
    if (difficulty) q.insert("difficulty", difficulty);
    return q;
}

// The questions generated from the Newton notes: each type, a figure, open flags, every vetting state.
QJsonArray materialQuestions()
{
    return QJsonArray{
        listed("q-gen-1", "MCQ", "EASY", "SME_APPROVED", 0,
               "Which law says a body at rest stays at rest unless a force acts on it?"),
        listed("q-gen-2", "MCQ", "MEDIUM", "AUTO_FLAGGED", 2,
               "The graph shows velocity against time. ![velocity-time graph](asset:fig-vt-1) What is the "
               "acceleration?"),
        listed("q-gen-3", "SHORT_ANSWER", "MEDIUM", "UNVETTED", 1,
               "State the unit of force and write it in base units."),
        listed("q-gen-4", "THEORY", "HARD", "SME_REJECTED", 0,
               "Explain, with an example, why action and reaction do not cancel."),
        listed("q-gen-5", "MCQ", "HARD", "UNVETTED", 1,
               "A $2\\,\\text{kg}$ mass accelerates at $3\\,\\text{m/s}^2$. What is the net force?"),
    };
}

// A question of the course bank as the list carries it.
QJsonObject bankSummary(const demo::DemoBankQuestion& q)
{
    QJsonObject summary{{"id", q.id},
                        {"spaceId", demo::physicsClass.id},
                        {"questionType", q.type},
                        {"difficulty", q.difficulty},
                        {"stem", q.stem},
                        {"origin", q.origin},
                        {"vettingStatus", q.vetting},
                        {"status", "ACTIVE"},
                        {"pool", q.pool},
                        {"openFlagCount", 0}};
    if (q.id == QLatin1String("q-mech-1")) summary.insert("stimulusId", "stim-ramp");
    return summary;
}

// A question's detail: the screens' own (with their passage, maths and explanation), else the
// bank's question with its options or answer.
std::optional<QJsonObject> questionDetail(const std::string& id)
{
    const demo::DemoBankQuestion* q = demo::physicsQuestion(QString::fromStdString(id));
    for (const auto& item : detailQuestions()) {
        if (item.toObject().value("id").toString().toStdString() != id) continue;
        QJsonObject detail = item.toObject();
        if (q) detail.insert("pool", q->pool);
        return detail;
    }
    if (!q) return std::nullopt;
    QJsonObject detail = bankQuestion("", "");
    const QJsonObject summary = bankSummary(*q);
    for (auto it = summary.constBegin(); it != summary.constEnd(); ++it)
        detail.insert(it.key(), it.value());
    detail.remove("openFlagCount");
    if (q->type == QLatin1String("MCQ"))
        detail.insert("options", demo::physicsOptionsJson(*q));
    else if (!q->answer.isEmpty())
        detail.insert("correctAnswer", q->answer);
    return detail;
}

// A page of the question list, as big as asked (up to 200).
QJsonObject demoQuestionPage(const FakeRequest& request, const QJsonArray& all)
{
    const std::optional<DemoPageQuery> query = demoPageQuery(request, 100, 200);
    const DemoPageQuery asked = query.value_or(DemoPageQuery{0, 100});
    return QJsonObject{{"items", demoPageOf(all, asked)},
                       {"page", asked.page},
                       {"size", asked.size},
                       {"totalElements", all.size()},
                       {"totalPages", int((all.size() + asked.size - 1) / asked.size)}};
}

} // namespace

void installQuestionBankDemo(FakeService& service)
{
    service.route("GET", "/api/v1/questions", [](const FakeRequest& request) {
        QJsonArray items;
        if (!request.queryValue("resourceId").empty()) {
            items = materialQuestions();
        } else if (request.queryValue("spaceId").empty() ||
                   request.queryValue("spaceId") == demo::physicsClass.id) {
            // The narrowest node asked for: a point, a subtopic, a topic, the course, or the class.
            QString node = QString::fromLatin1(demo::physicsClass.id);
            for (const char* key : {"courseId", "moduleId", "subtopicId", "knowledgePointId"})
                if (!request.queryValue(key).empty()) node = QString::fromStdString(request.queryValue(key));
            for (const demo::DemoBankQuestion& q : demo::physicsBank())
                if (node == QLatin1String(demo::physicsClass.id) || demo::physicsUnder(q.place, node))
                    items.append(bankSummary(q));
        }
        return FakeResponse::json(200, demoQuestionPage(request, items));
    });
    // Banks of the materials: ready, building for three polls, failed, not ready to read (422),
    // waiting for approval, and building for ever (the poll's 20-minute end).
    auto polls = std::make_shared<std::pair<std::mutex, std::map<std::string, int>>>();
    service.route("GET", "/api/v1/resources/:resourceId/bank", [polls](const FakeRequest& request) {
        const std::string id = request.pathParam("resourceId");
        QJsonObject bank{{"resourceId", QString::fromStdString(id)}};
        int n = 0;
        {
            std::lock_guard lock(polls->first);
            n = ++polls->second[id];
        }
        if (id == "res-newton-notes") {
            bank.insert("bankId", "bank-newton");
            bank.insert("status", "READY");
            bank.insert("questionCount", 5);
        } else if (id == "res-past-paper-2024") {
            bank.insert("bankId", "bank-paper");
            bank.insert("status", n <= 3 ? "BUILDING" : "READY");
            if (n > 3) bank.insert("questionCount", 24);
        } else if (id == "res-failed") {
            bank.insert("status", "FAILED");
            bank.insert("failureReason", "The generator could not read the scanned pages.");
        } else if (id == "res-slow") {
            bank.insert("status", n == 1 ? "PENDING" : "BUILDING");
        } else {
            bank.insert("status", "NONE");
        }
        return FakeResponse::json(200, bank);
    });
    service.route("POST", "/api/v1/resources/:resourceId/question-generations",
                  [](const FakeRequest& request) {
                      const bool approval = request.pathParam("resourceId") == "res-approval";
                      return FakeResponse::json(
                          202, QJsonObject{{"status", approval ? "PENDING_APPROVAL" : "PENDING"}});
                  });
    service.route("DELETE", "/api/v1/question-banks/:bankId", [](const FakeRequest&) {
        return FakeResponse::json(200, QJsonObject{{"deleted", 5}});
    });
    service.route("GET", "/api/v1/resources/:resourceId/parse-summary", [](const FakeRequest& request) {
        if (request.pathParam("resourceId") == "res-scan")
            return FakeResponse::error(422, "NOT_PARSEABLE_YET", "The material is still being processed.");
        // The summary of the material the reader shows: one section per page, each counting the
        // characters of its heading and lines, and no figures (the pages hold text alone).
        const std::vector<DemoMaterialPage> pages = demoMaterialPages(request.pathParam("resourceId"));
        QJsonArray sections;
        qint64 chars = 0;
        for (const DemoMaterialPage& page : pages) {
            qint64 own = qint64(QString::fromStdString(page.heading).size());
            for (const std::string& line : page.lines)
                own += QString::fromStdString(line).size();
            chars += own;
            sections.append(QJsonObject{
                {"title", QString::fromStdString(page.heading)}, {"level", page.level}, {"textChars", own}});
        }
        return FakeResponse::json(
            200, QJsonObject{{"resourceId", QString::fromStdString(request.pathParam("resourceId"))},
                             {"parseable", true},
                             {"sourceType", "PDF"},
                             {"sectionCount", sections.size()},
                             {"extractedChars", chars},
                             {"extractedTokensEst", (chars + 3) / 4},
                             {"pageCount", qint64(pages.size())},
                             {"imageCount", 0},
                             {"sections", sections},
                             {"sectionsTruncated", false}});
    });
    service.route("GET", "/api/v1/resources/:resourceId/generation-estimate", [](const FakeRequest& request) {
        const int count = QString::fromStdString(request.queryValue("count")).toInt();
        return FakeResponse::json(200, QJsonObject{{"imageCount", 0}, {"estimatedCostMinor", 4500 * count}});
    });
    service.route("PATCH", "/api/v1/resources/:resourceId", [](const FakeRequest& request) {
        QJsonObject answer = request.json.object();
        answer.insert("id", QString::fromStdString(request.pathParam("resourceId")));
        answer.insert("spaceId", "space-phy-ss2");
        answer.insert("resourceType", "FILE");
        answer.insert("uploadStatus", "READY");
        return FakeResponse::json(200, answer);
    });
    service.route("GET", "/api/v1/resources/:resourceId", [](const FakeRequest& request) {
        const QString id = QString::fromStdString(request.pathParam("resourceId"));
        // The server's own operations under /resources/, routed earlier by the uploads demo: the
        // newest route would take them for a resource's id.
        if (id == u"count" || id == u"tree") return FakeResponse::passToEarlier();
        return FakeResponse::json(
            200, QJsonObject{{"id", id},
                             {"spaceId", "space-phy-ss2"},
                             {"resourceType", "FILE"},
                             {"title", id == "res-past-paper-2024" ? "WAEC Physics 2024 paper 2"
                                                                   : "Newton's laws — class notes"},
                             {"sourceType", "LECTURE"},
                             {"uploadStatus", "READY"},
                             {"attachedNodeType", "MODULE"},
                             {"questionCount", 5},
                             {"vettedQuestionCount", 1}});
    });
    service.route("GET", "/api/v1/questions/:questionId", [](const FakeRequest& request) {
        const std::optional<QJsonObject> question = questionDetail(request.pathParam("questionId"));
        if (!question) return FakeResponse::error(404, "NOT_FOUND", "That question is not in the bank.");
        return FakeResponse::json(200, *question);
    });
    service.route("PUT", "/api/v1/questions/pool", [](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        return FakeResponse::json(200, QJsonObject{{"updated", body.value("questionIds").toArray().size()},
                                                   {"pool", body.value("pool")},
                                                   {"warnings", QJsonArray{}}});
    });
    service.route("PATCH", "/api/v1/questions/:questionId", [](const FakeRequest& request) {
        if (std::optional<QJsonObject> found = questionDetail(request.pathParam("questionId"))) {
            QJsonObject question = *found;
            const QJsonObject change = request.json.object();
            for (const char* key : {"stem", "difficulty", "explanation", "correctAnswer", "options"})
                if (change.contains(QLatin1String(key)))
                    question.insert(QLatin1String(key), change.value(QLatin1String(key)));
            if (change.value("removeFromPassage").toBool()) {
                question.remove("stimulusId");
                question.remove("stimulusPosition");
            }
            return FakeResponse::json(200, question);
        }
        return FakeResponse::error(404, "NOT_FOUND", "That question is not in the bank.");
    });
    service.route("DELETE", "/api/v1/questions/:questionId",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });
    service.route("PATCH", "/api/v1/stimuli/:stimulusId", [](const FakeRequest& request) {
        const QJsonObject change = request.json.object();
        return FakeResponse::json(
            200, QJsonObject{{"id", QString::fromStdString(request.pathParam("stimulusId"))},
                             {"title", change.value("title")},
                             {"content", change.value("content")},
                             {"contentFormat", "MARKDOWN_V1"},
                             {"questionIds", QJsonArray{"q-mech-1", "q-mech-2", "q-mech-5"}}});
    });

    // The fixes queue: its fixes in pages, a decision, a revision and a proposal answered.
    FakeService* reading = &service;
    service.route("GET", "/api/v1/question-fixes", [reading](const FakeRequest& request) {
        const int page = QString::fromStdString(request.queryValue("page")).toInt();
        int size = QString::fromStdString(request.queryValue("size")).toInt();
        if (size <= 0) size = 20;
        QJsonArray items;
        const int fixes = demo::mechanicsQuestionFixCount;
        for (int n = page * size + 1; n <= std::min(fixes, (page + 1) * size); ++n)
            items.append(demoFix(n, fixReader(*reading, request)));
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", page},
                                                   {"size", size},
                                                   {"totalElements", fixes},
                                                   {"totalPages", (fixes + size - 1) / size}});
    });
    service.route("POST", "/api/v1/question-fixes/:fixId/decision", [reading](const FakeRequest& request) {
        const QString id = QString::fromStdString(request.pathParam("fixId"));
        QJsonObject fix = demoFix(id.mid(4).toInt(), fixReader(*reading, request));
        fix.insert("id", id);
        fix.insert("canDecideLibrary", false);
        fix.insert("canDecideSchool", false);
        fix.insert(request.json.object().value("scope").toString() == "LIBRARY" ? "libraryStatus"
                                                                                : "schoolStatus",
                   request.json.object().value("approve").toBool() ? "APPROVED" : "REJECTED");
        return FakeResponse::json(200, fix);
    });
    service.route("POST", "/api/v1/question-fixes/:fixId/revision", [reading](const FakeRequest& request) {
        const QString id = QString::fromStdString(request.pathParam("fixId"));
        QJsonObject fix = demoFix(id.mid(4).toInt(), fixReader(*reading, request));
        fix.insert("id", id);
        return FakeResponse::json(200, fix);
    });
    service.route("POST", "/api/v1/question-fixes", [reading](const FakeRequest& request) {
        QJsonObject fix = demoFix(demo::mechanicsQuestionFixCount + 1);
        fix.insert("questionId", request.json.object().value("questionId"));
        // Proposed by the caller.
        if (const demo::DemoPerson* proposer = fixReader(*reading, request))
            fix.insert("proposedByName", QString::fromUtf8(proposer->name));
        return FakeResponse::json(201, fix);
    });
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
        if (stem.contains(QLatin1String("speed")) || stem.contains(QLatin1String("how far"))) {
            // The bank's first worded question on average speed.
            const std::vector<demo::DemoBankQuestion> speed =
                demo::physicsQuestionsUnder(QStringLiteral("kp-average-speed"));
            const auto worded = std::find_if(speed.begin(), speed.end(), [](const demo::DemoBankQuestion& q) {
                return q.id.startsWith(QLatin1String("q-"));
            });
            const demo::DemoBankQuestion& twin = *worded;
            found.append(QJsonObject{{"id", twin.id},
                                     {"stem", twin.stem},
                                     {"origin", twin.origin},
                                     {"vettingStatus", twin.vetting}});
        }
        return FakeResponse::json(200, QJsonDocument(found));
    });
}

} // namespace qm::test
