#pragma once
// The class's candidates: one card per enrolled student with their subjects as chips; a tap on
// a chip adds or takes away that subject. Locked subjects carry a lock and say why.
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class ClassCandidatesController;

class ClassCandidatesView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassCandidatesView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ClassCandidatesController> _controller;
};

} // namespace qm
