// The Vasks tab reloading from saved answers, measured in one run: from load() to the next
// painted frame that shows the reloaded list, with 10 pages shown before the reload (500 Vasks,
// all 10 read again) against 1 page (50 Vasks). The pages answer at once from memory, as saved
// answers do. The two tabs are open side by side and take turns. Targets: 10 pages <= 3x 1 page
// and <= 150 ms.
#include "bench_figures.h"
#include "app/features/vasks/controllers/vasks_controller.h"
#include "app/features/vasks/views/vasks_view.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "theme/theme_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A reload takes a few milliseconds, so the median of 11 turns moved with whatever else the
// machine ran (0.91x to 11.95x in one loaded run); 41 turns take about two seconds.
constexpr int kRuns = 41;
constexpr int kWaitLimitMs = 20000;
constexpr qint64 kBigPages = 10;
constexpr double kRatioTarget = 3.0;
constexpr double kTargetMs = 150.0;

qm::api::VaskSummary benchVask(qint64 n)
{
    static const char* const kinds[] = {"GROUP", "CLASS", "INSTITUTION", "CLASS"};
    static const char* const roles[] = {"STUDENT", "OWNER", "COORDINATOR", "TUTOR"};
    qm::api::VaskSummary v;
    v.id = QStringLiteral("bench-vask-%1").arg(n);
    v.kind = QString::fromLatin1(kinds[n % 4]);
    v.role = QString::fromLatin1(roles[(n / 4) % 4]);
    v.title = QStringLiteral("Vask number %1").arg(n);
    v.subtitle = QStringLiteral("Subtitle of %1").arg(n);
    v.targetKey = n % 4 == 0 ? QStringLiteral("group") : QStringLiteral("class");
    v.targetId = *v.id;
    v.questionCount = 40 + n % 60;
    v.vettedCount = 20 + n % 20;
    v.topicCount = 5 + n % 7;
    v.topicsBelowMinimum = n % 3;
    v.waiting = n % 97 == 0;
    v.archived = false;
    return v;
}

// Page `page` of `total` Vasks, at once.
QCoro::Task<qm::api::VaskFeed> benchPage(qint64 page, qint64 total)
{
    qm::api::VaskFeed feed;
    std::vector<qm::api::VaskSummary> items;
    for (qint64 i = page * qm::VasksController::pageSize;
         i < std::min(total, (page + 1) * qm::VasksController::pageSize); ++i)
        items.push_back(benchVask(i));
    feed.items = std::move(items);
    feed.page = page;
    feed.size = qm::VasksController::pageSize;
    feed.total = total;
    feed.minQuestionsPerTopic = 5;
    feed.archivedCount = 0;
    co_return feed;
}

// Counts the paints of one window's widgets (the other tab's frames are not this one's).
class PaintWatch : public QObject
{
public:
    QWidget* window = nullptr;
    qint64 paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !window) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == window || window->isAncestorOf(widget))) ++paints;
        return false;
    }
};

bool spinUntil(const std::function<bool()>& done) { return qm::bench::spinUntil(done, kWaitLimitMs); }

struct Tab
{
    std::shared_ptr<qm::VasksController> controller;
    QWidget window;
    PaintWatch watch;

    explicit Tab(qint64 pages) : _total(pages * qm::VasksController::pageSize)
    {
        const qint64 total = _total;
        qm::VasksController::Deps deps;
        deps.page = [total](qint64 page, qm::CachePolicy) { return benchPage(page, total); };
        deps.clock = &qm::Clock::instance();
        controller = std::make_shared<qm::VasksController>(deps);
        controller->onInit();
        spinUntil(
            [&] { return controller->feed.peek().value.has_value() && !controller->feed.peek().loading; });
        // As many pages shown as the reload reads again.
        qm::VasksData data = *controller->feed.peek().value;
        while (data.pagesLoaded < pages) {
            auto next = benchPage(data.pagesLoaded, total);
            std::optional<qm::api::VaskFeed> answer;
            auto take = [](QCoro::Task<qm::api::VaskFeed> task,
                           std::optional<qm::api::VaskFeed>* out) -> QCoro::Task<> {
                *out = co_await std::move(task);
            };
            auto running = take(std::move(next), &answer);
            spinUntil([&] { return answer.has_value(); });
            qm::VasksController::addNew(data.vasks,
                                        answer->items.value_or(std::vector<qm::api::VaskSummary>{}));
            ++data.pagesLoaded;
        }
        controller->feed.setValue(data);
        controller->courseLimit.set(int(total)); // every course card shown
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new qm::VasksView(controller, nullptr));
        window.resize(1280, 720);
        window.show();
        watch.window = &window;
        qApp->installEventFilter(&watch);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ~Tab() { qApp->removeEventFilter(&watch); }

    const qint64 _total;

    // From load() to the painted frame after the reload.
    double reload()
    {
        QElapsedTimer timer;
        timer.start();
        controller->load();
        if (!spinUntil([&] {
                const auto& s = controller->feed.peek();
                return !s.loading && !s.refreshing;
            }))
            return -1;
        const qint64 before = watch.paints;
        window.update();
        if (!spinUntil([&] { return watch.paints > before; })) return -1;
        const double ms = timer.nsecsElapsed() / 1e6;
        // The rows the reload replaced go with the event loop, as between two reloads in the app.
        qm::bench::runEventLoop();
        const auto& value = controller->feed.peek().value;
        if (!value || qint64(value->vasks.size()) != _total) {
            std::fprintf(stderr, "the reload shows %zu Vasks, not %lld\n", value ? value->vasks.size() : 0,
                         static_cast<long long>(_total));
            return -1;
        }
        return ms;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qm::ThemeHost::instance().setBrightness(qm::Brightness::light);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;
    qm::bench::Turns turns;
    {
        Tab ten(kBigPages);
        Tab single(1);
        turns = qm::bench::alternate(kRuns, [&] { return ten.reload(); }, [&] { return single.reload(); });
    }
    qm::bench::runEventLoop();
    qm::bench::reportAtMost("Vasks tab reload from saved answers, " + std::to_string(kBigPages) + " pages (" +
                                std::to_string(kBigPages * qm::VasksController::pageSize) + " Vasks)",
                            turns.ours, kTargetMs, " ms", 1);
    qm::bench::reportPlain("Vasks tab reload from saved answers, 1 page (50 Vasks)", turns.peer, " ms", 1);
    qm::bench::reportAtMost("Vasks reload ratio, 10 pages over 1", turns.ratio, kRatioTarget, "x");
    return qm::bench::summary();
}
