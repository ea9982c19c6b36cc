#include "app/features/curation/widgets/curation_editor_rows.h"

#include "app/core/screen/bind_long_list.h"
#include "app/core/screen/layout.h"
#include "app/features/curation/controllers/curation_editor_controller.h"
#include "app/features/curation/widgets/curation_styles.h"
#include "format/qm_format.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_long_list.h"
#include "widgets/qm_spinner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayoutItem>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kRowsPageInset = 16;   // the page's own inset, left and right
constexpr int kRowsCardPadding = 12; // inside a module's card
constexpr int kRowsCardRadius = 12;
constexpr int kRowsCardGap = 8; // under a module's card
constexpr int kRowsIndent = 28; // each level below a module
constexpr int kRowsWarningInset = 32;
constexpr int kModuleTick = 24;
constexpr int kSubtopicTick = 20;
constexpr int kPointTick = 18;

using Kind = CurationRowKind;
using Edge = CurationCardEdge;

QString rowsTitleOr(const std::optional<QString>& title)
{
    return title && !title->isEmpty() ? *title : QStringLiteral("Untitled");
}

QString rowsDriftLabel(const qm::api::CurationDriftItemDto& item)
{
    if (item.childTitle && !item.childTitle->isEmpty()) return *item.childTitle;
    if (item.childNodeId && !item.childNodeId->isEmpty()) return *item.childNodeId;
    return QStringLiteral("\u2014");
}

// --- The rows ------------------------------------------------------------------------------

void rowsAddModule(std::vector<CurationEditorRow>& out, const CurationEditorController& c,
                   const QString& prefix, int index, const qm::api::ModuleDetail& module)
{
    const std::shared_ptr<const CurationTicks> shared = c.sharedTicks();
    const CurationTicks& ticks = *shared;
    CurationEditorRow row;
    row.kind = Kind::module;
    row.nodeId = module.id.value_or(QString());
    row.moduleId = row.nodeId;
    row.id = QStringLiteral("module:") + prefix + QString::number(index) + QLatin1Char(':') + row.nodeId;
    row.title = rowsTitleOr(module.title);
    const CurationRowTicks moduleTicks = ticks.moduleRow(row.nodeId);
    row.state = moduleTicks.state;
    row.inside = moduleTicks.inside;
    row.open = c.expandedModules().contains(row.nodeId);
    if (moduleTicks.overlap) row.overlap.value = std::shared_ptr<const OverlappingTick>(shared, moduleTicks.overlap);
    const bool moduleTicked = row.state == CurationTickState::whole;
    row.cardWarning = bool(row.overlap);
    const std::size_t at = out.size();
    const bool open = row.open;
    CurationEditorRow base;
    base.moduleId = row.nodeId;
    base.cardWarning = row.cardWarning;
    base.edge = Edge::middle;
    out.push_back(std::move(row));
    const std::size_t first = out.size();
    const QString moduleId = out[at].nodeId;
    const QString moduleRowId = out[at].id;
    if (open) {
        if (c.loadingChildren().contains(moduleId)) {
            CurationEditorRow spin = base;
            spin.kind = Kind::spinner;
            spin.depth = 1;
            spin.id = moduleRowId + QStringLiteral("/loading");
            out.push_back(std::move(spin));
        } else {
            const auto& all = c.subtopicsByModule();
            const auto found = all.find(moduleId);
            if (found != all.end())
                for (const auto& subtopic : found->second) {
                    CurationEditorRow sub = base;
                    sub.kind = Kind::subtopic;
                    sub.depth = 1;
                    sub.nodeId = subtopic.id.value_or(QString());
                    sub.subtopicId = sub.nodeId;
                    sub.id = moduleRowId + QStringLiteral("/s:") + sub.nodeId;
                    sub.title = rowsTitleOr(subtopic.title);
                    const CurationRowTicks subTicks = ticks.subtopicRow(sub.nodeId, moduleTicked);
                    sub.state = subTicks.state;
                    sub.inside = subTicks.inside;
                    sub.open = c.expandedSubtopics().contains(sub.nodeId);
                    if (subTicks.overlap)
                        sub.overlap.value = std::shared_ptr<const OverlappingTick>(shared, subTicks.overlap);
                    const bool covered = moduleTicked || sub.state == CurationTickState::whole;
                    const bool subOpen = sub.open;
                    const QString subId = sub.id;
                    const QString subtopicId = sub.nodeId;
                    out.push_back(std::move(sub));
                    if (!subOpen) continue;
                    if (c.loadingChildren().contains(subtopicId)) {
                        CurationEditorRow spin = base;
                        spin.kind = Kind::spinner;
                        spin.depth = 2;
                        spin.id = subId + QStringLiteral("/loading");
                        out.push_back(std::move(spin));
                        continue;
                    }
                    const auto& points = c.pointsBySubtopic();
                    const auto held = points.find(subtopicId);
                    if (held == points.end()) continue;
                    for (const auto& point : held->second) {
                        CurationEditorRow kp = base;
                        kp.kind = Kind::point;
                        kp.depth = 2;
                        kp.nodeId = point.id.value_or(QString());
                        kp.subtopicId = subtopicId;
                        kp.id = subId + QStringLiteral("/k:") + kp.nodeId;
                        kp.title = rowsTitleOr(point.title);
                        kp.state = ticks.kpTickState(kp.nodeId, covered);
                        out.push_back(std::move(kp));
                    }
                }
        }
    }
    if (out.size() == first) {
        out[at].edge = Edge::single;
    } else {
        out[at].edge = Edge::top;
        out.back().edge = Edge::bottom;
    }
}

CurationEditorRow rowsNote(const QString& id, const QString& text, bool isError)
{
    CurationEditorRow note;
    note.kind = Kind::note;
    note.id = id;
    note.title = text;
    note.isError = isError;
    note.muted = !isError;
    return note;
}

CurationEditorRow rowsKey()
{
    CurationEditorRow key;
    key.kind = Kind::key;
    key.id = QStringLiteral("key");
    return key;
}

} // namespace

std::vector<CurationEditorRow> curationEditorRows(const CurationEditorController& c)
{
    std::vector<CurationEditorRow> out;
    std::size_t rows = 8;
    for (const auto& [id, list] : c.subtopicsByModule())
        rows += list.size() + 1;
    for (const auto& [id, list] : c.pointsBySubtopic())
        rows += list.size();
    out.reserve(rows);
    const auto& curation = c.curation();
    if (!curation) return out;
    const CurationTicks& ticks = c.ticks();

    CurationPageCards info;
    CurationPageCards& header = info;
    header.name =
        curation->name && !curation->name->isEmpty() ? *curation->name : QStringLiteral("Untitled curation");
    const QString course = curation->libraryCourseTitle && !curation->libraryCourseTitle->isEmpty()
                               ? *curation->libraryCourseTitle
                               : curation->libraryCourseId.value_or(QString());
    header.courseLine = QStringLiteral("Curates ") + (course.isEmpty() ? QStringLiteral("\u2014") : course);
    header.listed = curation->visibility == qm::api::CurationDetailDtoVisibilityEnum::LISTED;
    header.nodeCount = ticks.nodeCount();
    header.adopted = curation->adoptedFromCurationId.has_value();
    header.summary = ticks.overlapSummary();

    const auto& drift = c.drift();
    const std::vector<qm::api::CurationDriftItemDto> items =
        drift && drift->items ? *drift->items : std::vector<qm::api::CurationDriftItemDto>{};
    CurationPageCards driftInfo;
    if (!(c.driftLoading() && items.empty()))
        for (const auto& item : items) {
            if (item.kind == qm::api::CurationDriftItemDtoKindEnum::FOLLOWED)
                driftInfo.followed.push_back(item);
            else
                driftInfo.added.push_back(item);
        }
    CurationEditorRow headerRow;
    headerRow.kind = Kind::header;
    headerRow.id = QStringLiteral("header");
    headerRow.title = info.name;
    headerRow.cards.value = std::make_shared<const CurationPageCards>(std::move(info));
    out.push_back(std::move(headerRow));
    if (!driftInfo.followed.empty() || !driftInfo.added.empty()) {
        CurationEditorRow cards;
        cards.kind = Kind::drift;
        cards.id = QStringLiteral("drift");
        cards.cards.value = std::make_shared<const CurationPageCards>(std::move(driftInfo));
        out.push_back(std::move(cards));
    }

    const QString emptyCourse = QStringLiteral("No modules captured for this course yet.");
    if (c.isMultiCourse()) {
        out.push_back(rowsKey());
        int sectionIndex = 0;
        for (const CurationCourseSection& section : c.sections()) {
            const QString prefix = QString::number(sectionIndex++) + QLatin1Char(':');
            CurationEditorRow heading;
            heading.kind = Kind::heading;
            heading.id = QStringLiteral("heading:") + prefix + section.courseId;
            const QString code = section.code ? section.code->trimmed() : QString();
            heading.title = QStringLiteral("From ") + (code.isEmpty() ? section.title : code);
            heading.courseId = section.courseId;
            heading.failed = section.error.has_value();
            out.push_back(std::move(heading));
            if (section.error) {
                CurationEditorRow note = rowsNote(QStringLiteral("note:") + prefix, *section.error, true);
                note.courseId = section.courseId;
                note.failed = true;
                note.retrying = c.retryingCourses().contains(section.courseId);
                out.push_back(std::move(note));
            } else if (section.modules.empty()) {
                out.push_back(rowsNote(QStringLiteral("note:") + prefix, emptyCourse, false));
            } else {
                int index = 0;
                for (const auto& module : section.modules)
                    rowsAddModule(out, c, prefix, index++, module);
            }
        }
    } else {
        CurationEditorRow heading;
        heading.kind = Kind::heading;
        heading.id = QStringLiteral("heading");
        heading.title = QStringLiteral("Modules");
        heading.courseId = curation->libraryCourseId.value_or(QString());
        out.push_back(std::move(heading));
        out.push_back(rowsKey());
        const auto& modules = c.modules();
        if (modules.empty()) {
            out.push_back(rowsNote(QStringLiteral("note"), emptyCourse, false));
        } else {
            int index = 0;
            for (const auto& module : modules)
                rowsAddModule(out, c, QString(), index++, module);
        }
    }
    return out;
}

// --- The tick ----------------------------------------------------------------------------------

QString curationTickTooltip(CurationRowKind kind, CurationTickState state)
{
    using S = CurationTickState;
    if (kind == Kind::module) {
        if (state == S::whole) return QStringLiteral("Whole module ticked - tap to remove");
        if (state == S::some)
            return QStringLiteral("Some of this module is ticked - tap to tick the whole module");
        return QStringLiteral("Tick the whole module");
    }
    if (kind == Kind::subtopic) {
        if (state == S::whole) return QStringLiteral("Whole subtopic ticked - tap to remove");
        if (state == S::inherited) return QStringLiteral("Already in with the whole module");
        if (state == S::some)
            return QStringLiteral("Some of this subtopic is ticked - tap to tick the whole subtopic");
        return QStringLiteral("Tick the whole subtopic");
    }
    if (state == S::whole) return QStringLiteral("Ticked - tap to remove");
    if (state == S::inherited) return QStringLiteral("Already in with the row above");
    return QStringLiteral("Tick");
}

CurationTickButton::CurationTickButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    show(CurationTickState::none, kModuleTick, QString());
}

void CurationTickButton::show(CurationTickState state, int size, const QString& tooltip)
{
    const bool resized = size != _size;
    _state = state;
    _size = size;
    setObjectName(QStringLiteral("tick-") + curationTickStateName(state));
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    if (resized) updateGeometry();
    update();
}

QSize CurationTickButton::sizeHint() const { return {_size + 12, _size + 12}; }

void CurationTickButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF((width() - _size) / 2.0, (height() - _size) / 2.0), QSizeF(_size, _size));
    paintCurationTick(p, _state, box);
    if (hasFocus()) {
        p.setPen(QPen(activeTheme().colorScheme.primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

namespace {

// --- Row widgets ---------------------------------------------------------------------------

// The page inset left and right; module rows draw their card inside it.
class RowsBase : public QWidget
{
public:
    explicit RowsBase(QWidget* parent = nullptr) : QWidget(parent) {}
    virtual void show(const CurationEditorRow& row) = 0;
};

// The header card.
class HeaderRowWidget : public RowsBase
{
public:
    HeaderRowWidget()
    {
        setObjectName(QStringLiteral("curation-header"));
        auto* column = new QWidget;
        auto* v = new QVBoxLayout(column);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::xs));
        _name = curationText(curationStyle(&TextTheme::titleLarge), QStringLiteral("curation-name"));
        _course = curationText(curationStyle(&TextTheme::bodyMedium), QStringLiteral("curation-course"));
        auto* line = new QWidget;
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::xs));
        _visibilityIcon = new QMIconView(QMIconKind::lock, 16, QMIconView::ThemeColor(curationMutedColor));
        _visibility =
            curationText(curationMuted(&TextTheme::bodySmall), QStringLiteral("curation-visibility"));
        _visibility->setWordWrap(false);
        _count = curationText(curationMuted(&TextTheme::bodySmall), QStringLiteral("curation-node-count"));
        _count->setWordWrap(false);
        h->addWidget(_visibilityIcon);
        h->addWidget(_visibility);
        h->addSpacing(px(Space::m));
        h->addWidget(_count);
        h->addStretch(1);
        _adopted =
            curationText(curationInk(&TextTheme::bodySmall, [](const AppTheme& t) { return cautionTextColor(t.colorScheme.brightness); }),
                         QStringLiteral("curation-adopted"));
        _adopted->setText(QStringLiteral(
            "Adopted by copy from another curation \u2014 its later edits will not reach this one."));
        _meaning = curationText(curationStyle(&TextTheme::bodyMedium), QStringLiteral("curation-meaning"));
        _summaryLine = new QWidget;
        auto* s = new QHBoxLayout(_summaryLine);
        s->setContentsMargins(0, px(Space::xs), 0, 0);
        s->setSpacing(px(Space::s));
        s->addWidget(new QMIconView(QMIconKind::warning, 18, QMIconView::ThemeColor(curationWarningInk)), 0,
                     Qt::AlignTop);
        _summary = curationText(curationInk(&TextTheme::bodyMedium, curationWarningInk),
                                QStringLiteral("curation-overlap-summary"));
        s->addWidget(_summary, 1);
        v->addWidget(_name);
        v->addWidget(_course);
        v->addWidget(line);
        v->addWidget(_adopted);
        v->addWidget(_meaning);
        v->addWidget(_summaryLine);
        auto* card = new QMCard(column, 16);
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(kRowsPageInset, kRowsPageInset, kRowsPageInset, px(Space::s));
        outer->addWidget(card);
    }
    void show(const CurationEditorRow& shown) override
    {
        const CurationPageCards& row = *shown.cards;
        _name->setText(row.name);
        _course->setText(row.courseLine);
        _visibilityIcon->setKind(row.listed ? QMIconKind::visibility : QMIconKind::lock);
        _visibility->setText(row.listed ? QStringLiteral("Listed \u2014 others may adopt this by copy")
                                        : QStringLiteral("Private"));
        _count->setText(formatCount(row.nodeCount, QStringLiteral("entry"), QStringLiteral("entries")) +
                        QStringLiteral(" selected"));
        _adopted->setVisible(row.adopted);
        _meaning->setText(row.nodeCount == 0
                          ? QStringLiteral("An empty selection means the whole course is examined.")
                          : QStringLiteral("Only the selected nodes below are in this syllabus."));
        _summaryLine->setVisible(row.summary.has_value());
        _summary->setText(row.summary.value_or(QString()));
    }

private:
    QMLabel* _name;
    QMLabel* _course;
    QMIconView* _visibilityIcon;
    QMLabel* _visibility;
    QMLabel* _count;
    QMLabel* _adopted;
    QMLabel* _meaning;
    QWidget* _summaryLine;
    QMLabel* _summary;
};

// The followed card and the added-to-library card, built again when the items change.
class DriftRowWidget : public RowsBase
{
public:
    explicit DriftRowWidget(const CurationRowActions* actions) : _actions(actions)
    {
        setObjectName(QStringLiteral("curation-drift"));
        _column = new QVBoxLayout(this);
        _column->setContentsMargins(kRowsPageInset, px(Space::xs), kRowsPageInset, px(Space::s));
        _column->setSpacing(px(Space::s));
    }
    void show(const CurationEditorRow& shown) override
    {
        const CurationPageCards& row = *shown.cards;
        if (_shown && *_shown == row) return;
        _shown = row;
        while (QLayoutItem* old = _column->takeAt(0)) {
            if (QWidget* w = old->widget()) w->deleteLater();
            delete old;
        }
        if (!row.followed.empty()) _column->addWidget(card(row.followed, true));
        if (!row.added.empty()) _column->addWidget(card(row.added, false));
    }

private:
    QWidget* card(const std::vector<qm::api::CurationDriftItemDto>& items, bool followed)
    {
        auto* column = new QWidget;
        auto* v = new QVBoxLayout(column);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::xs));
        auto* head = new QWidget;
        auto* h = new QHBoxLayout(head);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::s));
        const QColor accent = followed ? curationBlue() : curationAmber();
        h->addWidget(new QMIconView(followed ? QMIconKind::hierarchy : QMIconKind::bolt, 18, accent));
        auto* title = curationText(
            curationInk(&TextTheme::titleSmall, [accent](const AppTheme&) { return accent; }),
            followed ? QStringLiteral("drift-followed-title") : QStringLiteral("drift-added-title"));
        title->setText(followed ? QStringLiteral("Kept in this syllabus after the library was reshaped")
                                : QStringLiteral("Added to the library since you resolved this curation"));
        h->addWidget(title, 1);
        v->addWidget(head);
        auto* note = curationText(curationMuted(&TextTheme::bodySmall));
        note->setText(
            followed
            ? QStringLiteral("Nothing was lost: each entry below was added so this syllabus still "
                                           "covers what it did.")
            : QStringLiteral("These do NOT enter this syllabus on their own \u2014 review and add each "
                                           "one you want."));
        v->addWidget(note);
        for (const auto& item : items) {
            auto* line = new QWidget;
            line->setObjectName(QStringLiteral("drift-item-") + item.childNodeId.value_or(QString()));
            auto* l = new QHBoxLayout(line);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(px(Space::s));
            auto* texts = new QWidget;
            auto* tv = new QVBoxLayout(texts);
            tv->setContentsMargins(0, 0, 0, 0);
            tv->setSpacing(0);
            auto* label = curationText(curationStyle(&TextTheme::bodyMedium));
            label->setText(rowsDriftLabel(item));
            tv->addWidget(label);
            if (followed && item.note && !item.note->isEmpty()) {
                auto* said = curationText(curationMuted(&TextTheme::bodySmall));
                said->setText(*item.note);
                tv->addWidget(said);
            }
            l->addWidget(texts, 1);
            const CurationRowActions* actions = _actions;
            const qm::api::CurationDriftItemDto held = item;
            auto* button = new QMButton(
                followed ? QStringLiteral("Remove")
                         : QStringLiteral("Add"),
                                          [actions, held, followed] {
                                              if (followed) {
                                                  if (actions->removeFollowed) actions->removeFollowed(held);
                                              } else if (actions->addDrift) {
                                                  actions->addDrift(held);
                                              }
                                          },
                                          QMButtonVariant::text);
            button->setCompact(true);
            button->setObjectName(followed ? QStringLiteral("drift-remove") : QStringLiteral("drift-add"));
            l->addWidget(button, 0, Qt::AlignVCenter);
            v->addWidget(line);
        }
        auto* card = new QMCard(column, 12);
        card->setObjectName(followed ? QStringLiteral("drift-followed") : QStringLiteral("drift-added"));
        return card;
    }

    const CurationRowActions* _actions;
    QVBoxLayout* _column;
    std::optional<CurationPageCards> _shown;
};

// The key to the four tick icons.
class KeyRowWidget : public RowsBase
{
public:
    KeyRowWidget()
    {
        setObjectName(QStringLiteral("curation-key"));
        auto* flow = new QMFlow(px(Space::m));
        const std::pair<CurationTickState, const char*> entries[] = {
            {CurationTickState::whole, "Whole: everything in it"},
            {CurationTickState::some, "Some: only what is ticked inside"},
            {CurationTickState::inherited, "In with the row above"},
            {CurationTickState::none, "None"},
        };
        for (const auto& [state, text] : entries) {
            auto* entry = new QWidget;
            auto* h = new QHBoxLayout(entry);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(px(Space::xs));
            auto* icon = new CurationTickIcon(state, 16);
            h->addWidget(icon);
            auto* label = curationText(curationMuted(&TextTheme::bodySmall));
            label->setWordWrap(false);
            label->setText(QString::fromLatin1(text));
            h->addWidget(label);
            flow->add(entry);
        }
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(kRowsPageInset, px(Space::xs), kRowsPageInset, px(Space::s));
        outer->addWidget(flow);
    }
    void show(const CurationEditorRow&) override {}
};

// "Modules" or "From …" with its "Add module".
class HeadingRowWidget : public RowsBase
{
public:
    explicit HeadingRowWidget(const CurationRowActions* actions) : _actions(actions)
    {
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(kRowsPageInset, px(Space::m), kRowsPageInset, px(Space::xs));
        h->setSpacing(px(Space::s));
        _title = curationText(curationStyle(&TextTheme::titleMedium), QStringLiteral("curation-heading"));
        h->addWidget(_title, 1);
        _add = new QMButton(
            QStringLiteral("Add module"),
                           [this] {
                               if (_actions->addModule) _actions->addModule(_courseId);
                           },
                           QMButtonVariant::text);
        _add->setIconKind(QMIconKind::add);
        _add->setCompact(true);
        _add->setObjectName(QStringLiteral("curation-add-module"));
        h->addWidget(_add, 0, Qt::AlignVCenter);
    }
    void show(const CurationEditorRow& row) override
    {
        _title->setText(row.title);
        _courseId = row.courseId;
        _add->setVisible(!row.failed);
        setObjectName(QStringLiteral("curation-heading-") + row.courseId);
    }

private:
    const CurationRowActions* _actions;
    QMLabel* _title;
    QMButton* _add;
    QString _courseId;
};

class NoteRowWidget : public RowsBase
{
public:
    explicit NoteRowWidget(const CurationRowActions* actions) : _actions(actions)
    {
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(kRowsPageInset, px(Space::xs), kRowsPageInset, px(Space::s));
        h->setSpacing(px(Space::s));
        _text = curationText(curationMuted(&TextTheme::bodyMedium));
        h->addWidget(_text, 1);
        _retry = new QMButton(
            QStringLiteral("Retry"),
            [this] {
                if (_actions->retryCourse && !_courseId.isEmpty()) _actions->retryCourse(_courseId);
            },
            QMButtonVariant::text);
        _retry->setIconKind(QMIconKind::refresh);
        _retry->setCompact(true);
        _retry->setObjectName(QStringLiteral("curation-section-retry"));
        h->addWidget(_retry, 0, Qt::AlignVCenter);
    }
    void show(const CurationEditorRow& row) override
    {
        _text->setText(row.title);
        _text->setObjectName(row.isError ? QStringLiteral("curation-section-error")
                                         : QStringLiteral("curation-no-modules"));
        _text->setStyleOf(row.isError ? curationErrorStyle() : curationMuted(&TextTheme::bodyMedium));
        _courseId = row.courseId;
        _retry->setVisible(row.failed);
        _retry->setBusy(row.retrying);
    }

private:
    const CurationRowActions* _actions;
    QMLabel* _text;
    QMButton* _retry;
    QString _courseId;
};

// Paints the part of a module's card a row stands in.
class CardPartWidget : public RowsBase
{
public:
    void setEdge(Edge edge, bool warning)
    {
        if (edge == _edge && warning == _warning) return;
        _edge = edge;
        _warning = warning;
        const int top = edge == Edge::top || edge == Edge::single ? kRowsCardPadding - 4 : 0;
        const int bottom =
            edge == Edge::bottom || edge == Edge::single ? kRowsCardPadding - 4 + kRowsCardGap : 0;
        if (layout())
            layout()->setContentsMargins(kRowsPageInset + kRowsCardPadding, top,
                                         kRowsPageInset + kRowsCardPadding, bottom);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (_edge == Edge::none) return;
        const AppTheme& theme = activeTheme();
        const CardStyle& s = theme.card;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool roundTop = _edge == Edge::top || _edge == Edge::single;
        const bool roundBottom = _edge == Edge::bottom || _edge == Edge::single;
        const qreal w = s.borderWidth;
        QRectF box = QRectF(rect()).adjusted(kRowsPageInset + w / 2, w / 2, -kRowsPageInset - w / 2, 0);
        if (roundBottom) box.setBottom(height() - kRowsCardGap - w / 2);
        const qreal r = kRowsCardRadius;
        // The outline: sides always, the top and bottom with their rounded corners where the card begins or ends.
        QPainterPath fill;
        QPainterPath edge;
        fill.moveTo(box.left(), roundTop ? box.top() + r : box.top());
        edge.moveTo(box.left(), roundBottom ? box.bottom() - r : box.bottom() + 1);
        edge.lineTo(box.left(), roundTop ? box.top() + r : box.top() - 1);
        if (roundTop) {
            edge.quadTo(box.topLeft(), QPointF(box.left() + r, box.top()));
            edge.lineTo(box.right() - r, box.top());
            edge.quadTo(box.topRight(), QPointF(box.right(), box.top() + r));
        } else {
            edge.moveTo(box.right(), box.top() - 1);
        }
        edge.lineTo(box.right(), roundBottom ? box.bottom() - r : box.bottom() + 1);
        if (roundBottom) {
            edge.quadTo(box.bottomRight(), QPointF(box.right() - r, box.bottom()));
            edge.lineTo(box.left() + r, box.bottom());
            edge.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - r));
        }
        QPainterPath shape;
        QRectF body = box;
        if (!roundTop) body.setTop(box.top() - r);
        if (!roundBottom) body.setBottom(box.bottom() + r);
        shape.addRoundedRect(body, r, r);
        p.save();
        p.setClipRect(QRectF(0, 0, width(), roundBottom ? height() - kRowsCardGap + 1 : height()));
        p.fillPath(shape, s.color);
        p.restore();
        p.setPen(QPen(_warning ? curationWarningInk(theme) : s.borderColor, _warning ? 1.5 : w));
        p.setBrush(Qt::NoBrush);
        p.drawPath(edge);
    }

    Edge _edge = Edge::none;
    bool _warning = false;
};

// A module, subtopic or knowledge point row, with its overlap warning.
class NodeRowWidget : public CardPartWidget
{
public:
    explicit NodeRowWidget(const CurationRowActions* actions) : _actions(actions)
    {
        auto* v = new QVBoxLayout(this);
        v->setSpacing(px(Space::xs));
        auto* line = new QWidget;
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::xs));
        _indent = new QWidget;
        _indent->setFixedWidth(0);
        h->addWidget(_indent);
        _tick = new CurationTickButton;
        QObject::connect(_tick, &QAbstractButton::clicked, this, [this] {
            if (_actions->tick) _actions->tick(_row);
        });
        h->addWidget(_tick, 0, Qt::AlignTop);
        _titles = new QWidget;
        _titles->setCursor(Qt::PointingHandCursor);
        _titles->installEventFilter(this);
        auto* tv = new QVBoxLayout(_titles);
        tv->setContentsMargins(0, px(Space::xs), 0, px(Space::xs));
        tv->setSpacing(0);
        _title = curationText(curationStyle(&TextTheme::titleSmall));
        _title->setObjectName(QStringLiteral("row-title"));
        _status = curationText(curationInk(&TextTheme::bodySmall, curationSuccessInk));
        _status->setObjectName(QStringLiteral("row-status"));
        tv->addWidget(_title);
        tv->addWidget(_status);
        h->addWidget(_titles, 1);
        _add = new QMIconButton(QMIconKind::add, QString());
        _add->setObjectName(QStringLiteral("row-add"));
        QObject::connect(_add, &QAbstractButton::clicked, this, [this] {
            if (_actions->addChild) _actions->addChild(_row);
        });
        h->addWidget(_add, 0, Qt::AlignTop);
        _expand = new QMIconButton(QMIconKind::expandMore, QStringLiteral("Open"));
        _expand->setObjectName(QStringLiteral("row-expand"));
        QObject::connect(_expand, &QAbstractButton::clicked, this, [this] {
            if (_actions->toggle) _actions->toggle(_row);
        });
        h->addWidget(_expand, 0, Qt::AlignTop);
        v->addWidget(line);

        _warning = new OverlapBox(actions);
        v->addWidget(_warning);
    }

    void show(const CurationEditorRow& row) override
    {
        // Only what changed is touched: a restyled or retitled label is laid out again.
        const CurationEditorRow before = _row;
        const bool fresh = before.id.isEmpty();
        _row = row;
        setEdge(row.edge, row.cardWarning);
        if (fresh || before.kind != row.kind || before.nodeId != row.nodeId) {
            const QString kind = row.kind == Kind::module ? QStringLiteral("module")
                                                          : row.kind == Kind::subtopic
                ? QStringLiteral("subtopic")
                : QStringLiteral("point");
            setObjectName(kind + QStringLiteral("-row-") + row.nodeId);
        }
        if (fresh || before.depth != row.depth)
            _indent->setFixedWidth(row.depth == 0 ? 0 : row.depth * kRowsIndent - kRowsIndent / 2);
        if (fresh || before.state != row.state || before.kind != row.kind) {
            const int size = row.kind == Kind::module     ? kModuleTick
                             : row.kind == Kind::subtopic ? kSubtopicTick
                                                          : kPointTick;
            _tick->show(row.state, size, curationTickTooltip(row.kind, row.state));
        }
        if (fresh || before.kind != row.kind) {
            _title->setStyleOf(row.kind == Kind::module     ? curationStyle(&TextTheme::titleSmall)
                               : row.kind == Kind::subtopic ? curationStyle(&TextTheme::bodyMedium)
                                                            : curationStyle(&TextTheme::bodySmall));
            const bool opens = row.kind != Kind::point;
            _titles->setCursor(opens ? Qt::PointingHandCursor : Qt::ArrowCursor);
            _add->setVisible(opens);
            _add->setToolTip(row.kind == Kind::module ? QStringLiteral("Add subtopic")
                                                      : QStringLiteral("Add knowledge point"));
            _expand->setVisible(opens);
        }
        if (fresh || before.title != row.title) _title->setText(row.title);
        if (fresh || before.kind != row.kind || before.state != row.state || before.inside != row.inside) {
            // Formatted here, for the rows in sight only, not for every row of every answer.
            const std::optional<QString> status =
                row.kind == Kind::point ? std::nullopt
                                        : CurationTicks::statusLabel(row.kind == Kind::module, row.state, row.inside);
            _status->setVisible(status.has_value());
            _status->setText(status.value_or(QString()));
        }
        const bool muted = row.state == CurationTickState::inherited;
        if (fresh || (before.state == CurationTickState::inherited) != muted)
            _status->setStyleOf(muted ? curationMuted(&TextTheme::bodySmall)
                                      : curationInk(&TextTheme::bodySmall, curationSuccessInk));
        if (fresh || before.open != row.open) {
            _expand->setIconKind(row.open ? QMIconKind::expandLess : QMIconKind::expandMore);
            _expand->setToolTip(row.open ? QStringLiteral("Close") : QStringLiteral("Open"));
        }
        _warning->show(row.overlap);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _titles && event->type() == QEvent::MouseButtonRelease && _row.kind != Kind::point) {
            if (_actions->toggle) _actions->toggle(_row);
            return true;
        }
        return CardPartWidget::eventFilter(watched, event);
    }

private:
    // The warning under a row ticked whole that also has ticks inside.
    class OverlapBox : public QWidget
    {
    public:
        explicit OverlapBox(const CurationRowActions* actions) : _actions(actions)
        {
            setObjectName(QStringLiteral("overlap-warning"));
            auto* v = new QVBoxLayout(this);
            v->setContentsMargins(px(Space::m), px(Space::s), px(Space::m), px(Space::s));
            v->setSpacing(px(Space::s));
            auto* top = new QWidget;
            auto* h = new QHBoxLayout(top);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(px(Space::s));
            h->addWidget(new QMIconView(QMIconKind::warning, 18, QMIconView::ThemeColor(curationWarningInk)),
                         0, Qt::AlignTop);
            _message = curationText(curationInk(&TextTheme::bodySmall, curationWarningInk),
                                    QStringLiteral("overlap-message"));
            h->addWidget(_message, 1);
            v->addWidget(top);
            auto* buttons = new QMFlow(px(Space::s));
            _inside = new QMButton(QString(), [this] {
                if (_overlap && _actions->keepOnlyInside) _actions->keepOnlyInside(*_overlap);
            });
            _inside->setCompact(true);
            _inside->setObjectName(QStringLiteral("overlap-keep-inside"));
            _whole = new QMButton(
                QString(),
                [this] {
                    if (_overlap && _actions->keepWhole) _actions->keepWhole(*_overlap);
                },
                QMButtonVariant::secondary);
            _whole->setCompact(true);
            _whole->setObjectName(QStringLiteral("overlap-keep-whole"));
            buttons->add(_inside);
            buttons->add(_whole);
            v->addWidget(buttons);
            setVisible(false);
            if (actions->busy)
                autorun(this, std::function<void()>([this] {
                            _busy = _actions->busy();
                            if (_overlap) applyBusy();
                        }));
        }
        void show(const CurationShared<OverlappingTick>& overlap)
        {
            if (overlap == _overlap && isVisible() == bool(overlap)) return;
            _overlap = overlap;
            setVisible(bool(overlap));
            if (!overlap) return;
            const QString message = overlap->message();
            if (_message->text() != message) _message->setText(message);
            const QString inside = overlap->keepOnlyInsideLabel();
            if (_inside->label() != inside) _inside->setLabel(inside);
            const QString whole = overlap->keepWholeLabel();
            if (_whole->label() != whole) _whole->setLabel(whole);
            applyBusy();
        }
        void applyBusy()
        {
            _inside->setEnabled(!_busy);
            _whole->setEnabled(!_busy);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QColor tint = curationAmber();
            tint.setAlphaF(0.10);
            const qreal dpr = devicePixelRatioF();
            // The tinted face is drawn once per size and colour and copied after that: the box
            // repaints on every answer (its message and the buttons' enabled state), and filling
            // the antialiased shape each time cost more than the rest of the row.
            if (_face.isNull() || _faceSize != size() || _faceTint != tint || _face.devicePixelRatio() != dpr) {
                QPixmap face((QSizeF(size()) * dpr).toSize());
                face.setDevicePixelRatio(dpr);
                face.fill(Qt::transparent);
                QPainter fp(&face);
                fp.setRenderHint(QPainter::Antialiasing);
                QPainterPath shape;
                shape.addRoundedRect(QRectF(rect()).adjusted(kRowsWarningInset - 4, 0, 0, 0), 8, 8);
                fp.fillPath(shape, tint);
                fp.end();
                _face = face;
                _faceSize = size();
                _faceTint = tint;
            }
            QPainter p(this);
            p.drawPixmap(0, 0, _face);
        }
        void hideEvent(QHideEvent* event) override
        {
            // A hidden box (its row went back to the spares or lost its overlap) keeps no face.
            _face = QPixmap();
            QWidget::hideEvent(event);
        }
        void resizeEvent(QResizeEvent* event) override
        {
            QWidget::resizeEvent(event);
            if (layout())
                layout()->setContentsMargins(kRowsWarningInset + px(Space::s), px(Space::s), px(Space::m),
                                             px(Space::s));
        }

    private:
        const CurationRowActions* _actions;
        CurationShared<OverlappingTick> _overlap;
        bool _busy = false;
        QPixmap _face;
        QSize _faceSize;
        QColor _faceTint;
        QMLabel* _message;
        QMButton* _inside;
        QMButton* _whole;
    };

    const CurationRowActions* _actions;
    CurationEditorRow _row;
    QWidget* _indent;
    CurationTickButton* _tick;
    QWidget* _titles;
    QMLabel* _title;
    QMLabel* _status;
    QMIconButton* _add;
    QMIconButton* _expand;
    OverlapBox* _warning;
};

class SpinnerRowWidget : public CardPartWidget
{
public:
    SpinnerRowWidget()
    {
        auto* h = new QHBoxLayout(this);
        _indent = new QWidget;
        h->addWidget(_indent);
        auto* spinner = new QMSpinner(18, 2);
        spinner->setObjectName(QStringLiteral("row-loading"));
        h->addWidget(spinner);
        h->addStretch(1);
    }
    void show(const CurationEditorRow& row) override
    {
        setEdge(row.edge, row.cardWarning);
        _indent->setFixedWidth(row.depth * kRowsIndent);
    }

private:
    QWidget* _indent;
};

// The list's row: one holder that makes the widget of its kind the first time it is bound (rows
// of a kind are only ever reused for that kind).
class RowHolder : public QWidget
{
public:
    explicit RowHolder(const CurationRowActions* actions) : _actions(actions)
    {
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
    }
    void show(const CurationEditorRow& row)
    {
        if (!_inner) {
            switch (row.kind) {
            case Kind::header:
                _inner = new HeaderRowWidget;
                break;
            case Kind::drift:
                _inner = new DriftRowWidget(_actions);
                break;
            case Kind::key:
                _inner = new KeyRowWidget;
                break;
            case Kind::heading:
                _inner = new HeadingRowWidget(_actions);
                break;
            case Kind::note:
                _inner = new NoteRowWidget(_actions);
                break;
            case Kind::spinner:
                _inner = new SpinnerRowWidget;
                break;
            case Kind::module:
            case Kind::subtopic:
            case Kind::point:
                _inner = new NodeRowWidget(_actions);
                break;
            }
            layout()->addWidget(_inner);
        }
        _row = row;
        _inner->show(row);
    }
    const CurationEditorRow& row() const { return _row; }

private:
    const CurationRowActions* _actions;
    RowsBase* _inner = nullptr;
    CurationEditorRow _row;
};

QString rowsKindName(const CurationEditorRow& row)
{
    switch (row.kind) {
    case Kind::header:
        return QStringLiteral("header");
    case Kind::drift:
        return QStringLiteral("drift");
    case Kind::key:
        return QStringLiteral("key");
    case Kind::heading:
        return QStringLiteral("heading");
    case Kind::note:
        return QStringLiteral("note");
    case Kind::spinner:
        return QStringLiteral("spinner");
    default:
        break;
    }
    return QStringLiteral("node");
}

// Space, Right, Left and Enter on the list act on its current row.
class RowKeys : public QObject
{
public:
    RowKeys(QMLongList* list, std::shared_ptr<CurationRowActions> actions)
        : QObject(list), _list(list), _actions(std::move(actions))
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != _list || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier) return false;
        QMLongListModel* model = _list->listModel();
        const QString id = _list->currentId();
        if (!model || id.isEmpty()) return false;
        const int at = model->rowOf(id);
        if (at < 0) return false;
        const auto row = model->item(at).value.value<CurationEditorRow>();
        const bool node = row.kind == Kind::module || row.kind == Kind::subtopic || row.kind == Kind::point;
        if (!node) return false;
        const bool opens = row.kind != Kind::point;
        switch (key->key()) {
        case Qt::Key_Space:
            if (_actions->tick) _actions->tick(row);
            return true;
        case Qt::Key_Right:
            if (opens && !row.open && _actions->toggle) _actions->toggle(row);
            return opens;
        case Qt::Key_Left:
            if (opens && row.open && _actions->toggle) _actions->toggle(row);
            return opens;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (opens && _actions->toggle) _actions->toggle(row);
            return true;
        default:
            break;
        }
        return false;
    }

private:
    QMLongList* _list;
    std::shared_ptr<CurationRowActions> _actions;
};

} // namespace

QMLongList* curationEditorList(const Observable<std::vector<CurationEditorRow>>& rows,
                               CurationRowActions actions)
{
    auto held = std::make_shared<CurationRowActions>(std::move(actions));
    const CurationRowActions* raw = held.get();
    auto* list = bindLongList(
        rows, LongListRows<CurationEditorRow>{
                  .key = [](const CurationEditorRow& row) { return row.id; },
                  .text = [](const CurationEditorRow& row) { return row.title; },
                  .create = [raw]() -> QWidget* { return new RowHolder(raw); },
                  .bind = [](QWidget* widget,
                             const CurationEditorRow& row) { static_cast<RowHolder*>(widget)->show(row); },
                  .kind = [](const CurationEditorRow& row) { return rowsKindName(row); },
              });
    list->setObjectName(QStringLiteral("curation-list"));
    list->setFrameShape(QFrame::NoFrame);
    new RowKeys(list, held);
    return list;
}

} // namespace qm
