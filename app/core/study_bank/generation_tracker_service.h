#pragma once
// GenerationTrackerService: the question generations the user started, followed app-wide. The
// page frame's generation indicator shows `jobs()`; when a generation ends the user hears of it
// through a notice over whatever page is open. Registered under its own type and as the
// GenerationJobsSource the frame reads.
//
//   auto tracker = registry.find<qm::GenerationTrackerService>();
//   tracker->track(resourceId, material.title);   // once per material; returns at once
//
// A tracked material is polled (BankStatusPoll) until its bank is READY ("Generated — 12
// questions"), FAILED or the poll fails ("Couldn’t generate questions for “…”."), or the poll
// gives up after 20 minutes ("Still working on “…” — check back in a bit."). Its job is queued
// until the first BUILDING status and generating from then on. forgetSession() (sign-out)
// stops every poll and empties the list, so nothing of one account is polled or announced
// under the next. UI thread only.
#include "app/core/seams/generation_jobs_source.h"
#include "app/core/study_bank/bank_status_poll.h"
#include "platform/state/registry.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class QuestionBankService;

class GenerationTrackerService : public GenerationJobsSource, public Lifecycle
{
public:
    static inline const QString kUntitled = QStringLiteral("this material");

    // Where the end of a generation is told (NoticeService when not given).
    struct Notices
    {
        std::function<void(const QString&)> success;
        std::function<void(const QString&)> error;
    };

    explicit GenerationTrackerService(std::shared_ptr<QuestionBankService> bank, Notices notices = {});
    ~GenerationTrackerService() override;

    Rx<std::vector<GenerationJob>>& jobs() override { return _jobs; }
    // Starts following the material's generation; a material already followed is left as it is.
    void track(const QString& resourceId, const std::optional<QString>& title);
    // Whether the material is followed.
    bool isTracking(const QString& resourceId) const { return _polls.contains(resourceId); }
    // Stops every poll and forgets every job, without a notice.
    void forgetSession();

    void onClose() override;

    // The notices' texts.
    static QString readyText(qint64 questionCount);
    static QString failedText(const QString& label);
    static QString stillWorkingText(const QString& label);

private:
    void finish(const QString& resourceId);
    void markBuilding(const QString& resourceId);

    std::shared_ptr<QuestionBankService> _bank;
    Notices _notices;
    Rx<std::vector<GenerationJob>> _jobs;
    QHash<QString, std::shared_ptr<BankStatusPoll>> _polls;
};

} // namespace qm
