#pragma once
// ProgrammeRequestQueueController: "/home/admin/programme-requests", the programmes students asked
// a department for. Staff look at the department, build the programme (creation opens filled in
// from the ask and answers it), mark the ask answered by a programme that exists, or turn it down.
//
//   controller->openCreate(request);                 // reloads once the creation page closes
//   controller->markFulfilled(request, programmeId);
//   auto sentence = co_await controller->decline(request, note);
//
// "Mark as built" and "Turn down" hold a busy mark per request, so one ask gets one answer at a
// time. A failed read of the department's programmes reaches the caller (the dialog shows it with
// "Retry"). UI thread only.
#include "app/core/organisation/institutions/directory_service.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/browse_programme_dto.h"
#include "quillmere_api_client/model/programme_request_dto.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class ServiceRegistry;

class ProgrammeRequestQueueController : public Controller
{
    Q_OBJECT
public:
    using Request = qm::api::ProgrammeRequestDto;

    struct Deps
    {
        std::function<QCoro::Task<DecodedPage<Request>>()> queue;
        std::function<QCoro::Task<>(QString requestId, std::optional<QString> note)> decline;
        std::function<QCoro::Task<>(QString requestId, QString programmeId)> fulfil;
        std::function<QCoro::Task<qm::api::DepartmentProgrammesDto>(QString departmentId)>
            departmentProgrammes;
        std::function<void(const QString&, const QVariant&)> toNamed;
        std::function<QCoro::Task<std::optional<QVariant>>(QString, QVariant)> openForResult;

        static Deps fromRegistry(ServiceRegistry* registry, Navigator* navigator);
    };

    explicit ProgrammeRequestQueueController(Deps deps);

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<Request>> items{{}};
    Rx<QSet<QString>> busy{{}};

    void onInit() override;

    void load();
    [[nodiscard]] Job<std::optional<QString>> decline(Request request, QString note);
    void markFulfilled(const Request& request, const QString& programmeId);
    // The department's own programmes (its unfiled ones are not offered); failures reach the caller.
    [[nodiscard]] Job<std::vector<qm::api::BrowseProgrammeDto>> programmesAt(Request request);
    void openCreate(const Request& request);
    void openNode(const Request& request);
    bool isBusy(const Request& request) const
    {
        return request.requestId && busy().contains(*request.requestId);
    }

    static QString supportersLabel(const Request& request);
    // The arguments of the creation page for the ask (only those it has).
    static QVariantMap createArguments(const Request& request);

private:
    [[nodiscard]] Job<> loadJob();
    [[nodiscard]] Job<> markJob(QString requestId, QString programmeId);
    [[nodiscard]] Job<> createJob(QVariantMap arguments);

    Deps _deps;
};

} // namespace qm
