#include "app/features/vetting/widgets/difficulty_evidence_sheet.h"

#include "app/core/common/time_labels.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/screen/layout.h"
#include "app/features/vetting/controllers/vetting_queue_controller.h"
#include "app/features/vetting/widgets/difficulty_band.h"
#include "app/features/vetting/widgets/vetting_styles.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "platform/state/rx.h"
#include "theme/theme_host.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcEvidenceSheet, "DifficultyEvidenceSheet")

constexpr int kBarHeight = 26;
constexpr int kStripHeight = 16;
constexpr qreal kEvidenceSheetShare = 0.85;

std::optional<double> finite(const std::optional<double>& value)
{
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

QString pct(double share) { return QString::number(qint64(std::round(share * 100.0))) + QLatin1Char('%'); }

// A moment of the sheet in local time, in the sheet's own pattern ("2 December 2026", "09:30").
QString localText(const qm::api::Instant& at, const QString& pattern)
{
    return TimeLabels::pattern(at.toQDateTime(), pattern);
}

QLabel* boldLead(const QString& lead, const QString& rest, TextStyle TextTheme::*member)
{
    return vetting::richText(QStringLiteral("<b>") + lead.toHtmlEscaped() +
                                            QStringLiteral("</b>") + rest.toHtmlEscaped(), member);
}

QMFlow* centredFlow()
{
    auto* flow = new QMFlow(px(Space::xs));
    if (auto* layout = flow->flow()) {
        layout->setRowSpacing(px(Space::xs));
        layout->setCentred(true);
        layout->setMiddleAligned(true);
    }
    return flow;
}

// The scale of bands with the share right and the sure range.
class BandScale : public QWidget
{
public:
    explicit BandScale(BandScaleFigures figures) : _f(figures)
    {
        setObjectName(QStringLiteral("difficulty-band-scale"));
        setAccessibleName(_f.announcement());
        setFixedHeight(kBarHeight + 2 + kStripHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = activeTheme();
        const Brightness brightness = theme.colorScheme.brightness;
        const double w = width();
        QPainterPath bar;
        bar.addRoundedRect(QRectF(0, 0, w, kBarHeight), 4, 4);
        painter.save();
        painter.setClipPath(bar);
        const TextStyle label = theme.textTheme.labelSmall.withWeight(600);
        painter.setFont(label.font(ThemeHost::instance().textScale()));
        const struct
        {
            const char* band;
            double from, to;
        } zones[] = {{"HARD", 0, _f.hard}, {"MEDIUM", _f.hard, _f.easy}, {"EASY", _f.easy, 1}};
        for (const auto& zone : zones) {
            const QString band = QString::fromLatin1(zone.band);
            const QRectF area(zone.from * w, 0, (zone.to - zone.from) * w, kBarHeight);
            if (area.width() <= 0) continue;
            painter.fillRect(area, difficultyBandTint(band, brightness));
            painter.setPen(difficultyBandColor(band, brightness));
            const QString name =
                painter.fontMetrics().elidedText(difficultyBandName(band), Qt::ElideNone, int(area.width()));
            painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, name);
        }
        QColor onSurface = theme.colorScheme.onSurface;
        if (_f.low && _f.high) {
            const double from = std::clamp(*_f.low, 0.0, 1.0) * w;
            const double span = std::clamp(*_f.high - *_f.low, 0.0, 1.0) * w;
            QColor range = onSurface;
            range.setAlphaF(0.35f);
            QPainterPath sure;
            sure.addRoundedRect(QRectF(from, 8, span, 10), 5, 5);
            painter.fillPath(sure, range);
        }
        QPainterPath marker;
        marker.addRoundedRect(QRectF(_f.markerLeft(w), 2, 4, kBarHeight - 4), 2, 2);
        painter.fillPath(marker, onSurface);
        painter.restore();
        const TextStyle strip = theme.textTheme.labelSmall.withColor(QMTagColorsOf::secondaryText(theme));
        painter.setFont(strip.font(ThemeHost::instance().textScale()));
        painter.setPen(strip.color);
        const QRectF row(0, kBarHeight + 2, w, kStripHeight);
        painter.drawText(row, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0%"));
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("100%"));
        painter.drawText(QRectF(_f.hard * w - 14, row.top(), 40, kStripHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, pct(_f.hard));
        painter.drawText(QRectF(_f.easy * w - 14, row.top(), 40, kStripHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, pct(_f.easy));
    }

private:
    BandScaleFigures _f;
};

QWidget* third(const QString& title, const std::optional<qm::api::DifficultyCountDto>& count)
{
    const qint64 right = count ? count->right.value_or(0) : 0;
    const qint64 counted = count ? count->counted.value_or(0) : 0;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    column->addWidget(vetting::text(title.toUpper(), vetting::secondaryOf(&TextTheme::labelSmall)));
    column->addWidget(vetting::text(QStringLiteral("%1 of %2").arg(right).arg(counted),
                                                   vetting::styleOf(&TextTheme::titleMedium)));
    auto* bar = new QMProgressBar(std::nullopt);
    bar->setValue(counted > 0 ? double(right) / double(counted) : 0.0);
    column->addWidget(bar);
    return new QMCard(inner, 16);
}

QWidget* sittings(const qm::api::QuestionDifficultyDto& e)
{
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("difficulty-sittings"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(px(Space::l));
    grid->setVerticalSpacing(px(Space::xs));
    grid->setColumnStretch(0, 1);
    const StyleOf head = vetting::secondaryOf(&TextTheme::labelMedium);
    grid->addWidget(vetting::text(QStringLiteral("Where they met it"), head), 0, 0);
    grid->addWidget(vetting::text(QStringLiteral("Right"), head, false), 0, 1, Qt::AlignRight);
    grid->addWidget(vetting::text(QStringLiteral("Of"), head, false), 0, 2, Qt::AlignRight);
    const auto& by = e.bySitting;
    const std::pair<QString, std::optional<qm::api::DifficultyCountDto>> rows[] = {
        {QStringLiteral("Practice"), by ? by->practice : std::nullopt},
         {QStringLiteral("Class tests"), by ? by->classTests : std::nullopt},
          {QStringLiteral("Exams"), by ? by->exam : std::nullopt},
           {QStringLiteral("Flash"), by ? by->flash : std::nullopt}};
    int r = 1;
    const StyleOf body = vetting::styleOf(&TextTheme::bodyMedium);
    for (const auto& [name, count] : rows) {
        grid->addWidget(vetting::text(name, body), r, 0);
        grid->addWidget(vetting::text(QString::number(count ? count->right.value_or(0) : 0), body, false), r,
                        1, Qt::AlignRight);
        grid->addWidget(vetting::text(QString::number(count ? count->counted.value_or(0) : 0), body, false),
                        r, 2, Qt::AlignRight);
        ++r;
    }
    return table;
}

QString optionBody(const qm::api::DifficultyChosenDto& entry, int position,
                   const std::vector<VetOption>& options)
{
    if (entry.label) {
        for (const VetOption& option : options)
            if (option.label && *option.label == *entry.label) return option.body;
    }
    if (position < int(options.size())) return options[std::size_t(position)].body;
    return {};
}

QWidget* chosenTable(const qm::api::QuestionDifficultyDto& e, const std::vector<VetOption>& options)
{
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("difficulty-chosen"));
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(px(Space::s));
    grid->setVerticalSpacing(px(Space::xs));
    grid->setColumnMinimumWidth(0, 28);
    grid->setColumnStretch(1, 1);
    const StyleOf head = vetting::secondaryOf(&TextTheme::labelMedium);
    grid->addWidget(vetting::text(QStringLiteral("Option"), head), 0, 0, 1, 3);
    grid->addWidget(vetting::text(QStringLiteral("Chosen by"), head, false), 0, 3, Qt::AlignRight);
    const auto& chosen = *e.chosen;
    for (int i = 0; i < int(chosen.size()); ++i) {
        const auto& entry = chosen[std::size_t(i)];
        const bool key = entry.key.value_or(false);
        const QString label = entry.label.value_or(QString::number(i + 1));
        auto* mark = vetting::text(
            label,
            [key](const AppTheme& t) {
                return key ? t.textTheme.bodyMedium.withWeight(700) : t.textTheme.bodyMedium;
            },
            false);
        mark->setObjectName(QStringLiteral("difficulty-chosen-label-%1").arg(i));
        grid->addWidget(mark, i + 1, 0, Qt::AlignTop);
        auto* body = new MarkdownV1View(optionBody(entry, i, options));
        body->setPlain(true);
        body->setLineLimit(2);
        body->setObjectName(QStringLiteral("difficulty-chosen-body-%1").arg(i));
        grid->addWidget(body, i + 1, 1, Qt::AlignTop);
        if (key)
            grid->addWidget(new QMStatusChip(QStringLiteral("Key"), QMStatusTone::positive), i + 1, 2,
                                             Qt::AlignTop);
        grid->addWidget(vetting::text(QString::number(entry.chosen.value_or(0)),
                                      vetting::styleOf(&TextTheme::bodyMedium), false),
                        i + 1, 3, Qt::AlignRight | Qt::AlignTop);
    }
    return table;
}

QString footer(const qm::api::QuestionDifficultyDto& e)
{
    QString text =
        e.countedFrom ? QStringLiteral("Counted since ") +
                                       localText(*e.countedFrom, QStringLiteral("d MMMM y")) +
                                                 QStringLiteral(", when its wording changed.")
                                                 : QStringLiteral("Counted since the question was written.");
    if (e.computedAt)
        text += QStringLiteral(" Last counted ") +
                               localText(*e.computedAt, QStringLiteral("d MMMM")) + QStringLiteral(" at ") +
                               localText(*e.computedAt, QStringLiteral("HH:mm")) + QLatin1Char('.');
    else
        text += QStringLiteral(" Not counted yet: the count runs every night.");
    return text;
}

// The sheet's content: follows the controller's evidence for the question.
class EvidenceSheet : public QWidget
{
public:
    EvidenceSheet(VettingQueueController* controller, VettingQuestion question)
        : _c(controller), _q(std::move(question))
    {
        setObjectName(QStringLiteral("difficulty-evidence-sheet"));
        _layout = new QVBoxLayout(this);
        _layout->setContentsMargins(0, 0, 0, 0);
        QPointer<VettingQueueController> c(controller);
        autorun(this, [this, c] {
            if (!c) return;
            const auto& all = c->evidence();
            const auto& errors = c->evidenceErrors();
            const auto found = all.find(_q.id);
            const auto error = errors.find(_q.id);
            int kind = found != all.end() ? 2 : error != errors.end() ? 1 : 0;
            std::optional<qm::api::QuestionDifficultyDto> shown;
            if (found != all.end()) shown = found->second;
            QString message = error != errors.end() ? error->second : QString();
            if (kind == _kind && shown == _shown && message == _message && _content) return;
            _kind = kind;
            _shown = shown;
            _message = message;
            show(c);
        });
    }

private:
    void show(QPointer<VettingQueueController> c)
    {
        if (_content) {
            _layout->removeWidget(_content);
            _content->deleteLater();
        }
        if (_kind == 2) {
            _content = difficultyEvidenceBody(*_shown, _q.stem, _q.options);
        } else if (_kind == 1) {
            const VettingQuestion q = _q;
            _content = new QMEmptyState(_message, QMIconKind::errorOutline, QStringLiteral("Retry"), [c, q] {
                                            if (c) c->loadEvidence(q);
                                        });
            _content->setObjectName(QStringLiteral("difficulty-evidence-error"));
        } else {
            auto* box = new QWidget;
            box->setObjectName(QStringLiteral("difficulty-evidence-loading"));
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(24, 24, 24, 24);
            row->addStretch(1);
            row->addWidget(new QMSpinner(28, 3));
            row->addStretch(1);
            _content = box;
        }
        _layout->addWidget(_content);
    }

    VettingQueueController* _c;
    VettingQuestion _q;
    QVBoxLayout* _layout;
    QWidget* _content = nullptr;
    int _kind = -1;
    std::optional<qm::api::QuestionDifficultyDto> _shown;
    QString _message;
};

QCoro::Task<> openEvidenceSheet(QPointer<VettingQueueController> c, VettingQuestion question)
{
    auto shown = showBottomSheet<bool>([c, question](OverlayResult<bool> done) -> QWidget* {
        auto* body = new QMSheetBody(new EvidenceSheet(c.data(), question), true, 0);
        if (QWidget* page = body->scrollArea() ? body->scrollArea()->widget() : nullptr)
            page->setAutoFillBackground(false);
        body->setFixedHeight(int(vetting::windowHeight(720) * kEvidenceSheetShare));
        QObject::connect(c.data(), &Controller::closed, body, [done] { done.dismiss(); });
        return body;
    });
    co_await std::move(shown);
}

} // namespace

BandScaleFigures BandScaleFigures::of(const qm::api::QuestionDifficultyDto& e)
{
    BandScaleFigures f;
    f.hard = std::clamp(finite(e.hardBelow).value_or(0.5), 0.0, 1.0);
    f.easy = std::clamp(finite(e.easyFrom).value_or(0.75), f.hard, 1.0);
    const qint64 counted = e.studentsCounted.value_or(0);
    f.share = counted > 0 ? double(e.studentsRight.value_or(0)) / double(counted) : 0.0;
    f.low = finite(e.rangeLow);
    f.high = finite(e.rangeHigh);
    return f;
}

QString BandScaleFigures::announcement() const
{
    if (low && high)
        return pct(share) + QStringLiteral(" right, sure between ") + pct(*low) +
                                           QStringLiteral(" and ") + pct(*high);
    return pct(share) + QStringLiteral(" right");
}

double BandScaleFigures::markerLeft(double width) const
{
    const double left = std::clamp(share, 0.0, 1.0) * width - 2;
    return std::max(0.0, std::min(left, width - 4));
}

double tooFewProgress(qint64 counted, qint64 minimum)
{
    if (minimum <= 0) return 0.0;
    return double(std::clamp<qint64>(counted, 0, minimum)) / double(minimum);
}

QString difficultyHistoryLine(const qm::api::DifficultyHistoryDto& entry)
{
    const QString before = difficultyBandName(entry.labelBefore);
    const QString after = difficultyBandName(entry.labelAfter);
    const QString outcome = entry.outcome.value_or(QString());
    QString text;
    if (outcome == QLatin1String("ACCEPTED"))
        text = QStringLiteral("Changed from ") + before + QStringLiteral(" to ") + after;
    else if (outcome == QLatin1String("KEPT"))
        text = entry.kind == QStringLiteral("POSSIBLE_FAULT") ? QStringLiteral("The key was said to be right")
                                                              : QStringLiteral("Kept ") + before;
    else if (outcome == QLatin1String("AUTO_CHANGED"))
        text = QStringLiteral("Changed automatically from ") + before + QStringLiteral(" to ") + after;
    else if (outcome == QLatin1String("UNDONE"))
        text = QStringLiteral("An automatic change was undone, back to ") + before;
    else if (outcome == QLatin1String("RESOLVED_BY_EDIT"))
        text = QStringLiteral("Closed when the question was edited");
    else if (outcome == QLatin1String("WITHDRAWN"))
        text = QStringLiteral("Closed: the answers no longer disagreed");
    else
        text = QStringLiteral("Closed");
    if (entry.byName && !entry.byName->isEmpty()) text += QStringLiteral(" by ") + *entry.byName;
    if (entry.at) text += QStringLiteral(" on ") + localText(*entry.at, QStringLiteral("d MMMM y"));
    const QString note = entry.note.value_or(QString()).trimmed();
    if (!note.isEmpty()) text += QStringLiteral(": \u201c") + note + QStringLiteral("\u201d");
    return text;
}

QWidget* difficultyEvidenceBody(const qm::api::QuestionDifficultyDto& e, const QString& stem,
                                const std::vector<VetOption>& options)
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("difficulty-evidence-body"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        vetting::text(QStringLiteral("How students answered"), vetting::styleOf(&TextTheme::titleMedium)));
    column->addSpacing(px(Space::xs));
    auto* plainStem = new MarkdownV1View(stem);
    plainStem->setPlain(true);
    plainStem->setLineLimit(2);
    column->addWidget(plainStem);
    column->addSpacing(px(Space::m));

    const qint64 counted = e.studentsCounted.value_or(0);
    const qint64 minimum = e.minimum.value_or(30);
    const qint64 right = e.studentsRight.value_or(0);
    const bool judged = counted >= minimum && e.measured.has_value();
    const StyleOf large = vetting::styleOf(&TextTheme::bodyLarge);
    if (judged) {
        auto* head = centredFlow();
        head->setObjectName(QStringLiteral("difficulty-judged-head"));
        head->add(vetting::text(QStringLiteral("Labelled"), large, false));
        head->add(new DifficultyBandPill(e.label.value_or(QString())));
        const bool sure = e.sure.value_or(false);
        if (e.measured == e.label) {
            head->add(vetting::text(QStringLiteral("\u00b7 students agree"), large, false));
        } else {
            head->add(
                vetting::text(QStringLiteral("\u2192"), vetting::secondaryOf(&TextTheme::bodyLarge), false));
            head->add(vetting::text(sure ? QStringLiteral("students say")
                                         : QStringLiteral("probably"), large, false));
            head->add(new DifficultyBandPill(*e.measured));
        }
        head->add(vetting::text(sure ? QStringLiteral("\u00b7 sure")
                                     : QStringLiteral("\u00b7 not sure yet"), vetting::noteStyle(), false));
        column->addWidget(head);
        column->addSpacing(px(Space::s));
        auto* count = boldLead(QStringLiteral("%1 of %2").arg(right).arg(counted),
                                              QStringLiteral(" right on their first try (") +
                                                             percentRight(right, counted) + QLatin1Char(')'),
                                                             &TextTheme::bodyMedium);
        count->setObjectName(QStringLiteral("difficulty-judged-count"));
        column->addWidget(count);
        column->addSpacing(px(Space::s));
        column->addWidget(new BandScale(BandScaleFigures::of(e)));
        column->addSpacing(px(Space::m));
        auto* divider = new vetting::Divider;
        column->addWidget(divider);
        column->addSpacing(px(Space::m));
        column->addWidget(sittings(e));
        if (e.strong && e.weak) {
            column->addSpacing(px(Space::m));
            auto* thirds = new QWidget;
            auto* row = new QHBoxLayout(thirds);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(px(Space::s));
            row->addWidget(third(QStringLiteral("Strongest third"), e.strong), 1);
            row->addWidget(third(QStringLiteral("Weakest third"), e.weak), 1);
            column->addWidget(thirds);
            column->addSpacing(px(Space::xs));
            column->addWidget(vetting::text(
                QStringLiteral("Strength is how each student did on the rest of the same paper. A good "
                                                           "hard question looks like 12 of 15 against 4 of 15."),
                               vetting::noteStyle()));
        }
        if (e.chosen && !e.chosen->empty()) {
            column->addSpacing(px(Space::m));
            column->addWidget(chosenTable(e, options));
        }
    } else {
        auto* head = centredFlow();
        head->setObjectName(QStringLiteral("difficulty-too-few-head"));
        head->add(vetting::text(QStringLiteral("Labelled"), large, false));
        head->add(new DifficultyBandPill(e.label.value_or(QString())));
        head->add(vetting::text(QStringLiteral("\u00b7 not enough answers yet"), large, false));
        column->addWidget(head);
        column->addSpacing(px(Space::m));
        auto* inner = new QWidget;
        auto* card = new QVBoxLayout(inner);
        card->setContentsMargins(0, 0, 0, 0);
        card->setSpacing(px(Space::xs));
        card->addWidget(vetting::text(QStringLiteral("FIRST TRIES SO FAR"),
                                                     vetting::secondaryOf(&TextTheme::labelSmall)));
        auto* figures = vetting::text(QStringLiteral("%1 of %2").arg(counted).arg(minimum),
                                                     vetting::styleOf(&TextTheme::titleMedium));
        figures->setObjectName(QStringLiteral("difficulty-too-few-count"));
        card->addWidget(figures);
        auto* bar = new QMProgressBar(std::nullopt);
        bar->setObjectName(QStringLiteral("difficulty-too-few-bar"));
        bar->setValue(tooFewProgress(counted, e.minimum.value_or(30)));
        card->addWidget(bar);
        column->addWidget(new QMCard(inner, 16));
        column->addSpacing(px(Space::s));
        const QString note = counted > 0
            ? QStringLiteral("Nothing is judged before %1 students. %2 of the %3 got it right so far.")
                                 .arg(minimum)
                                 .arg(right)
                                 .arg(counted)
            : QStringLiteral("No student has answered it on a first try yet. Nothing is judged before %1 students.")
                      .arg(minimum);
        auto* noteLabel = vetting::text(note, vetting::noteStyle());
        noteLabel->setObjectName(QStringLiteral("difficulty-too-few-note"));
        column->addWidget(noteLabel);
    }
    column->addSpacing(px(Space::m));
    auto* foot = vetting::text(footer(e), vetting::noteStyle());
    foot->setObjectName(QStringLiteral("difficulty-footer"));
    column->addWidget(foot);
    const auto history = e.history.value_or(std::vector<qm::api::DifficultyHistoryDto>{});
    if (history.empty()) {
        column->addSpacing(px(Space::xs));
        column->addWidget(vetting::text(QStringLiteral("No earlier checks."), vetting::noteStyle()));
    } else {
        column->addSpacing(px(Space::s));
        column->addWidget(
            vetting::text(QStringLiteral("Earlier checks"), vetting::styleOf(&TextTheme::labelLarge)));
        int n = 0;
        for (const auto& entry : history) {
            column->addSpacing(px(Space::xs));
            auto* line = vetting::text(difficultyHistoryLine(entry), vetting::noteStyle());
            line->setObjectName(QStringLiteral("difficulty-history-%1").arg(n++));
            column->addWidget(line);
        }
    }
    return body;
}

void showDifficultyEvidenceSheet(VettingQueueController* controller, VettingQuestion question)
{
    if (!controller) return;
    controller->loadEvidence(question);
    detach(openEvidenceSheet(QPointer<VettingQueueController>(controller), std::move(question)),
           lcEvidenceSheet(), QStringLiteral("the difficulty evidence sheet"));
}

} // namespace qm
