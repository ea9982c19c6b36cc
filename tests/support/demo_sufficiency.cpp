// The question sufficiency demo: 26 courses worked out 25 minutes before the demo started, filed under the three-level discipline tree of the library tutoring
// demo (Sciences › Physics › Classical mechanics, ...), read 20 a page and sorted as asked; each
// course has three topics with subtopics, and Classical mechanics' "Motion in a line" holds 45
// knowledge points. The staff account reads it; the others get 403. A search for "switched off",
// or the course "course-switched-off", answers "FEATURE_DISABLED".
#include "demo_data.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace qm::test {

namespace {

struct SfdCourse
{
    QString id;
    QString code;
    QString title;
    QString discipline;
    int score;
};

const std::vector<SfdCourse>& sfdCourses()
{
    static const std::vector<SfdCourse> courses = [] {
        const std::vector<std::tuple<const char*, const char*, const char*, int>> rows{
            {"PHY 101", "Classical mechanics", "disc-mechx", 47},
            {"PHY 102", "Sound and vibration", "disc-phy", 72},
            {"PHY 211", "Thermodynamics", "disc-phy", 91},
            {"PHY 212", "Electricity and magnetism", "disc-phy", 64},
            {"PHY 301", "Rigid bodies", "disc-mechx", 38},
            {"PHY 302", "Orbits", "disc-mechx", 83},
            {"CHM 101", "General chemistry", "disc-chm", 96},
            {"CHM 102", "Stoichiometry", "disc-chm", 55},
            {"CHM 201", "Organic reactions", "disc-orgx", 61},
            {"CHM 202", "Hydrocarbons", "disc-orgx", 88},
            {"CHM 203", "Aromatic compounds", "disc-orgx", 29},
            {"BCH 101", "Enzymes", "disc-bioc", 74},
            {"BCH 102", "Metabolism", "disc-bioc", 52},
            {"SCI 100", "Scientific method", "disc-sci", 93},
            {"LIT 101", "Poetry", "disc-lit", 68},
            {"LIT 102", "The novel", "disc-lit", 81},
            {"LIT 201", "Drama", "disc-lit", 44},
            {"HIS 101", "West African empires", "disc-hist", 77},
            {"HIS 102", "The modern world", "disc-hist", 59},
            {"HIS 201", "Colonial history", "disc-hist", 90},
            {"LNG 101", "Grammar", "disc-lang", 66},
            {"YOR 101", "Yoruba I", "disc-yor", 35},
            {"YOR 102", "Yoruba II", "disc-yor", 57},
            {"YOR 201", "Yoruba literature", "disc-yor", 84},
            {"ART 100", "Art history", "disc-arts", 70},
            {"", "Study skills", "disc-arts", 99},
        };
        std::vector<SfdCourse> made;
        int n = 0;
        for (const auto& [code, title, discipline, score] : rows)
            made.push_back({QStringLiteral("course-sf-%1").arg(++n, 2, 10, QLatin1Char('0')), code, title,
                                           discipline, score});
        return made;
    }();
    return courses;
}

// The discipline tree's parents (of the library tutoring demo).
QString sfdParent(const QString& id)
{
    static const std::map<QString, QString> parents{
        {"disc-phy", "disc-sci"},   {"disc-mechx", "disc-phy"}, {"disc-chm", "disc-sci"},
        {"disc-orgx", "disc-chm"},  {"disc-bioc", "disc-chm"},  {"disc-lit", "disc-arts"},
        {"disc-hist", "disc-arts"}, {"disc-lang", "disc-arts"}, {"disc-yor", "disc-lang"}};
    const auto found = parents.find(id);
    return found == parents.end() ? QString() : found->second;
}

bool sfdUnder(QString discipline, const QString& ancestor)
{
    for (int guard = 0; !discipline.isEmpty() && guard < 8; ++guard) {
        if (discipline == ancestor) return true;
        discipline = sfdParent(discipline);
    }
    return false;
}

QJsonObject sfdBands(int easy, int medium, int hard)
{
    return QJsonObject{{"easy", easy}, {"medium", medium}, {"hard", hard}};
}

// The three bars of a score (questions, difficulty mix, vetted), one of them well below the
// others; which one turns with the salt, and the weakest names it.
struct SfdBars
{
    int quantity = 0;
    int difficulty = 0;
    int vetted = 0;
    const char* weakest = nullptr;
};

SfdBars sfdBars(int score, int salt)
{
    const int lowest = (score + salt) % 3;
    const int offsets[3] = {lowest == 0 ? -20 : (lowest == 1 ? 8 : 5), lowest == 1 ? -20 : -6,
                            lowest == 2 ? -20 : (lowest == 0 ? 8 : -6)};
    SfdBars bars{std::clamp(score + offsets[0], 0, 100), std::clamp(score + offsets[1], 0, 100),
                 std::clamp(score + offsets[2], 0, 100)};
    static const char* const kinds[] = {"QUANTITY", "DIFFICULTY", "VETTING"};
    if (score < 90) bars.weakest = kinds[lowest];
    return bars;
}

QJsonObject sfdCourseJson(const SfdCourse& course)
{
    const int s = course.score;
    const SfdBars bars = sfdBars(s, int(course.title.size()));
    const int points = 12 + (s % 17);
    const int required = points * 12;
    const int counted = required * bars.quantity / 100;
    QJsonObject json{
        {"courseId", course.id},
        {"title", course.title},
        {"points", points},
        {"required", required},
        {"counted", counted},
        {"vetted", counted * s / 120},
        {"have", sfdBands(counted / 3, counted / 3, counted - 2 * (counted / 3))},
        {"short", s >= 90 ? sfdBands(0, 0, 0) : sfdBands((100 - s) / 4, (100 - s) / 6, (100 - s) / 2)},
        {"quantityPct", bars.quantity},
        {"difficultyPct", bars.difficulty},
        {"vettedPct", bars.vetted},
        {"score", s},
        {"ready", s >= 90},
        {"computedAt", demo::isoFromNow(-25 * 60)}};
    if (!course.code.isEmpty()) json.insert("code", course.code);
    if (s % 2 == 0) json.insert("pointsFull", points * s / 100);
    if (bars.weakest) json.insert("weakest", bars.weakest);
    return json;
}

QJsonObject sfdNode(const QString& id, const char* type, const QString& title, int score, int points)
{
    const SfdBars bars = sfdBars(score, 1);
    const int need = 4;
    const int have = std::clamp(score / 25, 0, 5);
    QJsonObject node{{"nodeId", id},
                     {"nodeType", type},
                     {"title", title},
                     {"points", points},
                     {"required", points * 12},
                     {"counted", points * 12 * score / 100},
                     {"vetted", points * 12 * score / 140},
                     {"have", sfdBands(have + 1, have, std::max(have - 1, 0))},
                     {"need", sfdBands(need, need, need)},
                     {"quantityPct", bars.quantity},
                     {"difficultyPct", bars.difficulty},
                     {"vettedPct", bars.vetted},
                     {"score", score}};
    if (bars.weakest) node.insert("weakest", bars.weakest);
    return node;
}

const std::vector<std::pair<const char*, const char*>>& sfdTopics()
{
    static const std::vector<std::pair<const char*, const char*>> topics{
        {"kin", "Kinematics"}, {"dyn", "Dynamics"}, {"enr", "Energy and work"}};
    return topics;
}

bool sfdIsStaff(const FakeService& service, const FakeRequest& request)
{
    return demoAccountOf(service, request) == demoStaffEmail;
}

FakeResponse sfdRefused() { return FakeResponse::error(403, "FORBIDDEN", "Only staff can open this page."); }

FakeResponse sfdSwitchedOff()
{
    return FakeResponse::error(403, "FEATURE_DISABLED", "Question sufficiency is switched off.");
}

QJsonObject sfdPage(const QJsonArray& items, qint64 page, qint64 size, qint64 total)
{
    return QJsonObject{{"items", items},
                       {"page", page},
                       {"size", size},
                       {"totalElements", total},
                       {"totalPages", size > 0 ? (total + size - 1) / size : 0}};
}

// A knowledge point's title as a course outline would name it: the 45 points of "Motion in a
// line" (nine ideas, five angles on each), else four of a general kind.
QString sfdPointTitle(qint64 total, qint64 i)
{
    static const char* const ideas[] = {"Distance",       "Displacement", "Speed",         "Velocity",
                                        "Acceleration",   "Uniform motion", "Free fall",   "Motion graphs",
                                        "Stopping distance"};
    static const char* const angles[] = {"what it means", "units and symbols", "worked examples",
                                         "reading it from a graph", "common mistakes"};
    static const char* const general[] = {"Key terms", "Worked examples", "Reading graphs", "Past-paper questions"};
    if (total > 4)
        return QString::fromLatin1(ideas[(i / 5) % 9]) + QStringLiteral(": ") + QString::fromLatin1(angles[i % 5]);
    return QString::fromLatin1(general[i % 4]);
}

} // namespace


void installSufficiencyDemo(FakeService& service)
{
    service.route("GET", "/api/v1/admin/sufficiency/courses", [&service](const FakeRequest& request) {
        if (!sfdIsStaff(service, request)) return sfdRefused();
        const QString q = QString::fromStdString(request.queryValue("q")).trimmed().toLower();
        if (q == QLatin1String("switched off")) return sfdSwitchedOff();
        const QString discipline = QString::fromStdString(request.queryValue("disciplineId"));
        std::vector<SfdCourse> matching;
        for (const SfdCourse& course : sfdCourses()) {
            if (!discipline.isEmpty() && !sfdUnder(course.discipline, discipline)) continue;
            if (!q.isEmpty() && !(course.code + QLatin1Char(' ') + course.title).toLower().contains(q))
                continue;
            matching.push_back(course);
        }
        const std::string sort = request.queryValue("sort");
        std::stable_sort(matching.begin(), matching.end(), [&sort](const SfdCourse& a, const SfdCourse& b) {
            if (sort == "SCORE_DESC") return a.score > b.score;
            if (sort == "CODE") return a.code < b.code;
            return a.score < b.score;
        });
        const qint64 page = std::atoll(request.queryValue("page").c_str());
        const qint64 size = std::max<qint64>(1, std::atoll(request.queryValue("size").c_str()));
        QJsonArray items;
        qint64 ready = 0;
        for (std::size_t i = 0; i < matching.size(); ++i) {
            if (matching[i].score >= 90) ++ready;
            if (qint64(i) >= page * size && qint64(i) < (page + 1) * size)
                items.append(sfdCourseJson(matching[i]));
        }
        QJsonObject answer = sfdPage(items, page, size, qint64(matching.size()));
        answer.insert("ready", ready);
        answer.insert("computedAt", demo::isoFromNow(-25 * 60));
        return FakeResponse::json(200, answer);
    });
    service.extend(
        "GET", "/api/v1/admin/sufficiency/courses/:courseId", [&service](const FakeRequest& request) {
            if (!sfdIsStaff(service, request)) return sfdRefused();
            const QString id = QString::fromStdString(request.pathParam("courseId"));
            if (id == QLatin1String("course-switched-off")) return sfdSwitchedOff();
            for (const SfdCourse& course : sfdCourses()) {
                if (course.id != id) continue;
                QJsonArray topics;
                for (int n = 0; n < int(sfdTopics().size()); ++n) {
                    const auto& [key, title] = sfdTopics()[std::size_t(n)];
                    topics.append(sfdNode(id + QStringLiteral("-") + QLatin1String(key), "MODULE",
                                                              QString::fromLatin1(title),
                                                              std::clamp(course.score + 12 - 14 * n, 5, 100),
                                                              n == 0 ? 58 : 8 + n * 3));
                }
                return FakeResponse::json(200, QJsonObject{{"course", sfdCourseJson(course)},
                                                           {"floorPerPoint", sfdBands(4, 5, 3)},
                                                           {"vettedTargetPct", 80},
                                                           {"topics", topics}});
            }
            return FakeResponse::passToEarlier();
        });
    service.extend(
        "GET", "/api/v1/admin/sufficiency/courses/:courseId/topics/:moduleId",
        [&service](const FakeRequest& request) {
            if (!sfdIsStaff(service, request)) return sfdRefused();
            const QString moduleId = QString::fromStdString(request.pathParam("moduleId"));
            if (!moduleId.startsWith(QLatin1String("course-sf-"))) return FakeResponse::passToEarlier();
            const bool first = moduleId.endsWith(QLatin1String("-kin"));
            QJsonArray subtopics;
            const QStringList titles = first
                ? QStringList{QStringLiteral("Motion in a line"), QStringLiteral("Projectiles"), QStringLiteral("Relative motion")}
                      : QStringList{QStringLiteral("Basics"), QStringLiteral("Applications")};
            for (int i = 0; i < titles.size(); ++i)
                subtopics.append(sfdNode(moduleId + QStringLiteral("-st%1").arg(i + 1), "SUBTOPIC", titles[i],
                                                                   30 + 31 * i,
                                                                   i == 0 && first ? 45 : 6 + i));
            return FakeResponse::json(
                200, QJsonObject{{"topic", sfdNode(moduleId, "MODULE", QStringLiteral("Topic"), 60, 20)},
                                  {"subtopics", subtopics}});
        });
    service.extend(
        "GET", "/api/v1/admin/sufficiency/courses/:courseId/subtopics/:subtopicId/points",
        [&service](const FakeRequest& request) {
            if (!sfdIsStaff(service, request)) return sfdRefused();
            const QString subtopicId = QString::fromStdString(request.pathParam("subtopicId"));
            if (!subtopicId.startsWith(QLatin1String("course-sf-"))) return FakeResponse::passToEarlier();
            const qint64 total = subtopicId.endsWith(QLatin1String("-kin-st1")) ? 45 : 4;
            const qint64 page = std::atoll(request.queryValue("page").c_str());
            const qint64 size = std::max<qint64>(1, std::atoll(request.queryValue("size").c_str()));
            QJsonArray items;
            for (qint64 i = page * size; i < std::min(total, (page + 1) * size); ++i)
                items.append(sfdNode(subtopicId + QStringLiteral("-kp%1").arg(i + 1), "KNOWLEDGE_POINT",
                                                                 sfdPointTitle(total, i),
                                                                 int(20 + (i * 37) % 80), 1));
            return FakeResponse::json(200, sfdPage(items, page, size, total));
        });
}

} // namespace qm::test
