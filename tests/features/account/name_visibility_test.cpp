// Name visibility: the modes of each place (absent counts as "Full name", "Hidden" only on
// leaderboards, a chosen chip sends nothing, a change sends only what it changes), the
// nickname (unchanged after trimming sends nothing, blanks clear it, a refused one shows under
// the field), the staff lock (past or future), a 409 that brings the lock in, the real-names
// notices, and the report menu's sheet title and cancel. Shots under shots/account/.
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/shared_ui/name_report_menu.h"
#include "app/features/account/controllers/name_visibility_controller.h"
#include "app/features/account/views/name_visibility_view.h"
#include "platform/state/binding.h"
#include "platform/storage/key_value_box.h"
#include "qt_printers.h"
#include "box_settle.h"
#include "request_settle.h"
#include "quillmere_api_client/api/spaces_api.h"
#include "quillmere_api_client/api/users_api.h"
#include "quillmere_api_client/src/network_transport.h"
#include "screen_harness.h"
#include "widgets/qm_text_field.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using qm::NameContext;
using qm::NameVisibilityController;

constexpr const char* kNamesPath = "/api/v1/users/me/name-visibility";

QCoro::Task<> nothing() { co_return; }
QCoro::Task<std::optional<qm::ReportChoice>> answerWith(std::optional<qm::ReportChoice> answer)
{
    co_return answer;
}

class NameVisibilityPage : public ::testing::Test
{
protected:
    void TearDown() override
    {
        qm::test::endRequests(screen, _network);
        qm::testing::settleBox(*_box);
    }

    void SetUp() override
    {
        QDir().mkpath(qm::test::ScreenHarness::shotsDir() + QStringLiteral("/account"));
        _transport = std::make_shared<qm::api::NetworkTransport>(&_network, QUrl(screen.baseUrl()));
        _box = qm::KeyValueBox::open(_folder.path(), QStringLiteral("names"));
        qm::KeyValueBox* box = _box.get();
        _names = std::make_shared<qm::NameVisibilityService>(
            std::make_shared<qm::api::UsersApi>(_transport), std::make_shared<qm::api::SpacesApi>(_transport),
            [this] { return displayName; }, [] { return std::optional<QString>(QStringLiteral("user-ada")); },
            [box]() -> qm::KeyValueBox& { return *box; });
    }

    NameVisibilityController::Deps deps()
    {
        NameVisibilityController::Deps d;
        auto names = _names;
        d.get = [names] { return names->get(); };
        d.update = [names](qm::NameVisibilityService::Update change) {
            return names->update(std::move(change));
        };
        d.markNudgeSeen = [names] { return names->markNudgeSeen(); };
        d.displayName = [this] { return displayName; };
        d.success = [this](const QString& text) { successes.push_back(text); };
        d.error = [this](const QString& text) { errors.push_back(text); };
        d.clock = &screen.clock();
        return d;
    }

    void open(bool listExpected = true)
    {
        qm::RouteEntry entry;
        entry.pattern = qm::Routes::accountName;
        entry.binding = qm::makeBinding([this](const qm::RouteContext& route) {
            route.services().lazyPut<NameVisibilityController>(
                [this] { return std::make_shared<NameVisibilityController>(deps()); });
        });
        entry.view = [](const qm::RouteContext& route) -> QWidget* {
            return new qm::NameVisibilityView(route);
        };
        screen.setRoutes({entry});
        ASSERT_TRUE(screen.open(qm::Routes::accountName));
        if (listExpected) {
            ASSERT_TRUE(screen.waitFor("name-list"));
        }
    }

    void serve(const char* json) { screen.service().json("GET", kNamesPath, 200, json); }

    std::shared_ptr<NameVisibilityController> controller()
    {
        return screen.registry().find<NameVisibilityController>();
    }

    QAbstractButton* chip(const char* place, const char* mode)
    {
        return screen.find<QAbstractButton>(
            QStringLiteral("name-mode-%1-%2").arg(QLatin1String(place), QLatin1String(mode)));
    }

    std::vector<QJsonObject> sentUpdates()
    {
        std::vector<QJsonObject> bodies;
        for (const auto& request : screen.service().requestsTo("PUT", kNamesPath))
            bodies.push_back(request.json.object());
        return bodies;
    }

    void shots(const char* name)
    {
        for (const QString& path : screen.shotSet(QStringLiteral("account/") + QLatin1String(name)))
            EXPECT_FALSE(path.isEmpty()) << name;
    }

    QNetworkAccessManager _network;
    qm::test::ScreenHarness screen;
    QTemporaryDir _folder;
    std::unique_ptr<qm::KeyValueBox> _box;
    std::shared_ptr<qm::api::Transport> _transport;
    std::shared_ptr<qm::NameVisibilityService> _names;
    std::optional<QString> displayName = QStringLiteral("Ada Grace Sule");
    std::vector<QString> successes, errors;
};

} // namespace

TEST_F(NameVisibilityPage, AbsentModesShowFullNameAndOnlyLeaderboardsOfferHidden)
{
    serve("{}");
    open();
    for (const char* place : {"classmates", "chat", "leaderboard"}) {
        ASSERT_TRUE(chip(place, "FULL")) << place;
        EXPECT_TRUE(chip(place, "FULL")->isChecked()) << place;
        EXPECT_FALSE(chip(place, "NICKNAME")->isChecked()) << place;
        EXPECT_EQ(chip(place, "HIDDEN") != nullptr, QLatin1String(place) == QLatin1String("leaderboard"))
            << place;
    }
    EXPECT_FALSE(screen.find("name-lock-notice"));
    EXPECT_FALSE(screen.find("real-names-card"));
    EXPECT_TRUE(_names->nudgeSeen()) << "opening the page marks the hint seen";
}

TEST_F(NameVisibilityPage, AChangeSendsOnlyWhatItChanges)
{
    open(); // the demo's student: chat "NICKNAME"
    ASSERT_TRUE(chip("chat", "NICKNAME")->isChecked());
    screen.service().clearRequests();
    ASSERT_TRUE(screen.click("name-mode-chat-NICKNAME"));
    screen.settle();
    EXPECT_TRUE(sentUpdates().empty()) << "the chosen chip sends nothing";

    ASSERT_TRUE(screen.click("name-mode-chat-FULL"));
    ASSERT_TRUE(screen.waitUntil([&] { return chip("chat", "FULL")->isChecked(); }));
    const auto sent = sentUpdates();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (QJsonObject{{"chatMode", "FULL"}}));
    EXPECT_TRUE(successes.empty()) << "a mode change shows no message";
    EXPECT_EQ(screen.text("name-preview-chat"), QStringLiteral("Chat will show: Ada Student"));
    shots("name-visibility");
}

TEST_F(NameVisibilityPage, NicknameRules)
{
    open(); // nickname "Comet"
    auto* field = screen.find<qm::QMTextField>("nickname-field");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QStringLiteral("Comet"));
    screen.service().clearRequests();

    // Equal after trimming: nothing is sent.
    controller()->nicknameField.set(QStringLiteral("  Comet "));
    ASSERT_TRUE(screen.click("nickname-save"));
    screen.settle();
    EXPECT_TRUE(sentUpdates().empty());

    // Refused: the reason under the field, the text kept, the settings unchanged.
    controller()->nicknameField.set(QStringLiteral("Tutor Ada"));
    ASSERT_TRUE(screen.click("nickname-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return field->errorText().has_value(); }));
    EXPECT_EQ(*field->errorText(), QStringLiteral("Nicknames cannot hold addresses, links or titles."));
    EXPECT_EQ(field->text(), QStringLiteral("Tutor Ada"));
    EXPECT_EQ(controller()->settings.peek()->nickname, QStringLiteral("Comet"));
    EXPECT_TRUE(errors.empty()) << "a refused nickname is not also a notice";
    shots("name-nickname-refused");

    // Blanks clear it.
    controller()->nicknameField.set(QStringLiteral("   "));
    ASSERT_TRUE(screen.click("nickname-save"));
    ASSERT_TRUE(screen.waitUntil([&] { return !successes.empty(); }));
    EXPECT_EQ(successes.back(), NameVisibilityController::nicknameCleared);
    EXPECT_EQ(sentUpdates().back(), (QJsonObject{{"nickname", ""}}));
    EXPECT_FALSE(field->errorText().has_value());

    controller()->nicknameField.set(QStringLiteral(" Big C "));
    controller()->submitNickname();
    ASSERT_TRUE(screen.waitUntil([&] { return successes.size() == 2; }));
    EXPECT_EQ(successes.back(), NameVisibilityController::nicknameSaved);
    EXPECT_EQ(sentUpdates().back(), (QJsonObject{{"nickname", "Big C"}}));
    EXPECT_EQ(field->text(), QStringLiteral("Big C"));
}

TEST_F(NameVisibilityPage, ALockInTheFutureDisablesEverythingAndOneInThePastDoesNot)
{
    // The harness clock stands at 2024-01-01T09:00:00Z.
    serve(R"({"nickname":"Comet","lockedUntil":"2023-12-31T09:00:00Z"})");
    open();
    EXPECT_FALSE(screen.find("name-lock-notice"));
    EXPECT_TRUE(chip("classmates", "NICKNAME")->isEnabled());

    serve(R"({"nickname":"Comet","lockedUntil":"2024-01-09T12:00:00Z"})");
    open();
    ASSERT_TRUE(screen.waitFor("name-lock-notice"));
    EXPECT_EQ(
        controller()->lockNotice.peek(),
        QStringLiteral("Staff reset your nickname; you can change how your name appears again on 9 Jan."));
    for (const char* place : {"classmates", "chat", "leaderboard"})
        EXPECT_FALSE(chip(place, "FULL")->isEnabled()) << place;
    EXPECT_FALSE(screen.find<qm::QMTextField>("nickname-field")->lineEdit()->isEnabled());
    EXPECT_FALSE(screen.find("nickname-save")->isEnabled());
    screen.service().clearRequests();
    controller()->chooseMode(NameContext::chat, NameVisibilityController::fullMode);
    screen.settle();
    EXPECT_TRUE(sentUpdates().empty());
    shots("name-locked");
}

TEST_F(NameVisibilityPage, AConflictReadsTheSettingsAgainSoTheLockShows)
{
    // With the server's error body and without any body: both read the settings again.
    const std::pair<const char*, qm::test::Failure> cases[] = {
        {"with a body", qm::test::Failure::status(409, "NAME_LOCKED", "Locked.")},
        {"bare", qm::test::Failure::answer(qm::test::FakeResponse::text(409, ""))},
    };
    for (const auto& [name, conflict] : cases) {
        SCOPED_TRACE(name);
        errors.clear();
        serve(R"({"nickname":"Comet","classmatesMode":"NICKNAME"})");
        open();
        ASSERT_FALSE(screen.find("name-lock-notice"));
        screen.service().failNext("PUT", kNamesPath, conflict);
        serve(R"({"nickname":"Comet","lockedUntil":"2024-02-01T00:00:00Z"})");
        ASSERT_TRUE(screen.click("name-mode-classmates-FULL"));
        ASSERT_TRUE(screen.waitFor("name-lock-notice"));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0],
                  QStringLiteral("Staff reset your nickname, so your name choices are locked for now."));
        EXPECT_FALSE(chip("chat", "FULL")->isEnabled());
        EXPECT_FALSE(screen.find<qm::QMTextField>("nickname-field")->lineEdit()->isEnabled());
    }
}

TEST_F(NameVisibilityPage, AFailedFirstLoadShowsRetry)
{
    screen.service().failNext("GET", kNamesPath, qm::test::Failure::status(500, "BOOM", "Names are down."));
    open(/*listExpected=*/false);
    ASSERT_TRUE(screen.waitFor("name-error"));
    EXPECT_FALSE(screen.find("name-list"));
    shots("name-error");
    controller()->reload();
    ASSERT_TRUE(screen.waitFor("nickname-field"));
}

TEST_F(NameVisibilityPage, RealNamesNotices)
{
    open(); // Physics SS2, and a class without a name; classmates "FIRST_INITIAL" with a preview
    ASSERT_TRUE(screen.waitFor("real-names-card"));
    EXPECT_EQ(
        controller()->realNamesNotices.peek(),
        (QStringList{QStringLiteral("In Physics SS2 you are shown as Ada S. — the school's setting; nicknames are off there."),
            QStringLiteral("In one of your classes you are shown as Ada S. — the school's setting; nicknames "
                                          "are off there.")}));

    displayName.reset();
    serve(R"({"classmatesMode":"NICKNAME","realNamesIn":[{"spaceId":"s-1"}]})");
    open();
    EXPECT_EQ(controller()->realNamesNotices.peek(),
              QStringList{QStringLiteral("In one of your classes you are shown by your real name — the school's setting; "
                                         "nicknames are off there.")});
}

TEST(ReportNameMenu, TheSheetTitleAndACancelledSheet)
{
    EXPECT_EQ(qm::ReportNameMenu::sheetTitle(QStringLiteral("Ada")), QStringLiteral("Report Ada's name"));
    EXPECT_EQ(qm::ReportNameMenu::sheetTitle(std::nullopt), QStringLiteral("Report this person's name"));
    EXPECT_EQ(qm::ReportNameMenu::sheetTitle(QStringLiteral("  ")),
                                             QStringLiteral("Report this person's name"));
    EXPECT_EQ(qm::RealNamesNote::text(QStringLiteral("class")),
                                      QStringLiteral("This class shows real names."));

    std::vector<qm::ReportChoice> reports;
    std::vector<QString> titles;
    std::optional<qm::ReportChoice> sheetAnswer;
    qm::ReportNameMenu menu(
        std::nullopt,
        [&reports](qm::ReportChoice choice) -> QCoro::Task<> {
            reports.push_back(choice);
            return nothing();
        },
        nullptr);
    menu.setAskReason([&titles, &sheetAnswer](QString title) -> QCoro::Task<std::optional<qm::ReportChoice>> {
        titles.push_back(title);
        return answerWith(sheetAnswer);
    });
    const auto entries = menu.menu()->actions();
    ASSERT_EQ(entries.size(), 1) << "no remove action: only \"Report name\"";
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Report name"));

    menu.choose(qm::ReportNameMenu::reportValue);
    QCoreApplication::processEvents();
    EXPECT_EQ(titles, std::vector<QString>{QStringLiteral("Report this person's name")});
    EXPECT_TRUE(reports.empty()) << "a cancelled sheet files nothing";

    sheetAnswer = qm::ReportChoice{QStringLiteral("SPAM"), std::nullopt};
    menu.choose(qm::ReportNameMenu::reportValue);
    for (int i = 0; i < 5 && reports.empty(); ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].reason, QStringLiteral("SPAM"));
}

TEST_F(NameVisibilityPage, TheReportSheetNeedsAReasonAndTrimsTheNote)
{
    open();
    std::optional<qm::ReportChoice> picked;
    qm::ReportReasonSheet sheet(QStringLiteral("Report Ada's name"), [&picked](std::optional<qm::ReportChoice> choice) { picked = choice; });
    auto* send = sheet.findChild<QAbstractButton*>(QStringLiteral("report-send"));
    ASSERT_TRUE(send);
    EXPECT_FALSE(send->isEnabled());
    EXPECT_FALSE(sheet.choice());
    sheet.findChild<QAbstractButton*>(QStringLiteral("report-reason-OTHER"))->click();
    EXPECT_TRUE(send->isEnabled());
    auto* note = sheet.findChild<qm::QMTextField*>(QStringLiteral("report-note"));
    auto* count = sheet.findChild<QLabel*>(QStringLiteral("report-note-count"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(), QStringLiteral("0/500"));
    note->setText(QString(600, QLatin1Char('x')));
    EXPECT_EQ(note->text().size(), 500) << "at most 500 characters";
    EXPECT_EQ(count->text(), QStringLiteral("500/500"));
    note->setText(QStringLiteral("  rude  "));
    EXPECT_EQ(count->text(), QStringLiteral("8/500"));
    send->click();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->reason, QStringLiteral("OTHER"));
    EXPECT_EQ(picked->note, QStringLiteral("rude"));

    auto shown = qm::showReportReasonSheet(QStringLiteral("Report Ada's name"));
    ASSERT_TRUE(screen.waitFor("report-reason-sheet"));
    screen.shot(QStringLiteral("account/report-reason-sheet"));
    ASSERT_TRUE(screen.click("report-cancel"));
    EXPECT_TRUE(screen.waitUntil([&] { return !screen.find("report-reason-sheet"); }));
}
