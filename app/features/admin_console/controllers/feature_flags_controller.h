#pragma once
// FeatureFlagsController: the switchboard of the server's feature switches
// ("/home/admin/features"): every switch with its description, turned on or off for everybody
// at once. Only an administrator may change a switch; everybody else sees the board read-only
// and a change they ask for sends nothing. A switch shows a change only once the server has it:
// the server's answer replaces the row, and an answer without a body reads the list again.
//
//   FeatureFlagsController::Deps deps = FeatureFlagsController::Deps::fromRegistry(registry, navigator);
//   controller->toggle(flag, true);      // one request per switch at a time
//   if (controller->hasPreview(flag)) controller->openPreview(flag);
//
// A failed change shows the mapped message and reloads the list, so every row shows the
// server's state again. UI thread only.
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/admin_feature_flag_dto.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class ServiceRegistry;

class FeatureFlagsController : public Controller
{
    Q_OBJECT
public:
    static inline const QString chatPolicyKey = QStringLiteral("chat_policy");
    static inline const QString chatPolicyRoute = QStringLiteral("/home/admin/chat-policy");

    struct Deps
    {
        std::function<QCoro::Task<std::vector<qm::api::AdminFeatureFlagDto>>()> list;
        std::function<QCoro::Task<std::optional<qm::api::AdminFeatureFlagDto>>(QString, bool)> set;
        std::function<void(const QString&)> toNamed;
        std::function<void(const QString&)> success;
        std::function<void(const QString&)> failure;
        bool mayPreview = false; // "ADMIN" or "SUPERVISOR"

        static Deps fromRegistry(ServiceRegistry* registry, Navigator* navigator);
    };

    explicit FeatureFlagsController(Deps deps);

    Rx<bool> loading{true};
    Rx<QString> error;
    Rx<std::vector<qm::api::AdminFeatureFlagDto>> flags;
    Rx<QSet<QString>> busy;

    void onInit() override { load(); }
    void load();
    void toggle(const qm::api::AdminFeatureFlagDto& flag, bool on);
    bool isBusy(const qm::api::AdminFeatureFlagDto& flag) const;
    bool hasPreview(const qm::api::AdminFeatureFlagDto& flag) const;
    void openPreview(const qm::api::AdminFeatureFlagDto& flag);
    void openChatPolicy();

    // The preview page of a switch, when it has one.
    static std::optional<QString> previewRoute(const QString& key);

private:
    [[nodiscard]] Job<> loadJob(quint64 number);
    [[nodiscard]] Job<> toggleJob(QString key, bool on);

    Deps _deps;
    quint64 _loadNumber = 0;
};

} // namespace qm
