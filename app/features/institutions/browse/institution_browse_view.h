#pragma once
// The "Find your institution" page: the search field, the results with their verification
// lines, and the card that adds a missing institution.
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class InstitutionBrowseController;

class InstitutionBrowseView : public QWidget
{
    Q_OBJECT
public:
    explicit InstitutionBrowseView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<InstitutionBrowseController> _controller;
};

} // namespace qm
