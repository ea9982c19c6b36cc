#pragma once
// Opening a test that was just created: the creation pages on top of the stack (the creation
// form, the question chooser) give way to the test's page, so going back cannot reach the filled
// form and create the same test twice.
//
//   qm::replaceCreationPagesWith(navigator, qm::Routes::testDetailPath(testId));
//
// Without a creation page on top the page is pushed. Call it last: the calling page closes.
#include <QString>

namespace qm {

class Navigator;

void replaceCreationPagesWith(Navigator* navigator, const QString& path);

} // namespace qm
