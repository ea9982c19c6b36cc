#pragma once
// GenerationJobsSource: what the page frame uses of the question-generation jobs the user
// follows. The study services' GenerationTrackerService implements it and is registered under
// it as well as its own type; the generation indicator shows nothing while none is registered.
//
//   if (auto tracker = registry.findOrNull<qm::GenerationJobsSource>())
//       qm::autorun(widget, [tracker] { show(tracker->jobs().value()); });
//
// A job stays in the list while it is followed; it leaves when the server reports it ready or
// failed, when following it fails or when polling gives up (the user hears of each end through
// a notice, not through the indicator). UI thread only.
#include "platform/state/rx.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace qm {

struct GenerationJob
{
    QString resourceId;
    QString title;
    QDateTime startedAt;   // when the job was added to the list (local time)
    bool building = false; // the server reports the job building (else it is still queued)

    // The same job, now building.
    GenerationJob copyWith() const
    {
        GenerationJob copy = *this;
        copy.building = true;
        return copy;
    }

    friend bool operator==(const GenerationJob&, const GenerationJob&) = default;
};

class GenerationJobsSource
{
public:
    virtual ~GenerationJobsSource() = default;

    // The jobs being followed, oldest first.
    virtual Rx<std::vector<GenerationJob>>& jobs() = 0;
};

} // namespace qm
