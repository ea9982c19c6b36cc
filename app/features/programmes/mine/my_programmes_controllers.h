#pragma once
// A student's class enrolments: MyProgrammeEnrolmentsController, the full list
// ("/home/programmes/mine", the first twenty). The My Space section's nudge towards it is
// ProgrammesEntryController (app/core/shared_ui/programmes_entry.h).
#include "app/core/screen/load_state.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/my_class_dto.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ProgrammesService;

class MyProgrammeEnrolmentsController : public Controller
{
    Q_OBJECT
public:
    explicit MyProgrammeEnrolmentsController(std::shared_ptr<ProgrammesService> programmes);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::MyClassDto>> classes{{}};

    void onInit() override;
    [[nodiscard]] Job<> fetch();
    void reload() { launch(fetch()); }

private:
    std::shared_ptr<ProgrammesService> _programmes;
};

} // namespace qm
