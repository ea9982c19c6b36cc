#include "app/features/vetting/widgets/vetting_filters.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/features/vetting/widgets/vetting_styles.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcVettingFilters, "VettingFilters")

constexpr qreal kTopicSheetShare = 0.75;

const std::pair<const char*, const char*> kDifficulties[] = {
    {"EASY", "Easy"}, {"MEDIUM", "Medium"}, {"HARD", "Hard"}};

std::optional<qint64> countOf(const std::vector<std::pair<QString, qint64>>& counts,
                              const QString& difficulty)
{
    if (counts.empty()) return std::nullopt;
    for (const auto& [band, count] : counts)
        if (band == difficulty) return count;
    return 0;
}

QCoro::Task<> pickTopic(QPointer<VettingQueueController> c)
{
    if (!c) co_return;
    auto shown = showVettingTopicSheet(c->facetTotal.peek(), c->subtopicFilterId.peek(),
                                       c->topicFilterId.peek(), c->topicCounts.peek());
    const std::optional<VettingTopicChoice> choice = co_await std::move(shown);
    if (!choice || !c) co_return;
    c->setTopic(choice->topicId, choice->subtopicId, choice->subtopicTitle, choice->topicTitle);
}

// The sheet's rows: the topics, or the subtopics of the open topic.
class TopicSheet : public QWidget
{
public:
    TopicSheet(qint64 total, std::optional<QString> subtopicId, std::optional<QString> topicId,
               std::vector<VettingTopicCount> topics, OverlayResult<VettingTopicChoice> done)
        : _total(total),
          _subtopicId(std::move(subtopicId)),
          _topicId(std::move(topicId)),
          _topics(std::move(topics)),
          _done(done)
    {
        setObjectName(QStringLiteral("vet-topic-sheet"));
        _layout = new QVBoxLayout(this);
        _layout->setContentsMargins(0, px(Space::s), 0, px(Space::s));
        _layout->setSpacing(0);
        rebuild();
    }

private:
    QWidget* row(const QString& title, qint64 count, std::function<void()> onTap, bool selected, bool leads,
                 const QString& key)
    {
        auto* trailing = new QWidget;
        auto* line = new QHBoxLayout(trailing);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(px(Space::xs));
        if (selected) line->addWidget(QMListTile::icon(QMIconKind::check));
        line->addWidget(vetting::text(QString::number(count), vetting::hintStyle(), false));
        if (leads) line->addWidget(QMListTile::chevron());
        auto* tile = new QMListTile(nullptr, title, std::nullopt, trailing, std::move(onTap));
        tile->setObjectName(key);
        tile->setSelected(selected);
        return tile;
    }

    void rebuild()
    {
        while (QLayoutItem* item = _layout->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
        auto* head = new QHBoxLayout;
        head->setContentsMargins(px(Space::l), 0, px(Space::l), 0);
        if (!_open) {
            head->addWidget(
                vetting::text(QStringLiteral("Pick a topic"), vetting::styleOf(&TextTheme::titleLarge)), 1);
        } else {
            auto* back = new QMIconButton(QMIconKind::arrowBack, QStringLiteral("All topics"));
            back->setObjectName(QStringLiteral("vet-topic-back"));
            QObject::connect(back, &QAbstractButton::clicked, this, [this] {
                _open.reset();
                rebuild();
            });
            head->addWidget(back);
            head->addWidget(vetting::text(_open->title, vetting::styleOf(&TextTheme::titleLarge)), 1);
        }
        _layout->addLayout(head);
        if (!_open) {
            auto* hint = vetting::text(QStringLiteral("Questions waiting, for the difficulty picked."),
                                                      vetting::hintStyle());
            hint->setContentsMargins(px(Space::l), px(Space::xs), px(Space::l), px(Space::xs));
            _layout->addWidget(hint);
        }
        auto* rows = new QWidget;
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(px(Space::s), 0, px(Space::s), 0);
        column->setSpacing(0);
        const OverlayResult<VettingTopicChoice> done = _done;
        if (!_open) {
            column->addWidget(row(
                QStringLiteral("All topics"), _total, [done] { done.finish(VettingTopicChoice{}); },
                               !_topicId, false, QStringLiteral("vet-topic-all")));
            for (const VettingTopicCount& topic : _topics) {
                const bool leads = !topic.subtopics.empty();
                column->addWidget(row(
                    topic.title, topic.count, [this, topic] { tapTopic(topic); }, _topicId == topic.moduleId,
                    leads, QStringLiteral("vet-topic-") + topic.moduleId));
            }
        } else {
            const VettingTopicCount topic = *_open;
            column->addWidget(row(
                QStringLiteral("All of ") + topic.title, topic.count,
                               [done, topic] {
                                   done.finish(VettingTopicChoice{topic.moduleId, topic.title, {}, {}});
                               },
                               _topicId == topic.moduleId && !_subtopicId, false,
                               QStringLiteral("vet-topic-all-of-") + topic.moduleId));
            for (const VettingSubtopicCount& subtopic : topic.subtopics) {
                column->addWidget(row(
                    subtopic.title, subtopic.count,
                    [done, topic, subtopic] {
                        done.finish(VettingTopicChoice{topic.moduleId, topic.title, subtopic.subtopicId,
                                                       subtopic.title});
                    },
                    _subtopicId == subtopic.subtopicId, false,
                    QStringLiteral("vet-subtopic-") + subtopic.subtopicId));
            }
        }
        column->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setWidget(rows);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->viewport()->setAutoFillBackground(false);
        rows->setAutoFillBackground(false);
        _layout->addWidget(scroll, 1);
    }

    void tapTopic(const VettingTopicCount& topic)
    {
        if (!topic.subtopics.empty()) {
            _open = topic;
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
            return;
        }
        _done.finish(VettingTopicChoice{topic.moduleId, topic.title, {}, {}});
    }

    qint64 _total;
    std::optional<QString> _subtopicId;
    std::optional<QString> _topicId;
    std::vector<VettingTopicCount> _topics;
    OverlayResult<VettingTopicChoice> _done;
    std::optional<VettingTopicCount> _open;
    QVBoxLayout* _layout;
};

} // namespace

QString VettingFilterBar::chipLabel(const QString& label, std::optional<qint64> count)
{
    return count ? label + QLatin1Char(' ') + QString::number(*count) : label;
}

QString VettingFilterBar::topicLabel(const std::optional<QString>& topic,
                                     const std::optional<QString>& subtopic)
{
    if (!topic) return QStringLiteral("Topic: All topics");
    if (!subtopic) return QStringLiteral("Topic: ") + *topic;
    return QStringLiteral("Topic: ") + *topic + QStringLiteral(" \u203a ") + *subtopic;
}

VettingFilterBar::VettingFilterBar(VettingQueueController* controller, QWidget* parent)
    : QWidget(parent), _c(controller)
{
    setObjectName(QStringLiteral("vet-filter-bar"));
    QPointer<VettingQueueController> c(controller);
    VettingQueueController* raw = controller;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, px(Space::s), 0, px(Space::s)); // the page's header has the insets
    column->setSpacing(0);
    if (raw->filtersEnabled) {
        auto* difficulties = new QMFlow(px(Space::s));
        difficulties->setObjectName(QStringLiteral("vet-difficulty-row"));
        if (auto* flow = difficulties->flow()) flow->setRowSpacing(px(Space::xs));
        auto* all = new QMChoiceChip(QStringLiteral("All"), [c] {
            if (c) c->setDifficulty(std::nullopt);
        });
        all->setObjectName(QStringLiteral("vet-difficulty-all"));
        bindText(all, [raw]() -> QString {
            const auto& counts = raw->difficultyCounts();
            std::optional<qint64> sum;
            if (!counts.empty()) {
                sum = 0;
                for (const auto& [band, count] : counts)
                    *sum += count;
            }
            return chipLabel(QStringLiteral("All"), sum);
        });
        bindProperty(all, &QMChoiceChip::setSelected, [raw] { return !raw->difficultyFilter().has_value(); });
        difficulties->add(all);
        for (const auto& [value, name] : kDifficulties) {
            const QString band = QString::fromLatin1(value);
            const QString label = QString::fromLatin1(name);
            auto* chip = new QMChoiceChip(label, [c, band] {
                if (!c) return;
                c->setDifficulty(c->difficultyFilter.peek() == band ? std::nullopt
                                                                    : std::optional<QString>(band));
            });
            chip->setObjectName(QStringLiteral("vet-difficulty-") + band.toLower());
            bindText(chip, [raw, band, label]() -> QString {
                return chipLabel(label, countOf(raw->difficultyCounts(), band));
            });
            bindProperty(chip, &QMChoiceChip::setSelected,
                         [raw, band] { return raw->difficultyFilter() == band; });
            difficulties->add(chip);
        }
        column->addWidget(difficulties);
        auto* hint = vetting::text(QStringLiteral("Numbers count everything waiting in this course."),
                                                  vetting::hintStyle());
        hint->setObjectName(QStringLiteral("vet-counts-hint"));
        bindVisible(hint,
                    [raw] { return !raw->difficultyCounts().empty() && raw->countsCoverWholeCourse(); });
        column->addWidget(hint);
    }
    auto* second = new QMFlow(px(Space::s));
    second->setObjectName(QStringLiteral("vet-filter-second-row"));
    if (auto* flow = second->flow()) flow->setRowSpacing(raw->checksApply() ? px(Space::xs) : 0);
    auto* topic = new QMChoiceChip(QString(), [c] {
        if (c) detach(pickTopic(c), lcVettingFilters(), QStringLiteral("pick a topic"));
    });
    topic->setKind(QMChipKind::action);
    topic->setLeadingIcon(QMIconKind::filter);
    topic->setObjectName(QStringLiteral("vet-topic-chip-filter"));
    bindText(topic,
             [raw]() -> QString { return topicLabel(raw->topicFilterTitle(), raw->subtopicFilterTitle()); });
    bindVisible(topic, [raw] { return raw->offersTopicFilter(); });
    second->add(topic);
    if (raw->checksApply()) {
        auto* checks = new QMChoiceChip(QStringLiteral("Difficulty checks"), [c] {
            if (c) c->setChecksOnly(!c->checksOnly.peek());
        });
        checks->setKind(QMChipKind::filter);
        checks->setObjectName(QStringLiteral("difficulty-checks-chip"));
        bindText(checks, [raw]() -> QString {
            return chipLabel(QStringLiteral("Difficulty checks"), raw->checksCount());
        });
        bindProperty(checks, &QMChoiceChip::setSelected, [raw] { return raw->checksOnly(); });
        bindProperty(checks, &QMChoiceChip::setLeadingIcon,
                     [raw] { return raw->checksOnly() ? QMIconKind::none : QMIconKind::speedometer; });
        second->add(checks);
    }
    auto* clear = new QMButton(
        QStringLiteral("Clear filters"),
                       [c] {
                           if (c) c->clearFilters();
                       },
                       QMButtonVariant::text);
    clear->setCompact(true);
    clear->setObjectName(QStringLiteral("vet-clear-filters"));
    bindVisible(clear,
                [raw] { return raw->checksOnly() || (raw->filtersEnabled && raw->hasActiveFilters()); });
    second->add(clear);
    auto* gap = new QWidget;
    gap->setFixedHeight(raw->filtersEnabled ? px(Space::xs) : 0);
    column->addWidget(gap);
    column->addWidget(second);
    bindVisible(second, [raw] {
        return raw->offersTopicFilter() || raw->checksApply() || raw->checksOnly() ||
               (raw->filtersEnabled && raw->hasActiveFilters());
    });
}

QCoro::Task<std::optional<VettingTopicChoice>> showVettingTopicSheet(qint64 total,
                                                                     std::optional<QString> pickedSubtopicId,
                                                                     std::optional<QString> pickedTopicId,
                                                                     std::vector<VettingTopicCount> topics)
{
    auto shown = showBottomSheet<VettingTopicChoice>(
        [total, pickedSubtopicId, pickedTopicId, topics](OverlayResult<VettingTopicChoice> done) -> QWidget* {
            auto* sheet = new TopicSheet(total, pickedSubtopicId, pickedTopicId, topics, done);
            const int rows = 3 + int(topics.size());
            int height = std::min(rows * 56 + 96, 640);
            height = std::min(height, int(vetting::windowHeight(720) * kTopicSheetShare));
            sheet->setFixedHeight(height);
            return sheet;
        });
    co_return co_await std::move(shown);
}

} // namespace qm
