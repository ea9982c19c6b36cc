#pragma once
// The page pieces that the class-space, provider, wallet and subscription pages share: plain
// text in the theme's styles, the centred page list with its spacing, the body pages (spinner,
// error with its action, list) and the desktop's pull to refresh (a refresh button in the app
// bar, F5 and Ctrl+R).
//
//   auto page = qm::spacesScrollList(QStringLiteral("wallet-list"));   // page.scroll, page.list
//   page.list->addWidget(qm::spacesText(u"Balance"_s, qm::spacesStyle::labelLarge()));
//   QWidget* refresh = qm::spacesRefreshAction(this, u"wallet-refresh"_s, [weak] { ... });
#include "app/core/screen/layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QString>

#include <functional>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace qm {

class QMAppBar;
class QMCard;

namespace spacesStyle {
StyleOf titleSmall();
StyleOf titleMedium();
StyleOf titleLarge();
StyleOf bodySmall();
StyleOf bodyMedium();
StyleOf bodySmallSecondary();
StyleOf labelLarge();
StyleOf labelSmall();
StyleOf headlineMedium();
StyleOf errorSmall();
StyleOf errorMedium();
// The danger red of destructive controls and error lines of the class pages.
QColor danger();
} // namespace spacesStyle

inline constexpr int kSpacesCardPadding = 16;
inline constexpr int kSpacesMaxListWidth = 760;
inline constexpr Space kSpacesPageMargin = Space::l;
inline constexpr Space kSpacesCardGap = Space::s;
inline constexpr Space kSpacesSectionGap = Space::l;
inline constexpr int kSpacesDialogRadius = 24;

// Word-wrapped plain text in a style.
QMLabel* spacesText(const QString& text, StyleOf style, QWidget* parent = nullptr);
// A card with the pages' inner spacing.
QMCard* spacesCard(QWidget* child, QWidget* parent = nullptr);
// An icon in the secondary text colour.
QWidget* spacesIcon(QMIconKind kind, int size = 24);
// The icon of a Vask kind: groups, school, folder (a sold class), hierarchy (a school), else an
// empty circle.
QMIconKind spacesVaskIcon(const QString& kind);
// A chevron at the end of a tappable row.
QWidget* spacesChevron();

struct SpacesScrollList
{
    QScrollArea* scroll = nullptr;
    QVBoxLayout* list = nullptr; // cards one under the other, 8 apart
};
// A scroll area whose content is a column at most 760 wide, centred, 16 from the edges.
SpacesScrollList spacesScrollList(const QString& objectName, QWidget* parent = nullptr);
// Lays out at once the widgets from `changed` up to the scroll area holding it, and lets that
// area take the content's new height, so rows just added never show squeezed to no height
// while the layout requests climb one event-loop turn per level.
void spacesLayOutNow(QWidget* changed);
// Removes and deletes every item of a layout (nested layouts included).
void spacesClear(QVBoxLayout* layout);

// Places the dialog holding `content` again once its content changed size (the overlay places a
// dialog when it opens and when the window resizes).
void spacesRefitDialog(QWidget* content);

// A dialog's content on the dialog surface of the theme (the confirm dialogs' colour and
// corners), `padding` inside.
QWidget* spacesDialogSurface(QWidget* content, int padding = 24);

// A centred spinner page.
QWidget* spacesSpinnerPage(const QString& objectName, QWidget* parent = nullptr);
// A page with a message centred in it, the page margin from the edges.
QWidget* spacesMessagePage(const QString& objectName, const QString& message, QWidget* parent = nullptr);
// A page that says why nothing could be read: the text `message` gives (followed as it changes),
// centred, over a "Try again" text button named `retryName` that runs `retry`.
QWidget* spacesRetryPage(const QString& objectName, const QString& retryName,
                         std::function<QString()> message, std::function<void()> retry,
                         QWidget* parent = nullptr);

// The desktop's pull to refresh on `page`: F5 and Ctrl+R run `refresh`; the returned refresh
// button (for the app bar's actions) runs it too.
QWidget* spacesRefreshAction(QWidget* page, const QString& objectName, std::function<void()> refresh);
// The page's app bar: `title` and, as its action, the refresh button of spacesRefreshAction
// (named `refreshName`).
QMAppBar* spacesAppBar(QWidget* page, const QString& title, const QString& refreshName,
                       std::function<void()> refresh);

} // namespace qm
