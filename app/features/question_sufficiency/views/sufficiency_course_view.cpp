#include "app/features/question_sufficiency/views/sufficiency_course_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/features/question_sufficiency/controllers/sufficiency_course_controller.h"
#include "app/features/question_sufficiency/sufficiency_text.h"
#include "app/features/question_sufficiency/widgets/sufficiency_widgets.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_pressable.h"
#include "widgets/qm_score_ring.h"
#include "widgets/qm_spinner.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kScvCardGap = 8;
constexpr int kScvPointIndent = 18;
constexpr int kScvColumns[] = {52, 68, 68, 68, 72};

using Scc = SufficiencyCourseController;

StyleOf scvMuted()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(QMTagColorsOf::secondaryText(t)); };
}

QMLabel* scvCell(const QString& text, StyleOf style, int width = 0)
{
    auto* label = new QMLabel(text, std::move(style));
    label->setTextFormat(Qt::PlainText);
    if (width > 0) label->setFixedWidth(width);
    return label;
}

// A figure out of another: "1,234 / 2,880".
QWidget* scvOutOf(qint64 first, qint64 second)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(
        scvCell(SufficiencyText::count(first), [](const AppTheme& t) { return t.textTheme.headlineSmall; }),
        0, Qt::AlignBaseline);
    row->addWidget(scvCell(QStringLiteral(" / ") + SufficiencyText::count(second), scvMuted()), 0,
                           Qt::AlignBaseline);
    row->addStretch(1);
    return box;
}

QWidget* scvKpi(const QString& caption, QWidget* figure, const QString& line)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    column->addWidget(scvCell(caption.toUpper(), [](const AppTheme& t) {
        return t.textTheme.labelSmall.withColor(QMTagColorsOf::secondaryText(t));
    }));
    column->addWidget(figure);
    auto* note = libText(line, scvMuted());
    note->setMaximumHeight(note->fontMetrics().lineSpacing() * 2 + 4);
    column->addWidget(note);
    column->addStretch(1);
    auto* card = new QMCard(inner, 16);
    card->setObjectName(QStringLiteral("sufficiency-kpi-") + caption.toLower());
    return card;
}

// The key figures: four cards in rows of four from 560 px, else of two.
class ScvKpis : public QWidget
{
public:
    explicit ScvKpis(std::vector<QWidget*> cards) : _cards(std::move(cards))
    {
        setObjectName(QStringLiteral("sufficiency-kpis"));
        _grid = new QGridLayout(this);
        _grid->setContentsMargins(0, 0, 0, 0);
        _grid->setSpacing(kScvCardGap);
        place(4);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        place(event->size().width() >= SufficiencyCourseView::kWideFrom ? 4 : 2);
        QWidget::resizeEvent(event);
    }

private:
    void place(int perRow)
    {
        if (perRow == _perRow) return;
        _perRow = perRow;
        for (QWidget* card : _cards)
            _grid->removeWidget(card);
        for (int i = 0; i < int(_cards.size()); ++i)
            _grid->addWidget(_cards[std::size_t(i)], i / perRow, i % perRow);
        for (int column = 0; column < 4; ++column)
            _grid->setColumnStretch(column, column < perRow ? 1 : 0);
    }

    std::vector<QWidget*> _cards;
    QGridLayout* _grid;
    int _perRow = 0;
};

QWidget* scvKpis(Scc* c, const qm::api::CourseSufficiencyDto& course)
{
    const qint64 score = course.score.value_or(0);
    const QMScoreTone tone = SufficiencyText::toneOf(score);
    auto* scoreFigure = scvCell(QString::number(score), [tone](const AppTheme& t) {
        return t.textTheme.headlineSmall.withColor(SufficiencyText::toneText(tone, t.colorScheme.brightness));
    });
    std::vector<QWidget*> cards;
    cards.push_back(scvKpi(QStringLiteral("Score"), scoreFigure,
                                          SufficiencyText::readiness(course.ready, course.weakest)));
    cards.push_back(scvKpi(
        QStringLiteral("Questions"), scvOutOf(course.counted.value_or(0), course.required_.value_or(0)),
                       SufficiencyText::plural(course.points.value_or(0), QStringLiteral("point")) +
                                               QStringLiteral(" × ") + QString::number(c->perPoint())));
    if (course.pointsFull) {
        cards.push_back(scvKpi(QStringLiteral("Points full"),
                                              scvOutOf(*course.pointsFull, course.points.value_or(0)),
                                              QStringLiteral("all three quotas met")));
    } else {
        cards.push_back(scvKpi(QStringLiteral("Difficulty"),
            scvCell(QString::number(course.difficultyPct.value_or(0)) +
                        QStringLiteral("%"), [](const AppTheme& t) { return t.textTheme.headlineSmall; }),
                    QStringLiteral("easy, medium and hard quotas filled")));
    }
    cards.push_back(scvKpi(QStringLiteral("Vetted"),
        scvCell(QString::number(course.vettedPct.value_or(0)) +
                    QStringLiteral("%"), [](const AppTheme& t) { return t.textTheme.headlineSmall; }),
                QStringLiteral("target ") + QString::number(c->vettedTarget()) + QStringLiteral("%")));
    return new ScvKpis(std::move(cards));
}

// A table line: a flexible first column and the fixed ones.
QWidget* scvCells(QWidget* first, std::vector<QWidget*> rest, int indent)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(indent, 7, 0, 7);
    row->setSpacing(0);
    row->addWidget(first, 1);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        rest[i]->setFixedWidth(kScvColumns[i]);
        row->addWidget(rest[i]);
    }
    return line;
}

QWidget* scvBand(qint64 have, qint64 need)
{
    const bool enough = have >= need;
    return scvCell(
        QString::number(have) + QStringLiteral(" / ") + QString::number(need), [enough](const AppTheme& t) {
            TextStyle style = t.textTheme.bodySmall.withTabularFigures().withColor(SufficiencyText::toneText(
                enough ? QMScoreTone::good : QMScoreTone::poor, t.colorScheme.brightness));
            return enough ? style : style.withWeight(600);
        });
}

// A tappable subtopic row, or a point row that responds to nothing; a hairline under it.
class ScvNodeRow : public QMPressable
{
public:
    ScvNodeRow(std::function<void()> onTap) : _onTap(std::move(onTap))
    {
        if (_onTap) {
            setCursor(Qt::PointingHandCursor);
            setFocusPolicy(Qt::StrongFocus);
        }
    }

protected:
    void activate() override
    {
        if (_onTap) _onTap();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const AppTheme& t = activeTheme();
        QColor line = t.colorScheme.onSurface;
        line.setAlphaF(0.12);
        painter.fillRect(QRect(0, height() - 1, width(), 1), line);
        if (hasFocus()) {
            painter.setPen(QPen(t.colorScheme.primary, 2));
            painter.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }

private:
    std::function<void()> _onTap;
};

QWidget* scvNodeRow(Scc* c, const qm::api::NodeSufficiencyDto& node, bool subtopic, bool open)
{
    const QString id = node.nodeId.value_or(QString());
    std::function<void()> onTap;
    if (subtopic) onTap = [c, node] { c->toggleSubtopic(node); };
    auto* row = new ScvNodeRow(std::move(onTap));
    row->setObjectName(
        (subtopic ? QStringLiteral("sufficiency-subtopic-") : QStringLiteral("sufficiency-point-")) + id);
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* first = new QWidget;
    auto* firstRow = new QHBoxLayout(first);
    firstRow->setContentsMargins(0, 0, px(Space::s), 0);
    firstRow->setSpacing(px(Space::xs));
    if (subtopic)
        firstRow->addWidget(
            new QMIconView(open ? QMIconKind::expandMore : QMIconKind::chevronRight, 16,
                           [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }));
    auto* title =
        libText(node.title.value_or(QString()), [](const AppTheme& t) { return t.textTheme.bodySmall; });
    firstRow->addWidget(title, 1);
    const auto have = node.have.value_or(qm::api::DifficultyBandsDto{});
    const auto need = node.need.value_or(qm::api::DifficultyBandsDto{});
    auto plain = [](const AppTheme& t) { return t.textTheme.bodySmall.withTabularFigures(); };
    layout->addWidget(scvCells(
        first, {scvCell(QString::number(node.points.value_or(0)), plain),
                scvBand(have.easy.value_or(0), need.easy.value_or(0)),
                scvBand(have.medium.value_or(0), need.medium.value_or(0)),
                scvBand(have.hard.value_or(0), need.hard.value_or(0)),
                scvCell(SufficiencyText::count(node.vetted.value_or(0)) +
                        QStringLiteral(" of ") + SufficiencyText::count(node.counted.value_or(0)), plain)},
                subtopic ? 0 : kScvPointIndent));
    if (subtopic)
        row->setAccessibleName(node.title.value_or(QString()) +
                               (open ? QStringLiteral(", open") : QString()));
    return row;
}

void scvPointRows(Scc* c, const QString& subtopicId, QVBoxLayout* rows)
{
    const auto& read = c->points();
    const bool wasRead = read.contains(subtopicId);
    for (const auto& point : read.value(subtopicId))
        rows->addWidget(scvNodeRow(c, point, false, false));
    if (wasRead && read.value(subtopicId).empty()) {
        auto* none = libText(QStringLiteral("No knowledge points here yet."), scvMuted());
        none->setObjectName(QStringLiteral("sufficiency-no-points-") + subtopicId);
        none->setContentsMargins(kScvPointIndent, px(Space::xs), 0, px(Space::xs));
        rows->addWidget(none);
    }
    auto* tail = new QHBoxLayout;
    tail->setContentsMargins(kScvPointIndent, px(Space::xs), 0, px(Space::xs));
    if (const auto failed = c->pointErrors().value(subtopicId); !failed.isEmpty()) {
        tail->addWidget(libText(failed, scvMuted()), 1);
        auto* retry = new QMButton(
            QStringLiteral("Retry"),
                           [c, subtopicId, wasRead] { c->launch(c->loadPoints(subtopicId, wasRead)); },
                           QMButtonVariant::text);
        retry->setObjectName(QStringLiteral("sufficiency-points-retry-") + subtopicId);
        tail->addWidget(retry);
    } else if (c->pointsLoading().contains(subtopicId)) {
        tail->addWidget(new QMSpinner(16));
        tail->addStretch(1);
    } else if (c->hasMorePoints(subtopicId)) {
        auto* more = new QMButton(
            QStringLiteral("Show more points (") + QString::number(read.value(subtopicId).size()) +
                           QStringLiteral(" of ") + QString::number(c->pointTotals().value(subtopicId)) +
                                          QStringLiteral(")"),
                                                         [c, subtopicId] {
                                                             c->launch(c->loadPoints(subtopicId, true));
                                                         },
                                                         QMButtonVariant::text);
        more->setObjectName(QStringLiteral("sufficiency-more-points-") + subtopicId);
        tail->addWidget(more);
        tail->addStretch(1);
    }
    if (tail->count() > 0)
        rows->addLayout(tail);
    else
        delete tail;
}

QWidget* scvSubtopicTable(Scc* c, const std::vector<qm::api::NodeSufficiencyDto>& subtopics)
{
    auto* table = new QWidget;
    table->setMinimumWidth(SufficiencyCourseView::kTableMinWidth);
    auto* rows = new QVBoxLayout(table);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto header = [](const QString& text) { return scvCell(text, scvMuted()); };
    rows->addWidget(scvCells(
        header(QStringLiteral("Subtopic")),
               {header(QStringLiteral("Points")),
                       header(QStringLiteral("Easy")),
                              header(QStringLiteral("Medium")),
                                     header(QStringLiteral("Hard")), header(QStringLiteral("Vetted"))}, 0));
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    divider->setStyleSheet(QStringLiteral("background: rgba(127,127,127,0.35);"));
    rows->addWidget(divider);
    for (const auto& subtopic : subtopics) {
        const QString id = subtopic.nodeId.value_or(QString());
        const bool open = c->openSubtopics().contains(id);
        rows->addWidget(scvNodeRow(c, subtopic, true, open));
        if (open) scvPointRows(c, id, rows);
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(table);
    scroll->viewport()->setAutoFillBackground(false);
    table->setAutoFillBackground(false);
    scroll->setFixedHeight(table->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
    return scroll;
}

QWidget* scvTopicTile(Scc* c, const qm::api::NodeSufficiencyDto& topic)
{
    const QString id = topic.nodeId.value_or(QString());
    const bool open = c->openTopics().contains(id);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::m));
    auto* header = new ScvNodeRow([c, topic] { c->toggleTopic(topic); });
    header->setObjectName(QStringLiteral("sufficiency-topic-") + id + QStringLiteral("-header"));
    header->setAccessibleName(open ? QStringLiteral("Hide subtopics") : QStringLiteral("Show subtopics"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, px(Space::s));
    headerRow->setSpacing(px(Space::m));
    headerRow->addWidget(new QMScoreRing(int(topic.score.value_or(0)), 40), 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(px(Space::s));
    auto* names = new QHBoxLayout;
    names->setSpacing(px(Space::s));
    names->addWidget(
        scvCell(topic.title.value_or(QString()), [](const AppTheme& t) { return t.textTheme.titleSmall; }));
    names->addWidget(
        scvCell(SufficiencyText::plural(topic.points.value_or(0), QStringLiteral("point")), scvMuted()));
    names->addStretch(1);
    text->addLayout(names);
    text->addWidget(new SufficiencyBars(topic.quantityPct.value_or(0), topic.difficultyPct.value_or(0),
                                        topic.vettedPct.value_or(0), c->vettedTarget()));
    headerRow->addLayout(text, 1);
    headerRow->addWidget(new QMIconView(open ? QMIconKind::expandLess : QMIconKind::expandMore, 22,
                                        [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
                         0, Qt::AlignVCenter);
    column->addWidget(header);
    if (open) {
        const auto& details = c->topicDetails();
        if (!details.contains(id)) {
            const QString failed = c->topicErrors().value(id);
            if (!failed.isEmpty()) {
                auto* line = new QHBoxLayout;
                line->addWidget(libText(failed, scvMuted()), 1);
                auto* retry = new QMButton(
                    QStringLiteral("Retry"), [c, id] { c->launch(c->loadTopic(id)); }, QMButtonVariant::text);
                retry->setObjectName(QStringLiteral("sufficiency-topic-") + id + QStringLiteral("-retry"));
                line->addWidget(retry);
                column->addLayout(line);
            } else {
                column->addWidget(new QMSpinner(20), 0, Qt::AlignHCenter);
            }
        } else {
            const auto subtopics =
                details.value(id).subtopics.value_or(std::vector<qm::api::NodeSufficiencyDto>{});
            if (subtopics.empty()) {
                column->addWidget(libText(QStringLiteral("No subtopics here yet."), scvMuted()));
            } else {
                column->addWidget(scvSubtopicTable(c, subtopics));
                column->addWidget(libText(QStringLiteral("Red: short of what the points need. Tap a subtopic for its knowledge points."),
                    scvMuted()));
            }
        }
    }
    auto* card = new QMCard(inner, 16);
    card->setObjectName(QStringLiteral("sufficiency-topic-") + id);
    return card;
}

QString scvStillNeeded(const qm::api::CourseSufficiencyDetailDto& detail)
{
    const auto bands =
        detail.course && detail.course->short_ ? *detail.course->short_ : qm::api::DifficultyBandsDto{};
    const QString s = SufficiencyText::stillNeeded(bands.easy.value_or(0), bands.medium.value_or(0),
                                                   bands.hard.value_or(0));
    const bool topics = !detail.topics.value_or(std::vector<qm::api::NodeSufficiencyDto>{}).empty();
    if (!topics)
        return s.isEmpty() ? QStringLiteral("Nothing still needed.")
                           : QStringLiteral("Still needed: ") + s + QStringLiteral(".");
    if (s.isEmpty())
        return QStringLiteral("Nothing still needed: every point has its easy, medium and hard questions. Tap a topic to see "
                              "its subtopics.");
    return QStringLiteral("Still needed: ") + s + QStringLiteral(". Tap a topic to see its subtopics.");
}

} // namespace

SufficiencyCourseView::SufficiencyCourseView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<SufficiencyCourseController>(route))
{
    Scc* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("sufficiency-course"),
                                {.title = c->title(),
                                 .refresh = [c] { c->reload(); },
                                 .maxWidth = kScreenWideColumnWidth,
                                 .names = {.view = QStringLiteral("sufficiencyCourseView")}},
                                this);
    page->bindTitle([c]() -> QString { return c->title(); });

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::m));
    autorun(content, [c, column, content] {
        libClear(column);
        const auto& held = c->detail();
        if (!held) return;
        if (const auto& failure = c->error()) {
            auto* line =
                libText(QStringLiteral("Could not work it out again: ") + *failure, [](const AppTheme& t) {
                    return t.textTheme.bodySmall.withColor(t.colorScheme.error);
                });
            line->setObjectName(QStringLiteral("sufficiency-refresh-error"));
            column->addWidget(line);
        }
        if (held->course) column->addWidget(scvKpis(c, *held->course));
        auto* still = libText(scvStillNeeded(*held), scvMuted());
        still->setObjectName(QStringLiteral("sufficiency-still-needed"));
        column->addWidget(still);
        const auto topics = held->topics.value_or(std::vector<qm::api::NodeSufficiencyDto>{});
        if (topics.empty()) {
            auto* empty = new QMEmptyState(
                QStringLiteral("This course has no topics yet. Its outline gives it points to measure."),
                               QMIconKind::hierarchy);
            empty->setObjectName(QStringLiteral("sufficiency-no-topics"));
            column->addWidget(empty);
        }
        for (const auto& topic : topics)
            column->addWidget(scvTopicTile(c, topic));
        ScreenPane::layOutNow(content);
    });
    page->column()->addWidget(content);
    page->bindState([c] {
        if (c->loading() && !c->detail()) return ScreenState::loading();
        if (!c->detail())
            return ScreenState::failed(c->error().value_or(QStringLiteral("This course could not be read.")));
        return ScreenState::content();
    });

    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
