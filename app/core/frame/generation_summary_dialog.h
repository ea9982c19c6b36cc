#pragma once
// GenerationSummaryDialog: the dialog the generation pill opens: the jobs being followed with
// their state and age.
//
//   co_await qm::GenerationSummaryDialog::open(tracker);   // as a dialog of the overlay layer
//   QString age = qm::GenerationSummaryDialog::ageLabel(std::chrono::seconds(60)); // "1 min ago"
//
// At most 420 wide, 16 inside: the title "Generating questions" (medium title), 12, one row per
// job (a 16-pixel spinner of stroke 2 in the primary colour, 12, the job's title (medium body,
// one line, elided) over "Generating" or "Queued" + " · started " + age (small body)), or the
// line "No active generations." without jobs; then 12 and a right-aligned "Close" button.
// It rebuilds its rows when the job list changes and renews the ages every second on the clock
// (Clock::instance() unless given) while it lives; the timer ends with the dialog.
//
// ageLabel(whole seconds, rounded down): up to 4 "just now"; up to 59 "Ns ago"; else "N min ago".
#include "app/core/seams/generation_jobs_source.h"
#include "platform/state/clock.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace qm {

class QMLabel;

class GenerationSummaryDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxWidth = 420;
    static constexpr std::chrono::seconds tick{1};

    explicit GenerationSummaryDialog(std::shared_ptr<GenerationJobsSource> tracker, Clock* clock = nullptr,
                                     QWidget* parent = nullptr);
    ~GenerationSummaryDialog() override;

    // Shows the dialog on the overlay layer; completes when it closes.
    [[nodiscard]] static QCoro::Task<> open(std::shared_ptr<GenerationJobsSource> tracker);

    static QString ageLabel(std::chrono::seconds age);
    static QString stateLine(bool building, std::chrono::seconds age);

    // The job lines shown now (title, then state line), for checks and shots.
    QStringList shownLines() const;
    // Called when "Close" is pressed.
    void setOnClose(std::function<void()> onClose) { _onClose = std::move(onClose); }

    QSize sizeHint() const override;

private:
    void rebuild();
    void refreshAges();
    void scheduleTick();

    std::shared_ptr<GenerationJobsSource> _tracker;
    Clock* _clock;
    TimerHandle _timer;
    QWidget* _rows = nullptr;
    QVBoxLayout* _rowsLayout = nullptr;
    std::vector<GenerationJob> _shownJobs;
    std::vector<QMLabel*> _stateLabels;
    std::function<void()> _onClose;
};

} // namespace qm
