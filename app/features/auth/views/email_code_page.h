#pragma once
// What the e-mail code, verification and password pages share besides the account pages' frame
// (AuthPage) and message card (AuthMessageBanner): plain-text, word-wrapped kit labels in the
// styles these pages use, and the state of a page opened without its address.
//
//   auto* page = new qm::AuthPage(u"auth-reset-password"_s, {.title = u"Reset password"_s, .back = true}, this);
//   page->add(qm::emailCodeHeading(u"Enter your code"_s));
//   qm::layout::Column{page}.spacing(qm::Space::none).attachTo(this);
#include "widgets/qm_label.h"

#include <QString>

#include <functional>

class QWidget;

namespace qm {

// The page's heading, body text and small secondary text; centred on request.
QMLabel* emailCodeHeading(const QString& text, QWidget* parent = nullptr, bool centred = false);
QMLabel* emailCodeBodyText(const QString& text, QWidget* parent = nullptr, bool centred = false);
QMLabel* emailCodeSmallText(const QString& text, QWidget* parent = nullptr, bool centred = false);

// What a code page shows in place of its form when it was opened without the address the code
// went to (a link or a restored page without its arguments): the kit's empty state with a mail
// icon, the sentence and one button that leads to where an address is typed.
QWidget* emailCodeNoAddress(const QString& message, const QString& action, std::function<void()> onAction,
                            const QString& objectName);

} // namespace qm
