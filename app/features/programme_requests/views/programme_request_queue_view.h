#pragma once
// ProgrammeRequestQueueView: "/home/admin/programme-requests", one card per programme students
// asked a department for, with "See the department", "Build it", "Mark as built" (the dialog
// "Which programme answers this?") and "Turn down".
//
// Keys: "programme-requests-view" (the page frame), "programme-requests-error",
// "programme-requests-empty", cards "programme-request-<id>" with "see-department-<id>",
// "build-<id>", "mark-built-<id>", "decline-request-<id>"; the dialog "mark-built-dialog" with
// "mark-built-loading", "mark-built-error", "mark-built-retry", "mark-built-empty",
// "mark-built-choice-<programmeId>", "mark-built-cancel"; the turn-down dialog
// "programme-decline-dialog" with "programme-decline-note", "-error", "-send".
#include "platform/state/router.h"

#include <QWidget>

#include <memory>

namespace qm {

class ProgrammeRequestQueueController;

class ProgrammeRequestQueueView : public QWidget
{
    Q_OBJECT
public:
    explicit ProgrammeRequestQueueView(const RouteContext& route, QWidget* parent = nullptr);

private:
    std::shared_ptr<ProgrammeRequestQueueController> _controller;
};

} // namespace qm
