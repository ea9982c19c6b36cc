#include "app/features/my_space/views/hierarchy_views.h"

#include "app/core/frame/app_bottom_nav.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/frame/refreshing_strip.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/programmes_entry.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/my_space/bindings/hierarchy_bindings.h"
#include "app/features/my_space/widgets/generate_questions_sheet.h"
#include "app/features/my_space/widgets/hierarchy_item_form.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "platform/state/registry.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_course_label.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_skeleton.h"

#include <QLoggingCategory>
#include <QMenu>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace qm {

Q_LOGGING_CATEGORY(lcHierarchyView, "qm.myspace.view", QtWarningMsg)

namespace {

constexpr int kSkeletonCards = 4;
constexpr int kSkeletonLineHeight = 40;
constexpr int kSkeletonBarHeight = 20;
constexpr qreal kSkeletonBarRadius = 8;
constexpr int kSkeletonCardPadding = 16;
constexpr int kDescriptionLines = 2;
constexpr Space kHierarchyAddInset = Space::l;

using LevelWeak = std::weak_ptr<HierarchyLevelController>;

struct LevelLook
{
    QString key;
    QString title;
    QString emptyMessage;
    QString emptyButton;
    QMIconKind emptyIcon;
    bool withDescription;
};

LevelLook hierarchyLookOf(HierarchyLevel level)
{
    switch (level) {
    case HierarchyLevel::courses:
        return {QStringLiteral("courses"),
            QStringLiteral("My Space"),
                           QStringLiteral("No courses yet. Add your first course to get started."),
                                          QStringLiteral("Add course"), QMIconKind::book, true};
    case HierarchyLevel::modules:
        return {QStringLiteral("modules"),    QStringLiteral("Modules"), QStringLiteral("No modules yet."),
                                                                                        QStringLiteral("Add module"), QMIconKind::mosaic,        false};
    case HierarchyLevel::subtopics:
        return {QStringLiteral("subtopics"),
                               QStringLiteral("Subtopics"),
                                              QStringLiteral("No subtopics yet."),
                                                             QStringLiteral("Add subtopic"),
                                                                            QMIconKind::article,
                                                                            false};
    case HierarchyLevel::knowledgePoints:
        break;
    }
    return {QStringLiteral("knowledge-points"),
                           QStringLiteral("Knowledge Points"),
                                          QStringLiteral("No knowledge points yet."),
                                                         QStringLiteral("Add knowledge point"),
                                                                        QMIconKind::lightbulb, true};
}

// The first lines of a text, cut with an ellipsis after `lines` lines of `label`'s width.
void elideToLines(QMLabel* label, const QString& text, int lines)
{
    label->setWordWrap(true);
    label->setText(text);
    const int lineHeight = label->fontMetrics().lineSpacing();
    label->setMaximumHeight(lineHeight * lines + 2);
    label->setToolTip(text);
}

// The courses page holds its shape while the first answer comes: four cards, each a 40-high
// line holding one bar as wide as the card's content.
QWidget* coursesSkeleton()
{
    auto* page = new QWidget;
    QBoxLayout* cards = layout::Column{}.spacing(Space::s).margins(kSpacesPageMargin).attachTo(page);
    for (int i = 0; i < kSkeletonCards; ++i) {
        auto* line = new QWidget;
        line->setFixedHeight(kSkeletonLineHeight);
        auto* bar = new QMSkeleton(std::nullopt, kSkeletonBarHeight, kSkeletonBarRadius);
        layout::Column{layout::Stretch{1}, bar, layout::Stretch{1}}.spacing(Space::none).attachTo(line);
        auto* card = new QMCard(line, kSkeletonCardPadding);
        card->setObjectName(QStringLiteral("courses-loading-card"));
        cards->addWidget(card);
    }
    cards->addStretch(1);
    return page;
}

} // namespace

QString HierarchyLevelView::nounOf(HierarchyLevel level)
{
    switch (level) {
    case HierarchyLevel::courses:
        return QStringLiteral("course");
    case HierarchyLevel::modules:
        return QStringLiteral("module");
    case HierarchyLevel::subtopics:
        return QStringLiteral("subtopic");
    case HierarchyLevel::knowledgePoints:
        break;
    }
    return QStringLiteral("knowledge point");
}

HierarchyLevelView::HierarchyLevelView(std::shared_ptr<HierarchyLevelController> controller,
                                       const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    HierarchyLevelController* c = _controller.get();
    const LevelLook look = hierarchyLookOf(c->level);
    setObjectName(QStringLiteral("hierarchy-") + look.key);
    LevelWeak weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->load();
    };

    QList<QWidget*> actions;
    QWidget* studyPlan = nullptr; // shown while guided study is on
    if (c->level == HierarchyLevel::courses) {
        auto* newTest = new QMIconButton(QMIconKind::quiz, QStringLiteral("New test"));
        newTest->setObjectName(QStringLiteral("hierarchy-action"));
        QObject::connect(newTest, &QAbstractButton::clicked, newTest, [weak] {
            if (auto held = weak.lock()) held->openTestCreate();
        });
        actions.append(newTest);
    } else if (c->level == HierarchyLevel::modules) {
        auto* plan = new QMIconButton(QMIconKind::calendar, QStringLiteral("Start a study plan"));
        plan->setObjectName(QStringLiteral("hierarchy-action"));
        QObject::connect(plan, &QAbstractButton::clicked, plan, [weak] {
            if (auto held = weak.lock()) held->openStudyPlanWizard();
        });
        actions.append(plan);
        studyPlan = plan;
    }
    // A saved copy shows with the strip running until the server's answer replaces it.
    auto* frame = new ScreenPage(QStringLiteral("hierarchy"),
                                 {.title = look.title,
                                  .actions = actions,
                                  .refresh = reload,
                                  .barBottom = new RefreshingStrip(c->feed.refreshing, c->feed.loading)},
                                 this);
    if (studyPlan) {
        ServiceRegistry* registry = &route.services();
        bindVisible(studyPlan, [registry] { return guidedStudyEnabled(registry); });
    }
    if (c->level == HierarchyLevel::courses) frame->setLoadingWidget(coursesSkeleton());
    frame->setEmpty(look.emptyIcon, look.emptyMessage, look.emptyButton, [this] { startCreate(); });
    if (QMButton* add = frame->emptyState()->actionButton()) {
        add->setObjectName(QStringLiteral("hierarchy-empty-add"));
        bindEnabled(add, [c] { return !c->busy(); });
    }

    if (c->level == HierarchyLevel::courses && route.services().isRegistered<ProgrammesEntryController>()) {
        // The programmes section stands in the list's own column, above the list.
        if (auto programmes = route.services().find<ProgrammesEntryController>())
            frame->setHeader(new ProgrammesEntrySection(programmes));
    }
    auto* rows = bindList(c->items, ListRows<HierarchyItem>{
                                        .key = [](const HierarchyItem& item) -> QString {
                                            // A renamed row is built again with its new text.
                                            return item.id + u'\x1f' + item.title + u'\x1f' +
                                                   item.description.value_or(QString()) + u'\x1f' +
                                                   item.code.value_or(QString());
                                        },
                                        .create = [this](const HierarchyItem& item) { return row(item); },
                                    });
    rows->rowLayout()->setSpacing(px(kSpacesCardGap));
    QObject::connect(rows, &KeyedSection::rowsChanged, rows, [rows] { ScreenPane::layOutNow(rows); });
    frame->column()->addWidget(rows);
    frame->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->items().empty())
            return c->error() ? ScreenState::failed(c->error().value_or(QString())) : ScreenState::empty();
        return ScreenState::content();
    });
    _body = frame->pane();

    auto* add = new QMButton(QStringLiteral("Add ") + nounOf(c->level), [this] { startCreate(); });
    add->setParent(this); // floats over the list's end
    add->setIconKind(QMIconKind::add);
    add->setObjectName(QStringLiteral("hierarchy-add"));
    add->setToolTip(QStringLiteral("Add ") + nounOf(c->level));
    bindEnabled(add, [c] { return !c->busy(); });
    // The empty state has its own add button.
    bindVisible(add, [c] { return !c->loading() && !c->items().empty(); });
    _add = add;

    frame->addFooter(new AppBottomNav(0, {}, &route.services()));
    frame->pane()->installEventFilter(this);
    _anchor = frame->pane();
    layout::Column{frame}.spacing(Space::none).attachTo(this);
    placeAddButton();
}

void HierarchyLevelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAddButton();
}

bool HierarchyLevelView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _anchor && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeAddButton();
    return QWidget::eventFilter(watched, event);
}

void HierarchyLevelView::placeAddButton()
{
    if (!_add || !_anchor) return;
    const QSize size = _add->sizeHint();
    const QPoint bodyEnd = _anchor->geometry().bottomRight() + QPoint(1, 1);
    const int inset = px(kHierarchyAddInset);
    _add->setGeometry(bodyEnd.x() - size.width() - inset, bodyEnd.y() - size.height() - inset, size.width(),
                      size.height());
    _add->raise();
}

QWidget* HierarchyLevelView::row(const HierarchyItem& item)
{
    HierarchyLevelController* c = _controller.get();
    LevelWeak weak = _controller;
    const QString id = item.id;

    auto* text = new QWidget;
    QBoxLayout* lines = layout::Column{}.spacing(Space::xs).attachTo(text);
    if (c->level == HierarchyLevel::courses) {
        auto* label = new QMCourseLabel(item.title, item.code);
        label->setObjectName(QStringLiteral("item-title-") + id);
        lines->addWidget(label);
        if (item.description && !item.description->trimmed().isEmpty()) {
            auto* description = spacesText(QString(), spacesStyle::bodySmallSecondary());
            description->setObjectName(QStringLiteral("item-description-") + id);
            elideToLines(description, *item.description, kDescriptionLines);
            lines->addWidget(description);
        }
    } else {
        auto* title = spacesText(item.title, spacesStyle::titleSmall());
        title->setObjectName(QStringLiteral("item-title-") + id);
        lines->addWidget(title);
    }
    auto* count = spacesText(QString(), spacesStyle::bodySmallSecondary());
    count->setObjectName(QStringLiteral("item-count-") + id);
    bindText(count, [c, item] { return HierarchyLevelController::countLine(c->counts(), item); });
    lines->addWidget(count);

    auto* menuButton = new QMIconButton(QMIconKind::moreVert, QStringLiteral("More actions"));
    menuButton->setObjectName(QStringLiteral("item-menu-") + id);
    auto* menu = new QMenu(menuButton);
    menu->setObjectName(QStringLiteral("item-menu-") + id + QStringLiteral("-menu"));
    auto addEntry = [menu, menuButton](const QString& label, std::function<void()> run) {
        QAction* action = menu->addAction(label);
        QObject::connect(action, &QAction::triggered, menuButton, std::move(run));
        return action;
    };
    if (c->level != HierarchyLevel::knowledgePoints)
        addEntry(QStringLiteral("Resources"), [weak, item] {
            if (auto held = weak.lock()) held->openResources(item.id, item.title);
        });
    if (c->level == HierarchyLevel::modules) {
        QAction* generate =
            addEntry(QStringLiteral("Generate questions"), [this, item] { startGenerate(item); });
        autorun(menuButton, [c, generate] { generate->setVisible(c->libraryCourse()); });
    }
    addEntry(QStringLiteral("Edit"), [this, item] { startEdit(item); });
    addEntry(QStringLiteral("Archive"), [weak, id] {
        if (auto held = weak.lock()) held->archiveItem(id);
    });
    QObject::connect(menuButton, &QAbstractButton::clicked, menuButton, [menuButton, menu] {
        menu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
    });
    // One change at a time: no menu while another change is saved.
    bindEnabled(menuButton, [c] { return !c->busy(); });

    auto* content = layout::Row{layout::Grow{text, 1}, menuButton}.spacing(Space::s).widget();
    static_cast<QBoxLayout*>(content->layout())->setAlignment(menuButton, Qt::AlignTop);
    auto* card = spacesCard(content);
    card->setObjectName(QStringLiteral("item-") + id);
    card->setOnTap([weak, item] {
        if (auto held = weak.lock()) held->openItem(item);
    });
    return card;
}

void HierarchyLevelView::startCreate()
{
    if (_controller->busy.peek()) return;
    HierarchyItemForm form;
    form.noun = nounOf(_controller->level);
    form.withDescription = hierarchyLookOf(_controller->level).withDescription;
    detach(showHierarchyItemFormSheet(_controller, form), lcHierarchyView(), QStringLiteral("the item form"));
}

void HierarchyLevelView::startEdit(const HierarchyItem& item)
{
    if (_controller->busy.peek() || item.id.isEmpty()) return;
    HierarchyItemForm form;
    form.noun = nounOf(_controller->level);
    form.withDescription = hierarchyLookOf(_controller->level).withDescription;
    if (!item.title.isEmpty()) form.initialTitle = item.title;
    if (form.withDescription) form.initialDescription = item.description;
    form.renameId = item.id;
    detach(showHierarchyItemFormSheet(_controller, form), lcHierarchyView(), QStringLiteral("the item form"));
}

void HierarchyLevelView::startGenerate(const HierarchyItem& item)
{
    if (item.id.isEmpty()) return;
    std::weak_ptr<HierarchyLevelController> weak = _controller;
    const QString moduleId = item.id;
    GenerateQuestionsSheetSource source = [weak, moduleId]() -> QCoro::Task<std::vector<TopicSubtopic>> {
        auto held = weak.lock();
        if (!held) return []() -> QCoro::Task<std::vector<TopicSubtopic>> { co_return {}; }();
        return held->subtopicsOf(moduleId);
    };
    detach(generateAfterSheet(weak, moduleId, item.title, std::move(source)), lcHierarchyView(),
           QStringLiteral("the generate sheet"));
}

CoursesView::CoursesView(const RouteContext& route, QWidget* parent)
    : HierarchyLevelView(findController<CoursesController>(route), route, parent)
{}

ModulesView::ModulesView(const RouteContext& route, QWidget* parent)
    : HierarchyLevelView(findController<ModulesController>(route, hierarchyTag(route)), route, parent)
{}

SubtopicsView::SubtopicsView(const RouteContext& route, QWidget* parent)
    : HierarchyLevelView(findController<SubtopicsController>(route, hierarchyTag(route)), route, parent)
{}

KnowledgePointsView::KnowledgePointsView(const RouteContext& route, QWidget* parent)
    : HierarchyLevelView(findController<KnowledgePointsController>(route, hierarchyTag(route)), route, parent)
{}

} // namespace qm
