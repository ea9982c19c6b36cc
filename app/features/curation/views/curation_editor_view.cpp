#include "app/features/curation/views/curation_editor_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/page_frame.h"
#include "app/core/screen/retry_state.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/hierarchy_item_form_sheet.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/curation/bindings/curation_bindings.h"
#include "app/features/curation/controllers/curation_editor_controller.h"
#include "app/features/curation/widgets/curation_editor_rows.h"
#include "platform/state/async.h"
#include "platform/state/binding.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_long_list.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QStackedWidget>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcCurationEditorView, "CurationEditorView")

enum class EditorPage : int { spinner = 0, error = 1, notFound = 2, list = 3 };

using Editor = QPointer<CurationEditorController>;

// Removes a ticked row, asking first when it is the last node of the curation.
QCoro::Task<> editorConfirmRemoval(Editor c, CurationEditorRow row)
{
    if (!c) co_return;
    if (c->removingLastNodeWidensToWholeCourse()) {
        ConfirmDialogRequest ask;
        ask.title = CurationEditorView::lastTopicTitle;
        ask.text =
            QStringLiteral("An empty selection means the WHOLE course is examined, not none of it. Removing "
                                  "this will widen the syllabus back to everything in the library course.");
        ask.cancelLabel = QStringLiteral("Cancel");
        ask.confirmLabel = QStringLiteral("Remove");
        ask.destructive = true;
        ask.confirmIcon = QMIconKind::close;
        auto asked = showConfirmDialog(ask);
        const std::optional<bool> answer = co_await std::move(asked);
        if (!c || answer != true) co_return;
    }
    if (row.kind == CurationRowKind::module)
        c->deselectModule(row.nodeId);
    else if (row.kind == CurationRowKind::subtopic)
        c->deselectSubtopic(row.nodeId);
    else
        c->deselectKp(row.nodeId);
}

// Names a new node in the hierarchy item sheet and creates it into the curation.
QCoro::Task<> editorCreate(Editor c, QString noun, bool withDescription, QString nodeType, QString parentId)
{
    HierarchyItemFormOptions options;
    options.withDescription = withDescription;
    auto asked = showHierarchyItemFormSheet(std::move(noun), options);
    const std::optional<HierarchyItemFormResult> named = co_await std::move(asked);
    if (!c || !named) co_return;
    c->createNode(nodeType, parentId, named->title, named->description);
}

void editorTick(const Editor& c, const CurationEditorRow& row)
{
    if (!c) return;
    using S = CurationTickState;
    if (row.state == S::whole) {
        detach(editorConfirmRemoval(c, row), lcCurationEditorView(), QStringLiteral("removing a tick"));
        return;
    }
    switch (row.kind) {
    case CurationRowKind::module:
        c->selectModule(row.nodeId);
        break;
    case CurationRowKind::subtopic:
        if (row.state == S::inherited)
            c->explainCovered(false, row.moduleId);
        else
            c->selectSubtopic(row.nodeId);
        break;
    case CurationRowKind::point:
        if (row.state == S::inherited)
            c->explainCovered(true, row.moduleId, row.subtopicId);
        else
            c->selectKp(row.nodeId);
        break;
    default:
        break;
    }
}

} // namespace

CurationEditorView::CurationEditorView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<CurationEditorController>(route, CurationEditorBinding::tagOf(route)))
{
    setObjectName(QStringLiteral("curation-editor"));
    CurationEditorController* c = _controller.get();
    const Editor weak(c);

    auto* page = new ScreenPage(QStringLiteral("curation-editor"),
                                {.title = QStringLiteral("Curation"),
                                 .refresh =
                                     [weak] {
                                         if (weak) weak->load();
                                     },
                                 .maxWidth = 0,
                                 .names = {.view = QStringLiteral("curation-editor-page"),
                                           .refresh = QStringLiteral("page-refresh")}},
                                this);

    auto* body = new QStackedWidget;
    body->addWidget(pageSpinner(28));
    body->addWidget(retryState(
        QStringLiteral("curation-error"), [c] { return c->error().value_or(QString()); },
                       [weak] {
                           if (weak) weak->load();
                       },
                       QStringLiteral("curation-retry")));
    auto* notFound = new QMEmptyState(QStringLiteral("Curation not found."), QMIconKind::errorOutline);
    notFound->setObjectName(QStringLiteral("curation-not-found"));
    body->addWidget(notFound);

    _rows =
        std::make_unique<Computed<std::vector<CurationEditorRow>>>([c] { return curationEditorRows(*c); });
    CurationRowActions actions;
    actions.tick = [weak](const CurationEditorRow& row) { editorTick(weak, row); };
    actions.toggle = [weak](const CurationEditorRow& row) {
        if (!weak) return;
        if (row.kind == CurationRowKind::module) weak->toggleModule(row.nodeId);
        if (row.kind == CurationRowKind::subtopic) weak->toggleSubtopic(row.nodeId);
    };
    actions.addChild = [weak](const CurationEditorRow& row) {
        if (!weak || row.nodeId.isEmpty()) return;
        if (row.kind == CurationRowKind::module)
            detach(editorCreate(weak,
                                QStringLiteral("subtopic"), false, QStringLiteral("SUBTOPIC"), row.nodeId),
                                lcCurationEditorView(), QStringLiteral("adding a subtopic"));
        else if (row.kind == CurationRowKind::subtopic)
            detach(editorCreate(weak,
                                QStringLiteral("knowledge point"), true, QStringLiteral("KP"), row.nodeId),
                                lcCurationEditorView(), QStringLiteral("adding a knowledge point"));
    };
    actions.addModule = [weak](const QString& courseId) {
        if (!weak || courseId.isEmpty()) return;
        detach(editorCreate(weak, QStringLiteral("module"), false, QStringLiteral("MODULE"), courseId),
                            lcCurationEditorView(), QStringLiteral("adding a module"));
    };
    actions.retryCourse = [weak](const QString& courseId) {
        if (weak) weak->retryCourse(courseId);
    };
    actions.keepWhole = [weak](const OverlappingTick& overlap) {
        if (weak) weak->keepWhole(overlap);
    };
    actions.keepOnlyInside = [weak](const OverlappingTick& overlap) {
        if (weak) weak->keepOnlyTickedInside(overlap);
    };
    actions.addDrift = [weak](const qm::api::CurationDriftItemDto& item) {
        if (weak) weak->addDriftItem(item);
    };
    actions.removeFollowed = [weak](const qm::api::CurationDriftItemDto& item) {
        if (weak) weak->removeFollowedItem(item);
    };
    actions.busy = [c] { return c->busy(); };
    body->addWidget(curationEditorList(*_rows, std::move(actions)));
    bindProperty(body, &QStackedWidget::setCurrentIndex, [c] {
        if (c->loading()) return int(EditorPage::spinner);
        if (c->error()) return int(EditorPage::error);
        if (!c->curation()) return int(EditorPage::notFound);
        return int(EditorPage::list);
    });

    // The editor's own bodies (the spinner, the failure, not found, the rows) on the one page frame.
    page->setContent(body);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

CurationEditorView::~CurationEditorView() = default;

} // namespace qm
