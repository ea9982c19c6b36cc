#pragma once
// The parts of the administration console's pages: their text styles and labels, keyed card
// lists, and the manage fold a page belongs to, for the one page frame (ScreenPage):
//
//   auto* page = new qm::ScreenPage(u"features"_s, {.title = u"Features"_s,
//                                                   .refresh = [c] { c->load(); },
//                                                   .fold = qm::manageFoldOf(route, Routes::adminFeatures,
//                                                                            u"features-fold-tabs"_s, this),
//                                                   .maxWidth = qm::kScreenWideColumnWidth,
//                                                   .gap = qm::Space::m});
//   page->column()->addWidget(qm::consoleCards<Flag>([c] { return c->flags(); }, keyOf, flagCard));
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "platform/state/router.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QLayout>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>


namespace qm {


// The fold that holds `foldRoute` among the signed-in user's manage destinations, as the page
// frame's fold (its title and tab strip "objectName"; `keysOn` is the page whose keys switch
// tabs); none when the route belongs to no fold or fewer than two of its members are held.
std::optional<ScreenFold> manageFoldOf(const RouteContext& route, const QString& foldRoute,
                                       const QString& objectName, QWidget* keysOn);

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
