#pragma once
// The class join page: the price and approval banner, the subjects to tick, "Join class", and
// the confirmation once joined or asked.
#include "platform/state/binding.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace qm {

class ClassJoinController;

class ClassJoinView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassJoinView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ClassJoinController> _controller;
};

} // namespace qm
