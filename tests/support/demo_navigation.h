#pragma once
// The home feed and navigation demo (demo_navigation.cpp): what the demo accounts see on their
// home feed and in Manage.
//
//   qm::test::installNavigationDemo(service);                                   // by account
//   qm::test::installNavigationDemo(service, qm::test::DemoHome::tutorEmpty);   // one for all
//
// By account: the demo student gets studentFull, the demo staff account tutorFull, the demo tutor
// demoTutorHomeFeed with demoTutorNavManifest's Manage tab; the account
// is told from the bearer token, replaying the demo service's own sign-ins and refreshes.
#include "fake_service.h"

#include <QJsonObject>

namespace qm::test {

enum class DemoHome { studentFull, studentEmpty, tutorFull, tutorEmpty };

void installNavigationDemo(FakeService& service, DemoHome home);

QJsonObject demoHomeFeed(DemoHome home);
QJsonObject demoNavManifest(DemoHome home);
// The tutor account's manifest: a Manage tab with the classes and schools it runs.
QJsonObject demoTutorNavManifest();
// The tutor account's home feed: a question fix to decide.
QJsonObject demoTutorHomeFeed();
// The page of tests still to sit (GET /api/v1/tests?attempted=false).
QJsonObject demoPendingTests(DemoHome home);

} // namespace qm::test
