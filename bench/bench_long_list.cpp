// The kit's long list with 10,000 rows of one to four lines (a title and a wrapped body, as a
// conversation or a queue has them) against a plain QListView of 10,000 one-line strings, in one
// run and at the same size:
// - open: the model filled, the view made and shown, to its first painted frame (median of runs);
// - scrolling end to end by 120 pixels a frame, each frame to its painted end (median and worst);
// - resident memory the long list (model, view, remembered heights, row widgets) adds for its
//   10,000 rows, whose own text exists beforehand, after opening and after scrolling end to end.
// Targets: open at most 1.5x the plain list and at most 50 ms; frames at most 16 ms; memory
// growth at most 10 MB.
#include "bench_figures.h"
#include "widgets/qm_long_list.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 10000;
constexpr int kWidth = 720;
constexpr int kHeight = 720;
constexpr int kFrameStep = 120;
constexpr int kOpenRuns = 9;

const char* const kWords =
    "Bring the atlas on Thursday and read the chapter on rivers before the class, with the map "
    "questions at the end of it answered in full sentences, so we can go through them together.";

// Distinct text for every row (no sharing between rows), one to four lines at the bench's width.
QString bodyOf(int row)
{
    static const int words[] = {5, 16, 28, 40};
    const QString all = QString::fromLatin1(kWords) + QLatin1Char(' ') + QString::fromLatin1(kWords);
    return QStringLiteral("%1: ").arg(row) + all.section(QLatin1Char(' '), 0, words[row % 4] - 1);
}

class BenchRow : public QWidget
{
public:
    BenchRow()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 8, 12, 8);
        layout->setSpacing(2);
        title = new QLabel(this);
        title->setTextFormat(Qt::PlainText);
        body = new QLabel(this);
        body->setTextFormat(Qt::PlainText);
        body->setWordWrap(true);
        layout->addWidget(title);
        layout->addWidget(body);
    }
    QLabel* title;
    QLabel* body;
};

qm::QMLongListRows benchRows()
{
    qm::QMLongListRows rows;
    rows.create = [] { return new BenchRow; };
    rows.bind = [](QWidget* widget, const qm::QMListItem& item) {
        auto* row = static_cast<BenchRow*>(widget);
        row->title->setText(item.text);
        row->body->setText(item.value.toString());
    };
    return rows;
}

std::vector<qm::QMListItem> longItems()
{
    std::vector<qm::QMListItem> items;
    items.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        items.push_back(
            {QStringLiteral("m%1").arg(i), QVariant(bodyOf(i)), QStringLiteral("Message %1").arg(i)});
    return items;
}

QStringList plainStrings()
{
    QStringList strings;
    strings.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        strings << QStringLiteral("Message %1").arg(i);
    return strings;
}

double residentMiB() { return qm::bench::residentKiB() / 1024.0; }

// Shows the view in a window of the bench's size and runs the loop until its viewport painted.
void showUntilPainted(QWidget& window, QAbstractItemView* view)
{
    struct PaintSeen : QObject
    {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) painted = true;
            return false;
        }
    } seen;
    view->viewport()->installEventFilter(&seen);
    window.resize(kWidth, kHeight);
    window.show();
    while (!seen.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    view->viewport()->removeEventFilter(&seen);
}

struct Opened
{
    std::unique_ptr<QWidget> window;
    QAbstractItemView* view = nullptr;
    std::unique_ptr<QAbstractItemModel> model;
};

Opened openLong(std::vector<qm::QMListItem> items)
{
    Opened o;
    o.window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(o.window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto model = std::make_unique<qm::QMLongListModel>();
    model->setItems(std::move(items));
    auto* list = new qm::QMLongList(benchRows());
    list->setModel(model.get());
    layout->addWidget(list);
    o.view = list;
    o.model = std::move(model);
    showUntilPainted(*o.window, list);
    return o;
}

Opened openPlain(const QStringList& strings)
{
    Opened o;
    o.window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(o.window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto model = std::make_unique<QStringListModel>(strings);
    auto* view = new QListView;
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setModel(model.get());
    layout->addWidget(view);
    o.view = view;
    o.model = std::move(model);
    showUntilPainted(*o.window, view);
    return o;
}

// Open times in ms: the model's rows made beforehand, timed from filling the model on.
double openMs(bool longList)
{
    auto items = longItems();
    const QStringList strings = plainStrings();
    QElapsedTimer timer;
    timer.start();
    const double ms = [&] {
        Opened o = longList ? openLong(std::move(items)) : openPlain(strings);
        return timer.nsecsElapsed() / 1e6;
    }();
    qm::bench::runEventLoop();
    return ms;
}

qm::bench::Samples scrollEndToEnd(QAbstractItemView* view)
{
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(0);
    QApplication::processEvents();
    qm::bench::Samples frames;
    QElapsedTimer timer;
    while (bar->value() < bar->maximum()) {
        timer.start();
        bar->setValue(bar->value() + kFrameStep);
        view->viewport()->repaint();
        QApplication::processEvents();
        frames.add(timer.nsecsElapsed() / 1e6);
    }
    if (qEnvironmentVariableIsSet("QM_BENCH_FRAMES")) {
        for (std::size_t i = 0; i < frames.count(); ++i)
            if (frames.values[i] > 16) std::printf("  frame %zu: %.1f ms\n", i, frames.values[i]);
    }
    return frames;
}

void BM_LongListScrollFrame(benchmark::State& state)
{
    Opened o = openLong(longItems());
    QScrollBar* bar = o.view->verticalScrollBar();
    for (auto _ : state) {
        if (bar->value() >= bar->maximum()) bar->setValue(0);
        bar->setValue(bar->value() + kFrameStep);
        o.view->viewport()->repaint();
    }
}
BENCHMARK(BM_LongListScrollFrame)->Unit(benchmark::kMicrosecond);

int over16(const qm::bench::Samples& frames)
{
    return int(std::count_if(frames.values.begin(), frames.values.end(), [](double ms) { return ms > 16; }));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;

    const qm::bench::Turns open =
        qm::bench::alternate(kOpenRuns, [] { return openMs(true); }, [] { return openMs(false); });

    qm::bench::Samples plainFrames;
    {
        Opened o = openPlain(plainStrings());
        plainFrames = scrollEndToEnd(o.view);
    }
    qm::bench::runEventLoop();
    auto items = longItems();
    const double before = qm::bench::settledResidentKiB() / 1024.0;
    qm::bench::Samples longFrames;
    double afterOpen = 0;
    double afterScroll = 0;
    {
        auto model = std::make_unique<qm::QMLongListModel>();
        model->setItems(std::move(items));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* list = new qm::QMLongList(benchRows());
        list->setModel(model.get());
        layout->addWidget(list);
        showUntilPainted(window, list);
        afterOpen = residentMiB();
        longFrames = scrollEndToEnd(list);
        afterScroll = residentMiB();
    }

    std::printf("long list of %d rows (1-4 lines), %dx%d:\n", kRows, kWidth, kHeight);
    qm::bench::reportAtMost("long list: open to first painted frame", open.ours, 50, " ms");
    qm::bench::reportPlain("plain QListView of one-line strings: open to first painted frame", open.peer, " ms");
    qm::bench::reportAtMost("long list: open ratio over QListView", open.ratio, 1.5, "x");
    qm::bench::reportAtMost("long list: scroll frames end to end (" + std::to_string(longFrames.count()) +
                                " frames of " + std::to_string(kFrameStep) + " px, median)",
                            longFrames, 16, " ms");
    std::printf("  99th percentile %.2f ms, worst %.2f ms, %d frames over 16 ms\n", longFrames.percentile(99),
                longFrames.high(), over16(longFrames));
    std::printf("  plain QListView: median %.2f ms, worst %.2f ms, %d over 16 ms; median ratio %.2fx\n",
                plainFrames.median(), plainFrames.high(), over16(plainFrames),
                plainFrames.median() > 0 ? longFrames.median() / plainFrames.median() : 0.0);
    qm::bench::reportValueAtMost("long list: resident memory it adds after scrolling end to end (open: +" +
                                     std::to_string(int(afterOpen - before)) + " MiB)",
                                 afterScroll - before, 10, " MiB");
    return qm::bench::summary();
}
