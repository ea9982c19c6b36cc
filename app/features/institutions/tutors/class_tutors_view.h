#pragma once
// "Teaching staff" of an institution class: one card per course group with its tutors, "Appoint
// tutor" (from people already in the class's course groups), "Stand down" after a question, and
// with the Library's tutor pools on, the course's Library choice and its lead.
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class ClassTutorsController;

class ClassTutorsView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassTutorsView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ClassTutorsController> _controller;
};

} // namespace qm
