#pragma once
// The text styles, labels and keyed card lists of the administration console's and the request
// queues' pages (which stand on the one page frame, app/core/screen/screen_page.h):
//
//   page->column()->addWidget(qm::consoleCards<Flag>([c] { return c->flags(); }, keyOf, flagCard));
//   row->addWidget(qm::consoleLine(flag.key, qm::consoleStyle(&qm::TextTheme::titleSmall)));
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "widgets/qm_label.h"

#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace qm {

// Text styles of the console.
StyleOf consoleSecondary(StyleOf base);
StyleOf consoleStyle(TextStyle TextTheme::*member);
StyleOf consoleSecondaryStyle(TextStyle TextTheme::*member);
StyleOf consoleErrorStyle();

// A wrapping plain-text label.
QMLabel* consoleText(const QString& text, StyleOf style, const QString& key = {}, QWidget* parent = nullptr);
// A 1-pixel rule in the theme's divider colour.
QWidget* consoleDivider();
// A one-line label cut with an ellipsis at its end.
QMLabel* consoleLine(const QString& text, StyleOf style, const QString& key = {}, QWidget* parent = nullptr);

// A keyed section of cards, one per item, `gap` apart; a kept key whose item changed gets its
// card built again in place (bindList).
template <class T, detail::BindExpression Fn>
KeyedSection* consoleCards(Fn items, std::function<QString(const T&)> key,
                           std::function<QWidget*(const T&)> build, Space gap = Space::s)
{
    auto* section = bindList<T>(std::move(items), ListRows<T>{.key = std::move(key), .create = std::move(build)});
    section->rowLayout()->setSpacing(px(gap));
    return section;
}

} // namespace qm
