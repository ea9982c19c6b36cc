// The service-team conversation (the member's Quillmere conversation screen), measured in one run:
// - "Show earlier": the view scrolled to the top, where the button is, then from asking for the
//   earlier page to the first frame of the conversation painted after its messages changed, in a
//   conversation holding 950 messages, as a ratio to one holding 50;
// - a silent refresh that merges one new message into 1,000 held messages, from asking to the
//   first frame painted after the merge (the view at the end, so the new message is in sight).
// Pages hold 50 messages; the in-memory server answers every page at once.
// The two conversation sizes take turns; medians and spreads.
// Targets: "Show earlier" <= 1.5x and <= 50 ms; merge <= 5 ms.
#include "bench_figures.h"
#include "app/core/organisation/spaces/class_notices_service.h"
#include "app/features/notices/controllers/member_conversations.h"
#include "app/features/notices/views/member_conversation_views.h"
#include "app/features/notices/widgets/inbox_conversation_widgets.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/api/notices_api.h"
#include "quillmere_api_client/src/api_request.h"
#include "quillmere_api_client/src/transport.h"
#include "theme/theme_host.h"
#include "widgets/qm_long_list.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QUrlQuery>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPage = 50;
constexpr int kRuns = 9;
constexpr int kWaitLimitMs = 10000;
constexpr double kEarlierRatioTarget = 1.5;
constexpr double kEarlierTargetMs = 50.0;
constexpr double kMergeTargetMs = 5.0;

// A conversation of `total` messages, oldest first; page p holds messages p*50+1 .. p*50+50.
class ConversationServer : public qm::api::Transport
{
public:
    int total = 100;
    QCoro::Task<qm::api::RawResponse> send(qm::api::ApiRequest request) override
    {
        qm::api::RawResponse raw;
        raw.statusCode = 200;
        int page = 0;
        for (const auto& [key, value] : request.query)
            if (key == QLatin1String("page")) page = value.toInt();
        const int pages = std::max(1, (total + kPage - 1) / kPage);
        const QDateTime base(QDate(2026, 1, 5), QTime(8, 0), Qt::UTC);
        QByteArray items;
        for (int i = page * kPage + 1; i <= std::min(total, (page + 1) * kPage); ++i) {
            if (!items.isEmpty()) items += ",";
            const bool mine = i % 3 == 0;
            items += "{\"id\":\"m" + QByteArray::number(i) + "\",\"mine\":" + (mine ? "true" : "false") +
                     ",\"authorName\":\"" + (mine ? "You" : "Quillmere") + "\",\"body\":\"Message " +
                     QByteArray::number(i) +
                     ": the lab opens at one and we start on time, bring your coat.\",\"sentAt\":\"" +
                     base.addSecs(qint64(i) * 60).toString(Qt::ISODateWithMs).toUtf8() + "\"}";
        }
        raw.body =
            "{\"items\":[" + items + "],\"totalPages\":" + QByteArray::number(pages) + ",\"canWrite\":true}";
        co_return raw;
    }
};

// Counts the paints of the conversation (its list's viewport and the rows on it), nothing else: a
// spinner turning elsewhere is no frame of the conversation.
class PaintWatch : public QObject
{
public:
    QWidget* area = nullptr;
    qint64 paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !area) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == area || area->isAncestorOf(widget))) ++paints;
        return false;
    }
};

bool spinUntil(const std::function<bool()>& done) { return qm::bench::spinUntil(done, kWaitLimitMs); }

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    qm::bench::runEventLoop();
}

struct Screen
{
    std::shared_ptr<ConversationServer> server = std::make_shared<ConversationServer>();
    qm::ServiceRegistry registry;
    std::shared_ptr<qm::QuillmereConversationController> controller;
    std::unique_ptr<QWidget> window;
    qm::QMLongList* list = nullptr;
    // The paints counted when the messages last changed.
    qint64 paintsAtChange = -1;

    // Opens the screen on a conversation of `total` messages holding the newest `held`.
    void open(int total, int held, PaintWatch& watch)
    {
        watch.area = nullptr;
        list = nullptr;
        window.reset();
        registry.clear();
        server->total = total;
        auto service =
            std::make_shared<qm::ClassNoticesService>(std::make_shared<qm::api::NoticesApi>(server));
        registry.lazyPut<qm::QuillmereConversationController>(
            [service] { return std::make_shared<qm::QuillmereConversationController>(service); });
        controller = registry.find<qm::QuillmereConversationController>();
        spinUntil([&] { return !controller->conversationLoading() && !controller->messages().empty(); });
        while (int(controller->messages().size()) < held) {
            const auto before = controller->messages().size();
            controller->startLoadEarlier();
            spinUntil([&] { return controller->messages().size() > before; });
        }
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new qm::QuillmereConversationView(controller));
        window->resize(1280, 720);
        window->show();
        list = window->findChild<qm::InboxConversationList*>()->list();
        watch.area = list->viewport();
        controller->messages.subscribe(controller->lifetime(),
                                       [this, &watch](const auto&) { paintsAtChange = watch.paints; });
        settle();
    }
    bool paintedSinceChange(const PaintWatch& watch) const
    {
        return paintsAtChange >= 0 && watch.paints > paintsAtChange;
    }
};

// The time from "Show earlier" (its answer is immediate) to the next painted frame.
double showEarlier(Screen& s, PaintWatch& watch, int total, int held)
{
    s.open(total, held, watch);
    s.list->scrollToTop();
    settle();
    auto* button = s.window->findChild<QWidget*>(QStringLiteral("inbox-show-earlier"));
    if (!button || !button->isVisible()) {
        std::fprintf(stderr, "\"Show earlier\" is not in sight\n");
        return -1;
    }
    const auto before = s.controller->messages().size();
    s.paintsAtChange = -1;
    QElapsedTimer timer;
    timer.start();
    s.controller->startLoadEarlier();
    if (!spinUntil([&] { return s.controller->messages().size() > before && s.paintedSinceChange(watch); }))
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

// The time of a silent refresh that merges one new message into 1,000 held, to its painted frame.
double merge(Screen& s, PaintWatch& watch)
{
    s.open(1000, 1000, watch);
    s.server->total = 1001; // one new message on a new newest page
    const auto before = s.controller->messages().size();
    s.paintsAtChange = -1;
    QElapsedTimer timer;
    timer.start();
    s.controller->startRefresh();
    if (!spinUntil([&] { return s.controller->messages().size() > before && s.paintedSinceChange(watch); }))
        return -1;
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!s.list->rowWidget(QStringLiteral("m1001"))) {
        std::fprintf(stderr, "the merged message is not in sight\n");
        return -1;
    }
    return ms;
}

// For profiling the merge alone (--benchmark_filter=SilentMerge): one open conversation of 1,000
// held messages, a new message merged each iteration.
void BM_SilentMerge(benchmark::State& state)
{
    PaintWatch watch;
    qApp->installEventFilter(&watch);
    Screen s;
    s.open(1000, 1000, watch);
    for (auto _ : state) {
        s.server->total += 1;
        const auto before = s.controller->messages().size();
        s.paintsAtChange = -1;
        s.controller->startRefresh();
        spinUntil([&] { return s.controller->messages().size() > before && s.paintedSinceChange(watch); });
    }
    s.window.reset();
    s.registry.clear();
    qApp->removeEventFilter(&watch);
}
BENCHMARK(BM_SilentMerge)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qm::ThemeHost::instance().setBrightness(qm::Brightness::light);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;
    PaintWatch watch;
    qApp->installEventFilter(&watch);
    Screen screen;

    const qm::bench::Turns earlier =
        qm::bench::alternate(kRuns, [&] { return showEarlier(screen, watch, 1000, 950); },
                             [&] { return showEarlier(screen, watch, 100, 50); });
    const qm::bench::Samples merges = [&] {
        qm::bench::Samples out;
        merge(screen, watch);
        for (int i = 0; i < kRuns; ++i)
            if (const double ms = merge(screen, watch); ms >= 0) out.add(ms);
        return out;
    }();
    qm::bench::reportAtMost("show earlier into 950 messages", earlier.ours, kEarlierTargetMs, " ms", 1);
    qm::bench::reportPlain("show earlier into 50 messages", earlier.peer, " ms", 1);
    qm::bench::reportAtMost("show earlier ratio, 950 over 50", earlier.ratio, kEarlierRatioTarget, "x");
    qm::bench::reportAtMost("silent refresh merging one message into 1000", merges, kMergeTargetMs, " ms");
    screen.window.reset();
    screen.registry.clear();
    qm::bench::runEventLoop();
    return qm::bench::summary();
}
