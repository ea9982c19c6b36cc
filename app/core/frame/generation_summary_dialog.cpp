#include "app/core/frame/generation_summary_dialog.h"

#include "platform/state/overlays.h"
#include "platform/state/rx.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

namespace {
constexpr int summaryInset = 16;
constexpr int summarySectionGap = 12;
constexpr int summaryRowGap = 12;
constexpr int summarySpinnerGap = 12;
constexpr qreal rowSpinnerSize = 16;
constexpr qreal rowSpinnerStroke = 2;
constexpr qint64 justNowSeconds = 4;
constexpr qint64 secondsForm = 59;
constexpr qint64 secondsPerMinute = 60;

// A one-line label that elides its text at the width it gets.
class ElidedLabel final : public QMLabel
{
public:
    using QMLabel::QMLabel;
    QSize minimumSizeHint() const override { return {0, QMLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, width()));
    }
};

std::chrono::seconds ageOf(const GenerationJob& job, const QDateTime& now)
{
    return std::chrono::seconds(job.startedAt.isValid() ? job.startedAt.secsTo(now) : 0);
}
} // namespace

QString GenerationSummaryDialog::ageLabel(std::chrono::seconds age)
{
    const qint64 s = qMax<qint64>(0, age.count());
    if (s <= justNowSeconds) return QStringLiteral("just now");
    if (s <= secondsForm) return QString::number(s) + QStringLiteral("s ago");
    return QString::number(s / secondsPerMinute) + QStringLiteral(" min ago");
}

QString GenerationSummaryDialog::stateLine(bool building, std::chrono::seconds age)
{
    return (building ? QStringLiteral("Generating") : QStringLiteral("Queued")) +
            QStringLiteral(" · started ") + ageLabel(age);
}

GenerationSummaryDialog::GenerationSummaryDialog(std::shared_ptr<GenerationJobsSource> tracker, Clock* clock,
                                                 QWidget* parent)
    : QWidget(parent), _tracker(std::move(tracker)), _clock(clock ? clock : &Clock::instance())
{
    setObjectName(QStringLiteral("generation-summary"));
    setMaximumWidth(maxWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(summaryInset, summaryInset, summaryInset, summaryInset);
    column->setSpacing(0);
    auto* title = new QMLabel(
        QStringLiteral("Generating questions"), [](const AppTheme& t) { return t.textTheme.titleMedium; },
                       this);
    title->setObjectName(QStringLiteral("generation-summary-title"));
    column->addWidget(title);
    column->addSpacing(summarySectionGap);
    _rows = new QWidget(this);
    _rowsLayout = new QVBoxLayout(_rows);
    _rowsLayout->setContentsMargins(0, 0, 0, 0);
    _rowsLayout->setSpacing(summaryRowGap);
    column->addWidget(_rows);
    column->addSpacing(summarySectionGap);
    auto* close = new QMButton(
        QStringLiteral("Close"),
                       [this] {
                           if (_onClose) _onClose();
                       },
                       QMButtonVariant::text, this);
    close->setObjectName(QStringLiteral("generation-summary-close"));
    column->addWidget(close, 0, Qt::AlignRight);

    if (_tracker) {
        autorun(this, [this] {
            _tracker->jobs().value();
            untracked([this] { rebuild(); });
        });
    } else {
        rebuild();
    }
    scheduleTick();
}

GenerationSummaryDialog::~GenerationSummaryDialog() { _timer.cancel(); }

void GenerationSummaryDialog::scheduleTick()
{
    _timer = _clock->start(tick, [this] {
        refreshAges();
        scheduleTick();
    });
}

void GenerationSummaryDialog::rebuild()
{
    while (QLayoutItem* item = _rowsLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) delete w;
        delete item;
    }
    _stateLabels.clear();
    _shownJobs = _tracker ? _tracker->jobs().peek() : std::vector<GenerationJob>{};
    const std::vector<GenerationJob>& jobs = _shownJobs;
    if (jobs.empty()) {
        auto* none = new QMLabel(
            QStringLiteral("No active generations."),
                           [](const AppTheme& t) { return t.textTheme.bodyMedium; }, _rows);
        none->setObjectName(QStringLiteral("generation-summary-empty"));
        _rowsLayout->addWidget(none);
        return;
    }
    const QDateTime now = _clock->now();
    for (const GenerationJob& job : jobs) {
        auto* row = new QWidget(_rows);
        row->setObjectName(QStringLiteral("generation-summary-row"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(summarySpinnerGap);
        auto* spinner = new QMSpinner(rowSpinnerSize, rowSpinnerStroke, row);
        spinner->setColor(activeTheme().colorScheme.primary);
        line->addWidget(spinner, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* title = new ElidedLabel(
            job.title, [](const AppTheme& t) { return t.textTheme.bodyMedium; }, row);
        title->setObjectName(QStringLiteral("generation-summary-job-title"));
        title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        title->setToolTip(job.title);
        auto* state =
            new QMLabel(stateLine(job.building, ageOf(job, now)),
                        secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodySmall; }), row);
        state->setObjectName(QStringLiteral("generation-summary-job-state"));
        texts->addWidget(title);
        texts->addWidget(state);
        line->addLayout(texts, 1);
        _rowsLayout->addWidget(row);
        _stateLabels.push_back(state);
    }
}

void GenerationSummaryDialog::refreshAges()
{
    const QDateTime now = _clock->now();
    for (std::size_t i = 0; i < _stateLabels.size() && i < _shownJobs.size(); ++i)
        _stateLabels[i]->setText(stateLine(_shownJobs[i].building, ageOf(_shownJobs[i], now)));
}

QStringList GenerationSummaryDialog::shownLines() const
{
    QStringList lines;
    for (auto* label : _rows->findChildren<QMLabel*>())
        lines << label->text();
    return lines;
}

QSize GenerationSummaryDialog::sizeHint() const
{
    const QSize s = QWidget::sizeHint();
    return {qMin(maxWidth, qMax(s.width(), maxWidth)), s.height()};
}

QCoro::Task<> GenerationSummaryDialog::open(std::shared_ptr<GenerationJobsSource> tracker)
{
    // The task is made before it is awaited: g++ 12 destroys a capturing lambda made inside a
    // co_await expression twice.
    auto shown = showDialog<bool>([tracker](OverlayResult<bool> done) {
        auto* dialog = new GenerationSummaryDialog(tracker);
        dialog->setOnClose([done] { done.dismiss(); });
        return dialog;
    });
    co_await std::move(shown);
}

} // namespace qm
