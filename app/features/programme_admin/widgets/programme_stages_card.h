#pragma once
// The "Stages" card of programme management: each stage of a degree with its subjects and, for
// an institution's programme, the classes that teach it; "Add stage"; the stages students asked
// for that no stage matches. The class dialogs ("Publish a class", "Edit class") open from here.
// Everything goes through the controller; the card redraws whenever its stages, classes or
// requests change, and shows nothing for a programme without stages.
//
//   column->addWidget(qm::programmeStagesCard(controller));
#include "quillmere_api_client/model/programme_class_dto.h"
#include "quillmere_api_client/model/programme_stage_dto.h"

#include <QCoro/QCoroTask>

#include <memory>

class QWidget;

namespace qm {

class ProgrammeManageController;

QWidget* programmeStagesCard(std::shared_ptr<ProgrammeManageController> controller);

// The dialogs; each completes when it closes (true: the class was published, saved or deleted).
[[nodiscard]] QCoro::Task<bool>
showCreateStageClassDialog(std::shared_ptr<ProgrammeManageController> controller,
                           qm::api::ProgrammeStageDto stage);
[[nodiscard]] QCoro::Task<bool>
showEditStageClassDialog(std::shared_ptr<ProgrammeManageController> controller,
                         qm::api::ProgrammeClassDto klass);
[[nodiscard]] QCoro::Task<> showAddStageDialog(std::shared_ptr<ProgrammeManageController> controller);

} // namespace qm
