#pragma once
// InstitutionsListController: "Institutions" ("/home/institutions"): the first twenty
// institutions the user runs and the card that creates one. A failed load keeps the list and
// shows its sentence under the card; a made institution reloads the list before its page opens.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/institution_dto.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class InstitutionsService;
class Navigator;

class InstitutionsListController : public Controller
{
    Q_OBJECT
public:
    struct CentreType
    {
        QString value;
        QString label;
    };
    static inline const QString defaultCentreType = QStringLiteral("HIGHER_INSTITUTION");
    static const std::vector<CentreType>& centreTypes();

    InstitutionsListController(std::shared_ptr<InstitutionsService> institutions, Navigator* navigator);

    Rx<bool> loading{true};
    Rx<bool> creating{false};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::InstitutionDto>> institutions{{}};

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> create(QString centreType, QString name);
    void open(const qm::api::InstitutionDto& institution) const;

    void reload() { launch(load()); }
    void startCreate(QString centreType, QString name)
    {
        launch(create(std::move(centreType), std::move(name)));
    }

    // "Tutorial centre · being reviewed", "Higher institution", ...
    static QString rowLine(const qm::api::InstitutionDto& institution);

private:
    std::shared_ptr<InstitutionsService> _institutions;
    Navigator* _navigator;
};

} // namespace qm
