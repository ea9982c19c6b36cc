// The app walk: the whole application as a person starts it (its own start-up, route table,
// guards and bindings over the demo service), signed in as each demo account in turn, opens
// every route of the table that account reaches, as a person gets there (pushed over the pages
// below it), and holds each page to the walk's rules (walk_checks.h): it finished on its route
// (not the unknown-link page, not a failed load, not still loading), a pushed page shows its
// back arrow, no text still shows a loading placeholder, the page names what it is about, and
// no person shows a fallback name. Each part of the walk lists every failing route and account
// at its end, and prints the known gaps its rows mark and the marks they no longer need. Each
// account's guards part pushes the routes its guards refuse it over the home feed and checks
// where they land; its agreement part reads the pairs of walk_agreements.h (a count and the list
// it opens) and fails on a pair that disagrees unless it is marked.
// One shot per route and account goes to <shots>/walk/<account>/, and <shots>/walk/index.html
// is the contact sheet of them. `./dev walk` runs it alone; with QM_WALK_TEXTS=<file> it appends
// what each page said (account, route, text; one line each) to that file, to see why a page
// failed its names, and with QM_WALK_NAMES=<file> the widgets with an object name on each page and
// what they say (account, route, name, texts), to see what the agreement rule can read.
#include "walk_agreements.h"
#include "walk_app.h"
#include "walk_checks.h"
#include "walk_routes.h"
#include "walk_shared_app.h"
#include "walk_sheet.h"

#include "qt_printers.h"
#include "task_probe.h"

#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/navigation/routes.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/screen/screen_page.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace qm::test {
// How an account is named in the test's listing.
void PrintTo(WalkAccount account, std::ostream* out) { *out << walkAccountName(account).toStdString(); }
} // namespace qm::test

namespace {

using namespace Qt::StringLiterals;
using qm::test::WalkAccount;
using qm::test::WalkApp;
using qm::test::WalkPage;
using qm::test::WalkRoute;
using qm::test::WalkSheet;

WalkApp& walkApp() { return qm::test::sharedWalkApp(); }

bool signInAs(WalkAccount account) { return qm::test::signSharedWalkAppInAs(account); }

using qm::test::WalkFinding;
using qm::test::WalkReport;
using qm::test::WalkVerdict;

// Event-loop turns in a row with nothing loading before a page that broke a rule is read again:
// a page read at the first quiet moment is given a longer quiet one before it counts as failing.
constexpr int kRecheckQuietTurns = 12;

// A page opened as the walk opens its row, with what went wrong on the way there ("" when
// nothing did).
struct OpenedRow
{
    WalkPage page;
    QString tapped;
};

// Opens the row as a person gets there: pushed over the pages below it, or by tapping its widget
// on the page below; the row's switch, if any, is off meanwhile (turned on again by the caller
// through switchBackOn).
OpenedRow openRow(WalkApp& app, const WalkRoute& route)
{
    OpenedRow opened;
    const QStringList below = qm::test::walkBelow(route);
    if (!route.switchOff.isEmpty() && !app.setServerSwitch(route.switchOff, false))
        opened.tapped = u"could not turn the switch "_s + route.switchOff + u" off"_s;
    if (route.tap.isEmpty()) {
        opened.page = app.openOver(below, route.path, route.argumentsValue());
    } else {
        // The page below is the row's `over`; the row's page is what tapping there opens.
        app.openOver(below.first(below.size() - 1), below.back());
        if (!app.tap(route.tap)) opened.tapped = u"no "_s + route.tap + u" to tap on "_s + route.over;
        opened.page = app.settle();
    }
    return opened;
}

// Turns the row's switch on again once its page was read.
void switchBackOn(WalkApp& app, const WalkRoute& route, WalkReport& report,
                  std::optional<WalkAccount> account)
{
    if (route.switchOff.isEmpty() || app.setServerSwitch(route.switchOff, true)) return;
    report.addFailure(route.path, account,
                      u"could not turn the switch "_s + route.switchOff + u" on again"_s);
}

// With QM_WALK_NAMES set: appends the page's widgets that carry an object name and what each
// says to that file (account, route, name, texts).
void dumpNames(const WalkApp& app, std::optional<WalkAccount> account, const QString& path)
{
    if (!qEnvironmentVariableIsSet("QM_WALK_NAMES")) return;
    QFile dump(qEnvironmentVariable("QM_WALK_NAMES"));
    if (!dump.open(QIODevice::Append | QIODevice::Text)) return;
    const QString who = account ? walkAccountName(*account) : u"signed-out"_s;
    for (const qm::test::WalkShownWidget& widget : app.shownWidgets())
        dump.write(QString(who + u'\t' + path + u'\t' + widget.name + u'\t' +
                           widget.texts.join(u" | "_s).simplified().left(300) + u'\n')
                       .toUtf8());
}

// Opens the row as a person gets there, holds its page to the rules, reports what it found and
// adds its shot to the sheet.
void walkRow(WalkApp& app, WalkSheet& sheet, WalkReport& report, const WalkRoute& route,
             std::optional<WalkAccount> account)
{
    auto [page, tapped] = openRow(app, route);
    const auto findingsOf = [&](const WalkPage& shown) {
        std::vector<WalkFinding> findings = qm::test::walkFindings(route, account, shown);
        if (tapped.isEmpty() && !route.tap.isEmpty() && !route.reaches(shown.path))
            tapped = u"tapping "_s + route.tap + u" opened "_s + shown.path;
        if (!tapped.isEmpty()) findings.push_back({qm::test::WalkRule::finished, tapped});
        return findings;
    };
    std::vector<WalkFinding> findings = findingsOf(page);
    if (!findings.empty()) {
        page = app.settle(kRecheckQuietTurns);
        findings = findingsOf(page);
    }
    const WalkVerdict verdict = qm::test::walkVerdict(route, account, findings);
    report.add(route.path, account, verdict);
    if (qEnvironmentVariableIsSet("QM_WALK_TEXTS")) {
        QFile dump(qEnvironmentVariable("QM_WALK_TEXTS"));
        if (dump.open(QIODevice::Append | QIODevice::Text)) {
            const QString who = account ? walkAccountName(*account) : u"signed-out"_s;
            for (const QString& text : page.texts)
                dump.write(QString(who + u'\t' + route.path + u'\t' + text.simplified() + u'\n').toUtf8());
        }
    }
    dumpNames(app, account, route.path);
    QString said = page.describe();
    if (const QString judged = verdict.describe(); !judged.isEmpty()) said += u" — "_s + judged;
    if (!route.leavesOut.isEmpty()) said += u" · by its rule it leaves out "_s + route.leavesOut;
    sheet.add(app, route.path, route.shotName(), said, qm::test::walkSheetVerdict(verdict));
    switchBackOn(app, route, report, account);
}

// The first visit to the chat as a person makes it: the chat-policy guard asks for agreement,
// the policy is read to its end and "I agree" goes through at the first try.
bool agreeToTheChatPolicy(WalkApp& app)
{
    // The guard asks once the policy was read (the session's warm-up reads it; before that an
    // unknown policy lets the page open and the server's refusal asks). Agreed before: nothing.
    auto keeper = qm::ServiceRegistry::instance().findOrNull<qm::ChatPolicyKeeper>();
    if (!keeper) return false;
    auto known = qm::testing::watch(keeper->status(false));
    if (!app.waitUntil([&] { return known->done; }) || !known->succeeded()) return false;
    if (known->value->accepted.value_or(false)) return true;
    if (app.open(qm::Routes::chat).pattern != qm::Routes::chatPolicy) return false;
    auto* text = qobject_cast<QScrollArea*>(app.find(u"chat-policy-text"_s));
    if (!text) return false;
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    QWidget* agree = nullptr;
    if (!app.waitUntil([&] { return (agree = app.find(u"chat-policy-agree"_s)) && agree->isEnabled(); }))
        return false;
    QTest::mouseClick(agree, Qt::LeftButton, Qt::NoModifier, agree->rect().center());
    return app.waitUntil([&] { return app.navigator().currentPattern() == qm::Routes::chat; });
}

// One part of an account's walk: a run of consecutive rows of the route table that account
// opens, or the routes its guards refuse it. Each part is a test, and so a process, of its own:
// a whole account's walk in one test took most of its time limit on a busy machine, and the
// parts run side by side.
struct WalkPart
{
    WalkAccount account = WalkAccount::student;
    // The part's rows among the account's: [first, first + count); none for the guards' part.
    std::size_t first = 0;
    std::size_t count = 0;
    bool guards = false;
    int number = 0;
};

// Rows per part: a part starts its own application and signs in (a few seconds), then opens its
// rows at well under a second each when the machine is quiet.
constexpr std::size_t kRowsPerPart = 12;

std::vector<const WalkRoute*> rowsWalkedAs(WalkAccount account)
{
    std::vector<const WalkRoute*> rows;
    for (const WalkRoute& route : qm::test::walkRoutes())
        if (route.walkedAs(account)) rows.push_back(&route);
    return rows;
}

std::vector<WalkPart> walkParts()
{
    std::vector<WalkPart> parts;
    for (WalkAccount account : {WalkAccount::student, WalkAccount::tutor, WalkAccount::staff}) {
        const std::size_t rows = rowsWalkedAs(account).size();
        int number = 0;
        for (std::size_t first = 0; first < rows; first += kRowsPerPart)
            parts.push_back({.account = account,
                             .first = first,
                             .count = std::min(kRowsPerPart, rows - first),
                             .number = ++number});
        parts.push_back({.account = account, .guards = true, .number = ++number});
    }
    return parts;
}

// "staff_03" (its rows) or "staff_guards".
std::string walkPartName(const WalkPart& part)
{
    const QString account = walkAccountName(part.account);
    if (part.guards) return QString(account + u"_guards"_s).toStdString();
    return QString(account + u'_' + QString::number(part.number).rightJustified(2, u'0')).toStdString();
}

// The routes the account's guards refuse it, each tapped on the home feed as a person does (a
// switch turned off on the server first where the route follows one), the page it lands on shot.
void walkGuards(WalkApp& app, WalkSheet& sheet, WalkReport& report, WalkAccount account)
{
    for (const qm::test::WalkGuardRoute& guarded : qm::test::walkGuardRoutes()) {
        if (guarded.account != account) continue;
        SCOPED_TRACE(guarded.path.toStdString());
        if (!guarded.switchOff.isEmpty() && !app.setServerSwitch(guarded.switchOff, false)) {
            report.addFailure(guarded.path, account,
                              u"could not turn the switch "_s + guarded.switchOff + u" off"_s);
            continue;
        }
        app.open(qm::Routes::homeFeed); // from where a person comes
        const WalkPage page = app.push(guarded.path);
        QString said = page.describe();
        if (!guarded.switchOff.isEmpty()) said += u" · with the switch "_s + guarded.switchOff + u" off"_s;
        const bool landed = page.pattern == guarded.landsOn;
        const bool noticed = guarded.notice.isEmpty() || page.notices.join(u' ').contains(guarded.notice);
        sheet.add(app, guarded.path, WalkRoute{.path = guarded.path}.shotName() + u"-refused"_s, said,
                  landed && noticed ? WalkSheet::Verdict::passed : WalkSheet::Verdict::failed);
        if (!landed)
            report.addFailure(guarded.path, account,
                              u"landed at "_s + page.describe() + u", not "_s + guarded.landsOn);
        if (!noticed)
            report.addFailure(guarded.path, account,
                              u"no notice \""_s + guarded.notice + u"\": "_s + page.describe());
        if (!guarded.switchOff.isEmpty() && !app.setServerSwitch(guarded.switchOff, true))
            report.addFailure(guarded.path, account,
                              u"could not turn the switch "_s + guarded.switchOff + u" on again"_s);
    }
    if (const QString none = qm::test::walkGuardsNone(account); !none.isEmpty()) sheet.setNote(none);
}

// How a part is named in the test's listing and its failures.
void PrintTo(const WalkPart& part, std::ostream* out) { *out << walkPartName(part); }

class AppWalkPart : public ::testing::TestWithParam<WalkPart>
{};

TEST_P(AppWalkPart, OpensEachRouteAsTheAccount)
{
    const WalkPart& part = GetParam();
    WalkApp& app = walkApp();
    ASSERT_TRUE(signInAs(part.account))
        << "could not sign in as " << walkAccountName(part.account).toStdString();
    // The tutor has not agreed to the chat policy: the walk shows what its guard does instead.
    if (part.account != WalkAccount::tutor) {
        ASSERT_TRUE(agreeToTheChatPolicy(app)) << "the first \"I agree\" went through";
    }
    // Each part's shots in a folder of its own (the parts run at once), listed on one sheet.
    WalkSheet sheet(QString::fromStdString(walkPartName(part)).replace(u'_', u'-'));
    WalkReport report;
    if (part.guards) {
        walkGuards(app, sheet, report, part.account);
    } else {
        const std::vector<const WalkRoute*> rows = rowsWalkedAs(part.account);
        for (std::size_t i = part.first; i < part.first + part.count; ++i)
            walkRow(app, sheet, report, *rows[i], part.account);
    }
    EXPECT_TRUE(sheet.write()) << WalkSheet::indexPath().toStdString();
    EXPECT_FALSE(report.failed()) << "the pages that broke a rule:\n" << report.failures().toStdString();
}

INSTANTIATE_TEST_SUITE_P(AppWalk, AppWalkPart, ::testing::ValuesIn(walkParts()),
                         [](const ::testing::TestParamInfo<WalkPart>& info) {
                             return walkPartName(info.param);
                         });

// The agreement rule (walk_agreements.h), one part an account: each pair whose stating page the
// account reads, every page of it opened as the walk opens its row (a page of another account
// read signed in as that account), its number read off the settled page, the pages compared.
// Every page read is shot to the "<account>-agreement" sheet with the pair's verdict.
class AppWalkAgreement : public ::testing::TestWithParam<WalkAccount>
{
protected:
    // Reads one page of a pair: opened as the walk opens its row, unless it is the page that was
    // read last (the same page states a count and shows its list), read as it stands.
    qm::test::WalkCountReading read(const qm::test::WalkCountPage& side)
    {
        qm::test::WalkCountReading reading;
        if (!signInAs(side.account)) {
            reading.error = u"could not sign in as "_s + walkAccountName(side.account);
            return reading;
        }
        if (side.pattern.startsWith(qm::Routes::chat) && !agreeToTheChatPolicy(walkApp())) {
            reading.error = u"the chat policy was not agreed to"_s;
            return reading;
        }
        const std::optional<WalkRoute> row = qm::test::walkCountPageRow(side);
        if (!row) {
            reading.error = u"no row of the route table for "_s + side.pattern;
            return reading;
        }
        WalkApp& app = walkApp();
        WalkPage page;
        if (_last == std::pair{side.account, row->path} && app.navigator().currentPath() == row->path) {
            page = app.settle();
        } else {
            OpenedRow opened = openRow(app, *row);
            if (!opened.tapped.isEmpty()) reading.error = opened.tapped;
            page = opened.page;
        }
        for (const WalkFinding& finding : qm::test::walkFindings(*row, side.account, page))
            if (finding.rule == qm::test::WalkRule::finished && reading.error.isEmpty())
                reading.error = finding.detail;
        if (reading.error.isEmpty())
            reading = qm::test::walkReadCount(side.count, page.texts, app.shownWidgets());
        dumpNames(app, side.account, row->path);
        _sheet.add(app, row->path, QString::number(++_shots).rightJustified(2, u'0') + u'-' + row->shotName(),
                   walkAccountName(side.account) + u": "_s + page.describe());
        _last = {side.account, row->path};
        if (!row->switchOff.isEmpty()) app.setServerSwitch(row->switchOff, true);
        return reading;
    }

    WalkSheet _sheet{walkAccountName(GetParam()) + u"-agreement"_s};
    int _shots = 0;
    std::pair<WalkAccount, QString> _last{WalkAccount::student, QString()};
};

TEST_P(AppWalkAgreement, EachCountAgreesWithTheListItOpens)
{
    const WalkAccount account = GetParam();
    // As the account's walk starts: signed in, and (but the tutor) agreed to the chat policy.
    ASSERT_TRUE(signInAs(account));
    if (account != WalkAccount::tutor) {
        ASSERT_TRUE(agreeToTheChatPolicy(walkApp())) << "the first \"I agree\" went through";
    }
    WalkReport report;
    for (const qm::test::WalkAgreement& pair : qm::test::walkAgreements()) {
        if (pair.states.account != account) continue;
        SCOPED_TRACE(pair.what.toStdString());
        const int before = _shots;
        const qm::test::WalkCountReading stated = read(pair.states);
        std::vector<qm::test::WalkCountReading> opened;
        for (const qm::test::WalkCountPage& side : pair.opens)
            opened.push_back(read(side));
        std::vector<WalkFinding> findings;
        if (auto finding = qm::test::walkAgreementFinding(pair, stated, opened)) findings.push_back(*finding);
        const WalkVerdict verdict =
            qm::test::walkVerdict(qm::test::walkAgreementRow(pair), account, findings);
        report.add(pair.what, account, verdict);
        // What the pair found: its numbers when they agree (and a mark it no longer needs), else
        // the disagreement with its mark.
        QString judged = verdict.describe();
        if (findings.empty())
            judged = u"agree: "_s + qm::test::walkAgreementShown(pair, stated, opened) +
                     (judged.isEmpty() ? QString() : u"; "_s + judged);
        std::printf("[ PAIR     ] %s: %s\n", qPrintable(qm::test::walkAgreementLine(pair)),
                    qPrintable(judged));
        std::fflush(stdout);
        _sheet.judgeLast(std::size_t(_shots - before), qm::test::walkAgreementLine(pair) + u": "_s + judged,
                         qm::test::walkSheetVerdict(verdict));
    }
    EXPECT_TRUE(_sheet.write()) << WalkSheet::indexPath().toStdString();
    EXPECT_FALSE(report.failed()) << "the pairs that disagree:\n" << report.failures().toStdString();
}

INSTANTIATE_TEST_SUITE_P(AppWalk, AppWalkAgreement,
                         ::testing::Values(WalkAccount::student, WalkAccount::tutor, WalkAccount::staff),
                         [](const ::testing::TestParamInfo<WalkAccount>& info) {
                             return walkAccountName(info.param).toStdString();
                         });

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
    if (app.signedIn()) {
        ASSERT_TRUE(app.signOut());
    }
    WalkSheet sheet(u"signed-out"_s);
    WalkReport report;
    for (const WalkRoute& route : qm::test::walkRoutes())
        if (route.signedOut) walkRow(app, sheet, report, route, std::nullopt);
    EXPECT_TRUE(sheet.write());
    EXPECT_FALSE(report.failed()) << "the pages that broke a rule:\n" << report.failures().toStdString();
}

namespace {

// A section's title stands on one line beside its count, and a pending test's daily line shows
// whole inside its card (a wrapping line held at its own width once drew over the card's edge).
void expectHomeLinesWhole(WalkApp& app)
{
    for (const char* key : {"attention-card", "home-pending-tests", "home-section-decisions"}) {
        QWidget* section = app.findShown(QString::fromLatin1(key));
        if (!section) continue;
        for (QLabel* label : section->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty()) continue;
            const QFontMetrics metrics(label->font());
            if (label->objectName().startsWith(u"home-daily-line-"_s)) {
                EXPECT_GE(label->width(), metrics.horizontalAdvance(label->text()))
                    << label->text().toStdString();
                QWidget* card = label->parentWidget();
                while (card && !card->objectName().startsWith(u"home-test-"_s))
                    card = card->parentWidget();
                ASSERT_TRUE(card) << label->text().toStdString();
                const QRect inCard(label->mapTo(card, QPoint(0, 0)), label->size());
                EXPECT_TRUE(card->rect().contains(inCard)) << label->text().toStdString();
            }
        }
        if (QString::fromLatin1(key) == u"attention-card"_s) {
            const auto titles = section->findChildren<QLabel*>();
            for (QLabel* title : titles) {
                if (title->text() == u"Needs your attention"_s) {
                    EXPECT_LT(title->height(), 2 * QFontMetrics(title->font()).height())
                        << "the title on one line";
                }
            }
        }
    }
}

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
         {"attention-card", "home-section-decisions", "home-pending-tests", "home-today-flash"}},
        {WalkAccount::staff, {"home-section-decisions", "home-vetting", "home-tutoring"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(walkAccountName(c.account).toStdString());
        ASSERT_TRUE(signInAs(c.account));
        WalkApp& app = walkApp();
        // The switches the warm-up fetched are in force (the feed reads them as it is built).
        ASSERT_TRUE(app.waitUntil([] { return qm::dailyFlashEnabled(); }));
        const WalkPage page = app.open(qm::Routes::homeFeed);
        ASSERT_EQ(page.state, WalkPage::State::finished) << page.describe().toStdString();
        for (const char* card : c.cards)
            EXPECT_TRUE(app.findShown(QString::fromLatin1(card))) << card;
        expectHomeLinesWhole(app);
    }
}

// The Manage page of the accounts that run something lists what they run (the tutor its classes,
// schools and admin inbox), never the sentence for a user who runs nothing.
TEST(AppWalkManage, TheManagePageListsWhatTheAccountRuns)
{
    const std::vector<std::pair<WalkAccount, const char*>> cases{
        {WalkAccount::tutor, "manage-card-providerClasses"},
        {WalkAccount::staff, "manage-card-verificationQueue"},
    };
    for (const auto& [account, card] : cases) {
        SCOPED_TRACE(walkAccountName(account).toStdString());
        ASSERT_TRUE(signInAs(account));
        WalkApp& app = walkApp();
        const WalkPage page = app.open(qm::Routes::manage);
        ASSERT_EQ(page.state, WalkPage::State::finished) << page.describe().toStdString();
        EXPECT_TRUE(app.waitUntil([&] { return app.findShown(QString::fromLatin1(card)) != nullptr; }))
            << card;
        EXPECT_FALSE(app.findShown(u"manage-empty"_s));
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

// A chat picture, as the application wires it at start-up: "Choose a picture" opens the desktop's
// file dialog for pictures; a cancelled chooser or dialog leaves the conversation as it was, and
// a chosen picture waits in the composer. It runs in the direct chat with Sam: the walk runs on the
// real clock, and the class chats keep quiet hours at night, when their composer is closed.
TEST(AppWalkChat, AChosenPictureWaitsInTheComposerAndACancelledChooserChangesNothing)
{
    ASSERT_TRUE(signInAs(WalkAccount::student));
    WalkApp& app = walkApp();
    ASSERT_TRUE(agreeToTheChatPolicy(app));
    const WalkPage page = app.open(u"/home/chat/c/demo-chat-sam"_s);
    ASSERT_EQ(page.state, WalkPage::State::finished) << page.describe().toStdString();
    const QStringList before = app.visibleTexts();

    // The chooser: no camera here, so "Take a photo" is off and says why.
    ASSERT_TRUE(app.tap(u"composerPicture"_s));
    ASSERT_TRUE(app.waitUntil([&] { return app.find(u"pictureChooser"_s) != nullptr; }));
    EXPECT_FALSE(app.find(u"pickCamera"_s)->isEnabled());
    EXPECT_TRUE(app.find(u"cameraUnavailable"_s));
    QTest::keyClick(app.find(u"pictureChooser"_s), Qt::Key_Escape);
    ASSERT_TRUE(app.waitUntil([&] { return !app.find(u"pictureChooser"_s); }));
    EXPECT_EQ(app.settle().state, WalkPage::State::finished);
    EXPECT_EQ(app.visibleTexts(), before) << "a closed chooser leaves the page as it was";

    // "Choose a picture", then the file dialog cancelled.
    ASSERT_TRUE(app.tap(u"composerPicture"_s));
    ASSERT_TRUE(app.tap(u"pickFile"_s));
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
    ASSERT_TRUE(app.tap(u"composerPicture"_s));
    ASSERT_TRUE(app.tap(u"pickFile"_s));
    dialog = shownFileDialog(app);
    ASSERT_NE(dialog, nullptr);
    // As a person picking the file: its name typed into the dialog, then Open (the dialog's own
    // Open button first waits for its folder to be read, which a test does not).
    auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
    ASSERT_NE(name, nullptr);
    name->setText(png);
    ASSERT_EQ(dialog->selectedFiles(), QStringList{png});
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    ASSERT_TRUE(app.waitUntil([&] { return app.findShown(u"composerPicturePreview"_s) != nullptr; }))
        << app.settle().describe().toStdString();
    WalkSheet sheet(u"chat-picture"_s);
    sheet.add(app, u"/home/chat/c/demo-chat-sam (a chosen picture)"_s, u"chosen-picture"_s,
              app.settle().describe());
    sheet.write();
    ASSERT_TRUE(app.tap(u"removePicture"_s));
}

// Sharing a result, as the application wires it: the share dialog offers what the desktop can
// do; Cancel leaves the result page as it was, without "Sharing is not available".
TEST(AppWalkShare, TheResultsShareDialogOffersWhatTheDesktopCanDoAndCancelChangesNothing)
{
    ASSERT_TRUE(signInAs(WalkAccount::student));
    WalkApp& app = walkApp();
    const WalkPage page = app.open(u"/home/test/demo-test-2/attempt/demo-attempt-2/result"_s);
    ASSERT_EQ(page.state, WalkPage::State::finished) << page.describe().toStdString();
    ASSERT_TRUE(app.tap(u"result-share-button"_s));
    ASSERT_TRUE(app.tap(u"result-share"_s));
    ASSERT_TRUE(app.waitUntil([&] { return app.find(u"share-dialog"_s) != nullptr; }));
    for (const char* entry : {"share-copy-text", "share-email", "share-save-picture"})
        EXPECT_TRUE(app.find(QString::fromLatin1(entry))) << entry;
    WalkSheet sheet(u"share"_s);
    sheet.add(app, u"the result's share dialog"_s, u"result-share-dialog"_s, app.settle().describe());
    sheet.write();
    ASSERT_TRUE(app.tap(u"share-cancel"_s));
    ASSERT_TRUE(app.waitUntil([&] { return !app.find(u"share-dialog"_s); }));
    const WalkPage after = app.settle();
    EXPECT_EQ(after.pattern, qm::Routes::testResult);
    EXPECT_EQ(after.state, WalkPage::State::finished) << after.describe().toStdString();
    EXPECT_FALSE(after.notices.join(u' ').contains(u"Sharing is not available"_s))
        << after.describe().toStdString();
}

} // namespace

namespace {

// The texts a row shows, first line first (its title).
QStringList rowTexts(QWidget* row)
{
    QStringList texts;
    for (auto* label : row->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().trimmed().isEmpty()) texts << label->text().trimmed();
    return texts;
}

// What a list names is what the page it opens names: each row is tapped as a person would, and
// the page that opens shows the row's title.
TEST(AppWalkLists, EachRowOpensThePageOfWhatItNames)
{
    struct Case
    {
        WalkAccount account;
        QString list;
        QStringList rows; // the rows' object names
    };
    const std::vector<Case> cases{
        {WalkAccount::student,
         qm::Routes::groups,
         {u"vask-demo-vask-1"_s, u"vask-demo-vask-2"_s, u"vask-demo-space-course-01"_s,
          u"vask-demo-space-member-01"_s}},
        {WalkAccount::student, qm::Routes::tests, {u"tests-row-demo-test-1"_s, u"tests-row-demo-test-4"_s}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(signInAs(c.account));
        WalkApp& app = walkApp();
        if (c.list.startsWith(qm::Routes::chat)) {
            ASSERT_TRUE(agreeToTheChatPolicy(app));
        }
        for (const QString& key : c.rows) {
            SCOPED_TRACE(QString(c.list + u' ' + key).toStdString());
            ASSERT_EQ(app.open(c.list).state, WalkPage::State::finished);
            QWidget* row = app.findShown(key);
            ASSERT_NE(row, nullptr) << "no row " << key.toStdString();
            const QStringList named = rowTexts(row);
            ASSERT_FALSE(named.isEmpty());
            ASSERT_TRUE(app.tap(key));
            ASSERT_TRUE(app.waitUntil([&] { return app.navigator().currentPattern() != c.list; }));
            const WalkPage opened = app.settle();
            EXPECT_EQ(opened.state, WalkPage::State::finished) << opened.describe().toStdString();
            EXPECT_TRUE(app.visibleTexts().join(u'\n').contains(named.front()))
                << "the row names \"" << named.front().toStdString() << "\"; "
                << opened.describe().toStdString();
        }
    }
}

} // namespace

namespace {

// The timetable card of the home feed as the application builds it: "Open calendar" with the
// coming events of the demo's week, and the calendar behind it.
TEST(AppWalkHome, TheHomeFeedsTimetableCardShowsTheComingEventsAndOpensTheCalendar)
{
    ASSERT_TRUE(signInAs(WalkAccount::student));
    WalkApp& app = walkApp();
    const WalkPage page = app.open(qm::Routes::homeFeed);
    ASSERT_EQ(page.state, WalkPage::State::finished) << page.describe().toStdString();
    EXPECT_FALSE(app.findShown(u"home-timetable-placeholder"_s)) << "the card knows its controller";
    QWidget* events = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        return (events = app.findShown(u"home-timetable-events"_s)) != nullptr;
    })) << "the week's events arrive; "
        << app.visibleTexts().join(u" | ").toStdString();
    EXPECT_FALSE(events->findChildren<QWidget*>(u"event-title"_s).isEmpty())
        << "the week's events are listed";
    ASSERT_TRUE(app.tap(u"home-timetable-open"_s));
    ASSERT_TRUE(app.waitUntil([&] { return app.navigator().currentPattern() == qm::Routes::timetable; }));
    EXPECT_EQ(app.settle().state, WalkPage::State::finished);
}

} // namespace

namespace {

// "My study plans" as the application places it: at the top of the tab shell and among the
// progress page's sections, over one controller they share; the home feed starts with its own
// cards instead.
TEST(AppWalkHome, MyStudyPlansShowOnTheShellAndTheProgressPageAndNotOnTheHomeFeed)
{
    ASSERT_TRUE(signInAs(WalkAccount::student));
    WalkApp& app = walkApp();
    // The switches the warm-up fetched are in force (the section follows its switch as it
    // changes, so this only waits for the first answer).
    ASSERT_TRUE(app.waitUntil([] { return qm::guidedStudyEnabled(); }));
    for (const QString& path : {qm::Routes::home, qm::Routes::analytics}) {
        SCOPED_TRACE(path.toStdString());
        const WalkPage page = app.open(path);
        ASSERT_EQ(page.state, WalkPage::State::finished) << page.describe().toStdString();
        EXPECT_TRUE(app.findShown(u"study-feed"_s));
        EXPECT_TRUE(app.waitUntil([&] { return app.findShown(u"study-feed-card-plan-mech"_s) != nullptr; }))
            << app.visibleTexts().join(u" | ").toStdString();
        EXPECT_TRUE(app.visibleTexts().contains(u"My study plans"_s));
    }
    const WalkPage feed = app.open(qm::Routes::homeFeed);
    ASSERT_EQ(feed.state, WalkPage::State::finished) << feed.describe().toStdString();
    EXPECT_FALSE(app.findShown(u"study-feed"_s));
}

// The tab shell opened over the home feed: its rail runs down the whole body from its top, and
// the study plans stand in the content beside it, never across the rail's column. (A page refused
// by its switch falls back to the shell, which closes at once for the home feed below it: the
// tests of the refused pages look at that.)
TEST(AppWalkHome, TheTabShellsStudyPlansStandBesideItsRail)
{
    ASSERT_TRUE(signInAs(WalkAccount::student));
    WalkApp& app = walkApp();
    ASSERT_TRUE(app.waitUntil([] { return qm::guidedStudyEnabled(); }));
    app.open(qm::Routes::homeFeed);
    const WalkPage page = app.push(qm::Routes::home);
    EXPECT_EQ(page.pattern, qm::Routes::home) << page.describe().toStdString();
    EXPECT_TRUE(page.backArrow) << "the feed lies below";
    ASSERT_TRUE(app.waitUntil([&] { return app.findShown(u"study-feed-card-plan-mech"_s) != nullptr; }));
    QWidget* body = app.findShown(u"shell-ready"_s);
    QWidget* rail = app.findShown(u"shell-rail"_s);
    QWidget* plans = app.findShown(u"study-feed"_s);
    ASSERT_TRUE(body && rail && plans);
    const QRect railBox(rail->mapTo(body, QPoint(0, 0)), rail->size());
    const QRect plansBox(plans->mapTo(body, QPoint(0, 0)), plans->size());
    EXPECT_EQ(railBox.top(), 0) << "the rail starts at the body's top";
    EXPECT_GE(railBox.height(), body->height() * 9 / 10) << "the rail runs down the body";
    EXPECT_GE(plansBox.left(), railBox.right()) << "the study plans stand right of the rail";
    EXPECT_LE(plansBox.width(), qm::kScreenColumnWidth);
}

} // namespace

namespace {

// The rules read what a page says: a value still to come, a person without a name, a name shown.
TEST(AppWalkRules, TheTextRulesTellAPlaceholderAndAFallbackNameFromOrdinaryText)
{
    struct Case
    {
        QString text;
        bool placeholder;
        bool fallback;
    };
    const std::vector<Case> cases{
        {u"Resources: …"_s, true, false},
        {u"…"_s, true, false},
        {u"… students · 2 tutors"_s, true, false},
        {u"Resources: 4 · 12 questions"_s, false, false},
        {u"Write to Ada…"_s, false, false},
        {u"Space 3f2a9c1d…"_s, false, false},
        {u"Paying…"_s, false, false},
        {u"A member"_s, false, true},
        {u"A student disputed this"_s, false, true},
        {u"Someone · 2 min ago"_s, false, true},
        {u"Unnamed tutor"_s, false, true},
        {u"A members' list"_s, false, false},
        {u"A coordinator (coordinator):"_s, false, true},
        {u"Invited by Someone"_s, false, true},
        {u"“A student keeps posting answers to the weekly test.”"_s, false, false},
        {u"A tutor is appointed per course, not per class."_s, false, false},
        {u"Dr. Kemi Ade Lawal · A tutor's fix"_s, false, false},
        {u"Bola Ade"_s, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(!qm::test::walkPlaceholders({c.text}).isEmpty(), c.placeholder);
        EXPECT_EQ(!qm::test::walkFallbackNames({c.text}).isEmpty(), c.fallback);
    }
    EXPECT_TRUE(
        qm::test::walkNameShown(u"Cells and energy"_s, {u"Test"_s, u"Cells  and\nenergy · Biology 101"_s}));
    EXPECT_FALSE(qm::test::walkNameShown(u"Cells and energy"_s, {u"Cells"_s, u"and energy"_s}));
}

// A pushed page needs its arrow; a tab's root and the sign-in family have none, pushed or not.
TEST(AppWalkRules, TheBackArrowRuleFollowsHowThePageWasReached)
{
    struct Case
    {
        QString pattern;
        int depth;
        bool signedIn;
        bool arrow;
        bool fails;
    };
    const std::vector<Case> cases{
        {qm::Routes::testDetail, 2, true, false, true},
        {qm::Routes::testDetail, 2, true, true, false},
        {qm::Routes::lock, 1, false, false, false},
        {qm::Routes::groups, 2, true, false, false},
        {qm::Routes::groups, 2, true, true, true},
        {qm::Routes::homeFeed, 1, true, true, true},
        {qm::Routes::verifyEmailNudge, 2, false, false, false},
        {qm::Routes::verifyEmailCode, 3, false, false, false},
        {qm::Routes::verifyEmailCode, 2, true, false, true},
        {qm::Routes::register_, 2, false, true, false},
        // The tab shell, where a guard sends a person: its arrow leads back to where they were.
        {qm::Routes::home, 2, true, false, true},
        {qm::Routes::home, 2, true, true, false},
        {qm::Routes::home, 1, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.pattern + u" at depth "_s + QString::number(c.depth)).toStdString());
        WalkRoute row;
        row.pattern = row.path = c.pattern;
        WalkPage page;
        page.state = WalkPage::State::finished;
        page.pattern = page.path = c.pattern;
        page.depth = c.depth;
        page.signedIn = c.signedIn;
        page.backArrow = c.arrow;
        bool failed = false;
        for (const WalkFinding& finding : qm::test::walkFindings(row, WalkAccount::student, page))
            failed = failed || finding.rule == qm::test::WalkRule::backArrow ||
                     finding.rule == qm::test::WalkRule::noBackArrow;
        EXPECT_EQ(failed, c.fails);
    }
}

// A tapped row reaches its path; a ":name" segment stands for whichever item the account's page
// below handed on, one segment, no more.
TEST(AppWalkRules, ATappedRowReachesItsPathWithAnOpenSegment)
{
    struct Case
    {
        QString path;
        QString shown;
        bool reaches;
    };
    const std::vector<Case> cases{
        {u"/home/tutor/disputes/tut-1/edit"_s, u"/home/tutor/disputes/tut-1/edit"_s, true},
        {u"/home/tutor/disputes/tut-1/edit"_s, u"/home/tutor/disputes/tut-4/edit"_s, false},
        {u"/home/tutor/disputes/:disputeId/edit"_s, u"/home/tutor/disputes/tut-4/edit"_s, true},
        {u"/home/tutor/disputes/:disputeId/edit"_s, u"/home/tutor/disputes/tut-4"_s, false},
        {u"/home/tutor/disputes/:disputeId/edit"_s, u"/home/tutor/disputes/a/b/edit"_s, false},
        {u"/home/tutor/disputes/:disputeId/edit"_s, u"/home/sme/disputes/tut-4/edit"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.path + u" shows "_s + c.shown).toStdString());
        WalkRoute row;
        row.path = c.path;
        EXPECT_EQ(row.reaches(c.shown), c.reaches);
    }
}

// A skeleton left standing once every request answered is a placeholder; while an answer is on
// its way the page is still loading.
TEST(AppWalkRules, ASkeletonLeftStandingIsAPlaceholder)
{
    WalkRoute row;
    row.pattern = row.path = qm::Routes::mySpace;
    WalkPage page;
    page.state = WalkPage::State::loading;
    page.pattern = page.path = qm::Routes::mySpace;
    page.skeleton = true;
    auto rules = [&] {
        std::vector<qm::test::WalkRule> found;
        for (const WalkFinding& finding : qm::test::walkFindings(row, WalkAccount::student, page))
            found.push_back(finding.rule);
        return found;
    };
    EXPECT_EQ(rules(), std::vector<qm::test::WalkRule>{qm::test::WalkRule::placeholder});
    page.requests = 1;
    EXPECT_EQ(rules(), std::vector<qm::test::WalkRule>{qm::test::WalkRule::finished});
}

// A mark turns its rule's failure into a known gap for its accounts only, and says when it is no
// longer needed; a page that did not finish keeps its other marks unjudged.
TEST(AppWalkRules, AGapMarkCoversItsRuleAndAccountAndSaysWhenItIsMended)
{
    using qm::test::WalkRule;
    WalkRoute row;
    row.pattern = row.path = qm::Routes::mySpace;
    row.gaps = {{WalkRule::placeholder, qm::test::walkStudent, u"counts never arrive"_s}};
    const std::vector<WalkFinding> waiting{{WalkRule::placeholder, u"\"Resources: …\""_s}};

    const WalkVerdict student = qm::test::walkVerdict(row, WalkAccount::student, waiting);
    EXPECT_EQ(student.status(), WalkVerdict::Status::gap);
    EXPECT_TRUE(student.mended.empty());

    const WalkVerdict tutor = qm::test::walkVerdict(row, WalkAccount::tutor, waiting);
    EXPECT_EQ(tutor.status(), WalkVerdict::Status::failed) << "the mark is the student's";

    const WalkVerdict mended = qm::test::walkVerdict(row, WalkAccount::student, {});
    EXPECT_EQ(mended.status(), WalkVerdict::Status::passed);
    ASSERT_EQ(std::count_if(mended.mended.begin(), mended.mended.end(),
                            [](const qm::test::WalkGap& mark) { return mark.rule == WalkRule::placeholder; }),
              1);
    EXPECT_TRUE(mended.describe().contains(u"remove the mark"_s));

    const WalkVerdict unread = qm::test::walkVerdict(row, WalkAccount::student,
                                                     {{WalkRule::finished, u"failed at /home/my-space"_s}});
    EXPECT_EQ(unread.status(), WalkVerdict::Status::failed);
    EXPECT_TRUE(unread.mended.empty()) << "a page that never finished mends nothing";
}

} // namespace

namespace {

using qm::test::WalkAgreement;
using qm::test::WalkCountPage;
using qm::test::WalkCountReading;
using qm::test::WalkShownWidget;

// A Vasks page, a course's questions page, two people lists and a Progress card, as the
// agreement rule reads them.
const std::vector<WalkShownWidget>& fixtureWidgets()
{
    static const std::vector<WalkShownWidget> widgets{
        {u"vask-demo-vask-1"_s, {u"Biology 101"_s, u"120 questions · 80% vetted"_s}},
        {u"vask-space-phy-ss2"_s, {u"Physics SS2"_s, u"8 questions · 13% vetted · 3 of 4 topics under 5"_s}},
        {u"chat-row-bio"_s, {u"Biology 101"_s, u"3"_s}},
        {u"chat-unread-bio"_s, {u"3"_s}},
        {u"chat-unread-maths"_s, {u"2 new"_s}},
        {u"member-row-halima"_s, {u"Halima Musa"_s, u"Student"_s}},
        {u"member-row-halima-menu"_s, {u"Remove"_s}},
        {u"member-row-mrs-okafor"_s, {u"Mrs Okafor"_s, u"Tutor"_s}},
        {u"node-course-chem"_s, {u"Chemistry"_s, u"2,380 of 3,400 correct"_s}},
        {u"subtopic-first-law"_s, {u"Newton's first law"_s, u"3"_s, u"3"_s, u"1"_s, u"7"_s}},
        {u"subtopic-friction"_s, {u"Friction"_s, u"1"_s, u"1"_s, u"0"_s, u"2"_s}},
        {u"report-row-1"_s, {u"Harassment · about Bola Ade · Busy Bee"_s}},
        {u"report-row-2"_s, {u"Spam · about Chidi Okafor"_s}},
        {u"key-row"_s, {u"Mitochondrion"_s, u"Key · B"_s}},
        {u"expert-dispute-1"_s,
         {u"Biology 101"_s, u"A."_s, u"chose"_s, u"The cell"_s, u"B."_s, u"key"_s, u"A virus"_s,
          u"Chidi: chose A"_s}},
        {u"choose-stats-0"_s, {u"Used in 1 test here · 50% right first time (10 students)"_s}},
        {u"choose-stats-1"_s, {u"Used in 2 tests here · 73% right first time (24 students)"_s}},
        {u"choose-stats-2"_s, {u"Not tried yet"_s}},
        {u"course-genetics"_s, {u"BIO 102 · Genetics"_s, u"Biology 101"_s}},
        {u"course-cells"_s, {u"Cell biology"_s, u"BIO 101 · Cell biology"_s}},
    };
    return widgets;
}

// Each way of reading a number, from a page's texts and named widgets.
TEST(AppWalkRules, TheAgreementRuleReadsACountATextRowsASumAndNames)
{
    using qm::test::walkCountNames;
    using qm::test::walkCountRows;
    using qm::test::walkCountSum;
    using qm::test::walkCountText;
    struct Case
    {
        const char* what;
        qm::test::WalkCount count;
        std::optional<qint64> number; // none: nothing can be read
    };
    const QStringList texts{u"My classes"_s, u"Needs your attention"_s, u"2 join requests"_s};
    const std::vector<Case> cases{
        {"a text of the page", walkCountText(u"(\\d+) join requests?"_s), 2},
        {"a text of one card", walkCountText(u"^(\\d+) questions"_s, u"vask-space-phy-ss2"_s), 8},
        {"the first card that says it", walkCountText(u"^(\\d+) questions"_s, u"vask-.*"_s), 120},
        {"no text says it", walkCountText(u"(\\d+) disputes?"_s), std::nullopt},
        {"no card of that name", walkCountText(u"(\\d+) questions"_s, u"vask-nowhere"_s), std::nullopt},
        {"a count grouped in thousands", walkCountText(u"^([\\d,]+) of"_s, u"node-course-chem"_s), 2380},
        {"rows named so, whole names only", walkCountRows(u"member-row-[a-z]+"_s), 1},
        {"rows of every name that starts so", walkCountRows(u"member-row-.*"_s), 3},
        {"rows saying a text", walkCountRows(u"member-row-[a-z-]+"_s, u"^Student$"_s), 1},
        {"no row", walkCountRows(u"request-row-.*"_s), 0},
        {"rows under a heading",
         qm::test::walkCountRowsUnder(u"member-row-.*"_s, u"member-row-halima-menu"_s), 2},
        {"the widgets' own numbers", walkCountSum(u"chat-unread-bio"_s), 3},
        {"a number each says", walkCountSum(u"chat-unread-.*"_s, u"(\\d+)"_s), 5},
        {"a widget without a number counts 0", walkCountSum(u"chat-unread-.*"_s), 3},
        {"each row's last cell", walkCountSum(u"subtopic-.*"_s, u"\\| (\\d+)$"_s), 9},
        {"each row's first number", walkCountSum(u"subtopic-.*"_s, u"^(\\d+)$"_s), 4},
        {"the largest a row says",
         qm::test::walkCountLargest(u"\\((\\d+) students\\)$"_s, u"choose-stats-\\d+"_s), 24},
        {"no row says it", qm::test::walkCountLargest(u"\\((\\d+) students\\)$"_s, u"choose-stats-2"_s),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WalkCountReading reading = qm::test::walkReadCount(c.count, texts, fixtureWidgets());
        EXPECT_EQ(reading.read(), c.number.has_value()) << reading.error.toStdString();
        if (c.number) {
            EXPECT_EQ(reading.number, c.number) << reading.shown.toStdString();
        }
    }
    const WalkCountReading people =
        qm::test::walkReadCount(walkCountNames(u"member-row-[a-z-]+(?<!-menu)"_s), texts, fixtureWidgets());
    EXPECT_EQ(people.names, (QStringList{u"Halima Musa"_s, u"Mrs Okafor"_s}));

    // Words: the first capture in each widget that says one (a nickname, a key letter), in one of
    // its texts or in its texts read as one line, or in the page's texts; kept as it is; nothing
    // to read when none says it.
    struct WordCase
    {
        const char* what;
        qm::test::WalkCount count;
        QStringList words; // empty: nothing can be read
    };
    const std::vector<WordCase> words{
        {"a nickname on a row",
         qm::test::walkCountWords(u"about Bola Ade · (.+)$"_s, u"report-row-.*"_s),
         {u"Busy Bee"_s}},
        {"a key letter in the second text",
         qm::test::walkCountWords(u"^Key · ([A-E])$"_s, u"key-row"_s),
         {u"B"_s}},
        {"a letter of one text",
         qm::test::walkCountWords(u"^Chidi: chose ([A-D])$"_s, u"expert-dispute-1"_s),
         {u"A"_s}},
        {"a letter of the card's texts as one line",
         qm::test::walkCountWords(u"([A-D])\\. \\| key \\|"_s, u"expert-dispute-1"_s),
         {u"B"_s}},
        {"a word of the page", qm::test::walkCountWords(u"^(\\d+) join"_s), {u"2"_s}},
        {"no row says it", qm::test::walkCountWords(u"about Ngozi Eze · (.+)$"_s, u"report-row-.*"_s), {}},
        {"a course's title after its code",
         qm::test::walkCountWords(u"· (.+)$"_s, u"course-.*"_s),
         {u"Genetics"_s, u"Cell biology"_s}},
        {"no text says it", qm::test::walkCountWords(u"([A-D])\\. \\| key \\|"_s, u"member-row-.*"_s), {}},
    };
    for (const WordCase& c : words) {
        SCOPED_TRACE(c.what);
        const WalkCountReading reading = qm::test::walkReadCount(c.count, texts, fixtureWidgets());
        EXPECT_EQ(reading.read(), !c.words.isEmpty()) << reading.error.toStdString();
        EXPECT_EQ(reading.names, c.words) << reading.shown.toStdString();
        EXPECT_FALSE(reading.number);
    }
    // Without a pattern, each widget's name is its first text up to a " · ".
    const WalkCountReading codes =
        qm::test::walkReadCount(walkCountNames(u"course-.*"_s), texts, fixtureWidgets());
    EXPECT_EQ(codes.names, (QStringList{u"BIO 102"_s, u"Cell biology"_s}));
}

// A pair that agrees passes; one that disagrees fails naming both routes and both numbers; a
// page that could not be read fails the pair; two lists with a person on both fail, naming them;
// two lists that should name the same things fail on a name only one of them has.
TEST(AppWalkRules, AnAgreementPairPassesWhenItsNumbersAgreeAndNamesBothWhenNot)
{
    WalkAgreement pair;
    pair.what = u"Physics SS2's questions"_s;
    pair.states = {WalkAccount::staff, qm::Routes::groups, {}, {}, u"N questions"_s};
    pair.opens = {{WalkAccount::staff, qm::Routes::questionBrowse, u"/courses/mech"_s},
                  {WalkAccount::staff, qm::Routes::questionBrowse, u"/courses/waves"_s}};
    const auto number = [](qint64 n) { return WalkCountReading{.number = n, .shown = u"shown"_s}; };

    EXPECT_FALSE(qm::test::walkAgreementFinding(pair, number(73), {number(73), number(0)}));
    const auto finding = qm::test::walkAgreementFinding(pair, number(8), {number(73), number(0)});
    ASSERT_TRUE(finding);
    EXPECT_EQ(finding->rule, qm::test::WalkRule::agreement);
    for (const QString& part : {u"8 against 73"_s, u"/home/groups says 8"_s,
                                u"/courses/mech + /courses/waves"_s, u"73 (shown) + 0 (shown)"_s})
        EXPECT_TRUE(finding->detail.contains(part))
            << part.toStdString() << " in " << finding->detail.toStdString();

    const auto unread = qm::test::walkAgreementFinding(
        pair, number(8), {number(8), WalkCountReading{.error = u"no text says it"_s}});
    ASSERT_TRUE(unread);
    EXPECT_TRUE(unread->detail.contains(u"could not read /courses/waves: no text says it"_s))
        << unread->detail.toStdString();

    WalkAgreement people;
    people.what = u"SS1 Chemistry's members and requests"_s;
    people.relation = qm::test::WalkRelation::noneInCommon;
    people.states = {WalkAccount::tutor, qm::Routes::classMembers};
    people.opens = {{WalkAccount::tutor, qm::Routes::classRequests}};
    const auto names = [](QStringList list) {
        return WalkCountReading{.names = list, .shown = list.join(u", "_s)};
    };
    EXPECT_FALSE(qm::test::walkAgreementFinding(people, names({u"Bola Ade"_s}), {names({u"Halima Musa"_s})}));
    const auto both = qm::test::walkAgreementFinding(people, names({u"Bola Ade"_s, u"Halima Musa"_s}),
                                                     {names({u"Halima Musa"_s, u"Ifeoma Nwosu"_s})});
    ASSERT_TRUE(both);
    EXPECT_TRUE(both->detail.contains(u"on both pages: Halima Musa ("_s)) << both->detail.toStdString();

    // Every name the first page shows is one of the second's (the people asking are the tutors).
    WalkAgreement among = people;
    among.what = u"the removal requests' askers"_s;
    among.relation = qm::test::WalkRelation::allAmong;
    const QStringList tutors{u"Mrs Okafor"_s, u"Sam Staff"_s, u"Mr Musa Bello"_s};
    EXPECT_FALSE(
        qm::test::walkAgreementFinding(among, names({u"Mrs Okafor"_s, u"Mr Musa Bello"_s}), {names(tutors)}));
    EXPECT_FALSE(qm::test::walkAgreementFinding(among, names({}), {names(tutors)})) << "nobody asks";
    WalkAgreement amongTwo = among;
    amongTwo.opens.push_back(amongTwo.opens.front());
    EXPECT_FALSE(qm::test::walkAgreementFinding(amongTwo, names({u"Sam Staff"_s}),
                                                {names({u"Mrs Okafor"_s}), names({u"Sam Staff"_s})}))
        << "the pages it opens count together";
    const auto stranger = qm::test::walkAgreementFinding(
        among, names({u"Mrs Okafor"_s, u"Mr Okafor"_s, u"Mrs Adeyemi"_s}), {names(tutors)});
    ASSERT_TRUE(stranger);
    EXPECT_TRUE(stranger->detail.contains(u"not on the pages it opens: Mr Okafor, Mrs Adeyemi ("_s))
        << stranger->detail.toStdString();
    // One nickname on two pages: the same words pass, in any order; another word fails naming both.
    WalkAgreement nickname;
    nickname.what = u"Bola's nickname"_s;
    nickname.relation = qm::test::WalkRelation::sameNames;
    nickname.states = {WalkAccount::staff, qm::Routes::groupMembers};
    nickname.opens = {{WalkAccount::staff, qm::Routes::chatModeration}};
    EXPECT_FALSE(qm::test::walkAgreementFinding(nickname, names({u"Busy Bee"_s}), {names({u"Busy Bee"_s})}));
    EXPECT_FALSE(
        qm::test::walkAgreementFinding(nickname, names({u"A"_s, u"B"_s}), {names({u"B"_s, u"A"_s})}));
    const auto other = qm::test::walkAgreementFinding(nickname, names({u"Bee"_s}), {names({u"Busy Bee"_s})});
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->detail.contains(u"says Bee"_s) && other->detail.contains(u"say Busy Bee"_s))
        << other->detail.toStdString();

    // A key's letter is the same on each page it opens; one page naming another fails the pair,
    // naming that page and what it names.
    WalkAgreement key;
    key.what = u"the key"_s;
    key.relation = qm::test::WalkRelation::sameNames;
    key.states = {WalkAccount::staff, qm::Routes::smeQueue};
    key.opens = {{WalkAccount::staff, qm::Routes::questionChoices, u"/choices"_s},
                 {WalkAccount::staff, qm::Routes::studentPaper, u"/paper"_s}};
    EXPECT_FALSE(qm::test::walkAgreementFinding(key, names({u"A"_s}), {names({u"A"_s}), names({u"A"_s})}));
    const auto twoKeys =
        qm::test::walkAgreementFinding(key, names({u"B"_s}), {names({u"A"_s}), names({u"B"_s})});
    ASSERT_TRUE(twoKeys);
    EXPECT_TRUE(twoKeys->detail.contains(u"only on /choices: A"_s)) << twoKeys->detail.toStdString();
    EXPECT_FALSE(twoKeys->detail.contains(u"only on /paper"_s)) << twoKeys->detail.toStdString();

    // A number no more than the page's: equal passes, more fails.
    WalkAgreement atMost = pair;
    atMost.relation = qm::test::WalkRelation::atMost;
    EXPECT_FALSE(qm::test::walkAgreementFinding(atMost, number(24), {number(24), number(0)}));
    EXPECT_FALSE(qm::test::walkAgreementFinding(atMost, number(3), {number(24), number(0)}));
    const auto over = qm::test::walkAgreementFinding(atMost, number(26), {number(24), number(0)});
    ASSERT_TRUE(over);
    EXPECT_TRUE(over->detail.contains(u"26 over 24"_s)) << over->detail.toStdString();
    // Two pages that name the same things: each name read on one is read on the others, whatever
    // the order; a name on one side only fails the pair, saying which side.
    WalkAgreement codes;
    codes.what = u"Biology 101's course codes"_s;
    codes.relation = qm::test::WalkRelation::sameNames;
    codes.states = {WalkAccount::staff, qm::Routes::flash, u"/flash"_s};
    codes.opens = {{WalkAccount::staff, qm::Routes::classCourses, u"/courses"_s}};
    EXPECT_FALSE(qm::test::walkAgreementFinding(codes, names({u"BIO 101"_s, u"BIO 102"_s}),
                                                {names({u"BIO 102"_s, u"BIO 101"_s})}));
    struct Case
    {
        const char* what;
        QStringList stated, opened;
        QString says;
    };
    const std::vector<Case> cases{
        {"a code only the stating page names",
         {u"BIO 101"_s, u"BIO 102"_s},
         {u"BIO 101"_s},
         u"only on /flash: BIO 102"_s},
        {"a code only the opened page names",
         {u"BIO 101"_s},
         {u"BIO 101"_s, u"Genetics"_s},
         u"only on /courses: Genetics"_s},
        {"two forms of one code",
         {u"BIO 102"_s},
         {u"BIO102"_s},
         u"only on /flash: BIO 102; only on /courses: BIO102"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto differs = qm::test::walkAgreementFinding(codes, names(c.stated), {names(c.opened)});
        ASSERT_TRUE(differs);
        EXPECT_TRUE(differs->detail.contains(c.says)) << differs->detail.toStdString();
    }
}

// A pair marked as a known gap for an account reports its disagreement as a gap for that account
// only, and says when the mark can go.
TEST(AppWalkRules, AnAgreementGapMarkCoversItsAccountsAndSaysWhenItIsMended)
{
    WalkAgreement pair;
    pair.what = u"Mechanics' questions"_s;
    pair.states = {WalkAccount::tutor, qm::Routes::questionBrowse};
    pair.opens = {{WalkAccount::tutor, qm::Routes::questionBrowse}};
    pair.gaps = {{qm::test::WalkRule::agreement, qm::test::walkTutor, u"demo data"_s}};
    const std::vector<WalkFinding> disagree{{qm::test::WalkRule::agreement, u"73 against 4"_s}};
    const WalkRoute row = qm::test::walkAgreementRow(pair);
    EXPECT_EQ(row.pattern, qm::Routes::questionBrowse);
    EXPECT_EQ(qm::test::walkVerdict(row, WalkAccount::tutor, disagree).status(), WalkVerdict::Status::gap);
    EXPECT_EQ(qm::test::walkVerdict(row, WalkAccount::staff, disagree).status(), WalkVerdict::Status::failed);
    const WalkVerdict mended = qm::test::walkVerdict(row, WalkAccount::tutor, {});
    EXPECT_EQ(mended.status(), WalkVerdict::Status::passed);
    EXPECT_TRUE(mended.describe().contains(u"remove the mark"_s));
}

// A page of a pair is opened as its row, at the pair's path, and with the switch it names off (a
// count that switch hides); without one, with the row's own.
TEST(AppWalkRules, APairPageOpensItsRowAtItsPathWithTheSwitchItNamesOff)
{
    qm::test::WalkCountPage counted{WalkAccount::student, qm::Routes::flashPick,
                                    u"/home/flash/space-phy-ss2/course-waves/pick"_s};
    counted.switchOff = u"hide_question_counts"_s;
    const std::optional<WalkRoute> off = qm::test::walkCountPageRow(counted);
    ASSERT_TRUE(off);
    EXPECT_EQ(off->path, counted.path);
    EXPECT_EQ(off->switchOff, u"hide_question_counts"_s);
    EXPECT_TRUE(qm::test::walkAgreementLine({.what = u"counts"_s, .states = counted, .opens = {counted}})
                    .contains(u"with hide_question_counts off"_s));
    counted.switchOff.clear();
    const std::optional<WalkRoute> plain = qm::test::walkCountPageRow(counted);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->switchOff.isEmpty());
}

} // namespace
