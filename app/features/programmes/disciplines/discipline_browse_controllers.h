#pragma once
// Finding a class to join by subject area, before any institution is involved:
//
//   DisciplineBrowseController     "/home/programmes" (tag "__root__") and
//                                  "/home/discipline/:disciplineId" (tag: the discipline id) —
//                                  one level of the discipline tree; every open level keeps its
//                                  own controller, so going back shows the level as it was;
//   DisciplineProgrammesController "/home/discipline/:disciplineId/programmes";
//   ProgrammeClassesController     "/home/programme/:programmeId" — a programme's classes, each
//                                  opening the join screen unless it is closed for joining.
//
// These pages only read, and only the first page of each list (twenty entries) is shown, in the
// server's order. Overlapping loads keep the newest answer.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_offering_summary_dto.h"
#include "quillmere_api_client/model/discipline_browse_dto.h"
#include "quillmere_api_client/model/programme_dto.h"
#include "quillmere_api_client/model/programme_summary_dto.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class ProgrammesService;

class DisciplineBrowseController : public Controller
{
    Q_OBJECT
public:
    static inline const QString rootTag = QStringLiteral("__root__");

    DisciplineBrowseController(std::shared_ptr<ProgrammesService> programmes, Navigator* navigator,
                               std::optional<QString> disciplineId);

    // None at the top level.
    const std::optional<QString> disciplineId;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::DisciplineBrowseDto>> disciplines{{}};

    void onInit() override;
    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }
    // Children win over programmes; a discipline with neither (or without an id) opens nothing.
    void open(const qm::api::DisciplineBrowseDto& discipline) const;
    void openInstitutionBrowse() const;

    bool isTopLevel() const { return !disciplineId; }
    // A discipline's card title: its name, else "Discipline".
    static QString nameOf(const qm::api::DisciplineBrowseDto& discipline);

private:
    std::shared_ptr<ProgrammesService> _programmes;
    Navigator* _navigator;
    quint64 _loadRun = 0;
};

class DisciplineProgrammesController : public Controller
{
    Q_OBJECT
public:
    DisciplineProgrammesController(std::shared_ptr<ProgrammesService> programmes, Navigator* navigator,
                                   QString disciplineId);

    const QString disciplineId;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::ProgrammeSummaryDto>> programmes{{}};

    void onInit() override;
    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }
    // A programme without an id is inert.
    void openProgramme(const qm::api::ProgrammeSummaryDto& programme) const;

    // Its title, else its code, else "Programme".
    static QString titleOf(const qm::api::ProgrammeSummaryDto& programme);
    // The title and the edition joined by ", " (the title alone without an edition).
    static QString spokenOf(const qm::api::ProgrammeSummaryDto& programme);

private:
    std::shared_ptr<ProgrammesService> _programmes;
    Navigator* _navigator;
    quint64 _loadRun = 0;
};

class ProgrammeClassesController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<ProgrammesService> programmes;
        Navigator* navigator = nullptr;
        // Whether the user is an administrator (content access per class).
        std::function<bool()> isAdmin;
        // A class's price line without the "to join" ending; none: no line.
        std::function<std::optional<QString>(std::optional<qint64> priceCredits)> priceLine;
        // The information notice; InfoNotice::show when not set.
        std::function<void(QString)> showInfo;
    };

    ProgrammeClassesController(Deps deps, QString programmeId);

    const QString programmeId;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::ProgrammeDto>> programme{std::nullopt};
    Rx<std::vector<qm::api::ClassOfferingSummaryDto>> classes{{}};

    void onInit() override;
    [[nodiscard]] Job<> load();
    void reload() { launch(load()); }

    bool canManageAccess() const;
    // A provider class is never closed; any other is closed exactly when it is inactive.
    static bool isClosedForJoining(const qm::api::ClassOfferingSummaryDto& klass);
    // A closed class says why instead of opening; one without a space id does nothing.
    void openClass(const qm::api::ClassOfferingSummaryDto& klass) const;
    void openEntitlements(const qm::api::ClassOfferingSummaryDto& klass) const;

    // The app bar title: the programme's title, else its code, else "Classes".
    QString pageTitle() const;
    std::optional<QString> priceLine(const qm::api::ClassOfferingSummaryDto& klass) const;
    // What a screen reader says for a class card.
    QString spokenOf(const qm::api::ClassOfferingSummaryDto& klass) const;

private:
    Deps _deps;
    quint64 _loadRun = 0;
};

} // namespace qm
