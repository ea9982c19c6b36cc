// The resumable upload against one plain PUT, and the upload's hashing against sha256sum, in one
// run on loopback: a 200 MB file goes to the fake service in 16 MiB parts through the whole
// service (hash, open, part addresses in batches, part PUTs, listing, completion) and, in the
// same rounds, as one PUT of the same bytes through the same plain client. Rounds alternate;
// the medians and their ratio are printed (target: at most 1.3). Hashing runs the upload's own
// hashing step (1 MiB slices on a worker thread) against `sha256sum` of the same bytes on disk
// (target: at least 0.8 of its speed).
#include "fake_multipart_storage.h"
#include "fake_service.h"

#include "bench_figures.h"

#include "app/core/http/api_http_client.h"
#include "app/core/http/network_send_adapter.h"
#include "app/core/resources/resumable_upload_service.h"
#include "app/core/resources/upload_storage_client.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/registry.h"
#include "platform/storage/box_store.h"
#include "platform/storage/memory_secure_store.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr qint64 kFileBytes = 200LL * 1000 * 1000;
constexpr qint64 kPartBytes = 16LL * 1024 * 1024;
constexpr int kRounds = 5; // three gave 1.15x and 1.34x in two runs on a quiet machine
constexpr double kUploadTarget = 1.3;
constexpr double kHashTarget = 0.8;
constexpr int kStepLimitMs = 60000;

bool spin(const std::function<bool()>& done, int limitMs = kStepLimitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

// Not file-local: feed's coroutine frame holds it (docs/coroutines.md).
template <class T>
struct Probe
{
    bool done = false;
    std::exception_ptr error;
};

namespace {

template <class T>
QCoro::Task<> feed(QCoro::Task<T> task, std::shared_ptr<Probe<T>> probe)
{
    try {
        co_await task;
    } catch (...) {
        probe->error = std::current_exception();
    }
    probe->done = true;
}

template <class T>
bool finish(QCoro::Task<T> task)
{
    auto probe = std::make_shared<Probe<T>>();
    feed<T>(std::move(task), probe);
    return spin([&] { return probe->done; }) && !probe->error;
}

QByteArray makeFile()
{
    QByteArray bytes(kFileBytes, Qt::Uninitialized);
    std::mt19937_64 random(20261217);
    auto* words = reinterpret_cast<quint64*>(bytes.data());
    for (qint64 i = 0; i < kFileBytes / 8; ++i)
        words[i] = random();
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray bytes = makeFile();

    // --- Hashing
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.bin"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "Could not write the file.\n");
            return 1;
        }
    }
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        QProcess sum;
        sum.start(QStringLiteral("sha256sum"), {path});
        if (!sum.waitForFinished(kStepLimitMs) || sum.exitCode() != 0) {
            std::fprintf(stderr, "sha256sum did not run.\n");
            return 1;
        }
        theirs.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        std::optional<QString> hash;
        auto hashing = [](QByteArray b, std::optional<QString>* out) -> QCoro::Task<> {
            auto hashed = qm::ResumableUploadService::hashContent(std::move(b), nullptr, nullptr);
            *out = co_await std::move(hashed);
        };
        if (!finish(hashing(bytes, &hash)) || !hash) return 1;
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (hash->toLatin1() != sum.readAllStandardOutput().left(64)) {
            std::fprintf(stderr, "The hashes differ.\n");
            return 1;
        }
    }
    QFile::remove(path);

    // --- Uploads
    qm::test::FakeService service;
    service.start();
    qm::test::FakeMultipartStorage storage(service);
    storage.partSize = kPartBytes;
    storage.nowMs = QDateTime::currentMSecsSinceEpoch();
    // Both storages keep one copy of what they got; the multipart one does not join its parts.
    storage.assemble = false;
    auto kept = std::make_shared<std::string>();
    service.route("PUT", "/plain", [kept](const qm::test::FakeRequest& r) {
        *kept = r.body;
        return r.body.size() == std::size_t(kFileBytes)
                   ? qm::test::FakeResponse::noContent()
                   : qm::test::FakeResponse::error(400, "SHORT", "short");
    });

    qm::ServiceRegistry registry;
    auto tokens = std::make_shared<qm::TokenStorageService>(std::make_shared<qm::MemorySecureStore>());
    if (!finish(tokens->saveTokens(QStringLiteral("access"), QStringLiteral("refresh"), true))) return 1;
    qm::ApiHttpClient::Options clientOptions;
    clientOptions.adapter = std::make_shared<qm::NetworkSendAdapter>(QUrl(service.baseUrl()));
    clientOptions.registry = &registry;
    clientOptions.returnToSignIn = [] {};
    qm::ApiHttpClient client(tokens, clientOptions);
    qm::BoxStore boxes(dir.path());
    qm::KeyValueBox& box = boxes.open(QStringLiteral("default"));
    auto storageClient = std::make_shared<qm::NetworkUploadStorageClient>();
    qm::ResumableUploadService::Options options;
    options.storage = storageClient;
    options.allowLoopbackHttp = true;
    qm::ResumableUploadService uploads(std::make_shared<qm::api::ResourcesApi>(client.transport()),
                                       std::make_shared<qm::UploadResumeStore>(box), options);

    std::vector<double> plain;
    std::vector<double> parted;
    std::vector<double> partedUpload; // without the hashing phase
    for (int round = 0; round < kRounds; ++round) {
        service.clearRequests();
        QElapsedTimer timer;
        timer.start();
        qm::StoragePut put;
        put.url = service.url("/plain");
        put.bytes = bytes;
        put.length = bytes.size();
        put.contentType = qm::ResumableUploadService::partContentType;
        if (!finish(storageClient->put(std::move(put)))) {
            std::fprintf(stderr, "The plain PUT failed.\n");
            return 1;
        }
        plain.push_back(double(timer.nsecsElapsed()) / 1e6);
        service.clearRequests();
        kept->clear();
        kept->shrink_to_fit();

        storage.forgetUploads();
        qm::ResumableUploadRequest request;
        request.spaceId = QStringLiteral("space-1");
        request.title = QStringLiteral("Bench round %1").arg(round);
        request.content = bytes;
        request.fileName = QStringLiteral("bench.bin");
        bool done = false;
        bool failed = false;
        qint64 hashedAtMs = -1;
        qint64 doneAtNs = 0;
        timer.restart();
        auto run = uploads.upload(request);
        run->events()->listen({.onEvent =
                                   [&](const qm::UploadProgressEvent& e) {
                                       if (hashedAtMs < 0 && e.phase != qm::UploadPhase::hashing)
                                           hashedAtMs = timer.elapsed();
                                   },
                               .onError = [&](std::exception_ptr) { failed = true; },
                               .onDone =
                                   [&] {
                                       doneAtNs = timer.nsecsElapsed();
                                       done = true;
                                   }});
        if (!spin([&] { return done; }) || failed ||
            storage.heldBytes(run->uploadId().value_or(QString()).toStdString()) != kFileBytes ||
            storage.upload(run->uploadId().value_or(QString()).toStdString()).status != "COMPLETED") {
            std::fprintf(stderr, "The multipart upload failed.\n");
            return 1;
        }
        const double total = double(doneAtNs) / 1e6;
        parted.push_back(total);
        partedUpload.push_back(total - double(hashedAtMs));
        storage.forgetUploads();
        service.clearRequests();
    }
    service.stop();

    std::printf("bench_upload: %lld bytes, %lld-byte parts, %d rounds\n", kFileBytes, kPartBytes, kRounds);
    qm::bench::Samples ratios, speeds;
    for (std::size_t i = 0; i < std::min(partedUpload.size(), plain.size()); ++i)
        ratios.add(partedUpload[i] / plain[i]);
    for (std::size_t i = 0; i < std::min(theirs.size(), ours.size()); ++i)
        speeds.add(theirs[i] / ours[i]);
    qm::bench::reportPlain("plain PUT", qm::bench::Samples{plain}, " ms", 1);
    qm::bench::reportPlain("multipart upload after the hash", qm::bench::Samples{partedUpload}, " ms", 1);
    qm::bench::reportAtMost("multipart upload ratio over one plain PUT", ratios, kUploadTarget, "x");
    qm::bench::reportPlain("multipart run with hashing", qm::bench::Samples{parted}, " ms", 1);
    qm::bench::reportPlain("sha256sum", qm::bench::Samples{theirs}, " ms", 1);
    qm::bench::reportPlain("upload hashing", qm::bench::Samples{ours}, " ms", 1);
    qm::bench::reportAtLeast("upload hashing speed over sha256sum", speeds, kHashTarget, "x");
    return qm::bench::summary();
}
