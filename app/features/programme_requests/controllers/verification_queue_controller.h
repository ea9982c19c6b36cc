#pragma once
// The directory's queues at "/home/admin/verification-queue".
//
// VerificationQueueController: the entries students added that wait for staff (institutions,
// faculties, departments and programmes), filtered by type, and the three decisions on one entry:
// verify (with an optional new name, state and short names), turn down, and claim an institution
// for the signed-in staff member. NodeRequestQueueController: the faculties and departments asked
// for under claimed institutions, oldest first, each created with one press.
//
//   queue->setFilter(u"DIVISION"_s);          // reads the first 30 faculties
//   queue->verify(entry, state, name, aliases);
//   nodes->fulfil(request);                   // creates it and answers every ask for it
//
// Each entry (and request) has its own busy mark: a second decision on a busy entry does nothing
// and sends nothing, and decisions on different entries may overlap, each ending with its own
// reload. A failed decision reloads the queue and then shows the mapped message as the error.
// UI thread only.
#include "app/core/organisation/institutions/directory_service.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/directory_queue_item_dto.h"
#include "quillmere_api_client/model/node_request_dto.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

class VerificationQueueController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<DecodedPage<qm::api::DirectoryQueueItemDto>>(std::optional<QString>)> queue;
        std::function<QCoro::Task<>(QString type, QString id, VerifiedEntry entry)> verify;
        std::function<QCoro::Task<>(QString type, QString id)> reject;
        std::function<QCoro::Task<>(QString id, QString ownerUserId)> claim;
        // The id of the signed-in user's profile, when one is held.
        std::function<std::optional<QString>()> profileId;
        std::function<bool()> isAdmin;
        std::function<bool()> adminMessages;
        // Opens the picker of the people behind one entry (kind: a target type or "NODE_REQUEST").
        std::function<void(QString kind, QString id)> messageRequester;

        static Deps fromRegistry(ServiceRegistry* registry);
    };

    explicit VerificationQueueController(Deps deps);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::DirectoryQueueItemDto>> items{{}};
    Rx<std::optional<QString>> filter{std::nullopt};
    Rx<qint64> total{0};
    Rx<QSet<QString>> busy{{}};

    void onInit() override;

    void load();
    void setFilter(std::optional<QString> type);
    bool isBusy(const qm::api::DirectoryQueueItemDto& entry) const;
    bool canMessageRequester() const;
    void verify(const qm::api::DirectoryQueueItemDto& entry, std::optional<QString> locationState,
                std::optional<QString> name, std::optional<QString> searchAliases);
    void reject(const qm::api::DirectoryQueueItemDto& entry);
    void claimForMe(const qm::api::DirectoryQueueItemDto& entry);
    void messageRequester(const QString& kind, const QString& id);

    static QString typeOf(const qm::api::DirectoryQueueItemDto& entry);
    static QString typeLabel(const std::optional<QString>& type);
    static bool canClaim(const qm::api::DirectoryQueueItemDto& entry);
    static QString supportLabel(const qm::api::DirectoryQueueItemDto& entry);

private:
    using Action = std::function<QCoro::Task<>()>;
    // False when nothing was started (no id or type, or the entry is busy).
    bool decide(const qm::api::DirectoryQueueItemDto& entry, Action action);
    [[nodiscard]] Job<> decideJob(QString id, Action action);
    [[nodiscard]] Job<> loadJob();

    Deps _deps;
};

class NodeRequestQueueController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<DecodedPage<qm::api::NodeRequestDto>>()> queue;
        std::function<QCoro::Task<qint64>(QString requestId)> fulfil;

        static Deps fromRegistry(ServiceRegistry* registry);
    };

    explicit NodeRequestQueueController(Deps deps);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::NodeRequestDto>> items{{}};
    Rx<qint64> total{0};
    Rx<QSet<QString>> busy{{}};

    void onInit() override;
    void load();
    void fulfil(const qm::api::NodeRequestDto& request);
    bool isBusy(const qm::api::NodeRequestDto& request) const;

    static QString describe(const qm::api::NodeRequestDto& request);
    static QString askersLabel(const qm::api::NodeRequestDto& request);

private:
    [[nodiscard]] Job<> loadJob();
    [[nodiscard]] Job<> fulfilJob(QString id, QString name);

    Deps _deps;
};

// "To verify" alone below 1, else "To verify (12)".
QString verificationCounted(const QString& word, qint64 count);

} // namespace qm
