#pragma once
// UploadRig: a FakeService with the multipart storage, the shared HTTP client over real HTTP, a
// key-value box in a temporary folder and a FakeClock; makeService() builds a fresh
// ResumableUploadService over the same box (a "restart" of the service object), and drive()
// runs the event loop until a run has ended, moving the clock on over back-off waits, stalls
// and the box's write pauses.
#include "fake_multipart_storage.h"
#include "fake_service.h"
#include "task_probe.h"

#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/resources/resumable_upload_service.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/clock.h"
#include "platform/state/registry.h"
#include "platform/storage/box_store.h"
#include "platform/storage/memory_secure_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace qm::test {

struct CollectedUpload
{
    std::vector<UploadProgressEvent> events;
    std::exception_ptr error;
    bool done = false;

    std::optional<UploadProgressEvent> last(UploadPhase phase) const
    {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->phase == phase) return *it;
        return std::nullopt;
    }
    std::optional<UploadProgressEvent> first(UploadPhase phase) const
    {
        for (const auto& e : events)
            if (e.phase == phase) return e;
        return std::nullopt;
    }
    int count(UploadPhase phase) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.phase == phase;
        return n;
    }
    QString errorText() const
    {
        if (!error) return {};
        try {
            std::rethrow_exception(error);
        } catch (const ServiceStateError& e) {
            return e.message();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
    }
};

inline QByteArray patternBytes(qint64 size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(random() & 0xff);
    return bytes;
}

class UploadRig
{
public:
    UploadRig() : _use(clock)
    {
        service.start();
        storage = std::make_unique<FakeMultipartStorage>(service);
        storage->nowMs = clock.nowMs();
        openBox();
        tokens = std::make_shared<TokenStorageService>(std::make_shared<MemorySecureStore>());
        auto saved =
            qm::testing::watch(tokens->saveTokens(QStringLiteral("access"), QStringLiteral("refresh"), true));
        qm::testing::spinUntil([&] { return saved->done; });
        ApiHttpClient::Options options;
        options.adapter = std::make_shared<NetworkSendAdapter>(QUrl(service.baseUrl()));
        options.registry = &registry;
        options.returnToSignIn = [] {};
        client = std::make_unique<ApiHttpClient>(tokens, options);
        api = std::make_shared<qm::api::ResourcesApi>(client->transport());
        makeService();
    }
    ~UploadRig()
    {
        uploads.reset();
        storage->releaseStalls();
        settle();
        service.stop();
    }

    void openBox()
    {
        boxes = std::make_unique<BoxStore>(dir.path());
        box = &boxes->open(QStringLiteral("default"));
    }
    // Lets queued box writes reach the disk.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            auto flushed = qm::testing::watch(box->flush());
            qm::testing::spinUntil([&] {
                if (!flushed->done) clock.advance(std::chrono::seconds(1));
                return flushed->done;
            });
        }
    }
    // Waits for the task, moving the clock on while it waits (box writes pause on the clock).
    template <class T>
    std::shared_ptr<qm::testing::TaskProbe<T>> finish(QCoro::Task<T> task)
    {
        auto probe = qm::testing::watch(std::move(task));
        qm::testing::spinUntil(
            [&] {
                if (!probe->done) clock.advance(std::chrono::milliseconds(200));
                return probe->done;
            },
            20000);
        return probe;
    }

    // A new service object (and resume store) over the same box; `reopenBox` also reads the box
    // from its file again, as after a restart of the application.
    void makeService(bool reopenBox = false, ResumableUploadService::Options options = {})
    {
        uploads.reset();
        if (reopenBox) {
            settle();
            store.reset();
            box = nullptr;
            boxes.reset();
            openBox();
        }
        store = std::make_shared<UploadResumeStore>(*box, [this] { return account; });
        if (!options.allowLoopbackHttp) options.allowLoopbackHttp = true;
        if (!options.backoff)
            options.backoff = [](int n) { return ResumableUploadService::backoffFor(n, 1.0); };
        uploads = std::make_unique<ResumableUploadService>(api, store, options);
    }

    ResumableUploadRequest request(QByteArray bytes) const
    {
        ResumableUploadRequest r;
        r.spaceId = QStringLiteral("space-1");
        r.title = QStringLiteral("Week 3 notes");
        r.content = std::move(bytes);
        r.fileName = QStringLiteral("week3.pdf");
        r.mimeType = QStringLiteral("application/pdf");
        r.sourceType = QStringLiteral("LECTURE");
        r.attachedNodeType = QStringLiteral("MODULE");
        r.attachedNodeId = QStringLiteral("module-7");
        return r;
    }

    std::shared_ptr<CollectedUpload> listen(const std::shared_ptr<UploadRun>& run)
    {
        auto collected = std::make_shared<CollectedUpload>();
        run->events()->listen(
            {.onEvent = [collected](const UploadProgressEvent& e) { collected->events.push_back(e); },
             .onError = [collected](std::exception_ptr e) { collected->error = e; },
             .onDone = [collected] { collected->done = true; }});
        return collected;
    }

    // Runs until the run ended (or `until` answers true); false when it took too long.
    bool drive(const CollectedUpload& collected, std::function<bool()> until = {},
               std::function<void()> everyTurn = {}, int limitMs = 60000)
    {
        QElapsedTimer timer;
        timer.start();
        std::size_t waitsSeen = 0;
        std::size_t seen = 0;
        qint64 lastChange = 0;
        while (timer.elapsed() < limitMs) {
            if (collected.done || (until && until())) return true;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            storage->nowMs = clock.nowMs();
            if (everyTurn) everyTurn();
            if (collected.events.size() != seen) {
                seen = collected.events.size();
                lastChange = timer.elapsed();
            }
            const std::size_t waits = std::size_t(collected.count(UploadPhase::waitingForConnection));
            if (waits != waitsSeen && !collected.events.empty() &&
                collected.events.back().phase == UploadPhase::waitingForConnection) {
                waitsSeen = waits;
                clock.advance(ResumableUploadService::longestBackoff + std::chrono::seconds(1));
                continue;
            }
            if (storage->stallingNow() > 0) {
                clock.advance(ResumableUploadService::partStallTime *
                                  ResumableUploadService::stallAfterLastByteFactor +
                              std::chrono::seconds(1));
                storage->releaseStalls();
                continue;
            }
            if (timer.elapsed() - lastChange > 100) {
                clock.advance(std::chrono::seconds(1));
                lastChange = timer.elapsed();
            }
        }
        return false;
    }

    FakeClock clock;
    ScopedClockOverride _use;
    FakeService service;
    std::unique_ptr<FakeMultipartStorage> storage;
    QTemporaryDir dir;
    std::unique_ptr<BoxStore> boxes;
    KeyValueBox* box = nullptr;
    ServiceRegistry registry;
    std::shared_ptr<TokenStorageService> tokens;
    std::unique_ptr<ApiHttpClient> client;
    std::shared_ptr<qm::api::ResourcesApi> api;
    std::optional<QString> account = QStringLiteral("user-1");
    std::shared_ptr<UploadResumeStore> store;
    std::unique_ptr<ResumableUploadService> uploads;
};

} // namespace qm::test
