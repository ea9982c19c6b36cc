// The curation editor over a library course of 40 modules x 8 subtopics x 6 points with every
// row open (2,280 rows): from a tick's answer (the whole curation, as the server sends it) to the
// painted frame, with a curation of 1,500 nodes against the same tree with an empty curation.
// The two editors are open side by side and tick in turns. Targets: <= 1.3x and <= 50 ms (the
// median of the ticks).
//
// A turn is one tick of each editor, the same step of the same cycle (tick a point, tick the next,
// untick the first, untick the second), so both sides do the same work but for the curation they
// hold. A tick takes a few milliseconds, so the program takes 151 turns (about three seconds; it
// took 41, whose spread was as wide as the distance to the target), after a warm-up of one whole
// cycle on each side (the first ticks measure rows and fill caches that every later tick finds
// ready). Three runs on two kept cores of a loaded machine gave the same median to 0.01x.
#include "bench_figures.h"
#include "app/features/curation/controllers/curation_editor_controller.h"
#include "app/features/curation/views/curation_editor_view.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"
#include "widgets/qm_long_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <coroutine>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kModules = 40;
constexpr int kSubtopics = 8;
constexpr int kPoints = 6;
constexpr int kHeld = 1500;
constexpr int kTicks = 151;
constexpr int kWarmupTicks = 4; // one cycle of the four steps
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kShownModule = kModules / 2; // the list is scrolled to it

using qm::api::CurationDetailDto;
using qm::api::CurationNodeDto;
using qm::api::CurationNodeDtoNodeTypeEnum;

QString benchModule(int m) { return QStringLiteral("m%1").arg(m); }
QString benchSubtopic(int m, int s) { return QStringLiteral("s%1-%2").arg(m).arg(s); }
QString benchPoint(int m, int s, int k) { return QStringLiteral("k%1-%2-%3").arg(m).arg(s).arg(k); }

CurationNodeDto benchNode(CurationNodeDtoNodeTypeEnum type, QString id, std::optional<QString> moduleId = {},
                          std::optional<QString> subtopicId = {})
{
    CurationNodeDto node;
    node.nodeType = type;
    node.title = QStringLiteral("Node ") + id;
    node.nodeId = std::move(id);
    node.moduleId = std::move(moduleId);
    node.subtopicId = std::move(subtopicId);
    return node;
}

// 1,500 nodes: a quarter of the modules whole, every other subtopic, then points (some inside
// rows ticked whole, so there are overlaps too).
std::vector<CurationNodeDto> benchHeldNodes()
{
    std::vector<CurationNodeDto> nodes;
    for (int m = 0; m < kModules; m += 4)
        nodes.push_back(benchNode(CurationNodeDtoNodeTypeEnum::MODULE, benchModule(m)));
    for (int m = 0; m < kModules; ++m)
        for (int s = 0; s < kSubtopics; s += 2)
            nodes.push_back(
                benchNode(CurationNodeDtoNodeTypeEnum::SUBTOPIC, benchSubtopic(m, s), benchModule(m)));
    for (int m = 0; m < kModules && int(nodes.size()) < kHeld; ++m)
        for (int s = 0; s < kSubtopics && int(nodes.size()) < kHeld; ++s)
            for (int k = 0; k < kPoints - 1 && int(nodes.size()) < kHeld; ++k)
                nodes.push_back(benchNode(CurationNodeDtoNodeTypeEnum::KP, benchPoint(m, s, k),
                                          benchModule(m), benchSubtopic(m, s)));
    return nodes;
}

// Holds the answer of a write until the bench lets it go.
struct BenchGate
{
    std::coroutine_handle<> waiting;
    bool open = false;
    struct Awaiter
    {
        BenchGate* gate;
        bool await_ready() const noexcept { return gate->open; }
        void await_suspend(std::coroutine_handle<> h) { gate->waiting = h; }
        void await_resume() const noexcept {}
    };
    void release()
    {
        open = true;
        if (auto h = waiting) {
            waiting = nullptr;
            h.resume();
        }
    }
};

struct BenchServer
{
    CurationDetailDto curation;
    std::shared_ptr<BenchGate> gate;
};

QCoro::Task<CurationDetailDto> benchGet(std::shared_ptr<BenchServer> server)
{
    co_return CurationDetailDto(server->curation);
}

QCoro::Task<qm::api::CurationDriftDto> benchDrift() { co_return qm::api::CurationDriftDto{}; }

QCoro::Task<CurationDetailDto> benchWrite(std::shared_ptr<BenchServer> server,
                                          qm::CurationEditorController::Refs refs, bool add)
{
    // The answer is ready before the gate opens: only taking it in is measured.
    auto nodes = server->curation.nodes.value_or(std::vector<CurationNodeDto>{});
    for (const auto& ref : refs) {
        if (add)
            nodes.push_back(benchNode(CurationNodeDtoNodeTypeEnum::KP, ref.nodeId));
        else
            std::erase_if(nodes, [&ref](const CurationNodeDto& n) { return n.nodeId == ref.nodeId; });
    }
    server->curation.nodes = std::move(nodes);
    CurationDetailDto answer = server->curation;
    auto waiting = BenchGate::Awaiter{server->gate.get()};
    co_await waiting;
    co_return answer;
}

QCoro::Task<std::vector<qm::api::ModuleDetail>> benchModules()
{
    std::vector<qm::api::ModuleDetail> modules;
    for (int m = 0; m < kModules; ++m) {
        qm::api::ModuleDetail module;
        module.id = benchModule(m);
        module.title = QStringLiteral("Module %1").arg(m);
        modules.push_back(module);
    }
    co_return modules;
}

struct Editor
{
    qm::ServiceRegistry registry;
    std::shared_ptr<BenchServer> server = std::make_shared<BenchServer>();
    std::shared_ptr<qm::CurationEditorController> controller;
    std::unique_ptr<QWidget> window;
    qm::QMLongList* list = nullptr;
};

bool benchWaitPaint(QWidget* widget)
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

std::unique_ptr<Editor> openEditor(std::vector<CurationNodeDto> held)
{
    auto e = std::make_unique<Editor>();
    e->server->curation.curationId = QStringLiteral("bench");
    e->server->curation.name = QStringLiteral("Bench curation");
    e->server->curation.libraryCourseId = QStringLiteral("bench-course");
    e->server->curation.nodes = std::move(held);
    auto server = e->server;
    qm::CurationEditorController::Deps deps;
    deps.get = [server](QString) { return benchGet(server); };
    deps.drift = [](QString) { return benchDrift(); };
    deps.addNodes = [server](QString, qm::CurationEditorController::Refs refs) {
        return benchWrite(server, std::move(refs), true);
    };
    deps.removeNodes = [server](QString, qm::CurationEditorController::Refs refs) {
        return benchWrite(server, std::move(refs), false);
    };
    deps.listModules = [](QString) { return benchModules(); };
    e->controller = std::make_shared<qm::CurationEditorController>(QStringLiteral("bench"), std::move(deps));
    e->registry.put(e->controller, QStringLiteral("bench"));
    QApplication::processEvents();
    // Every row open, with its children read.
    std::map<QString, std::vector<qm::api::SubtopicDetail>> subtopics;
    std::map<QString, std::vector<qm::api::KnowledgePointDetail>> points;
    QSet<QString> openModules;
    QSet<QString> openSubtopics;
    for (int m = 0; m < kModules; ++m) {
        openModules.insert(benchModule(m));
        for (int s = 0; s < kSubtopics; ++s) {
            qm::api::SubtopicDetail subtopic;
            subtopic.id = benchSubtopic(m, s);
            subtopic.title = QStringLiteral("Subtopic %1.%2").arg(m).arg(s);
            subtopics[benchModule(m)].push_back(subtopic);
            openSubtopics.insert(*subtopic.id);
            for (int k = 0; k < kPoints; ++k) {
                qm::api::KnowledgePointDetail point;
                point.id = benchPoint(m, s, k);
                point.title = QStringLiteral("Point %1.%2.%3").arg(m).arg(s).arg(k);
                points[*subtopic.id].push_back(point);
            }
        }
    }
    e->controller->subtopicsByModule.set(std::move(subtopics));
    e->controller->pointsBySubtopic.set(std::move(points));
    e->controller->expandedModules.set(openModules);
    e->controller->expandedSubtopics.set(openSubtopics);

    qm::RouteContext route;
    route.registry = &e->registry;
    route.params.insert(QStringLiteral("curationId"), QStringLiteral("bench"));
    e->window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(e->window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new qm::CurationEditorView(route));
    e->window->resize(kWidth, kHeight);
    e->window->show();
    e->list = e->window->findChild<qm::QMLongList*>(QStringLiteral("curation-list"));
    benchWaitPaint(e->list->viewport());
    // Mid-way down, at the top of a module, where rows of every level are in sight.
    for (const auto& item : e->list->listModel()->items())
        if (item.id.endsWith(QLatin1Char(':') + benchModule(kShownModule))) e->list->scrollToId(item.id);
    benchWaitPaint(e->list->viewport());
    return e;
}

// The measured part of a tick: the answer let in, up to the painted frame (a function of its own,
// so a profiler can collect it alone: callgrind --toggle-collect='*answerToFrame*').
[[gnu::noinline]] double answerToFrame(Editor& e)
{
    QElapsedTimer timer;
    timer.start();
    e.server->gate->release();
    benchWaitPaint(e.list->viewport());
    return timer.nsecsElapsed() / 1e6;
}

// One tick of a point in sight (ticked, then unticked again): the answer is let in, and the
// clock stops at the next painted frame.
double tickToFrame(Editor& e, int n)
{
    e.server->gate = std::make_shared<BenchGate>();
    const QString point = benchPoint(kShownModule, n % 2, kPoints - 1);
    if ((n / 2) % 2 == 0)
        e.controller->selectKp(point);
    else
        e.controller->deselectKp(point);
    QApplication::processEvents();
    const double ms = answerToFrame(e);
    while (e.controller->busy.peek())
        QApplication::processEvents();
    return ms;
}

void BM_CurationTick(benchmark::State& state)
{
    auto e = openEditor(benchHeldNodes());
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tickToFrame(*e, n++));
}
BENCHMARK(BM_CurationTick)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_CurationTickEmpty(benchmark::State& state)
{
    auto e = openEditor({});
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(tickToFrame(*e, n++));
}
BENCHMARK(BM_CurationTickEmpty)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;

    auto empty = openEditor({});
    auto held = openEditor(benchHeldNodes());
    const int rows = held->list->listModel()->rowCount();
    int heldN = 0, emptyN = 0;
    const qm::bench::Turns ticks = qm::bench::alternate(
        kTicks, [&] { return tickToFrame(*held, heldN++); }, [&] { return tickToFrame(*empty, emptyN++); },
        kWarmupTicks);
    std::printf("curation editor, %d modules x %d subtopics x %d points, every row open (%d rows), %dx%d:\n",
                kModules, kSubtopics, kPoints, rows, kWidth, kHeight);
    qm::bench::reportAtMost("curation tick's answer to the painted frame, " +
                                std::to_string(benchHeldNodes().size()) + " nodes",
                            ticks.ours, 50, " ms");
    qm::bench::reportPlain("the same with an empty curation", ticks.peer, " ms");
    qm::bench::reportAtMost("curation tick ratio over an empty curation", ticks.ratio, 1.3, "x");
    return qm::bench::summary();
}
