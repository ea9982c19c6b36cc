#pragma once
// The page frame of the directory, institution and class staff pages: the app bar with a refresh
// action, a full-page spinner and a scrolled column. Their rows and labels are in
// app/core/shared_ui/directory_row_parts.h.
//
//   auto* page = new qm::DirectoryPage(u"Institution"_s, [weak] { ... reload ... }, this);
//   page->column()->addWidget(qm::directoryHeading(u"Faculties"_s));
//   qm::bindVisible(page->spinner(), [c] { return c->loading(); });
#include "app/core/shared_ui/directory_row_parts.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QVBoxLayout;
class QScrollArea;

namespace qm {

class QMAppBar;

// The frame of a directory page: the app bar (with a refresh action when `refresh` is set; F5
// too), then either the centred spinner or the scrolled column. The column's width is capped
// and centred on wide windows.
class DirectoryPage : public QWidget
{
    Q_OBJECT
public:
    // `actions` go in the app bar before the refresh action.
    DirectoryPage(const QString& title, std::function<void()> refresh, QWidget* parent = nullptr,
                  QList<QWidget*> actions = {});

    QMAppBar* appBar() const { return _appBar; }
    QVBoxLayout* column() const { return _column; }
    QScrollArea* scroll() const { return _scroll; }
    // Shows the spinner alone (true) or the column (false).
    void setLoading(bool loading);
    // Lets a widget above the body (a search field) sit between the bar and the body.
    void setHeader(QWidget* header);

private:
    QMAppBar* _appBar;
    QStackedWidget* _body;
    QScrollArea* _scroll;
    QVBoxLayout* _column;
    QVBoxLayout* _outer;
};

} // namespace qm
