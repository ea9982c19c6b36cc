// The vetting queue when a course queue answers 5,000 questions at once (a server that ignores
// the page size): from the answer to the first painted frame of the queue screen, and a scroll
// from top to bottom (frame times), each against the same entries shown as plain one-line rows in
// the same long list; and how many cards are alive against how many fit the view. Targets: first
// frame <= 2x and <= 300 ms; 95th-percentile frame <= 1.5x and <= 16 ms; cards alive <= twice
// what fits the view. The two sides take turns, each first frame on a freshly made screen;
// medians and spreads.
#include "bench_figures.h"
#include "app/core/screen/bind_long_list.h"
#include "app/features/vetting/controllers/vetting_queue_controller.h"
#include "app/features/vetting/views/vetting_queue_view.h"
#include "app/features/vetting/widgets/vetting_card.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"
#include "widgets/qm_long_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kQuestions = 5000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrameStep = 240;
constexpr int kFirstFrameTurns = 7;
constexpr int kScrollTurns = 3;

std::vector<qm::VettingQuestion> questions()
{
    std::vector<qm::VettingQuestion> all;
    all.reserve(kQuestions);
    for (int i = 0; i < kQuestions; ++i) {
        qm::VettingQuestion q;
        q.id = QStringLiteral("bench-q-%1").arg(i);
        q.stem = QStringLiteral("Question %1: which statement about the mole is correct?").arg(i);
        q.difficulty = i % 3 == 0 ? QStringLiteral("EASY") : QStringLiteral("HARD");
        for (int o = 0; o < 4; ++o) {
            qm::VetOption option;
            option.body = QStringLiteral("Option %1 of question %2").arg(o).arg(i);
            option.isCorrect = o == 0;
            q.options.push_back(option);
        }
        q.correctAnswer = QStringLiteral("A");
        q.canEdit = true;
        all.push_back(std::move(q));
    }
    return all;
}

bool waitPaint(QWidget* widget)
{
    struct Seen : QObject
    {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) painted = true;
            return false;
        }
    } seen;
    widget->installEventFilter(&seen);
    QElapsedTimer limit;
    limit.start();
    while (!seen.painted && limit.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    widget->removeEventFilter(&seen);
    return seen.painted;
}

// Scrolls top to bottom; each frame's time is added to `frames`.
void scroll(QAbstractItemView* view, qm::bench::Samples& frames, int* aliveMax)
{
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(0);
    qm::bench::runEventLoop();
    QElapsedTimer timer;
    while (bar->value() < bar->maximum()) {
        timer.start();
        bar->setValue(bar->value() + kFrameStep);
        view->viewport()->repaint();
        QApplication::processEvents();
        // Redrawn cards leave their old contents for deletion, as the event loop would.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frames.add(timer.nsecsElapsed() / 1e6);
        if (aliveMax) {
            // The rows are the viewport's own children; the ones shown are alive.
            int alive = 0;
            for (QObject* child : view->viewport()->children())
                if (auto* row = qobject_cast<QWidget*>(child); row && row->isVisible()) ++alive;
            *aliveMax = std::max(*aliveMax, alive);
        }
    }
}

// The queue screen over a controller that is handed the answer directly.
struct Queue
{
    qm::ServiceRegistry registry;
    std::shared_ptr<qm::VettingQueueController> controller;
    std::unique_ptr<QWidget> window;
    qm::QMLongList* list = nullptr;
};

std::unique_ptr<Queue> openQueue()
{
    auto q = std::make_unique<Queue>();
    qm::VettingQueueArgs args;
    args.vettingCourseId = QStringLiteral("bench-course");
    qm::VettingQueueController::Deps deps;
    // A tutor who may vet, answered at once.
    deps.fetchRights = []() -> QCoro::Task<qm::VettingQueueController::Rights> {
        co_return qm::VettingQueueController::Rights{false, true};
    };
    q->controller = std::make_shared<qm::VettingQueueController>(std::move(deps), args);
    q->registry.put(q->controller, QStringLiteral("bench-course"));
    qm::RouteContext route;
    route.registry = &q->registry;
    route.arguments = QVariantMap{{QStringLiteral("vettingCourseId"), QStringLiteral("bench-course")}};
    q->window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(q->window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new qm::VettingQueueView(route));
    q->window->resize(kWidth, kHeight);
    q->window->show();
    QApplication::processEvents();
    q->list = q->window->findChild<qm::QMLongList*>(QStringLiteral("vet-list"));
    return q;
}

double answerToFrame(Queue& q, std::vector<qm::VettingQuestion> page)
{
    QElapsedTimer timer;
    timer.start();
    q.controller->totalWaiting.set(qint64(page.size()));
    q.controller->questions.set(std::move(page));
    q.controller->phase.set(qm::VettingPhase::ready);
    waitPaint(q.list->viewport());
    return timer.nsecsElapsed() / 1e6;
}

// The same entries as plain one-line rows in the same list.
struct Plain
{
    std::unique_ptr<QWidget> window;
    qm::QMLongList* list = nullptr;
    std::unique_ptr<qm::QMLongListModel> model;
};

std::unique_ptr<Plain> openPlain()
{
    auto p = std::make_unique<Plain>();
    qm::QMLongListRows rows;
    rows.create = [] { return new QLabel; };
    rows.bind = [](QWidget* row, const qm::QMListItem& item) {
        static_cast<QLabel*>(row)->setText(item.text);
    };
    p->window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(p->window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    p->list = new qm::QMLongList(rows);
    p->model = std::make_unique<qm::QMLongListModel>();
    p->list->setModel(p->model.get());
    layout->addWidget(p->list);
    p->window->resize(kWidth, kHeight);
    p->window->show();
    QApplication::processEvents();
    return p;
}

double plainToFrame(Plain& p, const std::vector<qm::VettingQuestion>& page)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<qm::QMListItem> items;
    items.reserve(page.size());
    for (const auto& q : page)
        items.push_back({q.id, QVariant(), q.stem});
    p.model->setItems(std::move(items));
    waitPaint(p.list->viewport());
    return timer.nsecsElapsed() / 1e6;
}

// For profiling the first frame alone: --benchmark_filter=VettingFirstFrame.
void BM_VettingFirstFrame(benchmark::State& state)
{
    const auto page = questions();
    for (auto _ : state) {
        auto queue = openQueue();
        benchmark::DoNotOptimize(answerToFrame(*queue, page));
        queue.reset();
        qm::bench::runEventLoop();
    }
}
BENCHMARK(BM_VettingFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_VettingCardScroll(benchmark::State& state)
{
    auto q = openQueue();
    answerToFrame(*q, questions());
    QScrollBar* bar = q->list->verticalScrollBar();
    for (auto _ : state) {
        if (bar->value() >= bar->maximum()) bar->setValue(0);
        bar->setValue(bar->value() + kFrameStep);
        q->list->viewport()->repaint();
    }
}
BENCHMARK(BM_VettingCardScroll)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;

    const auto page = questions();
    const qm::bench::Turns first = qm::bench::alternate(
        kFirstFrameTurns,
        [&] {
            auto queue = openQueue();
            const double ms = answerToFrame(*queue, page);
            queue.reset();
            qm::bench::runEventLoop();
            return ms;
        },
        [&] {
            auto plain = openPlain();
            const double ms = plainToFrame(*plain, page);
            plain.reset();
            qm::bench::runEventLoop();
            return ms;
        });

    // Each scroll's 95th-percentile frame is one sample.
    qm::bench::Samples queueP95, plainP95, p95Ratio;
    std::size_t frameCount = 0;
    int alive = 0, fit = 1;
    for (int turn = 0; turn < kScrollTurns; ++turn) {
        qm::bench::Samples queueFrames, plainFrames;
        {
            auto plain = openPlain();
            plainToFrame(*plain, page);
            scroll(plain->list, plainFrames, nullptr);
        }
        qm::bench::runEventLoop();
        {
            auto queue = openQueue();
            answerToFrame(*queue, page);
            scroll(queue->list, queueFrames, &alive);
            const int viewport = queue->list->viewport()->height();
            int cardHeight = 0;
            for (auto* card : queue->list->viewport()->findChildren<qm::VettingCard*>())
                cardHeight = std::max(cardHeight, card->height());
            fit = cardHeight > 0 ? (viewport + cardHeight - 1) / cardHeight + 1 : 1;
        }
        qm::bench::runEventLoop();
        frameCount = queueFrames.count();
        queueP95.add(queueFrames.percentile(95));
        plainP95.add(plainFrames.percentile(95));
        if (plainP95.values.back() > 0) p95Ratio.add(queueP95.values.back() / plainP95.values.back());
    }

    std::printf("vetting queue, a course queue answering %d questions, %dx%d:\n", kQuestions, kWidth, kHeight);
    qm::bench::reportAtMost("vetting queue: answer to first painted frame", first.ours, 300, " ms", 1);
    qm::bench::reportPlain("plain one-line rows: answer to first painted frame", first.peer, " ms", 1);
    qm::bench::reportAtMost("vetting queue: first frame ratio over plain rows", first.ratio, 2, "x");
    std::printf("scroll top to bottom, %zu frames of %d px, %d times\n", frameCount, kFrameStep, kScrollTurns);
    qm::bench::reportAtMost("vetting queue: 95th-percentile frame", queueP95, 16, " ms");
    qm::bench::reportPlain("plain rows: 95th-percentile frame", plainP95, " ms");
    qm::bench::reportAtMost("vetting queue: 95th-percentile frame ratio over plain rows", p95Ratio, 1.5, "x");
    qm::bench::reportValueAtMost("vetting queue: cards alive at most (" + std::to_string(fit) + " fit the view)",
                                 alive, 2 * fit, "", 0);
    return qm::bench::summary();
}
