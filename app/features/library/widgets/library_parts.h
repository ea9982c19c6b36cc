#pragma once
// The page frame of the Library, subject-expert and tutoring pages: the app bar over a spinner, a
// message or the scrolled column, its "Refresh" button, and the binding that lets the frame
// follow a tree read whole. Their rows and labels are in app/core/shared_ui/library_row_parts.h.
//
//   auto* frame = new qm::LibraryFrame(QStringLiteral("Library"), options, this);
//   frame->column()->addWidget(qm::libHeading(QStringLiteral("Courses here")));
//   qm::bindProperty(frame, &qm::LibraryFrame::setPage, [c] { ... });
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_empty_state.h"

#include <QString>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QScrollArea;
class QVBoxLayout;

namespace qm {

class QMEmptyState;
class QMIconButton;

// The page's "Refresh" button ("page-refresh"); the Refresh key on `page` does the same.
QMIconButton* libRefreshButton(QWidget* page, std::function<void()> reload);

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
