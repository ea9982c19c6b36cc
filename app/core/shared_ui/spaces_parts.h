#pragma once
// The small pieces that the class-space, provider, wallet, subscription, group and programme pages
// share: plain text in the theme's styles, cards with the pages' spacing, icons, the clearing and
// laying out of rows, and the surface of their dialogs.
//
//   list->addWidget(qm::spacesText(u"Balance"_s, qm::spacesStyle::labelLarge()));
//   qm::spacesClear(rows);   // before building them again
#include "app/core/screen/layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QString>

#include <functional>

class QVBoxLayout;
class QWidget;

namespace qm {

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

} // namespace qm
