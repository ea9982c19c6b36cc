#pragma once
// The node page of the institution directory: the node's name and verification, its children
// (with adding or asking for a missing one), its programmes and its classes by programme.
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class BrowseNodeController;

class BrowseNodeView : public QWidget
{
    Q_OBJECT
public:
    explicit BrowseNodeView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<BrowseNodeController> _controller;
};

} // namespace qm
