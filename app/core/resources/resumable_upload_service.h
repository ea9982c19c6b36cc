#pragma once
// ResumableUploadService: moves a study-material file to the storage in numbered parts through
// signed part addresses, so an interrupted upload continues where it stopped: in the same run
// after an outage or a stalled part, and in a later run (also after a restart) when the same
// file is offered again for the same space and node. A file the server already holds (same
// content hash) ends at once with the existing resource.
//
//   auto uploads = registry.find<qm::ResumableUploadService>();
//   std::shared_ptr<qm::UploadRun> run = uploads->upload({.spaceId = space, .title = title,
//       .content = content, .fileName = name, .mimeType = type, .sourceType = u"LECTURE"_s});
//   run->events()->listen({.onEvent = ..., .onError = ..., .onDone = ...});
//   co_await run->pause();     // stops; the record stays, so the next upload of the file resumes
//   co_await run->cancel();    // stops, asks the server to abort, forgets the record
//
// A run fails with ResumableUploadsDisabled when the server refuses resumable uploads (the
// caller then falls back to ResourceService::createAndUploadFile), with a ServiceStateError for
// "The upload kept being discarded by the server." and "The server and the storage disagree
// about this upload.", with a ServiceArgumentError for a node or source type outside the lists,
// or with the HTTP client's exception. Pause and cancel end a run without an error.
//
// The file is never held whole: hashing reads it in 1 MiB slices on a worker thread, and each
// part is read from the file (on a worker thread) when that part is sent, its body then handed
// over in 16 KiB views. Content held in memory is only viewed, never copied. A file that can no
// longer be read ends the run with FileReadError. Part bytes go only to https addresses (http on a loopback
// host only when allowLoopbackHttp, as in development builds). Time runs on Clock::instance():
// the stall watchdog (120 s; 600 s once a part's last byte is out) and the back-off waits.
//
// Sign-out: forgetSession() stops every live run and removes every record, so no upload of one
// account is continued under the next; it is the SignOutSlot step "resumableUploads":
//
//   registry.put<qm::SignOutStep>(std::make_shared<qm::SignOutCall>([uploads](std::optional<QString>) {
//       return uploads->forgetSession();
//   }), qm::signOutTag(qm::SignOutSlot::ResumableUploads), /*permanent=*/true);
//
// UI thread only; several runs may exist at once.
#include "app/core/resources/upload_models.h"
#include "app/core/resources/upload_resume_store.h"
#include "app/core/resources/upload_storage_client.h"
#include "platform/storage/file_content.h"
#include "quillmere_api_client/api/resources_api.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class UploadRun;

// The inputs of one upload.
struct ResumableUploadRequest
{
    QString spaceId;
    QString title;
    FileContent content; // left on disk or held in memory
    QString fileName;
    std::optional<QString> mimeType;
    std::optional<QString> sourceType; // "LECTURE", "PAST_PAPER", "TEXTBOOK", "OTHER"
    std::optional<qint64> examYear;
    std::optional<QString> examLabel;
    std::optional<QString> attachedNodeType; // "COURSE", "MODULE", "SUBTOPIC", "KNOWLEDGE_POINT"
    std::optional<QString> attachedNodeId;
};

class ResumableUploadService
{
public:
    static constexpr std::chrono::seconds partStallTime{120};
    static constexpr int stallAfterLastByteFactor = 5; // 600 s once every byte is handed over
    static constexpr std::chrono::seconds urlRefreshMargin{120};
    static constexpr int urlBatchSize = 4;
    static constexpr qint64 partsPageSize = 200;
    static constexpr qint64 hashSliceBytes = 1024 * 1024;
    static constexpr int maxRefusals = 3;       // 403/404 in a row; the next one ends the run
    static constexpr int maxMismatches = 3;     // "UPLOAD_PARTS_MISMATCH"; the next one ends it
    static constexpr int maxServerErrors = 30;  // 5xx without a part getting through
    static constexpr int maxUnknownErrors = 8;  // unknown failures without a part getting through
    static constexpr int maxUploadRestarts = 1; // 410: the upload is opened afresh once
    static constexpr std::chrono::seconds longestBackoff{60};
    static inline const QByteArray partContentType = QByteArrayLiteral("application/octet-stream");
    static inline const QString discardedMessage =
        QStringLiteral("The upload kept being discarded by the server.");
    static inline const QString mismatchMessage =
        QStringLiteral("The server and the storage disagree about this upload.");

    // The wait before try n (from 0): min(2 << min(n, 5), 60) s.
    using Backoff = std::function<std::chrono::milliseconds(int attempt)>;

    struct Options
    {
        std::shared_ptr<UploadStorageClient> storage; // none: a NetworkUploadStorageClient
        Backoff backoff;                              // none: defaultBackoff with its jitter
        std::chrono::milliseconds stallTime = partStallTime;
        // Whether part bytes may go to http on a loopback host; none: when the configured service
        // address is on one.
        std::optional<bool> allowLoopbackHttp;
    };

    ResumableUploadService(std::shared_ptr<qm::api::ResourcesApi> api,
                           std::shared_ptr<UploadResumeStore> store);
    ResumableUploadService(std::shared_ptr<qm::api::ResourcesApi> api,
                           std::shared_ptr<UploadResumeStore> store, Options options);
    ResumableUploadService(const ResumableUploadService&) = delete;
    ResumableUploadService& operator=(const ResumableUploadService&) = delete;

    // Creates a run, starts it without waiting and returns it at once.
    std::shared_ptr<UploadRun> upload(ResumableUploadRequest request);

    // Stops every live run (as a pause) and removes every resume record.
    [[nodiscard]] QCoro::Task<> forgetSession();

    const std::shared_ptr<UploadResumeStore>& store() const { return _store; }

    // The file's SHA-256 as 64 lower-case hexadecimal digits, read and hashed in 1 MiB slices on
    // a worker thread; `progress` gets the end of every slice; `stopped` is asked before every
    // slice, and the answer is none once it said true. Throws FileReadError when a slice of a
    // file on disk cannot be read.
    [[nodiscard]] static QCoro::Task<std::optional<QString>>
    hashContent(FileContent content, std::function<bool()> stopped,
                std::function<void(qint64 hashed)> progress);

    // min(2 << min(n, 5), 60) s times `factor` (drawn from [0.8, 1.2)), in whole milliseconds.
    static std::chrono::milliseconds backoffFor(int attempt, double factor);
    // backoffFor with a factor from an ordinary random source.
    static std::chrono::milliseconds defaultBackoff(int attempt);

    struct Shared;

private:
    std::shared_ptr<Shared> _shared;
    std::shared_ptr<UploadResumeStore> _store;
    std::vector<std::weak_ptr<UploadRun>> _runs;
};

// One upload of one file, owned by the caller (keep it while the upload sheet is open).
class UploadRun : public std::enable_shared_from_this<UploadRun>
{
public:
    UploadRun(std::shared_ptr<ResumableUploadService::Shared> shared, ResumableUploadRequest request);
    ~UploadRun();
    UploadRun(const UploadRun&) = delete;
    UploadRun& operator=(const UploadRun&) = delete;

    const std::shared_ptr<UploadEvents>& events() const { return _events; }
    // Runs the upload (ResumableUploadService::upload calls it). A second call does nothing.
    void start();
    // Stops the run and waits until it has ended; the resume record stays.
    [[nodiscard]] QCoro::Task<> pause();
    // Stops, waits, asks the server to abort the upload (when one was opened; a failure is
    // ignored) and forgets the record.
    [[nodiscard]] QCoro::Task<> cancel();
    // Completes when the run has ended in any way.
    [[nodiscard]] QCoro::Task<> finished();
    bool isFinished() const;

    // The server's upload id, once an upload was opened or found.
    std::optional<QString> uploadId() const;
    // The file's SHA-256, once hashing has finished.
    std::optional<QString> contentHash() const;

    struct State;

private:
    std::shared_ptr<State> _state;
    std::shared_ptr<UploadEvents> _events;
};

} // namespace qm
