// The demo's class candidates for "space-acc-1", each with the class's five subjects (as its
// settings page has them). Every candidate joined with the two subjects the class requires, the
// programme's compulsory Financial Accounting (locked) and Cost Accounting: Ada also takes Business
// Law and may add Taxation, which the programme makes compulsory but lets this class waive; Bola
// took Taxation as well; Chidi has picked nothing beyond what the class requires. Nobody takes
// Auditing, which the class is not running now. A subject without a title, a compulsory subject
// its candidate does not take yet (made compulsory after she enrolled) and a candidate without
// any subjects live in a class of their own (space-acc-plain).
// "space-empty" has no candidates. Adding and dropping change the lists; a subject id
// "course-refused" is refused.
#include "demo_data.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace qm::test {

namespace {

struct Candidates
{
    std::mutex lock;
    std::map<std::string, QJsonArray> bySpace;
};

QJsonObject candidateSubject(const char* id, const char* title, bool taking, bool compulsory, bool waivable)
{
    QJsonObject s{{"courseId", id}, {"taking", taking}, {"compulsory", compulsory}, {"waivable", waivable}};
    if (title) s.insert("courseTitle", title);
    return s;
}

std::shared_ptr<Candidates> candidateSeed()
{
    auto seed = std::make_shared<Candidates>();
    // The accounting class's five subjects, as every candidate's answer lists them with their own
    // standing: the ones taken, and whether each is compulsory and may be waived.
    const auto subjects = [](bool finAcc, bool cost, bool tax, bool law, bool auditing) {
        return QJsonArray{candidateSubject("course-fin-acc", "Financial Accounting", finAcc, true, false),
                          candidateSubject("course-cost", "Cost Accounting", cost, false, false),
                          candidateSubject("course-tax", "Taxation", tax, true, true),
                          candidateSubject("course-law", "Business Law", law, false, false),
                          candidateSubject("course-refused", "Auditing", auditing, false, false)};
    };
    QJsonObject ada{{"userId", "cand-ada"},
                    {"displayName", "Ada Obi"},
                    {"email", "ada@northgate.test"},
                    {"subjects", subjects(true, true, false, true, false)}};
    QJsonObject bola{{"userId", "cand-bola"},
                     {"displayName", "Bola Ade"},
                     {"subjects", subjects(true, true, true, false, false)}};
    QJsonObject chidi{{"userId", "cand-chidi"},
                      {"displayName", "Chidi Okafor"},
                      {"subjects", subjects(true, true, false, false, false)}};
    seed->bySpace["space-acc-1"] = {ada, bola, chidi};
    // A class of its own whose one candidate has a subject the answer gives no title and one the
    // programme made compulsory after she enrolled, and one whose answer holds no subjects at all.
    QJsonObject plain{
        {"userId", "cand-plain"},
        {"displayName", "Efe Okoro"},
        {"subjects",
         QJsonArray{candidateSubject("course-untitled", nullptr, false, false, false),
                    candidateSubject("course-ethics", "Professional Ethics", false, true, false)}}};
    QJsonObject none{{"userId", "cand-none"}, {"displayName", "Tolu Bakare"}, {"subjects", QJsonArray{}}};
    seed->bySpace["space-acc-plain"] = {plain, none};
    return seed;
}

// Sets `taking` of one subject of one candidate; false when there is no such subject.
bool setTaking(QJsonArray& candidates, const std::string& userId, const std::string& courseId, bool taking)
{
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        QJsonObject candidate = candidates[i].toObject();
        if (candidate.value("userId").toString().toStdString() != userId) continue;
        QJsonArray subjects = candidate.value("subjects").toArray();
        for (qsizetype j = 0; j < subjects.size(); ++j) {
            QJsonObject s = subjects[j].toObject();
            if (s.value("courseId").toString().toStdString() != courseId) continue;
            s.insert("taking", taking);
            subjects[j] = s;
            candidate.insert("subjects", subjects);
            candidates[i] = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

void installClassCandidatesDemo(FakeService& service)
{
    auto candidates = candidateSeed();
    service.route("GET", "/api/v1/class-offerings/:spaceId/candidates",
                  [candidates](const FakeRequest& request) {
                      std::lock_guard guard(candidates->lock);
                      return FakeResponse::json(200, candidates->bySpace[request.pathParam("spaceId")]);
                  });
    const auto change = [candidates](bool taking) {
        return [candidates, taking](const FakeRequest& request) {
            if (request.pathParam("courseId") == "course-refused")
                return FakeResponse::error(409, "SUBJECT_FULL", "Auditing has no places left.");
            std::lock_guard guard(candidates->lock);
            if (!setTaking(candidates->bySpace[request.pathParam("spaceId")], request.pathParam("studentId"),
                           request.pathParam("courseId"), taking))
                return FakeResponse::error(404, "NOT_FOUND", "That candidate does not have that subject.");
            return FakeResponse::noContent();
        };
    };
    service.route("PUT", "/api/v1/class-offerings/:spaceId/candidates/:studentId/subjects/:courseId",
                  change(true));
    service.route("DELETE", "/api/v1/class-offerings/:spaceId/candidates/:studentId/subjects/:courseId",
                  change(false));
}

} // namespace qm::test
