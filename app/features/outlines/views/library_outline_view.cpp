#include "app/features/outlines/views/library_outline_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/screen/leave_check.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/outlines/controllers/library_outline_controller.h"
#include "app/features/outlines/widgets/outline_prompts.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "theme/app_theme.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_destructive.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon_button.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantMap>

namespace qm {

Q_LOGGING_CATEGORY(lcLibraryOutline, "qm.outlines.editor", QtWarningMsg)

namespace {

using OutlineWeak = std::weak_ptr<LibraryOutlineController>;

constexpr int kIndentPerDepth = 24;
constexpr int kLeadingWidth = 32;

// A row that folds its children on a click, or on Enter or Space when it has the focus.
class OutlineRowWidget : public QWidget
{
public:
    std::function<void()> onTap;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onTap();
        QWidget::mouseReleaseEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (onTap && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                      event->key() == Qt::Key_Space)) {
            onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }
};

StyleOf rowTitleStyle(int depth)
{
    if (depth == 0) return spacesStyle::titleSmall();
    if (depth == 1) return spacesStyle::bodyMedium();
    return spacesStyle::bodySmall();
}

QString upperFirst(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

ConfirmDialogRunner confirmRunner()
{
    return [](ConfirmDialogRequest request) { return showConfirmDialog(std::move(request)); };
}

OutlinePickRunner pickRunner()
{
    return [](OutlinePickRequest request) { return showOutlinePick(std::move(request)); };
}

void promptRename(std::shared_ptr<LibraryOutlineController> c, OutlineNode node)
{
    OutlineTextPromptRequest request;
    request.title = QStringLiteral("Rename this ") + LibraryOutlineController::nounOf(node);
    request.label = QStringLiteral("Title");
    request.initialText = node.title.value_or(QString());
    std::weak_ptr<LibraryOutlineController> weak = c;
    request.save = [weak, node](QString text) {
        if (auto held = weak.lock()) held->startRename(node, std::move(text));
    };
    detach(showOutlineTextPrompt(c, std::move(request)), lcLibraryOutline(),
           QStringLiteral("the rename prompt"));
}

void promptAddChild(std::shared_ptr<LibraryOutlineController> c, OutlineNode node)
{
    const QString child = LibraryOutlineController::childNounOf(node);
    OutlineTextPromptRequest request;
    request.title =
        QStringLiteral("Add a ") + child + QStringLiteral(" to \"") + node.title.value_or(QString()) + u'"';
    request.label = upperFirst(child) + QStringLiteral(" title");
    std::weak_ptr<LibraryOutlineController> weak = c;
    request.save = [weak, node](QString text) {
        if (auto held = weak.lock()) held->startAddChild(node, std::move(text));
    };
    detach(showOutlineTextPrompt(c, std::move(request)), lcLibraryOutline(),
           QStringLiteral("the add prompt"));
}

void promptAddTopic(std::shared_ptr<LibraryOutlineController> c)
{
    OutlineTextPromptRequest request;
    request.title = QStringLiteral("Add a topic");
    request.label = QStringLiteral("Topic title");
    std::weak_ptr<LibraryOutlineController> weak = c;
    request.save = [weak](QString text) {
        if (auto held = weak.lock()) held->startAddTopic(std::move(text));
    };
    detach(showOutlineTextPrompt(c, std::move(request)), lcLibraryOutline(),
           QStringLiteral("the add prompt"));
}

QCoro::Task<> importThenOpen(std::weak_ptr<LibraryOutlineController> weak)
{
    auto held = weak.lock();
    if (!held) co_return;
    auto shown = showOutlineImportDialog(held);
    held.reset();
    const std::optional<QString> id = co_await std::move(shown);
    if (!id) co_return;
    if (auto c = weak.lock()) c->launch(c->openImport(*id));
}

QWidget* outlineRow(const OutlineNode& node, int depth, std::shared_ptr<LibraryOutlineController> shared)
{
    LibraryOutlineController* c = shared.get();
    OutlineWeak weak = shared;
    const QString id = node.id.value_or(QString());
    const bool isPoint = LibraryOutlineController::childNounOf(node).isEmpty();
    const bool hasChildren = node.children && !node.children->empty();

    auto* row = new OutlineRowWidget;
    row->setObjectName(QStringLiteral("outline-row-") + id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(kIndentPerDepth * depth, px(Space::xxs), 0, px(Space::xxs));
    line->setSpacing(px(Space::s));
    QWidget* leading = nullptr;
    if (isPoint) {
        auto* dot = spacesText(QStringLiteral("\u2022"), spacesStyle::bodySmallSecondary());
        dot->setAlignment(Qt::AlignCenter);
        leading = dot;
    } else {
        leading = spacesIcon(c->isExpanded(node) ? QMIconKind::expandMore : QMIconKind::chevronRight, 20);
        leading->setEnabled(hasChildren);
    }
    leading->setFixedWidth(kLeadingWidth);
    line->addWidget(leading, 0, Qt::AlignVCenter);
    auto* title = spacesText(node.title.value_or(QString()), rowTitleStyle(depth));
    line->addWidget(title, 1);
    const qint64 questions = node.questionCount.value_or(0);
    if (questions > 0) {
        auto* count = spacesText(
            questions == 1 ? QStringLiteral("1 question")
                           : QString::number(questions) +
                                 QStringLiteral(" questions"), secondaryTextStyle(spacesStyle::labelSmall()));
        count->setWordWrap(false);
        count->setObjectName(QStringLiteral("outline-count-") + id);
        line->addWidget(count, 0, Qt::AlignVCenter);
    }
    if (c->canEdit.peek()) {
        auto* menuButton = new QMIconButton(
            QMIconKind::moreVert, QStringLiteral("Change \"") + node.title.value_or(QString()) + u'"');
        menuButton->setObjectName(QStringLiteral("outline-menu-") + id);
        auto* menu = new QMMenu(menuButton);
        menu->setObjectName(QStringLiteral("outline-menu-") + id + QStringLiteral("-menu"));
        auto entry = [menu, menuButton](const QString& label, std::function<void()> run) {
            QAction* action = menu->addAction(label);
            QObject::connect(action, &QAction::triggered, menuButton, std::move(run));
            return action;
        };
        if (!isPoint)
            entry(QStringLiteral("Add a ") + LibraryOutlineController::childNounOf(node), [weak, node] {
                if (auto held = weak.lock()) promptAddChild(held, node);
            });
        entry(QStringLiteral("Rename"), [weak, node] {
            if (auto held = weak.lock()) promptRename(held, node);
        });
        if (c->canMoveUp(node))
            entry(QStringLiteral("Move up"), [weak, node] {
                if (auto held = weak.lock()) held->launch(held->moveUp(node));
            });
        if (c->canMoveDown(node))
            entry(QStringLiteral("Move down"), [weak, node] {
                if (auto held = weak.lock()) held->launch(held->moveDown(node));
            });
        if (node.type == QLatin1String("SUBTOPIC") || isPoint)
            entry(node.type == QLatin1String("SUBTOPIC")
                  ? QStringLiteral("Move to another topic")
                  : QStringLiteral("Move to another subtopic"), [weak, node] {
                        if (auto held = weak.lock()) held->launch(held->moveFlowJob(node, pickRunner()));
                    });
        QAction* remove = entry(QStringLiteral("Remove"), [weak, node] {
            if (auto held = weak.lock())
                held->launch(held->removeFlowJob(node, confirmRunner(), pickRunner()));
        });
        remove->setIcon(makeIcon(QMIconKind::deleteOutline, dangerColor()));
        markDestructive(remove);
        QObject::connect(menuButton, &QAbstractButton::clicked, menuButton, [menuButton, menu] {
            menu->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
        });
        // One edit at a time: the menus rest while one is on its way.
        bindEnabled(menuButton, [c] { return !c->busy(); });
        line->addWidget(menuButton, 0, Qt::AlignVCenter);
    }
    if (!isPoint) {
        row->setFocusPolicy(Qt::TabFocus);
        row->setCursor(Qt::PointingHandCursor);
        row->onTap = [weak, node] {
            if (auto held = weak.lock()) held->toggle(node);
        };
    }
    return row;
}

void addBranch(QVBoxLayout* list, const OutlineNode& node, int depth,
               const std::shared_ptr<LibraryOutlineController>& c)
{
    QWidget* row = outlineRow(node, depth, c);
    list->addWidget(row);
    if (!c->isExpanded(node) || !node.children || depth >= 2) return;
    for (const OutlineNode& child : *node.children)
        addBranch(list, child, depth + 1, c);
}

} // namespace

void LibraryOutlineBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString courseId = route.param(QStringLiteral("courseId"));
    std::optional<QString> title;
    if (route.arguments.typeId() == QMetaType::QVariantMap) {
        const QVariant given = route.arguments.toMap().value(QStringLiteral("title"));
        if (given.typeId() == QMetaType::QString) title = given.toString();
    }
    registry->lazyPut<LibraryOutlineController>(
        [registry, navigator, courseId, title] {
            return std::make_shared<LibraryOutlineController>(
                LibraryOutlineController::Deps::fromRegistry(*registry, navigator), courseId, title);
        },
        courseId);
}

LibraryOutlineView::LibraryOutlineView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<LibraryOutlineController>(route, route.param(QStringLiteral("courseId"))))
{
    setObjectName(QStringLiteral("library-outline"));
    LibraryOutlineController* c = _controller.get();
    OutlineWeak weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->load();
    };
    // Leaving while an edit is on its way asks first.
    setLeaveCheck(
        route, discardChangesCheck(
                   [weak] {
                       auto held = weak.lock();
                       return held && held->busy.peek();
                   },
                   [](ConfirmDialogRequest) {
                       return showConfirmCard(
                           {.title = QStringLiteral("Leave while a change is saved?"),
                                .text = QStringLiteral("Your last change is still on its way. If "
                                                                             "you leave now you won't see whether it "
                                                                             "was saved."),
                                                       .cancelLabel = QStringLiteral("Stay"), .confirmLabel = QStringLiteral("Leave"), .destructive = true, .confirmIcon = QMIconKind::logout});
                   }));

    auto* frame = new ScreenPage(QStringLiteral("outline"),
                                 {.title = c->givenTitle ? QStringLiteral("Outline \u00b7 ") + *c->givenTitle : QStringLiteral("Outline"),
                                  .refresh = reload,
                                  .names = {.list = QStringLiteral("outline-page")}},
                                 this);
    QVBoxLayout* list = frame->column();
    auto* heading = spacesText(QString(), spacesStyle::titleLarge());
    heading->setObjectName(QStringLiteral("outline-heading"));
    bindText(heading, [c] { return c->title(); });
    auto* about = spacesText(
        QStringLiteral("Topics, subtopics and points. Imported outlines change this list; questions "
                                            "stay with the entry they are filed under wherever it moves."),
                       spacesStyle::bodySmallSecondary());
    auto* readOnly =
        spacesText(QStringLiteral("You can read this outline but not change it."), spacesStyle::bodySmall());
    readOnly->setObjectName(QStringLiteral("outline-read-only"));
    bindVisible(readOnly, [c] { return !c->canEdit(); });

    auto* addTopic = new QMButton(
        QStringLiteral("Add topic"),
                       [weak] {
                           if (auto held = weak.lock(); held && !held->busy.peek()) promptAddTopic(held);
                       },
                       QMButtonVariant::secondary);
    addTopic->setIconKind(QMIconKind::add);
    addTopic->setObjectName(QStringLiteral("outline-add-topic"));
    bindEnabled(addTopic, [c] { return !c->busy(); });
    auto* import = new QMButton(
        QStringLiteral("Import outline"),
            [weak] { detach(importThenOpen(weak), lcLibraryOutline(), QStringLiteral("the import dialog")); },
            QMButtonVariant::secondary);
    import->setIconKind(QMIconKind::article);
    import->setObjectName(QStringLiteral("outline-import"));
    auto* history = new QMButton(
        QString(),
        [weak] {
            if (auto held = weak.lock()) held->launch(held->openImportHistory());
        },
        QMButtonVariant::text);
    history->setObjectName(QStringLiteral("outline-import-history"));
    bindProperty(history, &QMButton::setLabel,
                 [c] { return LibraryOutlineController::importHistoryLabel(c->importsWaiting()); });
    auto* buttons = new QWidget;
    auto* flow = new QMFlowLayout(buttons, px(Space::s));
    flow->addWidget(addTopic);
    flow->addWidget(import);
    flow->addWidget(history);
    bindVisible(addTopic, [c] { return c->canEdit(); });
    bindVisible(import, [c] { return c->canEdit(); });

    auto* empty = new QMEmptyState(QStringLiteral("No topics yet. Add the first one, or import an outline."),
                                                  QMIconKind::hierarchy);
    empty->setObjectName(QStringLiteral("outline-empty"));
    // Only someone who may change the outline is asked to add or import.
    bindText(empty->messageLabel(), [c] {
        return c->canEdit() ? QStringLiteral("No topics yet. Add the first one, or import an outline.")
                            : QStringLiteral("No topics yet.");
    });
    bindVisible(empty, [c] { return c->topics().empty(); });

    auto* treeBody = new QWidget;
    auto* treeList = new QVBoxLayout(treeBody);
    treeList->setContentsMargins(0, 0, 0, 0);
    treeList->setSpacing(0);
    auto* tree = spacesCard(treeBody);
    tree->setObjectName(QStringLiteral("outline-tree"));
    bindVisible(tree, [c] { return !c->topics().empty(); });
    std::shared_ptr<LibraryOutlineController> shared = _controller;
    autorun(tree, [c, shared, treeList] {
        const std::vector<OutlineNode> topics = c->topics();
        (void)c->expanded();
        (void)c->canEdit();
        untracked([&] {
            spacesClear(treeList);
            for (const OutlineNode& topic : topics)
                addBranch(treeList, topic, 0, shared);
            spacesLayOutNow(treeList->parentWidget());
        });
    });

    list->addWidget(heading);
    list->addWidget(about);
    list->addWidget(readOnly);
    list->addWidget(buttons);
    list->addWidget(empty);
    list->addWidget(tree);
    list->addStretch(1);
    frame->bindState([c] {
        const bool held = c->outline().has_value();
        if (c->loading() && !held) return ScreenState::loading();
        if (c->error() && !held) return ScreenState::failed(c->error().value_or(QString()));
        return ScreenState::content();
    });
    layout::Column{frame}.spacing(Space::none).attachTo(this);
}

} // namespace qm
