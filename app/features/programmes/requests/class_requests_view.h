#pragma once
// The class's join requests: one card per waiting student with their chosen subjects, "Admit"
// and "Decline" (asked first).
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class ClassRequestsController;

class ClassRequestsView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassRequestsView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ClassRequestsController> _controller;
};

} // namespace qm
