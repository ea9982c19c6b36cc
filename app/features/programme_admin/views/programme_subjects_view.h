#pragma once
// The subjects page ("/home/admin/programme/:programmeId/subjects", optionally "?stageId="): one
// card per subject with its scope, switches, references and curation, and every subject action.
// Reads ProgrammeSubjectsController, found under the page's tag; never calls a service itself.
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class ProgrammeSubjectsController;

class ProgrammeSubjectsView : public QWidget
{
    Q_OBJECT
public:
    explicit ProgrammeSubjectsView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ProgrammeSubjectsController> _controller;
};

} // namespace qm
