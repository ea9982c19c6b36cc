#pragma once
// DisputeThreadController: "/home/disputes/:disputeId/messages", the messages between the
// student who raised a dispute and whoever rules on it. Pages of 20 run from the oldest (page 0)
// to the newest: the screen shows the newest page and offers the earlier ones one by one. A sent
// message, or a refresh, fetches the newest page again and adds only the messages not shown yet.
// The composer shows while the thread is open to writing; its text stays after a failed send
// and blank text is never sent. Above the messages stands the question disputed, when the dispute
// is among the user's own list (a reader of another's dispute, or a failed read, sees none).
#include "app/core/screen/busy_keys.h"
#include "app/core/screen/load_state.h"
#include "platform/state/clock.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/dispute_message_dto.h"
#include "quillmere_api_client/model/dispute_summary.h"

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class DisputeService;

class DisputeThreadController : public Controller
{
    Q_OBJECT
public:
    static constexpr int maxLength = 2000;
    static inline const QString closedText =
        QStringLiteral("Writing closed 7 days after the ruling. You can still read it.");
    using Messages = std::vector<qm::api::DisputeMessageDto>;

    struct Thread
    {
        Messages messages;
        qint64 firstPage = 0; // the earliest page shown
        bool canWrite = false;
        bool operator==(const Thread&) const = default;
    };

    DisputeThreadController(std::shared_ptr<DisputeService> disputes, QString disputeId, Clock* clock);

    const QString disputeId;
    Loadable<Thread> thread;
    // The dispute the thread belongs to, as the user's disputes list it (none until found).
    Rx<std::optional<qm::api::DisputeSummary>> about;
    Rx<QString> draft;
    Rx<bool> sending{false};
    Rx<bool> loadingEarlier{false};

    void onInit() override;
    void reload();
    [[nodiscard]] Job<> open();
    [[nodiscard]] Job<> refresh();
    [[nodiscard]] Job<> earlier();
    [[nodiscard]] Job<> send();
    [[nodiscard]] Job<> findAbout();

    Messages messages() const;
    bool canWrite() const;
    bool hasEarlier() const;
    bool canSend() const;
    QDateTime now() const { return _clock->now(); }

    // "You", or the author's name ("Someone"), the role and the time.
    static QString authorLine(const qm::api::DisputeMessageDto& message, const QDateTime& now);
    // "Ref BIO-Q4 · Biology 101" of the dispute's reference and course, each when known.
    static QString aboutLine(const qm::api::DisputeSummary& dispute);
    // Adds the messages whose id is not shown yet and sorts the whole thread by time.
    static Messages merged(Messages shown, const Messages& fetched);

private:
    Thread current() const;

    std::shared_ptr<DisputeService> _disputes;
    Clock* _clock;
};

} // namespace qm
