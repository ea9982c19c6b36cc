#pragma once
// The programme page of the directory: stages with their classes ("Join"), asking for a class,
// and the public-site sheet of one class for staff.
#include "platform/state/binding.h"

#include <QWidget>

#include <memory>

namespace qm {

class ProgrammeBrowseDetailController;

class ProgrammeBrowseDetailView : public QWidget
{
    Q_OBJECT
public:
    explicit ProgrammeBrowseDetailView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ProgrammeBrowseDetailController> _controller;
};

} // namespace qm
