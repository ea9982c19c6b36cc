#pragma once
// The pieces of a page's frame that a page without ScreenPage (screen_page.h) still places: the
// app bar's "Refresh" button with the refresh keys, and the body page that shows only a spinner.
// A new page takes ScreenPage, which places them itself.
//
//   QMAppBarOptions options;
//   addPageRefresh(this, options, [this] { reload(); });   // "page-refresh", and the key
//   _body->addWidget(pageSpinner(28));                       // "page-spinner", centred
#include "widgets/qm_app_bar.h"

#include <QWidget>

#include <functional>

namespace qm {

class QMIconButton;

// Binds the refresh keys on `page` to `refresh`: F5, Ctrl+R and the platform's refresh key,
// while `page` is shown in the active window.
void addRefreshKeys(QWidget* page, std::function<void()> refresh);

// A "Refresh" button (object name "page-refresh") that calls `refresh`, with the refresh keys
// bound on `page` to the same.
QMIconButton* pageRefreshButton(QWidget* page, std::function<void()> refresh);

// Appends a "Refresh" button (object name "page-refresh") to `options.actions` and binds the
// refresh keys on `page`; both call `refresh`.
void addPageRefresh(QWidget* page, QMAppBarOptions& options, std::function<void()> refresh);

// A page with a spinner (object name "page-spinner") of `size` in its middle.
QWidget* pageSpinner(qreal size);

} // namespace qm
