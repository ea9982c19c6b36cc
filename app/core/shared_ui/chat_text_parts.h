#pragma once
// The chat's colours and its small text pieces, shared by the chat pages and the chat settings
// section of group and class pages: a small secondary label, plain text in a style, and the
// clearing of a column of rows.
//
//   column->addWidget(qm::chatSmallLabel(u"Only staff can post"_s));
//   qm::clearChatRows(rows);   // before building them again
//
// Every label here is plain text: names and messages from the server never become markup.
#include "theme/app_theme.h"
#include "widgets/qm_label.h"

#include <QColor>
#include <QString>

class QLabel;
class QLayout;

namespace qm {

namespace chatcolors {
inline const QColor failureRed{0xD6, 0x45, 0x45};
inline const QColor amber{0xE0, 0xA1, 0x00};
QColor linkBlue(const AppTheme& theme);
// Text and icons in the primary colour: the theme's primary, the light link blue in the dark
// theme (the dark primary does not read on the dark surfaces).
QColor accent(const AppTheme& theme);
QColor secondary(const AppTheme& theme);
// A message bubble's fill: the own side in the primary container, the other on the raised
// surface; its text reads in onSurface on both.
QColor bubble(const AppTheme& theme, bool mine);
} // namespace chatcolors

// A small secondary label.
QLabel* chatSmallLabel(const QString& text, bool italic = false);
// Word-wrapped plain text (never rich text) in a style.
QMLabel* chatPlainText(const QString& text, StyleOf style);
// Takes every item out of `rows` and deletes it; a row widget is hidden at once and deleted once
// the event that rebuilds the rows is over.
void clearChatRows(QLayout* rows);
// "1 unread message", else the count and " unread messages".
QString unreadLabel(qint64 count);

} // namespace qm
