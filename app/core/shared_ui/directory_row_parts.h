#pragma once
// The small pieces the directory, institution, programme and class staff pages share: plain
// labels in the page's styles, the literal status colours, headings, the "Unverified" tag and
// tappable rows.
//
//   column->addWidget(qm::directoryHeading(u"Faculties"_s));
//   column->addWidget(qm::directoryRow(faculty.name, std::nullopt, nullptr, [weak] { ... }));
//
// Every label here is plain text: server names never become markup.
#include "app/core/screen/layout.h"
#include "theme/app_theme.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qm {

class QMButton;
class QMCard;

// The status colours of these pages.
inline const QColor kDirectoryAmber = QColor::fromRgba(0xFFE0A100);
inline const QColor kDirectoryGreen = QColor::fromRgba(0xFF1E9E5A);
inline const QColor kDirectoryRed = QColor::fromRgba(0xFFD64545);

StyleOf directoryBody();
StyleOf directorySecondary();     // small, the secondary text colour
StyleOf directoryBodySecondary(); // body size, the secondary text colour
StyleOf directoryError();         // body size, red
StyleOf directoryColoured(QColor colour, bool bold = false);
StyleOf directoryTitle();     // a row's title
StyleOf directoryPageTitle(); // the page heading

// A word-wrapped plain-text label.
QMLabel* directoryPlain(const QString& text, StyleOf style, QWidget* parent = nullptr);
// A section heading.
QMLabel* directoryHeading(const QString& text, QWidget* parent = nullptr);
// The amber "Unverified" tag (or any word in a colour).
QMLabel* directoryTag(const QString& text, QColor colour = kDirectoryAmber, QWidget* parent = nullptr);
// A text button with a leading mark.
QMButton* directoryTextButton(const QString& label, QMIconKind icon, std::function<void()> onPressed,
                              QWidget* parent = nullptr);
// The same as a link under lines of text: its mark (or label) starts where the text starts.
QMButton* directoryLink(const QString& label, QMIconKind icon, std::function<void()> onPressed,
                        QWidget* parent = nullptr);
// A card holding `inner`; tappable when `onTap` is set.
QMCard* directoryCard(QWidget* inner, std::function<void()> onTap = {});
// A tappable card of a title, an optional second line and an optional trailing widget.
QMCard* directoryRow(const QString& title, std::optional<QString> subtitle, QWidget* trailing,
                     std::function<void()> onTap);
// A hairline.
QWidget* directoryDivider();
// Removes and deletes every item of a layout.
void clearLayout(QVBoxLayout* layout);
// Drives a kit button's busy marker and its enabled state from one update: the button enables
// itself again when its busy marker ends, so the two must not be bound apart.
void bindButtonState(QMButton* button, std::function<bool()> enabled, std::function<bool()> busy);

} // namespace qm
