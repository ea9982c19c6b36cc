#include "app/core/shared_ui/node_attachment_picker.h"

#include "app/core/content/content_hierarchy_service.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/page_text.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"

#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

class NodePicker : public QWidget
{
public:
    NodePicker(const HierarchyTree& tree, OverlayResult<NodeAttachmentSelection> done)
    {
        setObjectName(QStringLiteral("node-picker"));
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::xxs));
        v->addWidget(
            pageText(QStringLiteral("Attach to"), [](const AppTheme& t) { return t.textTheme.titleLarge; }));
        auto add = [&](int level, const QString& type, const QString& prefix, const QString& id,
                       const QString& title) {
            const QString label = prefix + (title.isEmpty() ? QStringLiteral("Untitled") : title);
            auto* row = new QMButton(
                title.isEmpty() ? QStringLiteral("Untitled") : title,
                                                 [done, type, id, label] {
                                                     done.finish({type, id, label});
                                                 },
                                                 QMButtonVariant::text);
            row->setObjectName(QStringLiteral("node-picker-") + id);
            row->setCompact(true);
            auto* holder = new QWidget;
            auto* h = new QVBoxLayout(holder);
            h->setContentsMargins(level * 16, 0, 0, 0);
            h->addWidget(row, 0, Qt::AlignLeft);
            v->addWidget(holder);
        };
        for (const auto& course : tree.courses) {
            add(0, QStringLiteral("COURSE"), QStringLiteral("Course: "), course.id, course.title);
            for (const auto& module : course.modules) {
                add(1, QStringLiteral("MODULE"), QStringLiteral("Module: "), module.id, module.title);
                for (const auto& subtopic : module.subtopics) {
                    add(2, QStringLiteral("SUBTOPIC"), QStringLiteral("Subtopic: "), subtopic.id,
                                                                      subtopic.title);
                    for (const auto& point : subtopic.knowledgePoints)
                        add(3, QStringLiteral("KNOWLEDGE_POINT"), QStringLiteral("Knowledge Point: "),
                                                                                 point.id, point.title);
                }
            }
        }
        if (tree.courses.empty())
            v->addWidget(pageText(QStringLiteral("This class has no courses yet."), pageHintStyle()));
    }
};

} // namespace

QCoro::Task<std::optional<NodeAttachmentSelection>>
showNodeAttachmentPicker(std::shared_ptr<ContentHierarchyService> hierarchy, QString spaceId)
{
    HierarchyTree tree;
    if (hierarchy) {
        try {
            tree = co_await hierarchy->loadHierarchyTree(spaceId);
        } catch (...) {
            // An empty outline: the sheet says there is nothing to attach to.
        }
    }
    auto shown = showBottomSheet<NodeAttachmentSelection>(
        [tree](OverlayResult<NodeAttachmentSelection> done) -> QWidget* {
            return new QMSheetBody(new NodePicker(tree, done), true);
        });
    co_return co_await std::move(shown);
}

} // namespace qm
