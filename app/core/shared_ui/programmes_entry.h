#pragma once
// The My Space section that nudges a student towards their classes ("My Programmes"): up to three
// classes, saved copy first, "Join a class" and "See all". A failure reads as no class and is
// logged. ProgrammesEntrySection draws nothing when no ProgrammesEntryController is given.
//
//   registry->lazyPut<qm::ProgrammesEntryController>([registry, navigator] {
//       return std::make_shared<qm::ProgrammesEntryController>(registry->find<qm::ProgrammesService>(), navigator);
//   });
//   column->addWidget(new qm::ProgrammesEntrySection(route.services().find<qm::ProgrammesEntryController>()));
#include "app/core/screen/load_state.h"
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/my_class_dto.h"

#include <QString>
#include <QWidget>

#include <memory>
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

class ProgrammesEntrySection : public QWidget
{
    Q_OBJECT
public:
    explicit ProgrammesEntrySection(std::shared_ptr<ProgrammesEntryController> controller,
                                    QWidget* parent = nullptr);

private:
    std::shared_ptr<ProgrammesEntryController> _controller;
};

} // namespace qm
