#pragma once
// BackArrow: the back button of every page that lies above another, and the window's back keys.
//
//   qm::BackArrow::install();                        // start-up, before the first screen: every
//                                                    // QMAppBar that implies its leading gets one
//   qm::BackArrow::watchWindow(window, navigator);   // Alt+Left, the Back key, the mouse's back
//   qm::QMIconButton* arrow = qm::BackArrow::shownOn(navigator->currentPage());
//
// The button (a QMIconButton with the arrow-back icon, tooltip and accessible name "Back",
// objectName "app-bar-back") shows while the page its bar sits on has a page below it on its
// navigator, except on a tab's root page ("/home/feed", "/home/groups", "/home/analytics",
// "/home/manage"); a bar on no page of a navigator (a sheet, a dialog) shows none. A bar built
// with its own leading, or without an implied one (the sign-in pages), gets no button at all.
// Pressing it is Navigator::back(): the page's leave check (unsaved input, the chat policy)
// asks first, and a stay keeps the page.
//
// The window's back: Alt+Left, the Back key and the mouse's back button, anywhere in the window,
// press the back arrow of the page on top (the hook's, or the page's own: a QMIconButton with the
// arrow-back icon as its app bar's leading, such as the Library's, which steps back through
// what it opened first) while one shows and takes input. Otherwise the event goes on as it
// would: a page without an arrow (the test player) keeps its own keys, and nothing moves while a
// dialog or sheet covers the page (it is disabled then). A held key does not repeat the move.
#include <QPointer>
#include <QString>

class QWidget;

namespace qm {

class Navigator;
class QMIconButton;

class BackArrow
{
public:
    static inline const QString objectName = QStringLiteral("app-bar-back");
    static inline const QString label = QStringLiteral("Back");

    // Sets QMAppBar::impliedLeading to give each bar the back button above.
    static void install();
    // The window's back keys and mouse button, over the pages of `navigator`, for as long as
    // both live.
    static void watchWindow(QWidget* window, Navigator* navigator);

    // The back arrow of `page`'s app bar (its first bar that shows one) while it shows and takes
    // input; null when there is none.
    static QMIconButton* shownOn(QWidget* page);
    // Presses the back arrow of the navigator's page on top; false when none shows.
    static bool pressOn(Navigator* navigator);
    // One of the four top-level destinations.
    static bool isTabRoot(const QString& pattern);
};

} // namespace qm
