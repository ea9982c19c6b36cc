#pragma once
// The "Institutions" page: the create card and the institutions the user runs.
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class InstitutionsListController;

class InstitutionsListView : public QWidget
{
    Q_OBJECT
public:
    explicit InstitutionsListView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<InstitutionsListController> _controller;
};

} // namespace qm
