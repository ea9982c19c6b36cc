#pragma once
// The small pieces the Library, subject-expert, tutoring and exam-format pages share: plain labels
// in their styles and status colours, headings, compact text buttons, a search row and menus of
// actions under an icon button.
//
//   column->addWidget(qm::libHeading(QStringLiteral("Courses here")));
//   column->addWidget(qm::libText(course.name, qm::libBody()));
//
// Every label here is plain text: names, notes and qualifications from the server never become
// markup.
#include "app/core/screen/layout.h"
#include "theme/app_theme.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QLayout;

namespace qm {

class QMButton;
class QMIconButton;
class QMTextField;

inline const QColor kLibraryRed = QColor::fromRgba(0xFFD64545);
inline const QColor kLibraryAmber = QColor::fromRgba(0xFFE0A100);

StyleOf libBody();
StyleOf libSecondary();      // body size, the secondary text colour
StyleOf libSmallSecondary(); // small, the secondary text colour
StyleOf libSmall();
StyleOf libTitle(); // a card's small heading
StyleOf libColoured(QColor colour);

// A word-wrapped plain-text label.
QMLabel* libText(const QString& text, StyleOf style, QWidget* parent = nullptr);
// A section heading.
QMLabel* libHeading(const QString& text);
// Removes and deletes every item of a layout (nested layouts included).
void libClear(QLayout* layout);
// A compact text button with a leading icon.
QMButton* libDoor(const QString& label, QMIconKind icon, std::function<void()> onPressed);

struct LibMenuEntry
{
    QString label;
    QString key;
    std::function<void()> run;
    bool enabled = true;
    bool destructive = false; // drawn in the danger red (a delete)
};
// A search row: the search icon, then `field` taking the width; the caller may add widgets at
// its end before adding the row to its column.
QHBoxLayout* libSearchRow(QMTextField* field);

// An icon button that opens a menu of entries under itself; the menu is "<key>-menu".
QMIconButton* libMenuButton(QMIconKind icon, const QString& tooltip, const QString& key,
                            std::vector<LibMenuEntry> entries);

} // namespace qm
