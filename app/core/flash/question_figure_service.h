#pragma once
// QuestionFigureService: the pictures (figures) of questions. The server keeps them as assets
// behind short-lived signed download addresses; this service keeps them on disk with their
// credit lines, holds the most recently used ones in memory, fetches each asset at most once
// at a time, pre-fetches an attempt's figures so that the attempt can go on offline, keeps the
// folder under a size cap and wipes it when another account takes the device.
//
//   auto figures = std::make_shared<qm::QuestionFigureService>(registry.find<qm::api::QuestionAssetsApi>());
//   registry.put<qm::QuestionFigureService>(figures, {}, true);   // onInit: the network watch
//   registry.put<qm::QuestionFigureStore>(figures, {}, true);
//   registry.put<qm::SignOutStep>(qm::QuestionFigureService::signOutStep(figures),
//                                 qm::signOutTag(qm::SignOutSlot::QuestionFigures), true);
//   cache->addDeviceClearer([figures] { return figures->clearDevice(); });
//
//   std::optional<qm::HeldFigure> held = co_await figures->figure(assetId);   // none: not to be had
//   co_await figures->holdForAttempt(*attempt.questions);                    // never fails
//
// The folder "question_figures" in the application-support folder holds, per asset id (a
// UUID, so a file name never leaves the folder):
//   "{id}.png"      the bytes as downloaded, always starting with the PNG signature; its
//                   modification time is the figure's last use
//   "{id}.json"     {"credit": text or null}
//   "{name}.part"   a file being written, moved over its final name once complete
//   ".clear-pending" a wipe began and has not finished; while it stays, nothing is read from
//                   the folder, and the next start finishes the wipe first
//
// Downloads go through a plain client (no token, cache or session hooks) and only to http and
// https addresses. Only bodies that start with the PNG signature are kept. Failures of single
// figures never reach the caller: figure() gives none. A load that began before a sign-out or
// a wipe still answers its caller but leaves nothing behind in memory or on disk.
//
// UI thread only; the service must outlive its calls.
#include "app/core/seams/question_figure_store.h"
#include "app/core/session/sign_out_steps.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/api/question_assets_api.h"
#include "quillmere_api_client/model/attempt_question_dto.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class QNetworkAccessManager;

namespace qm {

class Clock;
class NetworkStatusService;

// The plain client of figure downloads.
class FigureDownloader
{
public:
    virtual ~FigureDownloader() = default;
    // GET of the bytes at `url`; fails for a transport failure or a status outside 2xx.
    [[nodiscard]] virtual QCoro::Task<QByteArray> get(QUrl url) = 0;
};

// The downloader on a QNetworkAccessManager of its own, with no hooks.
class NetworkFigureDownloader : public FigureDownloader
{
public:
    static constexpr std::chrono::seconds receiveTimeout{30};

    NetworkFigureDownloader();
    ~NetworkFigureDownloader() override;
    [[nodiscard]] QCoro::Task<QByteArray> get(QUrl url) override;

private:
    std::unique_ptr<QNetworkAccessManager> _manager;
};

// clearDevice() when a saved figure could not be removed; path() is empty.
class FigureFolderError : public std::runtime_error
{
public:
    FigureFolderError();
    QString message() const;
    QString path() const { return {}; }
};

// The cap on the PNG files of the figure folder (100 MiB).
inline constexpr qint64 questionFigureMaxBytes = 104'857'600;

struct QuestionFigureServiceOptions
{
    QString folder;                               // empty: "question_figures" in the app-support folder
    std::shared_ptr<FigureDownloader> downloader; // null: NetworkFigureDownloader
    qint64 maxBytes = questionFigureMaxBytes;
    ServiceRegistry* registry = nullptr; // where onInit looks for NetworkStatusService; null: process
    Clock* clock = nullptr;              // modification times; null: Clock::instance()
    // Removes one file of the folder and answers whether it is gone (one already gone counts
    // as removed); null: the file system's.
    std::function<bool(const QString& path)> removeFile;
};

class QuestionFigureService : public QuestionFigureStore, public Lifecycle
{
public:
    static constexpr qint64 defaultMaxBytes = questionFigureMaxBytes;
    static constexpr double sweepTargetShare = 0.8; // a sweep trims to 80 % of the cap
    static constexpr int heldLimit = 32;            // figures held in memory
    static constexpr int prefetchWorkers = 3;
    static constexpr std::chrono::seconds stalePartAge{300};
    static inline const QString folderName = QStringLiteral("question_figures");
    static inline const QString clearMarkerName = QStringLiteral(".clear-pending");
    static inline const QString clearFailedMessage =
        QStringLiteral("A saved question picture could not be removed; the next start tries again");
    static inline const QByteArray pngSignature = QByteArray("\x89PNG\r\n\x1a\n", 8);

    using Options = QuestionFigureServiceOptions;

    explicit QuestionFigureService(std::shared_ptr<qm::api::QuestionAssetsApi> api, Options options = {});
    ~QuestionFigureService() override;
    QuestionFigureService(const QuestionFigureService&) = delete;
    QuestionFigureService& operator=(const QuestionFigureService&) = delete;

    // --- QuestionFigureStore
    [[nodiscard]] QCoro::Task<std::optional<HeldFigure>> figure(QString assetId) override;
    std::optional<QString> creditFor(const QString& assetId) const override;
    // Discards a figure that failed to decode: once per id and session (true then), deleting
    // its files and raising retryCount.
    [[nodiscard]] QCoro::Task<bool> discard(QString assetId) override;
    Rx<int>& revision() override { return retryCount; }

    // Raised when figures that failed should be asked for again (back online, a discard).
    Rx<int> retryCount{0};

    // Fetches every figure of the attempt's questions, three at a time, then sweeps. Failures of
    // single figures and of the sweep are swallowed.
    [[nodiscard]] QCoro::Task<> holdForAttempt(std::vector<qm::api::AttemptQuestionDto> questions);
    // Deletes ".part" files older than 300 s and, above the cap, the least recently used
    // figures until at most 80 % of the cap is left; gives the PNG bytes freed.
    [[nodiscard]] QCoro::Task<qint64> sweep();
    // forgetSession, then deletes every file of the folder; FigureFolderError when one stayed.
    [[nodiscard]] QCoro::Task<> clearDevice();
    // Empties the memory of this session; loads under way finish without keeping anything.
    void forgetSession();
    static std::shared_ptr<SignOutStep> signOutStep(std::weak_ptr<QuestionFigureService> service);

    // The figure folder once resolved (created); none when it could not be.
    std::optional<QString> folder();
    // The number of figures held in memory, for tests.
    int heldCount() const { return int(_held.size()); }
    bool clearPending() const { return _clearPending; }

    // Lifecycle: each return of the network raises retryCount.
    void onInit() override;

private:
    using FigureRun = SharedTask<std::optional<HeldFigure>>;

    [[nodiscard]] QCoro::Task<std::optional<HeldFigure>> shared(QString assetId, std::optional<QString> url);
    [[nodiscard]] QCoro::Task<std::optional<HeldFigure>> fetch(QString assetId, std::optional<QString> url);
    [[nodiscard]] QCoro::Task<std::optional<HeldFigure>> download(QString assetId, QString url,
                                                                  quint64 session);
    [[nodiscard]] QCoro::Task<>
    prefetchWorker(std::shared_ptr<std::vector<std::pair<QString, std::optional<QString>>>> tasks,
                   std::shared_ptr<std::size_t> next);
    FigureRun::Start starter(QString assetId, std::optional<QString> url);
    qint64 sweepNow();
    std::optional<HeldFigure> read(const QString& assetId);
    void keep(const QString& assetId, const HeldFigure& figure);
    void unhold(const QString& assetId);
    void touch(const QString& path);
    bool finishClear();
    QString folderPath() const;

    std::shared_ptr<qm::api::QuestionAssetsApi> _api;
    std::shared_ptr<FigureDownloader> _plainClient;
    qint64 _maxBytes;
    ServiceRegistry* _registry;
    Clock* _clock;
    QString _folderOption;
    std::function<bool(const QString&)> _removeFile;
    QHash<QString, QString> _credits;
    QHash<QString, std::shared_ptr<FigureRun>> _inFlight;
    std::vector<std::pair<QString, HeldFigure>> _held; // oldest first
    QSet<QString> _touched;
    QSet<QString> _discarded;
    std::optional<QString> _folder;
    bool _clearPending = false;
    // Rises at every forgetSession; a load of an older session keeps nothing.
    quint64 _session = 0;
    std::shared_ptr<NetworkStatusService> _networkStatus;
    Disposer _networkWatch;
};

} // namespace qm
