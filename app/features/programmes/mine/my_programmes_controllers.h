#pragma once
// A student's class enrolments: ProgrammesEntryController, the My Space section's nudge (up to
// three classes, saved copy first; a failure reads as no class and is logged), and
// MyProgrammeEnrolmentsController, the full list ("/home/programmes/mine", the first twenty).
#include "app/core/screen/load_state.h"
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/my_class_dto.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class ProgrammesService;

// A class card's title: its title, else its programme code, else "Class".
QString myClassTitle(const qm::api::MyClassDto& klass);

class ProgrammesEntryController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 shownClasses = 3;

    ProgrammesEntryController(std::shared_ptr<ProgrammesService> programmes, Navigator* navigator);

    SavedFirst<std::vector<qm::api::MyClassDto>> load;
    Computed<bool> loading;
    // At most three classes; empty after any failure.
    Computed<std::vector<qm::api::MyClassDto>> classes;

    void onInit() override;
    void onShown();
    void openJoinClass() const;
    void openMyProgrammes() const;
    void openClass(const qm::api::MyClassDto& klass) const;

private:
    std::shared_ptr<ProgrammesService> _programmes;
    Navigator* _navigator;
};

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
