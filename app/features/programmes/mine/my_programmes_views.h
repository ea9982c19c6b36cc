#pragma once
// The My Programmes screen ("/home/programmes/mine"). The My Space section that nudges towards it
// is ProgrammesEntrySection (app/core/shared_ui/programmes_entry.h).
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class MyProgrammeEnrolmentsController;

class MyProgrammeEnrolmentsView : public QWidget
{
    Q_OBJECT
public:
    explicit MyProgrammeEnrolmentsView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<MyProgrammeEnrolmentsController> _controller;
};

// "/home/programmes/mine".
class MyProgrammeEnrolmentsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
