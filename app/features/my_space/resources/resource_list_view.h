#pragma once
// The resource list page ("/home/resources/:nodeType/:nodeId"): the node's materials and those
// attached below it, grouped under folding node entries; the group header when a course is shown
// inside an entered group space; "Read" for a material the reader can open; the vetting badge;
// an archive button for administrators; and the add button for the upload sheet.
//
// Keys: "resource-list", "resources-loading", "resources-error" with "resources-retry",
// "resources-empty", "resources-items", "resources-add", "resources-group-header" with
// "resources-nav-modules", "-tests", "-analytics", "-group", "-exam-papers"; per material
// "resource-<id>", "resource-facts-<id>", "read-<id>", "preparing-<id>",
// "reading-copy-failed-<id>", "vetted-<id>", "archive-<id>"; per node "resource-node-<nodeId>".
#include "platform/state/binding.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class ResourceListController;
struct ResourceUploadTarget;
namespace api {
struct ResourceDetail;
}

class ResourceListView : public QWidget
{
    Q_OBJECT
public:
    explicit ResourceListView(const RouteContext& route, QWidget* parent = nullptr);
    ResourceListView(std::shared_ptr<ResourceListController> controller, const RouteContext& route,
                     QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeAddButton();

    std::shared_ptr<ResourceListController> _controller;
    QWidget* _body = nullptr;
    QWidget* _add = nullptr;
    QWidget* _anchor = nullptr;
};

class ResourceListBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
