#pragma once
// ResourceDetailController: "/home/resource/:resourceId", one material: its title and kind, its
// vetting counts, and the role gate that decides who may vet it here (an expert or an admin,
// where the class lets them vet), who may discard and grow its bank (an admin, or anyone while
// the approval gate is on) and who may open its question bank (an admin). The gate is closed
// until the fresh profile answered, and stays closed when that fails.
#include "app/core/resources/resource_service.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/resource_detail.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class AuthService;
class FeatureFlagService;
class GroupsService;
class SpaceService;
class ServiceRegistry;

// What the edit sheet saves; none leaves the stored value as it is.
struct ResourceEdit
{
    std::optional<QString> title;
    QString sourceType; // "LECTURE", "PAST_PAPER", "TEXTBOOK", "OTHER"
    std::optional<qint64> examYear;
    std::optional<QString> examLabel;
    std::optional<QString> attachedNodeType;
    std::optional<QString> attachedNodeId;
};

class ResourceDetailController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::shared_ptr<ResourceService> resources;
        std::shared_ptr<AuthService> auth;         // may be null: every gate closed
        std::shared_ptr<FeatureFlagService> flags; // may be null
        std::shared_ptr<SpaceService> spaces;      // may be null
        std::shared_ptr<GroupsService> groups;     // may be null
        std::function<void(const QString&, const QVariant&)> open;
        static Deps fromRegistry(ServiceRegistry& registry,
                                 std::function<void(const QString&, const QVariant&)> open);
    };

    ResourceDetailController(Deps deps, QString resourceId);

    const QString resourceId;
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::optional<qm::api::ResourceDetail>> resource{std::nullopt};
    Rx<bool> isAdmin{false};
    Rx<bool> mayVet{false};
    Rx<bool> mayManageBank{false};
    Rx<std::optional<ResourceVetting>> vetting{std::nullopt};
    Rx<bool> saving{false};
    Rx<std::optional<QString>> saveError{std::nullopt};

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> loadRoleGate();
    // True when saved; a failure is left in saveError.
    [[nodiscard]] Job<bool> save(ResourceEdit edit);
    void viewQuestions();
    void openResourceVetting();
    QString kindLine() const;
    std::optional<QString> vettingLine() const;

private:
    [[nodiscard]] Job<bool> mayVetWhereVettingOpens();
    Deps _deps;
};

} // namespace qm
