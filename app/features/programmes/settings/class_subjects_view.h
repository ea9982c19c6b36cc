#pragma once
// "Class settings": the members' pictures switch, then the class's courses with their
// "Required" and "Running now" switches and the programme's rule for each; "Rename class" in
// the app bar for those who may edit the class.
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class ClassSubjectsController;

class ClassSubjectsView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassSubjectsView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ClassSubjectsController> _controller;
};

} // namespace qm
