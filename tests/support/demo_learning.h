#pragma once
// What the learning areas of the demo (tests, results, disputes, study, vetting) share with each
// other and with the home feed and the manage hub: Biology 101's and Physics SS2's rosters, and
// the counts a card elsewhere shows of these lists, so that "1 dispute" on Home is the disputes
// page's one.
//
//   #include "demo_learning.h"
//   for (const demo::DemoPerson& student : demo::biologyRoster()) ...
//   int open = demo::demoOngoingDisputes(demoAccountOf(service, request));
#include "demo_entities.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>

#include <string>
#include <vector>

namespace qm::test::demo {

// The moment of a change the demo makes as it is asked (a decision, a save), as ISO 8601 in UTC.
inline QString isoNow() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

// Biology 101's students, the student account first, then the people of the demo's table, then
// the rest of the class.
const std::vector<DemoPerson>& biologyRoster();

// Physics SS2's students (physicsClassStudentCount of them), the student account first, as its
// members page lists them and its class study plan's cohort counts them.
const std::vector<DemoPerson>& physicsRoster();

// Student n of a class's roll, each by a name of their own (the classes the Vasks tab lists
// beyond those with pages of their own, Physics SS2 among them).
QString rollStudentName(int n);

// The account's own disputes still open (what the tests list counts as "in progress"), and those
// of them waiting for the account's decision after its tutor ruled (the student's attention
// item). Counted from the disputes demo as it starts; zero for the tutor and staff accounts,
// which raised none.
int demoOngoingDisputes(const std::string& account);
int demoDisputesToDecide(const std::string& account);

// The disputes waiting for the account's ruling as a class's tutor (its "Disputes to rule on"
// queue: the tutor account's Mechanics disputes of Physics SS2, the staff account's Waves and
// optics ones), and the question of the first of them.
int demoDisputesToRule(const std::string& account);
QString demoFirstDisputeToRuleStem(const std::string& account);

// The disputes the student's list holds on a question (hers and the classmate's she may vote
// on), as they start: what a result's question lists as its disputes.
QJsonArray demoDisputesOnQuestion(const QString& questionId);

// A course the vetters' starting page lists: the questions its queue holds waiting to be vetted,
// the classes they come through and the difficulty checks its queue holds (on questions waiting,
// or, where fewer wait, on vetted ones). Each course's queue holds what its row counts.
struct DemoVettingCourse
{
    const char* id;
    const char* code;
    const char* title;
    int waiting;
    int classes;
    int checks;
};
const std::vector<DemoVettingCourse>& demoVettingCourses();
// CHM 101, whose queue holds its own cards (demo_vetting_queue.cpp): its row, counted from them.
DemoVettingCourse chemistryVettingCourse();

// What waits for the vetters (the staff account's vetting page): questions to vet and the courses
// they are in, and difficulty checks.
struct DemoVettingSummary
{
    int questions = 0;
    int courses = 0;
    int difficultyChecks = 0;
};
DemoVettingSummary demoVettingSummary();

// The difficulty checks waiting in each course's queue, the courses with none left out, as the
// vetting page lists them: the difficulty report and the Manage tab count the same checks.
struct DemoCourseChecks
{
    const char* courseId;
    const char* code;
    const char* title;
    int checks;
};
std::vector<DemoCourseChecks> demoDifficultyChecksByCourse();

// How many times the student has sat a study plan topic's gate test.
int demoGateSittings(const QString& itemId);

// The active tests still to sit in the account's list (the "To do" of its tests page, the home
// feed's pending tests), as that list shows them: the student's own; none to a tutor, who sits
// none of the tests of the classes it teaches.
QJsonArray demoTestsToSit(const std::string& account);
// Whether the test is one a class sets its students (not a student's own practice test): the
// classes' tutors, the tutor and staff accounts, sit none of these.
bool demoIsClassTest(const std::string& testId);

} // namespace qm::test::demo
