#pragma once
// The small pieces the Library, subject-expert and tutoring pages share: plain labels in their
// styles and status colours, headings, menus of actions under an icon button, and the page
// frame (the app bar over a spinner, a message or the scrolled column).
//
//   auto* frame = new qm::LibraryFrame(QStringLiteral("Library"), options, this);
//   frame->column()->addWidget(qm::libHeading(QStringLiteral("Courses here")));
//   qm::bindProperty(frame, &qm::LibraryFrame::setPage, [c] { ... });
//
// Every label here is plain text: names, notes and qualifications from the server never become
// markup.
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "theme/app_theme.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QLayout;
class QStackedWidget;
class QScrollArea;
class QVBoxLayout;

namespace qm {

class QMButton;
class QMEmptyState;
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
// The page's "Refresh" button ("page-refresh"); the Refresh key on `page` does the same.
QMIconButton* libRefreshButton(QWidget* page, std::function<void()> reload);

// A search row: the search icon, then `field` taking the width; the caller may add widgets at
// its end before adding the row to its column.
QHBoxLayout* libSearchRow(QMTextField* field);

// An icon button that opens a menu of entries under itself; the menu is "<key>-menu".
QMIconButton* libMenuButton(QMIconKind icon, const QString& tooltip, const QString& key,
                            std::vector<LibMenuEntry> entries);

// The frame of these pages: the app bar, then one of a centred spinner, a message (the kit's
// empty state, with an optional action) or the scrolled column, capped in width and centred.
class LibraryFrame : public QWidget
{
    Q_OBJECT
public:
    enum Page { spinner = 0, message = 1, content = 2 };

    LibraryFrame(const QString& title, QMAppBarOptions options, QWidget* parent = nullptr,
                 std::function<void()> retry = {});

    QMAppBar* appBar() const { return _appBar; }
    QVBoxLayout* column() const { return _column; }
    QScrollArea* scroll() const { return _scroll; }
    QMEmptyState* messageState() const { return _message; }
    void setPage(int page);
    void setMessage(const QString& text);

private:
    QMAppBar* _appBar;
    QStackedWidget* _body;
    QScrollArea* _scroll;
    QVBoxLayout* _column;
    QMEmptyState* _message;
};

// Lets `frame` follow a tree the controller `c` reads whole: the spinner while the first read
// runs, the failure (with its "Retry") while nothing is held, else the content.
template <class Controller>
void libFollowTree(LibraryFrame* frame, Controller* c)
{
    bindProperty(frame, &LibraryFrame::setPage, [c] {
        const bool held = !c->nodes().empty();
        if (c->loading() && !held) return int(LibraryFrame::spinner);
        if (c->error() && !held) return int(LibraryFrame::message);
        return int(LibraryFrame::content);
    });
    bindText(frame->messageState()->messageLabel(), [c] { return c->error().value_or(QString()); });
}

} // namespace qm
