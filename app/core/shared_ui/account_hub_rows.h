#pragma once
// The small pieces the account pages share: section headings, list rows (the kit's list tile
// with a leading icon, a title, an optional subtitle and a trailing widget), dividers and the
// error colour of these pages.
//
//   auto* row = qm::accountRow(qm::accountIcon(qm::QMIconKind::lock), u"Change PIN"_s, {},
//                              qm::accountChevron(), [c] { c->changeAppLockPin(); });
//   auto* toggle = new qm::QMSwitch;          // checkable; the row's tap clicks it
//
// A row with an action takes keyboard focus and runs it on a click, Return, Enter or Space;
// a row without one whose trailing widget is a switch hands its taps to the switch.
#include "app/core/screen/layout.h"
#include "theme/app_theme.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_pressable.h"
#include "widgets/qm_switch.h"

#include <QAbstractButton>
#include <QStackedWidget>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>

namespace qm {

// Error texts and destructive entries on the account pages.
QColor accountErrorColour(const AppTheme& theme);
// Secondary text on the account pages.
QColor accountSecondaryColour(const AppTheme& theme);

// A word-wrapped plain-text label.
QMLabel* accountPlain(const QString& text, StyleOf style, QWidget* parent = nullptr);
StyleOf accountSmallSecondary();
StyleOf accountSmallError();
// The heading above a card ("Signed in as", "Reading", ...).
QMLabel* accountHeading(const QString& text, QWidget* parent = nullptr);
// An icon in the primary colour, for the start of a row.
QMIconView* accountIcon(QMIconKind kind, qreal size = 24);
// The chevron at the end of a row that opens a page.
QWidget* accountChevron();
// A hairline between the rows of a card.
QWidget* accountDivider();

// A row of the account pages: the kit's list tile with these pages' secondary style.
QMListTile* accountRow(QWidget* leading, const QString& title, std::optional<QString> subtitle,
                       QWidget* trailing, std::function<void()> onTap = {}, QWidget* parent = nullptr);

} // namespace qm
