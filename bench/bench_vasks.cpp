// The Vasks tab reloading from saved answers, measured in one run: from load() to the next
// painted frame that shows the reloaded list, with 10 pages shown before the reload (500 Vasks,
// all 10 read again) against 1 page (50 Vasks). The pages answer at once from memory, as saved
// answers do. Targets: 10 pages <= 3x 1 page and <= 150 ms.
#include "app/features/vasks/controllers/vasks_controller.h"
#include "app/features/vasks/views/vasks_view.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "theme/theme_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRuns = 9;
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

class PaintWatch : public QObject
{
public:
    qint64 paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

bool spinUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kWaitLimitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct Tab
{
    std::shared_ptr<qm::VasksController> controller;
    QWidget window;
    PaintWatch watch;

    explicit Tab(qint64 pages)
    {
        const qint64 total = pages * qm::VasksController::pageSize;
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
        qApp->installEventFilter(&watch);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ~Tab() { qApp->removeEventFilter(&watch); }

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
        return timer.nsecsElapsed() / 1e6;
    }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

Tab* bigTab = nullptr;

void BM_ReloadTenPages(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bigTab->reload());
}
BENCHMARK(BM_ReloadTenPages)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qm::ThemeHost::instance().setBrightness(qm::Brightness::light);
    std::vector<double> big, one;
    {
        Tab ten(kBigPages);
        bigTab = &ten;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        ten.reload();
        for (int i = 0; i < kRuns; ++i)
            big.push_back(ten.reload());
        bigTab = nullptr;
    }
    {
        Tab single(1);
        single.reload();
        for (int i = 0; i < kRuns; ++i)
            one.push_back(single.reload());
    }
    const double tenPages = median(big);
    const double onePage = median(one);
    std::printf("Vasks tab reload from saved answers, %lld pages (%lld Vasks): %.1f ms (target <= %.0f ms)\n",
                static_cast<long long>(kBigPages),
                static_cast<long long>(kBigPages * qm::VasksController::pageSize), tenPages, kTargetMs);
    std::printf("Vasks tab reload from saved answers, 1 page (50 Vasks):    %.1f ms\n", onePage);
    std::printf("reload ratio: %.2fx (target <= %.0fx)\n", onePage > 0 ? tenPages / onePage : 0.0,
                kRatioTarget);
    benchmark::Shutdown();
    return 0;
}
