// The test player on a 60-question test, measured in one run against the same screen holding
// plain text only:
// - open: from pushing the player's route to the first painted frame that shows its questions
//   (the attempt read through the real attempt service from an in-memory server, the device
//   database and the player's preferences in a temporary folder);
// - next: from the Right key to the next painted frame, in the scrolling layout and one
//   question at a time.
// The rich test has a formula in every stem and option and a figure in every fifth stem.
// The two kinds take turns; between two opens the event loop runs, so the pages closed are
// deleted as in the app. Targets: open <= 2x the plain screen and <= 150 ms; next <= 16 ms.
#include "bench_figures.h"
#include "app/core/attempts/attempt_service.h"
#include "app/core/local_db/app_database.h"
#include "app/core/preferences/test_player_preference_service.h"
#include "app/core/seams/question_figure_store.h"
#include "app/features/player/controllers/test_player_controller.h"
#include "app/features/player/question/question_card.h"
#include "app/features/player/views/test_player_view.h"
#include "platform/state/binding.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/api/attempts_api.h"
#include "theme/theme_host.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kQuestions = 60;
constexpr int kFigureEvery = 5;
constexpr int kOpenRuns = 9;
constexpr int kNextRuns = 21;
constexpr int kWaitLimitMs = 10000;
constexpr double kOpenRatioTarget = 2.0;
constexpr double kOpenTargetMs = 150.0;
constexpr double kNextTargetMs = 16.0;
const QString kFigure = QStringLiteral("7d1f0c2a-9b3e-4f5a-8c6d-2e1b0a9f8e7d");

QJsonArray questions(bool rich, const QString& prefix)
{
    QJsonArray out;
    for (int i = 0; i < kQuestions; ++i) {
        const QString id = prefix + QString::number(i);
        QString stem =
            rich ? QStringLiteral("A ball is thrown up at $u = %1\\,\\mathrm{m/s}$. Using "
                                             "$$h = ut - \\frac{1}{2}gt^2$$ find the height after $t = 2$ s.")
                                      .arg(i + 5)
                 : QStringLiteral("A ball is thrown up at %1 metres a second. Using the rule for the "
                                             "height over time, find the height after two seconds.")
                                      .arg(i + 5);
        if (rich && i % kFigureEvery == 0) stem += QStringLiteral("\n\n![the throw](asset:") + kFigure + ")";
        QJsonArray options;
        for (int o = 0; o < 4; ++o)
            options.append(QJsonObject{
                {"id", QString(id + "-" + QString::number(o))},
                {"body", rich ? QStringLiteral("$%1\\,\\mathrm{m}$ ($\\sqrt{%2}$)").arg(10 + o).arg(o + 2)
                              : QStringLiteral("%1 metres (about %2)").arg(10 + o).arg(o + 2)}});
        out.append(QJsonObject{{"questionId", id},
                               {"position", i},
                               {"questionType", "MCQ"},
                               {"stem", stem},
                               {"options", options}});
    }
    return out;
}

// The server in memory: every attempt "<kind>-<n>" reads as the rich or the plain test.
class MemoryServer : public qm::api::Transport
{
public:
    QCoro::Task<qm::api::RawResponse> send(qm::api::ApiRequest request) override
    {
        qm::api::RawResponse response;
        response.statusCode = 200;
        const QStringList parts = request.path.split(QLatin1Char('/'));
        if (request.method == "GET" && parts.size() == 5) {
            const QString id = parts[4];
            const bool rich = id.startsWith(QStringLiteral("rich"));
            QJsonObject attempt{{"id", id},
                                {"testId", "t"},
                                {"spaceId", "s"},
                                {"status", "IN_PROGRESS"},
                                {"questions", questions(rich, id + "-q")}};
            response.body = QJsonDocument(attempt).toJson(QJsonDocument::Compact);
        } else {
            response.body = "{}";
        }
        co_return response;
    }
};

class BenchFigures : public qm::QuestionFigureStore
{
public:
    BenchFigures()
    {
        QImage image(480, 240, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::blue, 3));
        painter.drawArc(QRect(40, 40, 400, 360), 0, 180 * 16);
        painter.end();
        QBuffer buffer(&_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    QCoro::Task<std::optional<qm::HeldFigure>> figure(QString) override
    {
        qm::HeldFigure held;
        held.bytes = _png;
        co_return held;
    }
    std::optional<QString> creditFor(const QString&) const override { return std::nullopt; }
    QCoro::Task<bool> discard(QString) override { co_return false; }
    qm::Rx<int>& revision() override { return _revision; }

private:
    QByteArray _png;
    qm::Rx<int> _revision{0};
};

// Counts paints of widgets inside a question card, and any paint in the window.
class PaintWatch : public QObject
{
public:
    qint64 cardPaints = 0;
    qint64 paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            for (QObject* o = watched; o; o = o->parent())
                if (qobject_cast<qm::QuestionCard*>(o)) {
                    ++cardPaints;
                    break;
                }
        }
        return false;
    }
};

bool spinUntil(const std::function<bool()>& done) { return qm::bench::spinUntil(done, kWaitLimitMs); }

struct Bench
{
    QTemporaryDir folder;
    qm::ServiceRegistry registry;
    std::shared_ptr<MemoryServer> server = std::make_shared<MemoryServer>();
    std::shared_ptr<qm::AppDatabase> db;
    std::shared_ptr<qm::AttemptService> attempts;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::TestPlayerPreferenceService> preferences;
    QWidget window;
    qm::Navigator* navigator = nullptr;
    PaintWatch watch;
    int opened = 0;

    Bench()
    {
        qm::AppDatabase::Options options;
        options.supportDir = folder.filePath(QStringLiteral("support"));
        options.documentsDir = folder.filePath(QStringLiteral("documents"));
        db = std::make_shared<qm::AppDatabase>(options);
        attempts =
            std::make_shared<qm::AttemptService>(std::make_shared<qm::api::AttemptsApi>(server), db, server);
        box = qm::KeyValueBox::open(folder.path(), QStringLiteral("default"));
        preferences = std::make_shared<qm::TestPlayerPreferenceService>(*box);
        registry.put<qm::AttemptService>(attempts);
        registry.put<qm::TestPlayerPreferenceService>(preferences);
        registry.put<qm::QuestionFigureStore>(std::make_shared<BenchFigures>());
        qm::RouteEntry player;
        player.pattern = QStringLiteral("/home/test/:testId/attempt/:attemptId");
        player.binding = qm::makeBinding([](const qm::RouteContext& route) {
            qm::ServiceRegistry* r = &route.services();
            qm::Navigator* nav = route.navigator;
            const QString attemptId = route.param(QStringLiteral("attemptId"));
            r->lazyPut<qm::TestPlayerController>(
                [r, nav, attemptId] {
                    return std::make_shared<qm::TestPlayerController>(
                        qm::TestPlayerController::Deps::fromRegistry(
                            r, nav, QStringLiteral("t"), attemptId, false, false));
                },
                attemptId);
        });
        player.view = [](const qm::RouteContext& route) -> QWidget* { return new qm::TestPlayerView(route); };
        qm::RouteEntry blank;
        blank.pattern = QStringLiteral("/blank");
        blank.view = [](const qm::RouteContext&) -> QWidget* { return new QWidget; };
        auto table = std::make_shared<qm::RouteTable>(std::vector<qm::RouteEntry>{player, blank}, blank);
        navigator = new qm::Navigator(table, registry);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(navigator);
        window.resize(1280, 720);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        qApp->installEventFilter(&watch);
        navigator->replaceAll(QStringLiteral("/blank"));
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    qm::TestPlayerController* controller(const QString& id)
    {
        return registry.findOrNull<qm::TestPlayerController>(id).get();
    }

    // Opens a fresh attempt of the kind; the time until its questions are painted.
    double open(bool rich, qm::PlayerLayout layout)
    {
        qm::PlayerLayout stored = layout;
        auto write = preferences->setLayout(stored);
        spinUntil([&] { return write.isReady(); });
        navigator->replaceAll(QStringLiteral("/blank"));
        spinUntil([&] { return !controller(lastId); });
        // The closed player's widgets go with the event loop, as between two opens in the app.
        qm::bench::runEventLoop();
        const QString id =
            (rich ? QStringLiteral("rich-") : QStringLiteral("plain-")) + QString::number(++opened);
        lastId = id;
        const qint64 before = watch.cardPaints;
        QElapsedTimer timer;
        timer.start();
        navigator->push(QStringLiteral("/home/test/t/attempt/") + id);
        if (!spinUntil([&] {
                auto* c = controller(id);
                return c && !c->loading.peek() && watch.cardPaints > before;
            }))
            return -1;
        return timer.nsecsElapsed() / 1e6;
    }

    // The time from the Right key to the next painted frame.
    double next()
    {
        auto* c = controller(lastId);
        // The key goes where a person's would: the player, which holds the focus.
        QWidget* focus = nullptr;
        for (QWidget* w : window.findChildren<QWidget*>(QStringLiteral("player")))
            if (w->isVisible()) focus = w;
        if (!focus) return -1;
        const int index = c->currentIndex.peek();
        const qint64 before = watch.paints;
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(focus, &release);
        if (!spinUntil([&] { return c->currentIndex.peek() != index && watch.paints > before; })) return -1;
        return timer.nsecsElapsed() / 1e6;
    }

    QString lastId;
};

Bench* bench = nullptr;

struct NextFigures
{
    qm::bench::Samples rich, plain;
};

NextFigures measureNext(qm::PlayerLayout layout)
{
    NextFigures figures;
    for (bool rich : {true, false}) {
        bench->open(rich, layout);
        for (int i = 0; i < kNextRuns; ++i) {
            (rich ? figures.rich : figures.plain).add(bench->next());
            // Let the scroll animation end before the next key, as a person would.
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 350)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qm::ThemeHost::instance().setBrightness(qm::Brightness::light);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;
    Bench b;
    bench = &b;

    const qm::bench::Turns open =
        qm::bench::alternate(kOpenRuns, [&] { return b.open(true, qm::PlayerLayout::continuous); },
                             [&] { return b.open(false, qm::PlayerLayout::continuous); });
    const NextFigures scrolling = measureNext(qm::PlayerLayout::continuous);
    const NextFigures single = measureNext(qm::PlayerLayout::oneAtATime);

    const std::string what = "player open, " + std::to_string(kQuestions) + " questions";
    qm::bench::reportAtMost(what + " with math and figures", open.ours, kOpenTargetMs, " ms", 1);
    qm::bench::reportPlain(what + " of plain text", open.peer, " ms", 1);
    qm::bench::reportAtMost("player open ratio, math over plain", open.ratio, kOpenRatioTarget, "x");
    qm::bench::reportAtMost("next question, scrolling, with math", scrolling.rich, kNextTargetMs, " ms");
    qm::bench::reportAtMost("next question, scrolling, plain", scrolling.plain, kNextTargetMs, " ms");
    qm::bench::reportAtMost("next question, one at a time, with math", single.rich, kNextTargetMs, " ms");
    qm::bench::reportAtMost("next question, one at a time, plain", single.plain, kNextTargetMs, " ms");
    b.navigator->replaceAll(QStringLiteral("/blank"));
    qm::bench::runEventLoop();
    return qm::bench::summary();
}
