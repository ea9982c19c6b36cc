// The material reader against QtPdf's own QPdfView, in the same run, over the same bytes at the
// same page width: a 300-page PDF made here in memory (every page a heading, a dark bar and
// lines of text), never on disk.
//   - open: from handing the bytes over to the first painted page (the reader: its controller
//     opens the document and the page list shows it; QPdfView: the document loads and the view
//     shows it); target: at most 1.5x QPdfView and at most 300 ms;
//   - page to page: one page further down, from the scroll to the frame that shows the new page
//     painted; median over the first 40 steps; target: at most 1.5x QPdfView;
//   - memory: resident growth from a settled heap (after a warm-up of both, the allocator's free
//     memory handed back) to the largest seen while scrolling every page one by one, each side
//     on its own (the reader renders only pages in or near the view and keeps a few; its growth
//     includes the images its page cache holds).
// Opens take turns on fresh screens; the page steps take turns between the two open screens.
// A frame counts as painted when the view shows the page's dark bar (enough dark pixels).
#include "app/core/content/material_viewer_service.h"
#include "app/core/updater/screen_capture_guard.h"
#include "app/features/my_space/viewer/material_viewer_controller.h"
#include "app/features/my_space/viewer/material_viewer_view.h"
#include "bench_figures.h"
#include "platform/state/registry.h"
#include "platform/state/router.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPages = 300;
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 900;
constexpr int kSteps = 40;
constexpr int kWaitLimitMs = 20'000;
constexpr int kDarkEnough = 1500; // dark pixels in a frame that shows a painted page
const QString kResource = QStringLiteral("bench-material");

using qm::bench::residentKiB;

// The 300 pages, A4, written into memory.
QByteArray makePdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const QRect page = painter.viewport();
    QFont heading = painter.font();
    heading.setPointSize(22);
    QFont body = painter.font();
    body.setPointSize(10);
    for (int n = 1; n <= kPages; ++n) {
        if (n > 1) writer.newPage();
        painter.fillRect(page, Qt::white);
        painter.fillRect(
            QRect(page.width() / 10, page.height() / 16, page.width() * 8 / 10, page.height() / 20),
            Qt::black);
        painter.setFont(heading);
        painter.setPen(Qt::black);
        painter.drawText(QRect(page.width() / 10, page.height() / 8, page.width() * 8 / 10, 40),
                         Qt::AlignLeft, QStringLiteral("Chapter %1: Thermodynamics of mixtures").arg(n));
        painter.setFont(body);
        for (int line = 0; line < 40; ++line)
            painter.drawText(
                page.width() / 10, page.height() / 5 + line * 16,
                QStringLiteral("%1.%2 The entropy of mixing two ideal gases at constant temperature "
                                            "and pressure is always positive.")
                                   .arg(n)
                                   .arg(line + 1));
    }
    painter.end();
    buffer.close();
    return bytes;
}

int darkPixels(QWidget* viewport)
{
    const QImage frame = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < frame.height(); y += 2) {
        const auto* row = reinterpret_cast<const QRgb*>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); x += 2)
            if (qGray(row[x]) < 40) ++dark;
    }
    return dark;
}

// Runs the event loop until the viewport shows a painted page; the time it took, in ms.
double untilPainted(QWidget* viewport, const QElapsedTimer& timer)
{
    while (timer.elapsed() < kWaitLimitMs) {
        QApplication::processEvents();
        if (darkPixels(viewport) >= kDarkEnough) break;
    }
    return timer.nsecsElapsed() / 1e6;
}

class BenchGuard : public qm::ScreenCaptureGuard
{
public:
    QCoro::Task<> secure() override { co_return; }
    QCoro::Task<> release() override { co_return; }
};

struct Reader
{
    qm::ServiceRegistry registry;
    std::shared_ptr<qm::MaterialViewerController> controller;
    std::unique_ptr<QWidget> window;
    QScrollArea* pages = nullptr;
};

// The reader screen over a controller that opens the bytes held here.
std::unique_ptr<Reader> openReader(QByteArray bytes, double* ms)
{
    auto r = std::make_unique<Reader>();
    QElapsedTimer timer;
    timer.start();
    qm::MaterialViewerController::Deps deps;
    deps.guard = std::make_shared<BenchGuard>();
    deps.open = [bytes](QString) {
        auto opener = std::make_shared<qm::PdfMaterialDocumentOpener>();
        return opener->open(bytes, qm::PdfMaterialDocumentOpener::kPdfContentType);
    };
    r->controller = std::make_shared<qm::MaterialViewerController>(deps, kResource, QStringLiteral("Notes"));
    r->registry.put(r->controller, kResource);
    qm::RouteContext route;
    route.registry = &r->registry;
    route.params.insert(QStringLiteral("resourceId"), kResource);
    r->window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(r->window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new qm::MaterialViewerView(route));
    r->window->resize(kWindowWidth, kWindowHeight);
    r->window->show();
    while (!r->pages && timer.elapsed() < kWaitLimitMs) {
        QApplication::processEvents();
        r->pages = r->window->findChild<QScrollArea*>(QStringLiteral("material-viewer-pages"));
    }
    if (r->pages) *ms = untilPainted(r->pages->viewport(), timer);
    return r;
}

int readerPageWidth(Reader& r)
{
    QWidget* first = r.window->findChild<QWidget*>(QStringLiteral("material-page-1"));
    return first ? first->width() : kWindowWidth;
}

struct Plain
{
    std::unique_ptr<QBuffer> buffer;
    std::unique_ptr<QPdfDocument> document;
    std::unique_ptr<QPdfView> view;
};

// QPdfView over the same bytes, its pages as wide as the reader's.
std::unique_ptr<Plain> openPlain(const QByteArray& bytes, int pageWidth, double* ms)
{
    auto p = std::make_unique<Plain>();
    QElapsedTimer timer;
    timer.start();
    p->buffer = std::make_unique<QBuffer>();
    p->buffer->setData(bytes);
    p->buffer->open(QIODevice::ReadOnly);
    p->document = std::make_unique<QPdfDocument>();
    p->document->load(p->buffer.get());
    p->view = std::make_unique<QPdfView>();
    p->view->setDocument(p->document.get());
    p->view->setPageMode(QPdfView::PageMode::MultiPage);
    p->view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    const int margin = 12;
    p->view->setDocumentMargins(QMargins(margin, margin, margin, margin));
    p->view->setPageSpacing(12);
    const int scrollBar = p->view->verticalScrollBar()->sizeHint().width();
    p->view->resize(pageWidth + 2 * margin + scrollBar, kWindowHeight);
    p->view->show();
    *ms = untilPainted(p->view->viewport(), timer);
    return p;
}

// The scroll to `top`, to the painted frame; ms.
double pageStep(QWidget* viewport, QScrollBar* bar, int top)
{
    QElapsedTimer timer;
    timer.start();
    bar->setValue(top);
    return untilPainted(viewport, timer);
}

// Every page from the second to `steps` - 1, one after the other; the largest resident memory.
void pageSteps(QWidget* viewport, QScrollBar* bar, const std::function<int(int)>& topOf, int steps, long* peakKiB)
{
    for (int n = 1; n < steps; ++n) {
        pageStep(viewport, bar, topOf(n));
        *peakKiB = std::max(*peakKiB, residentKiB());
    }
}

int readerTop(Reader& r, int index)
{
    QWidget* page = r.window->findChild<QWidget*>(QStringLiteral("material-page-%1").arg(index + 1));
    if (!page) return 0;
    return page->mapTo(r.pages->widget(), QPoint(0, 0)).y();
}

int plainTop(Plain& p, int index)
{
    // FitToWidth: every page is as wide as the view's width inside the margins.
    const QSizeF points = p.document->pagePointSize(0);
    const QMargins m = p.view->documentMargins();
    const double width = p.view->viewport()->width() - m.left() - m.right();
    const double height = width * points.height() / points.width();
    return int(m.top() + index * (height + p.view->pageSpacing()));
}

void BM_ReaderPageStep(benchmark::State& state)
{
    const QByteArray bytes = makePdf();
    double ms = 0;
    auto r = openReader(bytes, &ms);
    int page = 0;
    for (auto _ : state) {
        page = (page + 1) % kPages;
        r->pages->verticalScrollBar()->setValue(readerTop(*r, page));
        r->pages->viewport()->repaint();
    }
}
BENCHMARK(BM_ReaderPageStep)->Unit(benchmark::kMicrosecond)->Iterations(100);

constexpr int kOpenTurns = 5;

struct Memory
{
    double growthMB = 0;
    double cacheMB = 0;
};

Memory readerMemory(const QByteArray& bytes)
{
    const long before = qm::bench::settledResidentKiB();
    double ms = 0;
    auto reader = openReader(bytes, &ms);
    if (!reader->pages) return {};
    long peak = residentKiB();
    pageSteps(reader->pages->viewport(), reader->pages->verticalScrollBar(),
              [&](int n) { return readerTop(*reader, n); }, kPages, &peak);
    Memory m;
    m.growthMB = (peak - before) / 1024.0;
    m.cacheMB = reader->window->findChild<qm::MaterialViewerView*>()->cache().bytesHeld() / 1048576.0;
    reader.reset();
    qm::bench::runEventLoop();
    return m;
}

double plainMemory(const QByteArray& bytes, int width)
{
    const long before = qm::bench::settledResidentKiB();
    double ms = 0;
    auto plain = openPlain(bytes, width, &ms);
    long peak = residentKiB();
    pageSteps(plain->view->viewport(), plain->view->verticalScrollBar(), [&](int n) { return plainTop(*plain, n); },
              kPages, &peak);
    plain.reset();
    qm::bench::runEventLoop();
    return (peak - before) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;

    const QByteArray bytes = makePdf();
    std::printf("material reader against QPdfView, %d pages (%.1f MB in memory)\n", kPages,
                bytes.size() / 1048576.0);
    int width = kWindowWidth;
    const qm::bench::Turns open = qm::bench::alternate(
        kOpenTurns,
        [&] {
            double ms = -1;
            auto reader = openReader(bytes, &ms);
            if (!reader->pages) return -1.0;
            width = readerPageWidth(*reader);
            reader.reset();
            qm::bench::runEventLoop();
            return ms;
        },
        [&] {
            double ms = -1;
            auto plain = openPlain(bytes, width, &ms);
            plain.reset();
            qm::bench::runEventLoop();
            return ms;
        });
    if (open.ours.empty()) {
        std::printf("the reader showed no pages\n");
        return 1;
    }

    // Page to page, the two open side by side and stepping in turns.
    qm::bench::Samples readerSteps, plainSteps, stepRatio;
    {
        double ms = 0;
        auto reader = openReader(bytes, &ms);
        auto plain = openPlain(bytes, width, &ms);
        for (int n = 1; n < kSteps; ++n) {
            const double r =
                pageStep(reader->pages->viewport(), reader->pages->verticalScrollBar(), readerTop(*reader, n));
            const double p =
                pageStep(plain->view->viewport(), plain->view->verticalScrollBar(), plainTop(*plain, n));
            readerSteps.add(r);
            plainSteps.add(p);
            if (p > 0) stepRatio.add(r / p);
        }
    }
    qm::bench::runEventLoop();

    const Memory reader = readerMemory(bytes);
    const double plainGrowth = plainMemory(bytes, width);

    std::printf("page width %d px, window %dx%d\n", width, kWindowWidth, kWindowHeight);
    qm::bench::reportAtMost("material reader: open to first painted page", open.ours, 300, " ms", 1);
    qm::bench::reportPlain("QPdfView: open to first painted page", open.peer, " ms", 1);
    qm::bench::reportAtMost("material reader: open ratio over QPdfView", open.ratio, 1.5, "x");
    qm::bench::reportPlain("material reader: page to page", readerSteps, " ms");
    qm::bench::reportPlain("QPdfView: page to page", plainSteps, " ms");
    qm::bench::reportAtMost("material reader: page to page ratio over QPdfView", stepRatio, 1.5, "x");
    std::printf("peak memory growth after scrolling every page: reader %.1f MB (its page cache holds %.1f MB), "
                "QPdfView %.1f MB\n",
                reader.growthMB, reader.cacheMB, plainGrowth);
    if (reader.growthMB < reader.cacheMB)
        std::printf("  the reader's growth is below what its cache holds: the figure does not count all it holds\n");
    return qm::bench::summary();
}
