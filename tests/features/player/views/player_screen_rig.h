#pragma once
// The player screen's test bench: the real player page (its binding's controller over the real
// attempt service, the real HTTP client and a database in a temporary folder) opened through
// the screen harness against the fake service. Each test serves an attempt of its own under
// "/api/v1/attempts/<id>" (questions, sections, time, what the server holds, failures), and the
// result page is a plain page that shows which attempt it was opened for.
#include "app/core/attempts/attempt_service.h"
#include "app/core/cache/network_status_service.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/preferences/test_player_preference_service.h"
#include "app/core/preferences/vasker_preference_service.h"
#include "app/core/seams/question_figure_store.h"
#include "app/core/session/token_storage_service.h"
#include "app/features/player/controllers/test_player_controller.h"
#include "app/features/player/views/test_player_view.h"
#include "box_settle.h"
#include "local_db_test_support.h"
#include "qt_printers.h"
#include "screen_harness.h"

#include "platform/state/binding.h"
#include "platform/state/navigator.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"
#include "quillmere_api_client/api/attempts_api.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>

namespace qm::playerview {

using namespace std::chrono_literals;

inline const QString kPlayerPattern = QStringLiteral("/home/test/:testId/attempt/:attemptId");
inline const QString kResultPattern = QStringLiteral("/home/test/:testId/attempt/:attemptId/result");

inline QString playerPath(const QString& attemptId, bool flash = false)
{
    return QStringLiteral("/home/test/t-") + attemptId +
                          QStringLiteral("/attempt/") + attemptId +
                                         (flash ? QStringLiteral("?flash=1") : QString());
}

// Questions as a class sees them, taken in turn by position; in each, the first option is right.
struct RigChoice
{
    const char* stem;
    const char* options[3];
};
inline constexpr RigChoice kRigChoices[] = {
    {"What is the SI unit of force?", {"The newton", "The joule", "The watt"}},
    {"Which organelle releases energy from food in a cell?", {"The mitochondrion", "The ribosome", "The nucleus"}},
    {"What is the chemical formula of water?", {"H\u2082O", "CO\u2082", "NaCl"}},
    {"A car covers 100 m in 5 s. What is its average speed?", {"20 m/s", "500 m/s", "0.05 m/s"}},
    {"Which gas do plants take in for photosynthesis?", {"Carbon dioxide", "Oxygen", "Nitrogen"}},
    {"What is the pH of pure water at 25 \u00B0C?", {"7", "1", "14"}},
};
inline constexpr const char* kRigPrompts[] = {
    "Explain why a ball thrown upwards slows down as it rises.",
    "Describe what happens to the particles of ice as it melts.",
    "State Newton's first law of motion in your own words.",
};

// A choice question "<id>" with options "<id>-a", "<id>-b", "<id>-c" ("-a" is right).
inline QJsonObject choiceQuestion(const QString& id, int position, const QString& stem = {})
{
    const RigChoice& shown = kRigChoices[std::size_t(position) % std::size(kRigChoices)];
    QJsonArray options;
    int at = 0;
    for (const char* letter : {"a", "b", "c"}) {
        options.append(QJsonObject{{"id", QString(id + "-" + letter)},
                                   {"label", QString(QChar(char16_t(u'A' + at)))},
                                   {"body", QString::fromUtf8(shown.options[at])},
                                   {"position", at}});
        ++at;
    }
    return QJsonObject{{"questionId", id},
                       {"position", position},
                       {"questionType", "MCQ"},
                       {"stem", stem.isEmpty() ? QString::fromUtf8(shown.stem) : stem},
                       {"options", options}};
}

inline QJsonObject typedQuestion(const QString& id, int position,
                                 const QString& type = QStringLiteral("SHORT_ANSWER"))
{
    return QJsonObject{{"questionId", id},
                       {"position", position},
                       {"questionType", type},
                       {"stem", QString::fromUtf8(kRigPrompts[std::size_t(position) % std::size(kRigPrompts)])}};
}

inline QJsonObject inPassage(QJsonObject question, const QString& stimulus, const QString& title,
                             const QString& content, std::optional<int> gap = std::nullopt)
{
    question.insert("stimulusId", stimulus);
    question.insert("stimulusTitle", title);
    question.insert("stimulusContent", content);
    if (gap) question.insert("clozeGap", *gap);
    return question;
}

inline QJsonObject section(int position, const QString& name, int first, int last)
{
    return QJsonObject{{"position", position},
                       {"name", name},
                       {"firstPosition", first},
                       {"lastPosition", last},
                       {"marksPerQuestion", 1}};
}

inline const QString kFigureId = QStringLiteral("5b0c9a3e-2f4d-4c1a-9e7b-1d2c3b4a5f60");

// Figures drawn on the spot: a labelled triangle for any asset id.
class DrawnFigureStore : public QuestionFigureStore
{
public:
    QCoro::Task<std::optional<HeldFigure>> figure(QString) override
    {
        QImage image(360, 200, QImage::Format_ARGB32);
        image.fill(QColor(0xF7, 0xF9, 0xFD));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x2F, 0x6F, 0xED), 3));
        painter.drawPolygon(QPolygonF({QPointF(40, 170), QPointF(320, 170), QPointF(40, 30)}));
        painter.setPen(QColor(0x13, 0x17, 0x2A));
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        painter.drawText(QPointF(170, 192), QStringLiteral("8 cm"));
        painter.drawText(QPointF(8, 105), QStringLiteral("6 cm"));
        painter.drawText(QPointF(190, 95), QStringLiteral("x"));
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        HeldFigure held;
        held.bytes = bytes;
        held.credit = QStringLiteral("Drawn for the class");
        co_return held;
    }
    std::optional<QString> creditFor(const QString&) const override
    {
        return QStringLiteral("Drawn for the class");
    }
    QCoro::Task<bool> discard(QString) override { co_return false; }
    Rx<int>& revision() override { return _revision; }

private:
    Rx<int> _revision{0};
};

// A test that shows what the player is for: two sections, a cloze passage, a figure and math.
inline QJsonArray showcaseQuestions()
{
    const QString cloze = QStringLiteral(
        "Plants make their own food by **photosynthesis**. In the leaves, chlorophyll absorbs (1) ___ "
        "and the plant turns carbon dioxide and water into glucose, giving off (2) ___ as a by-product. "
        "The glucose is stored as (3) ___ or used for respiration.");
    QJsonArray out;
    out.append(
        choiceQuestion(QStringLiteral("m1"), 0, QStringLiteral("Solve for $x$: $$\\frac{2x + 3}{5} = 3$$")));
    QJsonObject figure = choiceQuestion(
        QStringLiteral("m2"), 1,
                       QStringLiteral("The right triangle below has legs of 6 cm and 8 cm. "
                                                       "How long is the side marked $x$?\n\n![triangle](asset:") +
                                      kFigureId + QStringLiteral(")"));
    QJsonArray options;
    const char* bodies[] = {"$10$ cm", "$\\sqrt{28}$ cm", "$14$ cm", "$48$ cm"};
    for (int i = 0; i < 4; ++i)
        options.append(QJsonObject{{"id", QString(QStringLiteral("m2-") + QChar(char16_t(u'a' + i)))},
                                    {"body", QString::fromUtf8(bodies[i])}});
    figure.insert("options", options);
    out.append(figure);
    out.append(
        inPassage(choiceQuestion(QStringLiteral("r1"), 2, QStringLiteral("Which word fills gap (1)?")),
                                 QStringLiteral("s-photo"), QStringLiteral("How plants feed"), cloze, 1));
    out.append(inPassage(typedQuestion(
        QStringLiteral("r2"), 3), QStringLiteral("s-photo"), QStringLiteral("How plants feed"), cloze, 2));
    out.append(
        inPassage(typedQuestion(QStringLiteral("r3"), 4, QStringLiteral("THEORY")),
                                QStringLiteral("s-photo"), QStringLiteral("How plants feed"), cloze, 3));
    return out;
}

inline QJsonArray showcaseSections()
{
    QJsonObject reading = section(1, QStringLiteral("Reading"), 2, 4);
    reading.insert("instructions", QStringLiteral("Read the passage, then answer every question."));
    reading.insert("requested", 5);
    reading.insert("supplied", 3);
    return QJsonArray{section(0, QStringLiteral("Mathematics"), 0, 1), reading};
}

// One attempt the fake service serves; guarded, since the server's threads read and write it.
struct ServedAttempt
{
    std::mutex mutex;
    QString id;
    QJsonArray questions;
    QJsonArray sections;
    std::optional<QString> startedAt;
    std::optional<int> timeLimitSeconds;
    std::optional<QString> deadlineAt;
    std::optional<QString> serverNow;
    std::map<QString, std::pair<std::optional<QString>, std::optional<QString>>> held; // option, text
    std::set<QString> wrongVerdict; // options judged wrong are all but "-a"
    bool timeOver = false;
    bool submitted = false;
    int handIns = 0;
    int submitFailures = 0;
    std::set<QString> noVerdict;
};

class PlayerScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        network = std::make_shared<NetworkStatusService>();
        qm::dbtest::finish(tokens->saveTokens(QStringLiteral("access"), QStringLiteral("refresh"), true));
        ApiHttpClient::Options clientOptions;
        clientOptions.adapter = std::make_shared<NetworkSendAdapter>(QUrl(screen.baseUrl()));
        clientOptions.registry = &screen.registry();
        clientOptions.returnToSignIn = [] {};
        client = std::make_unique<ApiHttpClient>(tokens, clientOptions);
        const auto transport = client->transport();
        AttemptService::Options options;
        options.networkStatus = network;
        options.clock = &screen.clock();
        attempts = std::make_shared<AttemptService>(std::make_shared<qm::api::AttemptsApi>(transport),
                                                    temp.db, transport, options);
        box = KeyValueBox::open(folder.path(), QStringLiteral("default"));
        preferences = std::make_shared<TestPlayerPreferenceService>(*box);
        vaskerPreferences = std::make_shared<VaskerPreferenceService>(*box);
        ServiceRegistry& registry = screen.registry();
        registry.put<AttemptService>(attempts);
        registry.put<TestPlayerPreferenceService>(preferences);
        registry.put<VaskerPreferenceService>(vaskerPreferences);
        registry.put<NetworkStatusService>(network);
        registry.put<QuestionFigureStore>(std::make_shared<DrawnFigureStore>());
        screen.setRoutes({playerEntry(), resultEntry(), pageEntry(QStringLiteral("/home/flash"), QStringLiteral("flash-home")),
                          pageEntry(QStringLiteral("/home/tests"), QStringLiteral("tests-home"))});
        QDir().mkpath(QDir(test::ScreenHarness::shotsDir()).filePath(QStringLiteral("player")));
    }

    void TearDown() override
    {
        // The page goes first, with its controller and whatever it still waits for.
        screen.navigator().replaceAll(QStringLiteral("/home/flash"));
        screen.settle();
        // Answers still on their way reach the service before it goes with the harness's clock. The
        // demo service stops first: a save held on a gate that never opens ends with a connection
        // error now, as when the network goes away, instead of in the next test of the process.
        screen.service().stop();
        EXPECT_TRUE(screen.waitUntil([this] { return !attempts->sendsUnderWay(); }));
        // A save that failed just now waits for a retry on the harness's clock, which the box's
        // flush below moves on: a retry started there would still be running when the service's
        // clock goes with the harness, and would end in the next test of the process.
        attempts->stopAutomaticSends();
        qm::testing::settleBox(*box);
    }

    RouteEntry playerEntry()
    {
        RouteEntry entry;
        entry.pattern = kPlayerPattern;
        entry.binding = makeBinding([this](const RouteContext& route) {
            ServiceRegistry* registry = &route.services();
            Navigator* navigator = route.navigator;
            Clock* clock = &route.clock();
            const QString testId = route.param(QStringLiteral("testId"));
            const QString attemptId = route.param(QStringLiteral("attemptId"));
            const bool flash = route.param(QStringLiteral("flash")) == QStringLiteral("1");
            const bool go = flash && goFlow;
            registry->lazyPut<TestPlayerController>(
                [this, registry, navigator, clock, testId, attemptId, flash, go] {
                    auto deps = TestPlayerController::Deps::fromRegistry(registry, navigator, testId,
                                                                         attemptId, flash, go);
                    deps.clock = clock;
                    deps.infoNotice = [this](const QString& text) { notices.push_back(text); };
                    return std::make_shared<TestPlayerController>(std::move(deps));
                },
                attemptId);
        });
        entry.view = [](const RouteContext& route) -> QWidget* { return new TestPlayerView(route); };
        return entry;
    }

    static RouteEntry resultEntry()
    {
        RouteEntry entry;
        entry.pattern = kResultPattern;
        entry.view = [](const RouteContext& route) -> QWidget* {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("result-page"));
            auto* label = new QLabel(route.param(QStringLiteral("attemptId")), page);
            label->setObjectName(QStringLiteral("result-attempt"));
            (new QVBoxLayout(page))->addWidget(label);
            return page;
        };
        return entry;
    }

    // The flash home, where a go-flow session that was left goes back to.
    // A plain page named `name` at `pattern` (the flash page, the tests list).
    static RouteEntry pageEntry(const QString& pattern, const QString& name)
    {
        RouteEntry entry;
        entry.pattern = pattern;
        entry.view = [name](const RouteContext&) -> QWidget* {
            auto* page = new QWidget;
            page->setObjectName(name);
            return page;
        };
        return entry;
    }

    // Serves attempt `id` with these questions (untimed unless the test sets the time).
    std::shared_ptr<ServedAttempt> serve(const QString& id, QJsonArray questions, QJsonArray sections = {})
    {
        auto served = std::make_shared<ServedAttempt>();
        served->id = id;
        served->questions = std::move(questions);
        served->sections = std::move(sections);
        const std::string base = "/api/v1/attempts/" + id.toStdString();
        test::FakeService& service = screen.service();
        service.route("GET", base, [served](const test::FakeRequest&) {
            std::lock_guard lock(served->mutex);
            return test::FakeResponse::json(200, attemptJson(*served));
        });
        service.route("PUT", base + "/answers", [served](const test::FakeRequest& r) {
            std::lock_guard lock(served->mutex);
            if (served->timeOver) return test::FakeResponse::error(409, "TIME_UP", "The time is over.");
            const QJsonObject body = r.json.object();
            const QString question = body.value("questionId").toString();
            auto& value = served->held[question];
            if (body.contains("selectedOptionId")) value.first = body.value("selectedOptionId").toString();
            if (body.contains("responseText")) value.second = body.value("responseText").toString();
            if (!value.first || served->noVerdict.count(question)) return test::FakeResponse::json(200, "{}");
            const bool right = value.first->endsWith("-a");
            return test::FakeResponse::json(200, right ? R"({"correct":true})" : R"({"correct":false})");
        });
        service.route("POST", base + "/submit", [served](const test::FakeRequest&) {
            std::lock_guard lock(served->mutex);
            if (served->submitFailures > 0) {
                --served->submitFailures;
                return test::FakeResponse::error(503, "UNAVAILABLE", "The service is busy.");
            }
            if (served->submitted)
                return test::FakeResponse::error(409, "ATTEMPT_SUBMITTED", "Handed in already.");
            served->submitted = true;
            ++served->handIns;
            int answered = 0;
            for (const auto& [question, value] : served->held)
                if (value.first || (value.second && !value.second->isEmpty())) ++answered;
            return test::FakeResponse::json(200, QJsonObject{{"attemptId", served->id},
                                                             {"gradedCount", answered},
                                                             {"pointsPossible", served->questions.size()}});
        });
        service.route("GET", base + "/result", [served](const test::FakeRequest&) {
            std::lock_guard lock(served->mutex);
            return test::FakeResponse::json(200, QJsonObject{{"attemptId", served->id}});
        });
        return served;
    }

    static QJsonObject attemptJson(const ServedAttempt& served)
    {
        QJsonArray out;
        for (const auto& value : served.questions) {
            QJsonObject q = value.toObject();
            const auto found = served.held.find(q.value("questionId").toString());
            if (found != served.held.end()) {
                if (found->second.first) q.insert("selectedOptionId", *found->second.first);
                if (found->second.second) q.insert("responseText", *found->second.second);
            }
            out.append(q);
        }
        QJsonObject attempt{{"id", served.id},  {"testId", QString("t-" + served.id)},
                            {"spaceId", "s1"},  {"status", served.submitted ? "SUBMITTED" : "IN_PROGRESS"},
                            {"questions", out}, {"sections", served.sections}};
        if (served.startedAt) attempt.insert("startedAt", *served.startedAt);
        if (served.timeLimitSeconds) attempt.insert("timeLimitSeconds", *served.timeLimitSeconds);
        if (served.deadlineAt) attempt.insert("deadlineAt", *served.deadlineAt);
        if (served.serverNow) attempt.insert("serverNow", *served.serverNow);
        return attempt;
    }

    // A server deadline `left` from the harness clock's now.
    void timed(ServedAttempt& served, std::chrono::milliseconds left)
    {
        const QDateTime now = screen.clock().now();
        served.serverNow = now.toString(Qt::ISODateWithMs);
        served.deadlineAt = now.addMSecs(left.count()).toString(Qt::ISODateWithMs);
    }

    // Opens the player on the attempt and waits until its questions (or its state) show.
    bool openPlayer(const QString& id, bool flash = false)
    {
        if (!screen.open(playerPath(id, flash))) return false;
        activate();
        return screen.waitUntil([this, id] {
            auto c = controller(id);
            // The page follows the controller on the next binding round.
            return c && !c->loading.peek() && !screen.find(QStringLiteral("player-loading"));
        });
    }

    // Key presses go to the focused widget: the window is the active one.
    void activate()
    {
        screen.window().activateWindow();
        QApplication::setActiveWindow(&screen.window());
    }

    std::shared_ptr<TestPlayerController> controller(const QString& id)
    {
        return screen.registry().findOrNull<TestPlayerController>(id);
    }

    TestPlayerView* view() { return qobject_cast<TestPlayerView*>(screen.page()); }

    // Advances the page clock in steps, letting the event loop run between them.
    void advance(std::chrono::milliseconds by, std::chrono::milliseconds step = 1000ms)
    {
        for (auto done = 0ms; done < by; done += step) {
            screen.fakeClock()->advance(std::min(step, by - done));
            screen.settle();
        }
    }

    test::ScreenHarness screen;
    qm::dbtest::TempDatabase temp;
    std::shared_ptr<TokenStorageService> tokens =
        std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
    std::unique_ptr<ApiHttpClient> client;
    std::shared_ptr<NetworkStatusService> network;
    std::shared_ptr<AttemptService> attempts;
    QTemporaryDir folder;
    std::unique_ptr<KeyValueBox> box;
    std::shared_ptr<TestPlayerPreferenceService> preferences;
    std::shared_ptr<VaskerPreferenceService> vaskerPreferences;
    bool goFlow = false;
    std::vector<QString> notices;
};

} // namespace qm::playerview
