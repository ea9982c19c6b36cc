// Demo data of flash practice, shared by its three files: today's Flash, the summary, sessions
// and question figures (demo_flash.cpp), topic states, topics, sources and custom sessions
// (demo_flash_topics.cpp), and the tutor's taught outline, class topic tests and their review
// (demo_flash_taught.cpp). installFlashDemo installs all three.
#pragma once

#include "demo_entities.h"
#include "demo_figures.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <string>

namespace qm::test {

class FakeService;
struct FakeRequest;

namespace flashdemo {

inline const QString kFlashSpacePhysics = QString::fromLatin1(demo::physicsClass.id);
inline const QString kFlashSpaceChemistry = QString::fromLatin1(demo::chemistryClassSs2.id);
inline const QString kFlashMechanics = QString::fromLatin1(demo::mechanics.id);
inline const QString kFlashWaves = QString::fromLatin1(demo::wavesAndOptics.id);
inline const QString kFlashElectricity = QString::fromLatin1(demo::electricity.id);
inline const QString kFlashOrganic = QString::fromLatin1(demo::organicChemistry.id);
// A course of Physics SS2's topic states that holds one topic at every step of a topic test, for
// the pages' own tests: a topic in each state on its first page, each further step on its second.
inline const QString kFlashSteps = QStringLiteral("course-flash-steps");

// How far the class has been taught in Mechanics, as its tutor ticked it: Kinematics long ago
// (its topic test checked and sat by most of the class), Forces and Newton's laws yesterday (its
// test checked and open to the class, sat by nobody yet), Work and energy this morning (its test
// drawn from the topic's few questions and waiting for the tutor's check), and Momentum and
// collisions not yet. The taught page starts from it, and the student's topic states, today's
// Flash and the picker follow it. (A topic ticked in part is the steps course's.)
inline const QStringList kTaughtTopics{
    QStringLiteral("topic-motion"), QStringLiteral("topic-forces"), QStringLiteral("topic-energy")};
inline const QStringList kTaughtSubtopics{};
// When a topic or subtopic was ticked, and when the held test opens: 24 hours after it was
// drawn, at the tick.
QString tickedAtOf(const QString& nodeId);
QString heldTestOpensAt();
// When the tutor checked Kinematics' topic test, within an hour of the tick that drew it, and
// when the student passed it the day after: all this week, so that a weekday names the day.
QString motionCheckedAt();
QString motionPassedAt();
// A drawn class topic test holds this many questions, or all its topic has when fewer.
inline constexpr int kTopicTestQuestions = 20;
// The questions of a topic's drawn test.
int topicTestQuestionCount(const QString& topicId);
// How many of Physics SS2's students passed Kinematics' topic test, sat it without passing, and
// have not sat it (the student account among the first).
inline constexpr int kMotionPassed = 12;
inline constexpr int kMotionSatNotPassed = 3;
inline constexpr int kMotionNotSat = demo::physicsClassStudentCount - kMotionPassed - kMotionSatNotPassed;

// The figures of the topic test review, and what each shows.
inline const QString kFlashFigureForces = kDemoFigureForces;
inline const QString kFlashFigureGraph = kDemoFigureGraph;

// A started session's answer for the request body, the `number`-th session of the demo.
QJsonObject session(const QJsonObject& request, int number);
// The text of the path parameter `name`.
std::string pathText(const FakeRequest& request, const char* name);

// The student's topic states of a course of the demo (page 0 or 1), as the topic states page
// reads them; today's Flash counts its chips from them.
QJsonObject topicStates(const QString& space, const QString& course, int page = 0);
// The papers of the class topic tests: the questions of a topic's test, from the topic's bank.
QJsonArray topicTestPaper(const QString& topicId);

// Topic states, topics, sources, custom sessions and topic-test sittings.
void installTopics(FakeService& service);
// The taught outline, the class's topic tests and their review.
void installTaught(FakeService& service);

} // namespace flashdemo
} // namespace qm::test
