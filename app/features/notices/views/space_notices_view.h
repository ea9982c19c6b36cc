#pragma once
// SpaceNoticesView: "Notices": the class's notice cards, a spinner row while pages are left;
// near the end of the list (200 px) the next page loads; F5 reloads.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class SpaceNoticesController;

class SpaceNoticesView : public QWidget
{
    Q_OBJECT
public:
    explicit SpaceNoticesView(const RouteContext& route, QWidget* parent = nullptr);
    SpaceNoticesView(std::shared_ptr<SpaceNoticesController> controller, QWidget* parent = nullptr);

private:
    std::shared_ptr<SpaceNoticesController> _controller;
};

} // namespace qm
