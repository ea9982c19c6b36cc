#pragma once
// ArchivedVasksView: the archive page of both routes ("/home/groups/archived" and
// "/home/class/:spaceId/courses/archived"): the controller's title, then a spinner, "Nothing is
// archived.", the cards (Open, Reopen, Take from students) or the failed load's message with
// "Retry". The controller is found by the route parameter "spaceId" (empty for the Vasks).
#include <QWidget>

#include <memory>

namespace qm {

class ArchivedVasksController;
struct RouteContext;

class ArchivedVasksView : public QWidget
{
    Q_OBJECT
public:
    explicit ArchivedVasksView(const RouteContext& route, QWidget* parent = nullptr);
    explicit ArchivedVasksView(std::shared_ptr<ArchivedVasksController> controller,
                               QWidget* parent = nullptr);

private:
    std::shared_ptr<ArchivedVasksController> _controller;
};

} // namespace qm
