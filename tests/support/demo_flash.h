// Demo data of flash practice, shared by its three files: today's Flash, the summary, sessions
// and question figures (demo_flash.cpp), topic states, topics, sources and custom sessions
// (demo_flash_topics.cpp), and the tutor's taught outline, class topic tests and their review
// (demo_flash_taught.cpp). installFlashDemo installs all three.
#pragma once

#include "demo_figures.h"

#include <QJsonObject>
#include <QString>

#include <string>

namespace qm::test {

class FakeService;
struct FakeRequest;

namespace flashdemo {

inline const QString kFlashSpacePhysics = QStringLiteral("space-phy-ss2");
inline const QString kFlashSpaceChemistry = QStringLiteral("space-chm-ss2");
inline const QString kFlashMechanics = QStringLiteral("course-mech");
inline const QString kFlashWaves = QStringLiteral("course-waves");
inline const QString kFlashOrganic = QStringLiteral("course-organic");

// The figures of the topic test review, and what each shows.
inline const QString kFlashFigureForces = kDemoFigureForces;
inline const QString kFlashFigureGraph = kDemoFigureGraph;

// A started session's answer for the request body, the `number`-th session of the demo.
QJsonObject session(const QJsonObject& request, int number);
// The text of the path parameter `name`.
std::string pathText(const FakeRequest& request, const char* name);

// Topic states, topics, sources, custom sessions and topic-test sittings.
void installTopics(FakeService& service);
// The taught outline, the class's topic tests and their review.
void installTaught(FakeService& service);

} // namespace flashdemo
} // namespace qm::test
