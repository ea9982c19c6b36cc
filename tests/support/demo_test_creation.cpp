// Demo data of test creation: the scope preview (counts by scope, the difficulty mix, the
// question sources, "enough" for a requested count), suggested papers and candidate questions
// with their history (more than one page of them), and creation answering with a test the tests
// demo can show. A course of Biology 101 holds the questions its bank counts (demo_entities.h);
// any other scope a steady number by its level (another course more than a page of 50 of each
// kind).
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_learning.h"
#include "fake_service.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>

namespace qm::test {

namespace {

constexpr int kDemoCreationPageSize = 50;

struct DemoCreationStem
{
    const char* stem;
    const char* type;
    const char* difficulty;
};

const std::vector<DemoCreationStem>& demoCreationStems()
{
    static const std::vector<DemoCreationStem> stems{
        {"Which organelle releases energy from glucose during aerobic respiration?", "MCQ", "EASY"},
        {"A leaf is kept in the dark for two days and then tested for starch. Explain the result.",
         "SHORT_ANSWER", "MEDIUM"},
        {"Which statement about enzymes is correct?", "MCQ", "MEDIUM"},
        {"Name the gas released by plants during photosynthesis.", "SHORT_ANSWER", "EASY"},
        {"Describe how the structure of a palisade cell suits its function.", "THEORY", "HARD"},
        {"What is the role of the cell membrane?", "MCQ", "EASY"},
        {"Why does the rate of photosynthesis level off at high light intensity?", "MCQ", "HARD"},
        {"Which of these cells has no nucleus?", "MCQ", "MEDIUM"},
        {"Compare diffusion and active transport, giving one example of each.", "THEORY", "HARD"},
        {"In which part of the chloroplast does the light-dependent stage take place?", "MCQ", "MEDIUM"},
    };
    return stems;
}

// The students of the class a test is made for, who are the most a question's first tries count:
// Biology 101's roster, or Physics SS2's size; another class counts as Biology 101.
int demoCreationClassSize(const std::string& spaceId)
{
    if (spaceId == demo::physicsClass.id) return demo::physicsClassStudentCount;
    return int(demo::biologyRoster().size());
}

QJsonObject demoCreationCandidate(int n, int classSize)
{
    const auto& stems = demoCreationStems();
    const DemoCreationStem& s = stems[std::size_t(n) % stems.size()];
    QString stem = QString::fromUtf8(s.stem);
    if (n >= int(stems.size())) stem += QStringLiteral(" (variant %1)").arg(n / int(stems.size()) + 1);
    const int usedIn = n % 4;
    QJsonObject q{{"id", QStringLiteral("demo-cq-%1").arg(n + 1)}, {"pool", n % 9 == 4 ? "EXAM" : "CLASS"},
                   {"questionType", s.type}, {"difficulty", s.difficulty}, {"stem", stem},
                   {"contentFormat", "MARKDOWN_V1"}, {"vettingStatus", "SME_APPROVED"},
                   {"usedInTests", usedIn}};
    if (n % 3 != 2) q.insert("taughtOn", QDate::currentDate().addDays(-(n % 12)).toString(Qt::ISODate));
    // First tries come from the class's tests: a question in none has had none, and one in some
    // has had one from each of the class's students at most.
    if (usedIn == 0) {
        q.insert("firstAttemptCount", 0);
    } else if (n % 5 != 3) {
        const int tries = 3 + (n * 7) % (classSize - 2);
        q.insert("firstAttemptCount", tries);
        q.insert("firstAttemptRight", (tries * (40 + (n * 13) % 55)) / 100);
    }
    return q;
}

bool demoCreationWanted(const FakeRequest& request, const QJsonObject& q, const QStringList& types)
{
    if (!types.isEmpty() && !types.contains(q.value("questionType").toString())) return false;
    if (request.queryValue("examPool") == "ONLY" && q.value("pool").toString() != "EXAM") return false;
    return true;
}

int demoCreationAvailable(const std::string& scopeType, const std::string& scopeId = {})
{
    for (const demo::DemoCourseQuestions& bank : demo::biologyQuestions)
        if (scopeType == "COURSE" && scopeId == bank.course->id) return bank.questions;
    if (scopeType == "COURSE") return 120; // more than one page of 50 of each kind
    if (scopeType == "MODULE") return 40;
    if (scopeType == "SUBTOPIC") return 14;
    if (scopeType == "KNOWLEDGE_POINT") return 6;
    return 9; // a resource
}

} // namespace

void installTestCreationDemo(FakeService& service)
{
    service.route("GET", "/api/v1/tests/scope-preview", [](const FakeRequest& request) {
        const int available =
            demoCreationAvailable(request.queryValue("scopeType"), request.queryValue("scopeId"));
        const bool hasRequested = request.hasQuery("requested");
        const int requested = hasRequested ? std::atoi(request.queryValue("requested").c_str()) : 0;
        QJsonObject answer{
            {"newForYou", available * 3 / 4},
            {"mix", QJsonObject{{"easy", 3}, {"medium", 5}, {"hard", 2}}},
            {"sources",
             QJsonArray{QJsonObject{{"mode", "TAUGHT"}, {"questions", available / 2}, {"offered", true}},
                        QJsonObject{{"mode", "PAST_PAPER"},
                                    {"questions", 3},
                                    {"offered", false},
                                    {"reason", "Only 3 past questions on this topic so far."}},
                        QJsonObject{{"mode", "SYLLABUS"}, {"questions", available}, {"offered", true}}}}};
        // While counts are hidden the server says only whether there are enough.
        if (hasRequested)
            answer.insert("enough", requested <= available);
        else
            answer.insert("availableQuestions", available);
        return FakeResponse::json(200, answer);
    });
    service.route("POST", "/api/v1/tests/suggestions", [](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        const int count = std::max(0, body.value("count").toInt(10));
        QStringList leaveOut;
        for (const QJsonValue& id : body.value("leaveOut").toArray())
            leaveOut.append(id.toString());
        QStringList types;
        for (const QJsonValue& type : body.value("questionTypes").toArray())
            types.append(type.toString());
        const int available = demoCreationAvailable(body.value("scopeType").toString().toStdString(),
                                                    body.value("scopeId").toString().toStdString());
        const int classSize = demoCreationClassSize(body.value("spaceId").toString().toStdString());
        QJsonArray questions;
        for (int n = 0; n < available && questions.size() < count; ++n) {
            const QJsonObject q = demoCreationCandidate(n, classSize);
            if (leaveOut.contains(q.value("id").toString())) continue;
            if (!types.isEmpty() && !types.contains(q.value("questionType").toString())) continue;
            questions.append(q);
        }
        return FakeResponse::json(200, QJsonObject{{"questions", questions},
                                                   {"available", available},
                                                   {"taughtOnly", body.value("taughtFirst").toBool()}});
    });
    service.route("GET", "/api/v1/tests/candidates", [](const FakeRequest& request) {
        QStringList types;
        for (auto [it, end] = request.query.equal_range("questionTypes"); it != end; ++it)
            types.append(QString::fromStdString(it->second));
        const int available =
            demoCreationAvailable(request.queryValue("scopeType"), request.queryValue("scopeId"));
        const int classSize = demoCreationClassSize(request.queryValue("spaceId"));
        QJsonArray matching;
        for (int n = 0; n < available; ++n) {
            const QJsonObject q = demoCreationCandidate(n, classSize);
            if (demoCreationWanted(request, q, types)) matching.append(q);
        }
        const int page =
            request.hasQuery("page") ? std::max(0, std::atoi(request.queryValue("page").c_str())) : 0;
        QJsonArray items;
        for (int i = page * kDemoCreationPageSize;
             i < matching.size() && items.size() < kDemoCreationPageSize; ++i)
            items.append(matching.at(i));
        const int total = int(matching.size());
        return FakeResponse::json(
            200, QJsonObject{{"items", items},
                             {"page", page},
                             {"size", kDemoCreationPageSize},
                             {"totalElements", total},
                             {"totalPages", (total + kDemoCreationPageSize - 1) / kDemoCreationPageSize}});
    });
    // A created test opens on a test the tests demo holds: the daily one for a daily test.
    service.route("POST", "/api/v1/tests", [](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        if (body.value("title").toString().trimmed().isEmpty() || body.value("spaceId").toString().isEmpty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "A test needs a space and a title.");
        const bool daily = body.value("daily").toBool();
        return FakeResponse::json(
            201, QJsonObject{{"id", daily ? "demo-test-4" : "demo-test-1"}, {"title", body.value("title")}});
    });
}

} // namespace qm::test
