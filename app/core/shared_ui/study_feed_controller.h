#pragma once
// StudyFeedController: the "My study plans" section: the user's active study plans with their
// progress, whether each is on track and what is due next. The section exists only while the
// "guided-study" switch is on (read once, when the controller is made). Shared by the pages
// that show the section and kept alive across them; shows the saved copy first.
//
//   auto feed = std::make_shared<qm::StudyFeedController>(deps);
//   feed->feed().get();               // the entries once loaded
//   feed->openPlan(u"plan-1"_s);      // "/home/study-plan/plan-1"
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/study_enrollment_dto.h"
#include "quillmere_api_client/src/date.h"

#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class GuidedStudyService;

struct StudyFeedEntry
{
    QString planId;
    QString title;
    qint64 topicCount = 0;
    qint64 passedCount = 0;
    bool onTrack = true;
    std::optional<qm::api::Date> nextDueDate;
    std::optional<QString> nextTopicTitle;
    bool operator==(const StudyFeedEntry&) const = default;

    // None for an enrolment without a plan id.
    static std::optional<StudyFeedEntry> from(const qm::api::StudyEnrollmentDto& enrolment);
    // "Topic 2 of 5".
    QString progressLabel() const;
    // "Newton's second law due 2025-03-07", "Due 2025-03-07"; empty without a due date.
    QString dueLine() const;
    // What a screen reader says for the card.
    QString spokenSummary() const;
};

class StudyFeedController : public Controller
{
    Q_OBJECT
public:
    static inline const QString failureSentence = QStringLiteral("We couldn't load your study plans.");

    struct Deps
    {
        std::shared_ptr<GuidedStudyService> service;
        bool enabled = false; // the "guided-study" switch, read once
        std::function<void(const QString&, const QVariant&)> toNamed;
        Clock* clock = nullptr;
    };

    explicit StudyFeedController(Deps deps);

    SavedFirst<std::vector<StudyFeedEntry>> feed;
    // The section's failure sentence (the shared wording), none while there is nothing to say.
    Computed<std::optional<QString>> error;

    bool enabled() const { return _deps.enabled; }
    void onInit() override;
    // Reloads when the shown data is older than 30 s (KeptAlive calls it on every page that
    // shows the section).
    void onShown()
    {
        if (_deps.enabled) feed.onShown();
    }
    void load();
    void retry() { load(); }
    void openPlan(const QString& planId);

private:
    [[nodiscard]] QCoro::Task<std::vector<StudyFeedEntry>> fetch(CachePolicy policy);
    Job<> loadJob();

    Deps _deps;
};

} // namespace qm
