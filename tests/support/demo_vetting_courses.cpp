// The vetters' starting page: 12 courses with questions waiting (Physics SS2's, CHM 101's and Cell
// biology's with as many as their queues and banks hold, one with none left but 2 difficulty
// checks, one across 3 classes), searched by code or title, with difficulty checks counted apart
// when the request includes them. A Physics SS2 course's classes are those of its Library course
// whose questions wait (as My tutoring's rows count them). A search for "switched off" answers
// "FEATURE_DISABLED"; the student gets 403.
#include "demo_course_facts.h"
#include "demo_data.h"
#include "demo_learning.h"
#include "demo_org_facts.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <tuple>
#include <vector>

namespace qm::test {

namespace {

using VcdCourse = demo::DemoVettingCourse;

// The classes in which questions of the Physics SS2 course wait to be vetted: the classes of the
// Library course it is taught from with questions waiting, Physics SS2's in the course's bank; a
// course taught from no Library course is Physics SS2's alone.
int classesWithQuestionsToVet(const demo::DemoCourse& course, int waitingInBank)
{
    for (const demo::DemoLibraryCourseFacts& library : demo::libraryCourseFacts) {
        if (QLatin1String(library.classCourseId) != QLatin1String(course.id)) continue;
        int classes = 0;
        for (int c = 0; c < library.classCount; ++c) {
            const int waiting = library.classes[c].vettingWaiting == demo::fromCourseBank
                                    ? waitingInBank
                                    : library.classes[c].vettingWaiting;
            classes += waiting > 0 ? 1 : 0;
        }
        return classes;
    }
    return waitingInBank > 0 ? 1 : 0;
}

// Physics SS2's course as its queue holds it: the questions of the course bank still waiting,
// the classes they wait in and the difficulty checks among them.
VcdCourse physicsCourseWaiting(const demo::DemoCourse& course)
{
    const std::vector<demo::DemoBankQuestion> waiting = demo::physicsWaiting(QString::fromLatin1(course.id));
    // The one open difficulty check of the class's bank is on vq-inertia.
    const int checks = int(std::count_if(waiting.begin(), waiting.end(), [](const demo::DemoBankQuestion& q) {
        return q.id == QLatin1String("vq-inertia");
    }));
    const int classes = classesWithQuestionsToVet(course, int(waiting.size()));
    return {course.id, course.code, course.title, int(waiting.size()), classes, checks};
}

// Cell biology's questions of Biology 101's bank not vetted yet.
VcdCourse cellBiologyWaiting()
{
    const demo::DemoCourseQuestions& bank = demo::biologyQuestions[0];
    static_assert(demo::biologyQuestions[0].course == &demo::cellBiology);
    return {demo::cellBiology.id,
            demo::cellBiology.code,
            demo::cellBiology.title,
            bank.questions - bank.vetted,
            1,
            0};
}

} // namespace

namespace demo {

const std::vector<DemoVettingCourse>& demoVettingCourses()
{
    static const std::vector<DemoVettingCourse> courses{
        physicsCourseWaiting(mechanics),
        physicsCourseWaiting(wavesAndOptics),
        physicsCourseWaiting(electricity),
        chemistryVettingCourse(),
        {"course-vc-org", "CHM 201", "Organic reactions", 0, 1, 2},
        cellBiologyWaiting(),
        {"course-vc-alg", "MTH 101", "Algebra", 41, 4, 5},
        {"course-vc-geo", "MTH 102", "Geometry", 9, 1, 0},
        {"course-vc-lit", "LIT 101", "Poetry", 3, 1, 0},
        {"course-vc-his", "HIS 101", "West African empires", 12, 2, 1},
        {"course-vc-yor", "YOR 101", "Yoruba I", 6, 1, 0},
        {"course-vc-eco", "ECO 101", "Markets", 22, 2, 0},
        {"course-vc-gov", "", "Government", 1, 1, 0},
    };
    return courses;
}

DemoVettingSummary demoVettingSummary()
{
    DemoVettingSummary summary;
    for (const VcdCourse& course : demoVettingCourses()) {
        summary.questions += course.waiting;
        // The courses the page lists with the difficulty checks in: one with no questions left
        // but checks to make is listed too.
        summary.courses += course.waiting > 0 || course.checks > 0 ? 1 : 0;
        summary.difficultyChecks += course.checks;
    }
    return summary;
}

std::vector<DemoCourseChecks> demoDifficultyChecksByCourse()
{
    std::vector<DemoCourseChecks> checks;
    for (const VcdCourse& course : demoVettingCourses())
        if (course.checks > 0) checks.push_back({course.id, course.code, course.title, course.checks});
    return checks;
}

} // namespace demo

void installVettingCoursesDemo(FakeService& service)
{
    service.route("GET", "/api/v1/questions/vetting-courses", [&service](const FakeRequest& request) {
        if (demoAccountOf(service, request) == demoStudentEmail)
            return FakeResponse::error(403, "FORBIDDEN", "Only vetters can open this page.");
        const QString q = QString::fromStdString(request.queryValue("q")).trimmed().toLower();
        if (q == QLatin1String("switched off"))
            return FakeResponse::error(403, "FEATURE_DISABLED", "Vetting is switched off.");
        const bool checks = request.queryValue("difficultyChecks") == "INCLUDE";
        std::vector<VcdCourse> matching;
        for (const VcdCourse& course : demo::demoVettingCourses()) {
            const QString text =
                (QString::fromLatin1(course.code) + QLatin1Char(' ') + QString::fromLatin1(course.title))
                    .toLower();
            if (!q.isEmpty() && !text.contains(q)) continue;
            if (course.waiting == 0 && !(checks && course.checks > 0)) continue;
            matching.push_back(course);
        }
        const qint64 page = std::atoll(request.queryValue("page").c_str());
        const qint64 size = std::max<qint64>(1, std::atoll(request.queryValue("size").c_str()));
        QJsonArray items;
        qint64 questions = 0;
        qint64 waitingChecks = 0;
        for (std::size_t i = 0; i < matching.size(); ++i) {
            const VcdCourse& course = matching[i];
            questions += course.waiting;
            waitingChecks += course.checks;
            if (qint64(i) < page * size || qint64(i) >= (page + 1) * size) continue;
            QJsonObject row{{"courseId", course.id},
                            {"title", course.title},
                            {"waiting", course.waiting},
                            {"classes", course.classes}};
            if (*course.code) row.insert("code", course.code);
            if (checks) row.insert("difficultyChecks", course.checks);
            items.append(row);
        }
        QJsonObject answer{{"items", items},
                           {"page", page},
                           {"size", size},
                           {"totalElements", qint64(matching.size())},
                           {"totalPages", (qint64(matching.size()) + size - 1) / size},
                           {"totalQuestions", questions},
                           {"totalCourses", qint64(matching.size())}};
        if (checks) answer.insert("totalDifficultyChecks", waitingChecks);
        return FakeResponse::json(200, answer);
    });
}

} // namespace qm::test
