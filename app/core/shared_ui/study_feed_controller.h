#pragma once
// StudyFeedController: the "My study plans" section: the user's active study plans with their
// progress, whether each is on track and what is due next. The section exists only while the
// "guided-study" switch is on: read as the controller starts, each time a page shows it or the
// app resumes, and whenever the switch service stores a fresh server answer, so a switch turned
// on or off while the app runs shows or hides the section (and turning it on loads the plans).
// Shared by the pages that show the section and kept alive across them; shows the saved copy
// first.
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

class FeatureFlagService;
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
        // The "guided-study" switch is read from here; without it the section stays off.
        std::shared_ptr<FeatureFlagService> flags;
        std::function<void(const QString&, const QVariant&)> toNamed;
        Clock* clock = nullptr;
    };

    explicit StudyFeedController(Deps deps);

    SavedFirst<std::vector<StudyFeedEntry>> feed;
    // The section's failure sentence (the shared wording), none while there is nothing to say.
    Computed<std::optional<QString>> error;

    // The switch as last read; the section shows while it is on.
    Rx<bool> on{false};
    bool enabled() const { return on.peek(); }
    void onInit() override;
    // Reads the switch again, then reloads when the shown data is older than 30 s (KeptAlive
    // calls it on every page that shows the section).
    void onShown();
    void load();
    void retry() { load(); }
    void openPlan(const QString& planId);

private:
    [[nodiscard]] QCoro::Task<std::vector<StudyFeedEntry>> fetch(CachePolicy policy);
    Job<> loadJob();
    // Reads the switch; true when it is on. Turning on loads the plans.
    bool readSwitch();
    void applySwitch(bool nowOn);

    Deps _deps;
};

} // namespace qm
