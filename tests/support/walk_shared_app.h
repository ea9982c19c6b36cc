#pragma once
// One walk application per test process: started by the first test that asks for it, signed in
// as each test's account, and ended where the process's tests end, while the application object
// still lives, so the work it still had waiting (a request, the chat's stream, the chat policy's
// question, a box's pause after a write) ends and is freed before the application goes.
//
//   ASSERT_TRUE(qm::test::signSharedWalkAppInAs(WalkAccount::tutor));
//   qm::test::sharedWalkApp().open(route);
#include "walk_app.h"

namespace qm::test {

WalkApp& sharedWalkApp();
// Signs the shared application in as `account`, signing the account before it out first.
bool signSharedWalkAppInAs(WalkAccount account);

} // namespace qm::test
