#pragma once
// ReviewService: the shared screen's side of a tutor's review of a test (a projector or a
// classroom laptop, no account needed). It joins a review by its code, keeps the joined review
// on the device ("review_device" in the default box, so a restart comes back to the same
// question), fetches one question at a time, checks an option or reveals the answer, and holds
// the review's figures in memory.
//
//   ReviewService::Options options;
//   options.openBox = [&box]() -> qm::KeyValueBox& { return box; };
//   options.serverClock = serverClock;          // the expiry is judged on the server's time
//   options.lifecycle = lifecycle;              // and checked again on every resume
//   auto review = std::make_shared<qm::ReviewService>(reviewApi, options);
//   qm::ReviewDevice joined = co_await review->join(typedCode);
//   auto question = co_await review->question(joined.position);  // ReviewEndedException: gone
//   auto reveal = co_await review->reveal(position, optionId);    // optionId none: the answer
//   auto held = co_await review->figure(assetId, *question.figures);   // none when not to be had
//   review->joined().changes(lifetime, [](const auto& live) { if (!live) showEnded(); });
//   co_await review->leave();
//   cache->addDeviceClearer([review] { return review->leave(); });  // another account's data goes
//
// Requests go through the ReviewApi group; the shared client adds no bearer token to review
// paths, the token travels in "X-Review-Token". A 404 of a question or reveal (other than
// "NO_SUCH_QUESTION") means the review is gone: the record is removed when it still holds the
// token that was used, and ReviewEndedException is thrown. The joined review also ends by
// itself at its expiry: a one-shot timer on the injected clock, and a check on every resume
// (the timer may be late after the machine slept); the expiry is compared with the server's
// time when a ServerClock is given. `joined()` follows the live record (none once it ended or
// was left). Sign-out leaves the record alone: it belongs to the device, not to an account.
//
// Figure addresses are used only while they are live for at least `urlSafetyMargin` more;
// otherwise the assets request asks for a fresh one. Figure bytes come from a plain HTTP client
// without the shared client's hooks (no token goes to the storage host). Figures never fail.
//
// Logger "qm.core.review_service" (never a token or a code). UI thread only.
#include "app/core/seams/question_figure_store.h"
#include "app/core/test_review/review_device.h"
#include "platform/state/clock.h"
#include "platform/state/lifetime.h"
#include "platform/state/rx.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/api/review_api.h"
#include "quillmere_api_client/model/question_figure_dto.h"
#include "quillmere_api_client/model/review_question_dto.h"
#include "quillmere_api_client/model/review_reveal_dto.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace qm {

class AppLifecycleService;
class ServerClock;

class ReviewService
{
public:
    static inline const QString deviceKey = QStringLiteral("review_device");
    static inline const QString noTokenMessage =
        QStringLiteral("The server joined the review but sent no token.");
    static inline const QString noSuchQuestionCode = QStringLiteral("NO_SUCH_QUESTION");
    // A joined review lasts this long when the server names no end.
    static constexpr std::chrono::seconds reviewLife{7200};
    // A signed figure address is used only while it stays valid at least this much longer.
    static constexpr std::chrono::seconds urlSafetyMargin{5};
    // The figure download's whole-transfer limit.
    static constexpr std::chrono::seconds figureTimeout{30};
    // The expiry timer waits at most this long before it looks again.
    static constexpr std::chrono::hours longestExpiryWait{12};

    using BoxOpener = std::function<KeyValueBox&()>;
    // GET of a figure's bytes; fails on any failure or a status outside 2xx.
    using BytesDownload = std::function<QCoro::Task<QByteArray>(QUrl url)>;

    struct Options
    {
        BoxOpener openBox; // the default box; required
        // The server's time for the expiry; none: the device's.
        std::shared_ptr<ServerClock> serverClock;
        // Resumes check the expiry again; none: only the timer.
        std::shared_ptr<AppLifecycleService> lifecycle;
        // Must outlive the service; none: Clock::instance() at each use.
        Clock* clock = nullptr;
        // None: a plain network client made on first use.
        BytesDownload download;
    };

    ReviewService(std::shared_ptr<qm::api::ReviewApi> api, Options options);
    ~ReviewService();
    ReviewService(const ReviewService&) = delete;
    ReviewService& operator=(const ReviewService&) = delete;

    // The live joined review, or nothing. An expired record is removed (not awaited); a stored
    // value that is no record is left alone.
    std::optional<ReviewDevice> device();
    // The live joined review as an observable; none once it ended, expired or was left.
    Rx<std::optional<ReviewDevice>>& joined() { return _joined; }

    // Joins with the code as typed (sent normalised); replaces any review joined before.
    [[nodiscard]] QCoro::Task<ReviewDevice> join(QString code);
    // The question at a 1-based position; remembers it as the position shown.
    [[nodiscard]] QCoro::Task<qm::api::ReviewQuestionDto> question(qint64 position);
    // Checks the tapped option, or reveals the answer when `optionId` is none.
    [[nodiscard]] QCoro::Task<qm::api::ReviewRevealDto> reveal(qint64 position,
                                                               std::optional<QString> optionId);
    // The figure's bytes from the current question's figures; none when it cannot be had.
    [[nodiscard]] QCoro::Task<std::optional<HeldFigure>>
    figure(QString assetId, std::vector<qm::api::QuestionFigureDto> figures);
    // Forgets the joined review and its figures; store failures pass on.
    [[nodiscard]] QCoro::Task<> leave();
    // True when the server answers 204; never fails.
    [[nodiscard]] QCoro::Task<bool> available();

    static QString normalise(const QString& text) { return ReviewCode::normalise(text); }
    static QString formatCode(const QString& text) { return ReviewCode::format(text); }

private:
    KeyValueBox& box();
    Clock& clock() const { return _options.clock ? *_options.clock : Clock::instance(); }
    // The time the expiries are compared with: the server's when known.
    qm::api::Instant reviewNow() const;
    std::optional<ReviewDevice> storedDevice();
    void armExpiry(const ReviewDevice& device);
    void disarmExpiry();
    void checkExpiry();
    [[nodiscard]] QCoro::Task<> leaveIfHolding(QString token);
    [[nodiscard]] QCoro::Task<QByteArray> download(QUrl url);

    std::shared_ptr<qm::api::ReviewApi> _api;
    Options _options;
    KeyValueBox* _box = nullptr;
    std::unique_ptr<QNetworkAccessManager> _network;
    std::map<QString, HeldFigure> _figures;
    Rx<std::optional<ReviewDevice>> _joined;
    TimerHandle _expiryTimer;
    std::optional<qm::api::Instant> _armedFor;
    Disposer _stopResumes;
};

} // namespace qm
