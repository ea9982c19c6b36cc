#pragma once
// The My Programmes screen ("/home/programmes/mine") and the My Space section that nudges
// towards it (ProgrammesEntrySection: nothing when no ProgrammesEntryController is given).
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class MyProgrammeEnrolmentsController;
class ProgrammesEntryController;

class MyProgrammeEnrolmentsView : public QWidget
{
    Q_OBJECT
public:
    explicit MyProgrammeEnrolmentsView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<MyProgrammeEnrolmentsController> _controller;
};

class ProgrammesEntrySection : public QWidget
{
    Q_OBJECT
public:
    explicit ProgrammesEntrySection(std::shared_ptr<ProgrammesEntryController> controller,
                                    QWidget* parent = nullptr);

private:
    std::shared_ptr<ProgrammesEntryController> _controller;
};

// "/home/programmes/mine".
class MyProgrammeEnrolmentsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
