#pragma once
// WalkApp: the whole application as a person starts it, in this process: the application's own
// start-up (AppStart: the key-value store, InitialBinding, the root view with the route table,
// guards and bindings) in one window, over the demo service on a loopback port, with a secure
// store in memory and the data folders in a temporary folder of its own. The app walk and
// `./dev shot` drive it.
//
//   qm::test::WalkApp app;                                  // at /login once started
//   ASSERT_TRUE(app.signIn(qm::test::WalkAccount::staff));  // through the sign-in page
//   const qm::test::WalkPage page = app.open(u"/home/admin/features"_s);
//   EXPECT_EQ(page.state, qm::test::WalkPage::State::finished) << page.describe();
//   app.shot(u"build/shots/walk/staff/home_admin_features.png"_s);
//
// open() replaces the stack with the path (no leave checks asked) and waits until the page has
// settled: every page of the stack is ready (painted, or counted ready when covered at once),
// no request of the application is on its way, and no spinner, loader, skeleton or running
// progress bar is in sight and no layout ran (LayoutWatch: a figure that loaded grows its page
// one level a pass), for a few event-loop turns in a row, and still
// so once the database's thread has run what was queued on it (an answer waits there for the
// response cache to write it before it reaches its page). Then it reads what shows:
// the unknown-link page, a failed load (a "Retry" or the generic failure sentence), or a
// finished screen, with the page's texts and whether its app bar shows a back arrow (what the
// walk's rules read, walk_checks.h). Every wait is bounded (kSettleLimitMs); a page that never
// settles reports State::loading.
//
// openOver() opens a page as a person gets there: the pages below it first (each settled, the
// ones already on the stack kept as they are), then the page pushed over them.
//
// QM_WALK_LOG=1 prints every request of the demo service on stderr.
//
// One per process (the application's registrations are the process's): a walk that signs in
// as several accounts signs out in between. finish() ends its work before it goes (the app walk
// calls it where the process's tests end): whatever still waits then (a request, the chat's
// event stream, a prompt, a box's pause after a write) would never be resumed or freed.
#include "fake_service.h"

#include "theme/app_colors.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace qm {
class Navigator;
class RootView;
} // namespace qm

namespace qm::test {

class LayoutWatch;

enum class WalkAccount { student, tutor, staff };

// "student", "tutor", "staff".
QString walkAccountName(WalkAccount account);
std::optional<WalkAccount> walkAccountNamed(const QString& name);
// The demo account's e-mail address.
QString walkAccountEmail(WalkAccount account);

// A shown widget of the page that carries an object name, with what it says: its own text, then
// its shown children's, in widget order (what the agreement rule reads, walk_agreements.h).
struct WalkShownWidget
{
    QString name;
    QStringList texts;
};

struct WalkPage
{
    enum class State { finished, loading, failed, unknownLink };
    State state = State::loading;
    // The route pattern and path on top once settled (after redirects and guards).
    QString pattern;
    QString path;
    // What showed that decided the state (the failure's sentence, the spinner's name).
    QString detail;
    // The visible notices and dialogs over the page, by text.
    QStringList notices;
    // Pages on the stack, requests on their way when it was read, and whether an account was
    // signed in.
    int depth = 0;
    int requests = 0;
    bool signedIn = false;
    // A back arrow in sight in the page's app bar; a skeleton in sight (while loading).
    bool backArrow = false;
    bool skeleton = false;
    // What the page says: its shown texts in widget order (labels, buttons, fields, rich text as
    // plain text, question text as written, what a drawn widget is named for assistive tools).
    QStringList texts;

    QString describe() const;
};

class WalkApp
{
public:
    static constexpr int kSettleLimitMs = 10000;
    // Turns in a row in which nothing is loading before a page counts as settled.
    static constexpr int kQuietTurns = 3;
    static inline const QSize kDefaultSize{1280, 720};

    struct Options
    {
        QSize size = kDefaultSize;
        bool dark = false;
    };

    WalkApp();
    explicit WalkApp(Options options);
    ~WalkApp();
    WalkApp(const WalkApp&) = delete;
    WalkApp& operator=(const WalkApp&) = delete;

    FakeService& service() { return _service; }
    Navigator& navigator() const;
    QWidget& window() const { return *_window; }

    // Signs in through the sign-in page as the demo account; true once the home feed shows.
    bool signIn(WalkAccount account);
    // Signs out with the tab shell's "Log out"; true once the sign-in page shows.
    bool signOut();
    // The account signed in last (none when signed out).
    std::optional<WalkAccount> signedIn() const { return _signedIn; }

    // Replaces the stack with the path and waits until it settled.
    WalkPage open(const QString& path, const QVariant& arguments = {});
    // Opens the path over the page on top and waits until it settled.
    WalkPage push(const QString& path, const QVariant& arguments = {});
    // Opens the pages below (bottom first; the stack's pages that already match are kept), then
    // the path over them, and waits until it settled. No pages below: open().
    WalkPage openOver(const QStringList& below, const QString& path, const QVariant& arguments = {});
    // Waits until the page on top settled and reads it; `quietTurns` event-loop turns in a row
    // with nothing loading count as settled. A page still busy after `limitMs` reads as loading,
    // "never at rest".
    WalkPage settle(int quietTurns = kQuietTurns, int limitMs = kSettleLimitMs);
    // Waits until `condition` holds, running the event loop; false when kSettleLimitMs passed.
    bool waitUntil(const std::function<bool()>& condition, int limitMs = kSettleLimitMs);

    // Taps the visible, enabled widget of that name (scrolled into view first); false without one.
    bool tap(const QString& objectName);
    // The widget of that name in sight (page, overlays and dialogs), or null.
    QWidget* find(const QString& objectName) const;
    // The shown widget of that name, in sight or scrolled away, or null.
    QWidget* findShown(const QString& objectName) const;
    // The visible texts of the window's labels and buttons, in widget order.
    QStringList visibleTexts() const;
    // The shown widgets of the page on top that carry an object name, with what each says.
    std::vector<WalkShownWidget> shownWidgets() const;

    // Turns a feature switch off (or back on) on the demo service, as staff do on the feature
    // switches page, and has the application read the switches again, as its warm-up does; true
    // once it read them. What the application stored of the switches before is what the service
    // answers then, with the switches turned off as such.
    bool setServerSwitch(const QString& name, bool on);

    // Saves the window as a PNG; false when it could not be written.
    bool shot(const QString& path) const;
    // Draws the window as a shot would, without saving it; false when it could not be drawn.
    bool draw() const;

    // Requests of the application that have not been answered yet.
    int requestsInFlight() const;

    // Ends the application's work as a person would before quitting: signed out (the chat's
    // stream and its questions end with the session), the dialogs and sheets closed as Escape
    // would, every request answered, then the demo service stopped and the boxes' queued writes
    // and pauses done. True when all of it ended within the bounded waits. Once; the walk opens
    // nothing after it.
    bool finish();
    // Deletes the window and the pages in it as the host program deletes its content once the
    // event loop has ended; the services stay until the application's end. Nothing is opened
    // after it.
    void closeWindow();

private:
    struct Counting;
    struct SwitchesOff;

    bool quiet() const;
    // What keeps this turn from being quiet ("a layout", "a request", "a spinner"...), or empty.
    QString busyWith() const;
    // Reads the page on top; `stillBusy`: what still kept it busy when its settling ran out.
    WalkPage read(const QString& stillBusy = {}) const;
    QStringList pageTexts() const;
    bool showsBackArrow() const;

    Options _options;
    QTemporaryDir _home;
    FakeService _service;
    std::shared_ptr<Counting> _counting;
    std::shared_ptr<SwitchesOff> _switchesOff;
    std::unique_ptr<LayoutWatch> _layouts;
    std::unique_ptr<QWidget> _window;
    RootView* _root = nullptr;
    std::optional<WalkAccount> _signedIn;
};

} // namespace qm::test
