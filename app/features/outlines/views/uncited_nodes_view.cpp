#include "app/features/outlines/views/uncited_nodes_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/outlines/controllers/uncited_nodes_controller.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_overlay_scaffold.h"
#include "widgets/qm_progress_bar.h"

#include <QLoggingCategory>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace qm {

Q_LOGGING_CATEGORY(lcUncitedNodes, "qm.outlines.uncited", QtWarningMsg)

namespace {

using qm::api::UncitedNodeDto;
using qm::api::UncitedNodeDtoNodeTypeEnum;
using UncitedWeak = std::weak_ptr<UncitedNodesController>;


constexpr int kMergeSheetWidth = 520;
constexpr int kSubtopicIndent = 32;

QMButton* targetRow(const QString& label, const QString& key, bool enabled, std::function<void()> tap,
                    int indent = 0)
{
    auto* row = new QMButton(label, std::move(tap), QMButtonVariant::text);
    row->setObjectName(key);
    row->setEnabled(enabled);
    row->setContentsMargins(indent, 0, 0, 0);
    return row;
}

QCoro::Task<> pickTarget(std::shared_ptr<UncitedNodesController> controller, UncitedNodeDto entry)
{
    controller->ensureTree();
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer) co_return;
    auto shown = layer->showBottomSheet<bool>([controller, entry](OverlayResult<bool> done) -> QWidget* {
        UncitedNodesController* c = controller.get();
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("merge-sheet"));
        auto* progress = new QMProgressBar(std::nullopt, std::nullopt, 3);
        progress->setObjectName(QStringLiteral("merge-tree-progress"));
        bindVisible(progress, [c] { return c->treeLoading(); });
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        const bool isModule = entry.nodeType == UncitedNodeDtoNodeTypeEnum::MODULE;
        const QString self = entry.nodeId.value_or(QString());
        autorun(list, [c, rows, isModule, self, entry, done] {
            const auto modules = c->modules();
            const auto open = c->expandedModules();
            const auto subtopics = c->subtopicsByModule();
            const bool loadingTree = c->treeLoading();
            untracked([&] {
                spacesClear(rows);
                if (loadingTree) return;
                for (const auto& module : modules) {
                    if (!module.id) continue;
                    const QString id = *module.id;
                    const QString name = module.title.value_or(QString());
                    if (isModule) {
                        rows->addWidget(targetRow(name,
                                                  QStringLiteral("merge-topic-") + id, id != self,
                                                                 [c, entry, id, done] {
                                                                     c->startMerge(entry, id, [done] {
                                                                         done.finish(true);
                                                                     });
                                                                 }),
                                                  0, Qt::AlignLeft);
                        continue;
                    }
                    auto* topic = targetRow(name, QStringLiteral("merge-topic-") + id, true,
                                                                 [c, id] { c->toggleModule(id); });
                    topic->setIconKind(open.contains(id) ? QMIconKind::expandMore : QMIconKind::chevronRight);
                    rows->addWidget(topic, 0, Qt::AlignLeft);
                    if (!open.contains(id)) continue;
                    for (const auto& subtopic : subtopics.value(id)) {
                        if (!subtopic.id || *subtopic.id == self) continue;
                        const QString target = *subtopic.id;
                        auto* line = targetRow(
                            subtopic.title.value_or(QString()),
                            QStringLiteral("merge-subtopic-") + target, true, [c, entry, target, done] {
                                c->startMerge(entry, target, [done] { done.finish(true); });
                            });
                        auto* indented = layout::Row{line, layout::Stretch{1}}.spacing(Space::none).widget();
                        indented->layout()->setContentsMargins(kSubtopicIndent, 0, 0, 0);
                        rows->addWidget(indented);
                    }
                }
                rows->addStretch(1);
                spacesLayOutNow(rows->parentWidget());
            });
        });
        // The sheet fits the window: its title stays on top and the list is its one scrolling body.
        auto* body = layout::Column{progress, list}.spacing(Space::m).margins(Space::none).widget();
        auto* scaffold = new QMOverlayScaffold(
            QStringLiteral("Merge \"") + entry.title.value_or(QString()) + QStringLiteral("\" into\u2026"), body);
        scaffold->setPreferredWidth(kMergeSheetWidth);
        layout::Column{scaffold}.spacing(Space::none).margins(Space::none).attachTo(sheet);
        return sheet;
    });
    co_await std::move(shown);
}

QWidget* uncitedCard(const UncitedNodeDto& entry, UncitedNodesController* c, UncitedWeak weak)
{
    const QString id = entry.nodeId.value_or(QString());
    auto* title = spacesText(entry.title.value_or(QString()), spacesStyle::titleSmall());
    auto* facts = spacesText(UncitedNodesController::factsLine(entry), spacesStyle::bodySmallSecondary());
    facts->setObjectName(QStringLiteral("uncited-facts-") + id);
    auto* text = layout::Column{title, facts}.spacing(Space::xxs).widget();
    auto* merge = new QMButton(
        QStringLiteral("Merge into\u2026"),
                       [weak, entry] {
                           if (auto held = weak.lock())
                               detach(pickTarget(held, entry), lcUncitedNodes(),
                                      QStringLiteral("the merge sheet"));
                       },
                       QMButtonVariant::secondary);
    merge->setIconKind(QMIconKind::hierarchy);
    merge->setObjectName(QStringLiteral("uncited-merge-") + id);
    bindEnabled(merge, [c, id] { return !c->merging().contains(id); });
    bindProperty(merge, &QMButton::setBusy, [c, id] { return c->merging().contains(id); });
    auto* card = spacesCard(layout::Row{layout::Grow{text, 1}, merge}.spacing(Space::m).widget());
    card->setObjectName(QStringLiteral("uncited-") + id);
    return card;
}

} // namespace

void UncitedNodesBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    const QString courseId = route.param(QStringLiteral("courseId"));
    std::optional<QString> title;
    if (route.arguments.typeId() == QMetaType::QVariantMap) {
        const QVariant given = route.arguments.toMap().value(QStringLiteral("title"));
        if (given.typeId() == QMetaType::QString) title = given.toString();
    }
    registry->lazyPut<UncitedNodesController>(
        [registry, courseId, title] {
            return std::make_shared<UncitedNodesController>(
                UncitedNodesController::Deps::fromRegistry(*registry), courseId, title);
        },
        courseId);
}

UncitedNodesView::UncitedNodesView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<UncitedNodesController>(route, route.param(QStringLiteral("courseId"))))
{
    setObjectName(QStringLiteral("uncited-nodes"));
    UncitedNodesController* c = _controller.get();
    UncitedWeak weak = _controller;
    auto reload = [weak] {
        if (auto held = weak.lock()) held->load();
    };
    auto* frame = new ScreenPage(QStringLiteral("uncited"),
                                 {.title = c->title ? QStringLiteral("Not in any outline \u00b7 ") + *c->title : QStringLiteral("Not in any outline"),
                                  .refresh = reload},
                                 this);
    QVBoxLayout* list = frame->column();
    list->addWidget(spacesText(QStringLiteral("No applied course outline lists these, or anything under them. Some are simply parts of the "
                       "subject nobody teaches from yet; some are duplicates an earlier import left behind. Merging a "
                       "duplicate moves its questions and course outlines to the entry you choose."),
        spacesStyle::bodySmallSecondary()));
    auto* empty = new QMEmptyState(
        QStringLiteral("Every topic is used by an applied outline \u2014 or no outline has been "
                                                  "applied yet."),
                       QMIconKind::checkCircle);
    empty->setObjectName(QStringLiteral("uncited-empty"));
    bindVisible(empty, [c] { return c->entries().empty(); });
    list->addWidget(empty);
    auto* cards = new QWidget;
    auto* cardsBox = new QVBoxLayout(cards);
    cardsBox->setContentsMargins(0, 0, 0, 0);
    cardsBox->setSpacing(px(kSpacesCardGap));
    list->addWidget(cards);
    list->addStretch(1);
    autorun(cards, [c, weak, cardsBox] {
        const auto list = c->entries();
        untracked([&] {
            spacesClear(cardsBox);
            for (const UncitedNodeDto& entry : list)
                cardsBox->addWidget(uncitedCard(entry, c, weak));
            spacesLayOutNow(cardsBox->parentWidget());
        });
    });
    frame->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        return ScreenState::content();
    });
    layout::Column{frame}.spacing(Space::none).attachTo(this);
}

} // namespace qm
