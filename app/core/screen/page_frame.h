#pragma once
// The parts every feature's page frame repeats: the app bar's "Refresh" button with the
// platform's refresh key, and the body page that shows only a spinner.
//
//   QMAppBarOptions options;
//   addPageRefresh(this, options, [this] { reload(); });   // "page-refresh", and the key
//   _body->addWidget(pageSpinner(28));                       // "page-spinner", centred
#include "widgets/qm_app_bar.h"

#include <QWidget>

#include <functional>

namespace qm {

class QMIconButton;

// A "Refresh" button (object name "page-refresh") that calls `refresh`, with the platform's
// refresh key bound on `page` to the same.
QMIconButton* pageRefreshButton(QWidget* page, std::function<void()> refresh);

// Appends a "Refresh" button (object name "page-refresh") to `options.actions` and binds the
// platform's refresh key on `page`; both call `refresh`.
void addPageRefresh(QWidget* page, QMAppBarOptions& options, std::function<void()> refresh);

// A page with a spinner (object name "page-spinner") of `size` in its middle.
QWidget* pageSpinner(qreal size);

} // namespace qm
