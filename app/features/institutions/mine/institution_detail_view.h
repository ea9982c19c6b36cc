#pragma once
// The institution page: administrators, the public-site card, and its faculties, direct
// departments and classes leading on to their pages.
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class InstitutionDetailController;

class InstitutionDetailView : public QWidget
{
    Q_OBJECT
public:
    explicit InstitutionDetailView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<InstitutionDetailController> _controller;
};

// The administrators section over the page's controller.
QWidget* administratorsSection(std::shared_ptr<InstitutionDetailController> controller);

} // namespace qm
