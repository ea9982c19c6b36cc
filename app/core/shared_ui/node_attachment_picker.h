#pragma once
// The place in the course outline a material is attached to: a sheet listing the space's
// courses, modules, subtopics and knowledge points, indented by level; a choice answers the
// node's type, id and label ("Course: ", "Module: ", "Subtopic: " or "Knowledge Point: " and the
// title), closing it answers none.
//
//   auto picked = co_await qm::showNodeAttachmentPicker(hierarchy, spaceId);
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace qm {

class ContentHierarchyService;

struct NodeAttachmentSelection
{
    QString nodeType; // "COURSE", "MODULE", "SUBTOPIC", "KNOWLEDGE_POINT"
    QString nodeId;
    QString label;
    bool operator==(const NodeAttachmentSelection&) const = default;
};

[[nodiscard]] QCoro::Task<std::optional<NodeAttachmentSelection>>
showNodeAttachmentPicker(std::shared_ptr<ContentHierarchyService> hierarchy, QString spaceId);

} // namespace qm
