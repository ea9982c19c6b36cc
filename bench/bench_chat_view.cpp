// Opening and scrolling a long conversation, against the same list of plain-text rows in the
// same run:
//   - open: 10,000 stored messages of mixed content (links, mentions, replies, forwarded,
//     edited, removed, own messages with ticks, polls) through the real chat engine over a
//     temporary database, with a server that cannot be reached, from making the screen to its
//     first painted frame (targets: at most 100 ms and at most 2x the plain rows, which read
//     the same stored messages);
//   - scroll: the whole conversation from the newest end to the oldest, 120 px a frame, each
//     frame painted at once; median and worst frame (target: at most 16 ms);
//   - memory: what the screen holds, open and scrolled: the resident growth from a settled heap
//     (after the warm-up, the allocator's free memory handed back) before the screen is made, to
//     the heap settled again after the scroll with the screen still open, over a fresh engine and
//     database connection whose caches start empty (target: at most 30 MB, since only the rows in
//     sight are built); the growth before the second settling is printed beside it.
// Opens and frames alternate between the two sides over several turns; medians and spreads.
#include "app/core/chat/chat_attachment_service.h"
#include "app/core/chat/chat_engine.h"
#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/local_db/app_database.h"
#include "app/core/local_db/chat_store.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/session/sign_out_marker.h"
#include "app/core/session/token_storage_service.h"
#include "app/features/chat/controllers/chat_controller.h"
#include "app/features/chat/views/chat_rows_view.h"
#include "app/features/chat/views/chat_view.h"
#include "bench_figures.h"
#include "bench_tasks.h"
#include "platform/state/registry.h"
#include "platform/storage/key_value_box.h"
#include "platform/storage/memory_secure_store.h"

#include "quillmere_api_client/api/auth_api.h"
#include "quillmere_api_client/api/chat_api.h"
#include "quillmere_api_client/api/users_api.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QJsonObject>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kMessages = 10'000;
constexpr int kWidth = 600;
constexpr int kHeight = 900;
constexpr int kStep = 120;
constexpr int kWaitLimitMs = 60'000;
const QString kChannel = QStringLiteral("bench-channel");
const QString kMe = QStringLiteral("bench-me");

using qm::bench::finish;

bool spinUntil(const std::function<bool()>& condition) { return qm::bench::spinUntil(condition, kWaitLimitMs); }

std::vector<qm::api::MessageDto> mixedMessages()
{
    static const QString people[] = {QStringLiteral("Grace Hopper"),
        QStringLiteral("Alan Turing"), QStringLiteral("Rosalind Franklin"), QStringLiteral("Ada Lovelace")};
    std::vector<qm::api::MessageDto> out;
    out.reserve(kMessages);
    const qint64 start = QDateTime(QDate(2026, 3, 1), QTime(8, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    for (int i = 0; i < kMessages; ++i) {
        qm::api::MessageDto m;
        m.id = QStringLiteral("m%1").arg(i);
        m.seq = i + 1;
        m.channelId = kChannel;
        m.createdAt = qm::api::Instant::fromMillis(start + qint64(i) * 45'000);
        const bool mine = i % 7 == 3;
        m.authorId = mine ? kMe : QStringLiteral("u%1").arg(i % 4);
        m.authorName = mine ? QStringLiteral("Me") : people[i % 4];
        switch (i % 10) {
        case 0:
            m.body = QStringLiteral("Short one %1").arg(i);
            break;
        case 1:
            m.body = QStringLiteral("A longer message that wraps over a few lines in the bubble, about the "
                                    "cell membrane, osmosis and the revision plan for next week, number %1.")
                                        .arg(i);
            break;
        case 2:
            m.body = QStringLiteral("See https://example.org/notes/%1 and ask @Alan Turing").arg(i);
            m.mentions = std::vector<QString>{QStringLiteral("u1")};
            break;
        case 4: {
            m.body = QStringLiteral("Replying to that");
            qm::api::ReplyPreviewDto quote;
            quote.id = QStringLiteral("m%1").arg(std::max(0, i - 3));
            quote.authorName = people[(i + 1) % 4];
            quote.excerpt = QStringLiteral("The earlier message being answered");
            m.replyToId = quote.id;
            m.replyTo = quote;
            break;
        }
        case 5:
            m.body = QStringLiteral("Forwarded from another chat");
            m.forwarded = true;
            break;
        case 6:
            m.body = QStringLiteral("Edited text");
            m.editedAt = qm::api::Instant::fromMillis(start + qint64(i) * 45'000 + 5000);
            break;
        case 8:
            m.deleted = true;
            break;
        case 9:
            if (i % 40 == 9) {
                m.body = QStringLiteral("Which topic next?");
                qm::api::PollSummaryDto poll;
                poll.multipleChoice = false;
                std::vector<qm::api::PollOptionLabelDto> options;
                for (const char* label : {"Cells", "Genetics", "Ecology"}) {
                    qm::api::PollOptionLabelDto option;
                    option.id = QString::fromLatin1(label).toLower();
                    option.label = QString::fromLatin1(label);
                    options.push_back(option);
                }
                poll.options = options;
                m.poll = poll;
            } else {
                m.body = QStringLiteral("Thanks!");
            }
            break;
        default:
            m.body = QStringLiteral("Message %1").arg(i);
            break;
        }
        if (mine) m.receipt = i % 3 == 0 ? QStringLiteral("READ") : QStringLiteral("DELIVERED");
        out.push_back(std::move(m));
    }
    return out;
}

// The engine and its services over a temporary database; the server address refuses.
struct Stage
{
    Stage()
    {
        box = qm::KeyValueBox::open(folder.filePath(QStringLiteral("box")), QStringLiteral("default"));
        finish(box->put(qm::FeatureFlagService::storageKey,
                        QJsonObject{{"chat", true}, {"chat_polls", true}, {"chat_edit", true}}));
        qm::ApiHttpClient::Options clientOptions;
        clientOptions.adapter =
            std::make_shared<qm::NetworkSendAdapter>(QUrl(QStringLiteral("http://127.0.0.1:9")));
        clientOptions.registry = &registry;
        clientOptions.returnToSignIn = [] {};
        client = std::make_unique<qm::ApiHttpClient>(tokens, clientOptions);
        const auto transport = client->transport();
        qm::AuthService::Options authOptions;
        authOptions.registry = &registry;
        auth = std::make_shared<qm::AuthService>(std::make_shared<qm::api::AuthApi>(transport),
                                                 std::make_shared<qm::api::UsersApi>(transport), tokens,
                                                 std::make_unique<qm::SignOutMarker>(*box), authOptions);
        registry.put(auth, {}, true);
        qm::api::UserProfile me;
        me.id = kMe;
        auth->cachedProfile().set(me);
        registry.put(std::make_shared<qm::FeatureFlagService>(nullptr, *box), {}, true);
        qm::AppDatabase::Options dbOptions;
        dbOptions.supportDir = folder.filePath(QStringLiteral("support"));
        dbOptions.documentsDir = folder.filePath(QStringLiteral("documents"));
        database = std::make_shared<qm::AppDatabase>(dbOptions);
        qm::ChatEngine::Options options;
        options.registry = &registry;
        // The conversation is written through a connection of its own, then closed: the engine's
        // database starts with nothing read.
        {
            auto writer = std::make_shared<qm::AppDatabase>(dbOptions);
            finish(qm::ChatStore(writer).putMessages(kChannel, mixedMessages()));
        }
        chat = std::make_shared<qm::ChatEngine>(std::make_shared<qm::api::ChatApi>(transport), database,
                                                std::make_shared<NoStreams>(), options);
        registry.put(chat, {}, true);
    }
    ~Stage()
    {
        registry.clear();
        chat.reset();
    }

    class NoStreams : public qm::ChatStreamConnector
    {
    public:
        std::unique_ptr<qm::ChatByteStream> open(QString, qm::ChatStreamCallbacks) override
        {
            return nullptr;
        }
    };

    QTemporaryDir folder;
    qm::ServiceRegistry registry;
    std::unique_ptr<qm::KeyValueBox> box;
    std::shared_ptr<qm::TokenStorageService> tokens =
        std::make_shared<qm::TokenStorageService>(std::make_shared<qm::MemorySecureStore>());
    std::unique_ptr<qm::ApiHttpClient> client;
    std::shared_ptr<qm::AuthService> auth;
    std::shared_ptr<qm::AppDatabase> database;
    std::shared_ptr<qm::ChatEngine> chat;
};

// Counts the paints of a widget.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Figures
{
    double openMs = 0;
    std::vector<double> frames;
    double openGrowthMB = 0;
    double growthMB = 0;
    double liveGrowthMB = 0; // what is still held once the allocator handed back its free memory
    int built = 0;
};

// Scrolls from the newest end to the oldest, painting each frame at once.
void scrollThrough(qm::ChatRowsView* rows, Figures& f)
{
    QElapsedTimer frame;
    for (double at = 0; at <= rows->maxOffset(); at += kStep) {
        frame.start();
        rows->setOffset(at);
        rows->viewport()->repaint();
        f.frames.push_back(double(frame.nsecsElapsed()) / 1e6);
        // Between two frames the event loop runs: rows that left the view are deleted.
        qm::bench::runEventLoop();
        f.built = std::max(f.built, rows->builtCount());
    }
}

Figures runConversation(Stage& stage, bool scroll)
{
    Figures f;
    const long before = qm::bench::settledResidentKiB();
    QElapsedTimer timer;
    timer.start();
    qm::ChatController::Deps deps;
    deps.engine = stage.chat;
    deps.channelId = kChannel;
    deps.title = QStringLiteral("Biology 101");
    deps.pollsOn = true;
    deps.editOn = true;
    deps.noticeError = [](const QString&) {};
    deps.noticeSuccess = [](const QString&) {};
    auto controller = stage.registry.put(std::make_shared<qm::ChatController>(std::move(deps)));
    auto view = std::make_unique<qm::ChatView>(controller);
    view->resize(kWidth, kHeight);
    PaintCounter counter;
    view->rows()->viewport()->installEventFilter(&counter);
    view->show();
    spinUntil([&] {
        return view->rows()->rowCount() >= kMessages && counter.paints > 0 && view->rows()->builtCount() > 0;
    });
    // The first frame that shows the rows.
    const int seen = counter.paints;
    spinUntil([&] { return counter.paints > seen || view->rows()->builtCount() > 0; });
    f.openMs = double(timer.nsecsElapsed()) / 1e6;
    f.openGrowthMB = double(qm::bench::residentKiB() - before) / 1024.0;
    if (scroll) scrollThrough(view->rows(), f);
    f.growthMB = double(qm::bench::residentKiB() - before) / 1024.0;
    f.liveGrowthMB = double(qm::bench::settledResidentKiB() - before) / 1024.0;
    view.reset();
    stage.registry.remove<qm::ChatController>({}, true);
    qm::bench::runEventLoop();
    return f;
}

Figures runPlain(Stage& stage, bool scroll)
{
    Figures f;
    const long before = qm::bench::settledResidentKiB();
    QElapsedTimer timer;
    timer.start();
    const std::vector<qm::api::MessageDto> saved = finish(stage.chat->saved(kChannel));
    auto rows = std::make_unique<qm::ChatRowsView>();
    rows->resize(kWidth, kHeight);
    std::vector<QString> keys;
    std::vector<quint64> stamps;
    keys.reserve(saved.size());
    for (const auto& m : saved) {
        keys.push_back(m.id.value_or(QString()));
        stamps.push_back(0);
    }
    rows->setRows(std::move(keys), std::move(stamps), [&saved](int index) -> QWidget* {
        auto* label = new QLabel(saved[std::size_t(index)].body.value_or(QStringLiteral("Message removed")));
        label->setWordWrap(true);
        label->setTextFormat(Qt::PlainText);
        return label;
    });
    PaintCounter counter;
    rows->viewport()->installEventFilter(&counter);
    rows->show();
    spinUntil([&] { return counter.paints > 0 && rows->builtCount() > 0; });
    f.openMs = double(timer.nsecsElapsed()) / 1e6;
    f.openGrowthMB = double(qm::bench::residentKiB() - before) / 1024.0;
    if (scroll) scrollThrough(rows.get(), f);
    f.growthMB = double(qm::bench::residentKiB() - before) / 1024.0;
    f.liveGrowthMB = double(qm::bench::settledResidentKiB() - before) / 1024.0;
    rows.reset();
    qm::bench::runEventLoop();
    return f;
}

constexpr int kTurns = 5;
constexpr double kOpenTargetMs = 100;
constexpr double kOpenRatioTarget = 2.0;
constexpr double kFrameTargetMs = 16;
constexpr double kGrowthTargetMB = 30;

void conversationOfTenThousand()
{
    // The opens take turns; a whole scroll takes long, so each side scrolls once, in its memory
    // pass below.
    qm::bench::Turns open;
    {
        Stage stage;
        open = qm::bench::alternate(
            kTurns, [&] { return runConversation(stage, false).openMs; },
            [&] { return runPlain(stage, false).openMs; });
    }
    qm::bench::runEventLoop();
    // Scroll and memory on fresh stages, each from a settled heap, so no cache of the turns above
    // is left out.
    Figures chat, plain;
    {
        Stage stage;
        chat = runConversation(stage, true);
    }
    qm::bench::runEventLoop();
    {
        Stage stage;
        plain = runPlain(stage, true);
    }
    const qm::bench::Samples chatFrames{chat.frames}, plainFrames{plain.frames};
    const std::string what = "conversation of " + std::to_string(kMessages);
    qm::bench::reportAtMost(what + ": open to first frame", open.ours, kOpenTargetMs, " ms", 1);
    qm::bench::reportPlain(what + " as plain rows: open to first frame", open.peer, " ms", 1);
    qm::bench::reportAtMost(what + ": open ratio over plain rows", open.ratio, kOpenRatioTarget, "x");
    qm::bench::reportAtMost(what + ": scroll frames end to end (median)", chatFrames, kFrameTargetMs, " ms");
    std::printf("  worst frame %.2f ms (plain rows: median %.2f ms, worst %.2f ms); rows built at most %d "
                "(plain %d)\n",
                chatFrames.high(), plainFrames.median(), plainFrames.high(), chat.built, plain.built);
    qm::bench::reportValueAtMost(what + ": memory held, open and scrolled", chat.liveGrowthMB, kGrowthTargetMB,
                                 " MB");
    std::printf("  resident growth before the heap is settled again: %.1f MB after the open, %.1f MB after the "
                "scroll; plain rows: held %.1f MB (%.1f MB, %.1f MB)\n",
                chat.openGrowthMB, chat.growthMB, plain.liveGrowthMB, plain.openGrowthMB, plain.growthMB);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (qm::bench::runMicroBenchmarksOnly(&argc, argv)) return 0;
    conversationOfTenThousand();
    return qm::bench::summary();
}
