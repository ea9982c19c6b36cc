#pragma once
// The one page frame as two families of pages use it: the Library, subject-expert and tutoring
// pages, and the directory, institution, programme and class staff pages. Each page is a
// ScreenPage (app/core/screen/screen_page.h) with its family's object names ("page-view",
// "page-spinner", "page-list", "page-refresh"; on the Library's pages the failure
// "page-message" with its "page-retry") and its family's column width. Their rows and labels
// are in library_row_parts.h and directory_row_parts.h.
//
//   auto* page = qm::libraryPage({.title = u"Library"_s, .refresh = [weak] { ... }}, this);
//   page->column()->addWidget(qm::libHeading(u"Courses here"_s));
//   qm::libFollowTree(page, c);                       // after the rows
//
//   auto* page = qm::directoryPage({.title = u"Institution"_s, .refresh = [weak] { ... }}, this);
//   page->column()->addWidget(qm::directoryHeading(u"Faculties"_s));
//   qm::followLoading(page, c->loading);
#include "app/core/screen/screen_page.h"

#include <QWidget>

namespace qm {

// The widest a Library page's column grows, centred beyond.
inline constexpr int kLibraryColumnWidth = 820;

// A page of the Library family: `options` with its names and, unless given, its width.
ScreenPage* libraryPage(ScreenPageOptions options, QWidget* parent);
// A page of the directory family: `options` with its names.
ScreenPage* directoryPage(ScreenPageOptions options, QWidget* parent);

// The spinner alone while `loading` holds, else the column: at once with each change of an
// observable flag, or once per event-loop turn for an expression (an autorun).
inline void followLoading(ScreenPage* page, const Observable<bool>& loading)
{
    detail::bindObservable<ScreenPage, bool>(page, loading, [](ScreenPage* shown, const bool& on) {
        shown->setState(on ? ScreenState::loading() : ScreenState::content());
    });
}
template <detail::BindExpression Fn>
void followLoading(ScreenPage* page, Fn loading)
{
    page->bindState([loading = std::move(loading)] {
        return loading() ? ScreenState::loading() : ScreenState::content();
    });
}

// Lets `page` follow a tree the controller `c` reads whole: the spinner while the first read
// runs, the failure (with its "Retry") while nothing is held, else the content.
template <class Controller>
void libFollowTree(ScreenPage* page, Controller* c)
{
    page->bindState([c] {
        const bool held = !c->nodes().empty();
        if (c->loading() && !held) return ScreenState::loading();
        if (c->error() && !held) return ScreenState::failed(c->error().value_or(QString()));
        return ScreenState::content();
    });
}

} // namespace qm
