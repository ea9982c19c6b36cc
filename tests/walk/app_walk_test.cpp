// The app walk: the whole application as a person starts it (its own start-up, route table,
// guards and bindings over the demo service), signed in as each demo account in turn, opens
// every route of the table that account reaches and checks that each shows its screen: not the
// unknown-link page, not a failed load, not still loading, and on the route it was opened at.
// One shot per route and account goes to <shots>/walk/<account>/, and <shots>/walk/index.html
// is the contact sheet of them. `./dev walk` runs it alone.
#include "walk_app.h"
#include "walk_routes.h"
#include "walk_sheet.h"

#include "app/core/navigation/routes.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using qm::test::WalkAccount;
using qm::test::WalkApp;
using qm::test::WalkPage;
using qm::test::WalkRoute;
using qm::test::WalkSheet;

// The application starts once per process; each test signs in as its account.
WalkApp& walkApp()
{
    static auto* app = new WalkApp();
    return *app;
}

bool signInAs(WalkAccount account)
{
    WalkApp& app = walkApp();
    if (app.signedIn() == account) return true;
    if (app.signedIn() && !app.signOut()) return false;
    return app.signIn(account);
}

// Opens the row, checks what shows and adds its shot to the sheet.
void walkRow(WalkApp& app, WalkSheet& sheet, const WalkRoute& route)
{
    const WalkPage page = app.open(route.path, route.argumentsValue());
    sheet.add(app, route.path, route.shotName(), page.describe());
    EXPECT_EQ(page.state, WalkPage::State::finished) << page.describe();
    const QString expected = route.landsOn.isEmpty() ? route.pattern : route.landsOn;
    EXPECT_EQ(page.pattern, expected) << route.path.toStdString() << ": " << page.describe().toStdString();
}

void walkAs(WalkAccount account)
{
    WalkApp& app = walkApp();
    ASSERT_TRUE(signInAs(account)) << "could not sign in as " << walkAccountName(account).toStdString();
    WalkSheet sheet(walkAccountName(account));
    for (const WalkRoute& route : qm::test::walkRoutes()) {
        if (!route.walkedAs(account)) continue;
        SCOPED_TRACE(route.path.toStdString());
        walkRow(app, sheet, route);
    }
    for (const qm::test::WalkGuardRoute& guarded : qm::test::walkGuardRoutes()) {
        if (guarded.account != account) continue;
        SCOPED_TRACE(guarded.path.toStdString());
        const WalkPage page = app.open(guarded.path);
        sheet.add(app, guarded.path, WalkRoute{.path = guarded.path}.shotName() + u"-refused"_s, page.describe());
        EXPECT_EQ(page.pattern, guarded.landsOn) << page.describe();
        if (!guarded.notice.isEmpty()) EXPECT_TRUE(page.notices.join(u' ').contains(guarded.notice)) << page.describe();
    }
    EXPECT_TRUE(sheet.write()) << WalkSheet::indexPath().toStdString();
}

} // namespace

TEST(AppWalkTable, HoldsOneRowPerRoutePattern)
{
    QSet<QString> seen;
    for (const WalkRoute& route : qm::test::walkRoutes()) {
        EXPECT_FALSE(seen.contains(route.pattern)) << "two rows for " << route.pattern.toStdString();
        seen.insert(route.pattern);
        EXPECT_TRUE(route.signedOut || route.who != qm::test::walkNobody) << route.pattern.toStdString();
    }
    for (const QString& pattern : qm::Routes::patterns())
        EXPECT_TRUE(seen.contains(pattern)) << "no row for " << pattern.toStdString();
}

TEST(AppWalk, SignedOut)
{
    WalkApp& app = walkApp();
    if (app.signedIn()) ASSERT_TRUE(app.signOut());
    WalkSheet sheet(u"signed-out"_s);
    for (const WalkRoute& route : qm::test::walkRoutes()) {
        if (!route.signedOut) continue;
        SCOPED_TRACE(route.path.toStdString());
        walkRow(app, sheet, route);
    }
    EXPECT_TRUE(sheet.write());
}

TEST(AppWalk, Student) { walkAs(WalkAccount::student); }

TEST(AppWalk, Tutor) { walkAs(WalkAccount::tutor); }

TEST(AppWalk, Staff) { walkAs(WalkAccount::staff); }

namespace {

// The home feed's cards that each account's demo holds, as a person lands on them.
TEST(AppWalkHome, TheHomeFeedShowsTheCardsItsDemoHolds)
{
    struct Case
    {
        WalkAccount account;
        std::vector<const char*> cards;
    };
    const std::vector<Case> cases{
        {WalkAccount::student,
         {"attention-card", "home-section-decisions", "home-pending-tests", "home-flash"}},
        {WalkAccount::staff, {"home-section-decisions", "home-vetting", "home-tutoring"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(walkAccountName(c.account).toStdString());
        ASSERT_TRUE(signInAs(c.account));
        WalkApp& app = walkApp();
        const WalkPage page = app.open(qm::Routes::homeFeed);
        ASSERT_EQ(page.state, WalkPage::State::finished) << page.describe();
        for (const char* card : c.cards)
            EXPECT_TRUE(app.find(QString::fromLatin1(card))) << card;
    }
}

} // namespace

namespace {

// The file dialog the application opened, once it shows.
QFileDialog* shownFileDialog(WalkApp& app)
{
    QFileDialog* shown = nullptr;
    app.waitUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog && dialog->isVisible()) shown = dialog;
        if (!shown)
            for (auto* dialog : app.window().findChildren<QFileDialog*>())
                if (dialog->isVisible()) shown = dialog;
        return shown != nullptr;
    });
    return shown;
}

bool clickShown(WalkApp& app, const QString& name)
{
    QWidget* widget = nullptr;
    if (!app.waitUntil([&] { return (widget = app.find(name)) != nullptr; })) return false;
    if (!widget->isEnabled()) return false;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    return true;
}

// A chat picture, as the application wires it at start-up: "Choose a picture" opens the desktop's
// file dialog for pictures; a cancelled chooser or dialog leaves the conversation as it was, and
// a chosen picture waits in the composer.
TEST(AppWalkChat, AChosenPictureWaitsInTheComposerAndACancelledChooserChangesNothing)
{
    ASSERT_TRUE(signInAs(WalkAccount::student));
    WalkApp& app = walkApp();
    const WalkPage page = app.open(u"/home/chat/c/demo-chat-bio"_s);
    ASSERT_EQ(page.state, WalkPage::State::finished) << page.describe();
    const QStringList before = app.visibleTexts();

    // The chooser: no camera here, so "Take a photo" is off and says why.
    ASSERT_TRUE(clickShown(app, u"composerPicture"_s));
    ASSERT_TRUE(app.waitUntil([&] { return app.find(u"pictureChooser"_s) != nullptr; }));
    EXPECT_FALSE(app.find(u"pickCamera"_s)->isEnabled());
    EXPECT_TRUE(app.find(u"cameraUnavailable"_s));
    QTest::keyClick(app.find(u"pictureChooser"_s), Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !app.find(u"pictureChooser"_s); }));
    EXPECT_EQ(app.settle().state, WalkPage::State::finished);
    EXPECT_EQ(app.visibleTexts(), before) << "a closed chooser leaves the page as it was";

    // "Choose a picture", then the file dialog cancelled.
    ASSERT_TRUE(clickShown(app, u"composerPicture"_s));
    ASSERT_TRUE(clickShown(app, u"pickFile"_s));
    QFileDialog* dialog = shownFileDialog(app);
    ASSERT_NE(dialog, nullptr) << "the file dialog for pictures opens";
    EXPECT_TRUE(dialog->nameFilters().join(u' ').contains(u"*.png"_s));
    dialog->reject();
    app.settle();
    EXPECT_FALSE(app.find(u"composerPicturePreview"_s));
    EXPECT_EQ(app.visibleTexts(), before) << "a cancelled dialog leaves the page as it was";

    // A picture chosen in it waits in the composer.
    QTemporaryDir folder;
    const QString png = folder.filePath(u"board.png"_s);
    QImage board(64, 48, QImage::Format_RGB32);
    board.fill(Qt::darkCyan);
    ASSERT_TRUE(board.save(png));
    ASSERT_TRUE(clickShown(app, u"composerPicture"_s));
    ASSERT_TRUE(clickShown(app, u"pickFile"_s));
    dialog = shownFileDialog(app);
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(png);
    dialog->accept();
    ASSERT_TRUE(app.waitUntil([&] { return app.find(u"composerPicturePreview"_s) != nullptr; }));
    WalkSheet sheet(u"chat-picture"_s);
    sheet.add(app, u"/home/chat/c/demo-chat-bio (a chosen picture)"_s, u"chosen-picture"_s, app.settle().describe());
    sheet.write();
    ASSERT_TRUE(clickShown(app, u"removePicture"_s));
}

// Sharing a result, as the application wires it: the share dialog offers what the desktop can
// do; Cancel leaves the result page as it was, without "Sharing is not available".
TEST(AppWalkShare, TheResultsShareDialogOffersWhatTheDesktopCanDoAndCancelChangesNothing)
{
    ASSERT_TRUE(signInAs(WalkAccount::student));
    WalkApp& app = walkApp();
    const WalkPage page = app.open(u"/home/test/demo-test-2/attempt/demo-attempt-2/result"_s);
    ASSERT_EQ(page.state, WalkPage::State::finished) << page.describe();
    ASSERT_TRUE(clickShown(app, u"result-share-button"_s));
    ASSERT_TRUE(clickShown(app, u"result-share"_s));
    ASSERT_TRUE(app.waitUntil([&] { return app.find(u"share-dialog"_s) != nullptr; }));
    for (const char* entry : {"share-copy-text", "share-email", "share-save-picture"})
        EXPECT_TRUE(app.find(QString::fromLatin1(entry))) << entry;
    WalkSheet sheet(u"share"_s);
    sheet.add(app, u"the result's share dialog"_s, u"result-share-dialog"_s, app.settle().describe());
    sheet.write();
    ASSERT_TRUE(clickShown(app, u"share-cancel"_s));
    ASSERT_TRUE(app.waitUntil([&] { return !app.find(u"share-dialog"_s); }));
    const WalkPage after = app.settle();
    EXPECT_EQ(after.pattern, qm::Routes::testResult);
    EXPECT_EQ(after.state, WalkPage::State::finished) << after.describe();
    EXPECT_FALSE(after.notices.join(u' ').contains(u"Sharing is not available"_s)) << after.describe();
}

} // namespace
