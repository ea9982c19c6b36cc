#pragma once
// What the e-mail code, verification and password pages share besides the account pages' body
// (AuthPageBody) and message card (AuthMessageBanner): the kit's app bar without the
// application-wide actions, and plain-text, word-wrapped kit labels in the styles these pages
// use.
//
//   auto* body = new qm::AuthPageBody(this);
//   body->add(qm::emailCodeHeading(u"Enter your code"_s));
//   qm::layout::Column{qm::emailCodeAppBar(u"Reset password"_s, true, this),
//                      qm::layout::Grow{body, 1}}.spacing(qm::Space::none).attachTo(this);
#include "widgets/qm_label.h"

#include <QString>

#include <functional>

class QWidget;

namespace qm {

class QMAppBar;

// The kit's app bar with the title; the back arrow (the one start-up supplies while the
// navigator can go back) only when `backArrow`; never the global actions.
QMAppBar* emailCodeAppBar(const QString& title, bool backArrow, QWidget* parent);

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
