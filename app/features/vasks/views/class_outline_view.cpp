#include "app/features/vasks/views/class_outline_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/screen/retry_state.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/vasks/controllers/class_outline_controller.h"
#include "platform/state/binding.h"
#include "theme/app_theme.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_course_label.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_expandable_tile.h"
#include "widgets/qm_icon_button.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kLineIndent = 12;
constexpr int kDepthIndent = 16;
constexpr int kLineGap = 4;
constexpr int kSectionGap = 16;

QColor outlineBlue() { return QColor(0x2F, 0x6F, 0xED); }

StyleOf nodeStyle(int depth)
{
    if (depth == 0) return spacesStyle::titleSmall();
    return spacesStyle::bodyMedium();
}

// A topic: a line when it has no subtopics, else a tile that folds them (closed at first; the
// tiles of a course remember what was opened, by `memoryId`).
QWidget* outlineNode(const qm::api::ClassOutlineNodeDto& node, int depth, const QString& key,
                     const QString& memoryId)
{
    const QString title = node.title.value_or(QStringLiteral("Untitled"));
    const std::vector<qm::api::ClassOutlineNodeDto> children =
        node.children.value_or(std::vector<qm::api::ClassOutlineNodeDto>{});
    if (children.empty()) {
        auto* line = spacesText(title, nodeStyle(depth));
        line->setObjectName(QStringLiteral("outline-line-") + key);
        // Inside a folded topic the tile already indents its children; a subtopic line then
        // starts where a sibling tile's title starts (past its chevron), so the titles of one
        // level share a column.
        int indent = kLineIndent + kDepthIndent * depth;
        if (depth > 0) {
            const ControlMetrics& m = activeTheme().controls;
            indent = m.rowPaddingH / 2 + m.trailingIcon + m.rowGap / 2;
        }
        line->setContentsMargins(indent, kLineGap, 0, kLineGap);
        return line;
    }
    auto* tile = new QMExpandableTile(memoryId + u'/' + key, title);
    tile->setObjectName(QStringLiteral("outline-tile-") + key);
    tile->header()->setObjectName(QStringLiteral("outline-toggle-") + key);
    tile->body()->setObjectName(QStringLiteral("outline-children-") + key);
    tile->titleLabel()->setStyleOf(nodeStyle(depth));
    tile->setDepth(depth);
    int i = 0;
    for (const auto& child : children)
        tile->addChild(outlineNode(child, depth + 1, key + u'-' + QString::number(i++), memoryId));
    if (depth > 0) return tile;
    return new QMCard(tile, kSpacesCardPadding); // the section's column keeps 4 below it
}

QWidget* outlineSection(const qm::api::ClassOutlineSectionDto& section, int index, const QString& memoryId)
{
    auto* label = new QMCourseLabel(
        section.title
            ? section.title
            : std::optional<QString>(QStringLiteral("Course")), section.code, [](const AppTheme& t) {
                  return t.textTheme.titleMedium.withColor(outlineBlue());
              });
    label->setAccessibleDescription(QStringLiteral("heading"));
    auto* column = layout::Column{label}.spacing(Space::xs).widget();
    column->setObjectName(QStringLiteral("outline-section-%1").arg(index));
    auto* lines = static_cast<QBoxLayout*>(column->layout());
    const auto topics = section.topics.value_or(std::vector<qm::api::ClassOutlineNodeDto>{});
    if (topics.empty()) {
        auto* none =
            spacesText(QStringLiteral("Nothing in this course yet."), spacesStyle::bodySmallSecondary());
        none->setObjectName(QStringLiteral("outline-section-empty-%1").arg(index));
        lines->addWidget(none);
    }
    int i = 0;
    for (const auto& topic : topics)
        lines->addWidget(outlineNode(topic, 0, QStringLiteral("%1-%2").arg(index).arg(i++), memoryId));
    lines->addSpacing(kSectionGap);
    return column;
}

} // namespace

ClassOutlineView::ClassOutlineView(const RouteContext& route, QWidget* parent)
    : ClassOutlineView(findController<ClassOutlineController>(
          route, route.param(QStringLiteral("spaceId")) + u'/' + route.param(QStringLiteral("courseId"))),
                 parent)
{}

ClassOutlineView::ClassOutlineView(std::shared_ptr<ClassOutlineController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("classOutlineView"));
    ClassOutlineController* c = _controller.get();
    std::weak_ptr<ClassOutlineController> weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->load();
    };
    auto* frame = new ScreenPage(QStringLiteral("outline"), {.title = QStringLiteral("Outline"), .refresh = reload, .names = {.empty = QStringLiteral("outline-none")}}, this);
    frame->setEmpty(QMIconKind::book, QStringLiteral("No outline yet for this course."));
    QVBoxLayout* list = frame->column();
    const QString memoryId = QStringLiteral("class-outline/") + c->spaceId + u'/' + c->courseId;
    autorun(frame->scroll(), [c, list, memoryId] {
        const auto& o = c->outline();
        spacesClear(list);
        if (!o) return;
        auto* label = new QMCourseLabel(
            o->title ? o->title
                     : std::optional<QString>(QStringLiteral("Course")), o->code,
                                              [](const AppTheme& t) { return t.textTheme.titleLarge; });
        label->setObjectName(QStringLiteral("outline-course"));
        list->addWidget(label);
        if (c->curated()) {
            auto* note =
                spacesText(QStringLiteral("Topics chosen for your class"), spacesStyle::bodySmallSecondary());
            note->setObjectName(QStringLiteral("outline-curated"));
            list->addWidget(note);
        }
        if (c->isEmpty()) {
            auto* empty =
                new QMEmptyState(QStringLiteral("No outline yet for this course."), QMIconKind::book);
            empty->setObjectName(QStringLiteral("outline-empty"));
            list->addWidget(empty);
        } else {
            int i = 0;
            for (const auto& section : c->sections())
                list->addWidget(outlineSection(section, i++, memoryId));
        }
        list->addStretch(1);
        spacesLayOutNow(list->parentWidget());
    });
    frame->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        if (!c->outline()) return ScreenState::empty();
        return ScreenState::content();
    });

    using namespace layout;
    Column{frame}.spacing(Space::none).attachTo(this);
    if (c->groupSpaceId) {
        auto* send = new QMButton(
            QStringLiteral("Send the outline you teach from"),
                           [weak] {
                               if (auto held = weak.lock()) held->openOutlineSubmissions();
                           },
                           QMButtonVariant::secondary);
        send->setObjectName(QStringLiteral("outline-send"));
        frame->addFooter(Row{Stretch{1}, send, Stretch{1}}.margins(Space::l, Space::s).widget());
    }
}

} // namespace qm
