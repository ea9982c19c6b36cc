#pragma once
// ClassRosterController: the page "/home/provider/class/:classId/students": the enrolments of one
// of the provider's classes (the first 50), how many are active and waiting, and admitting or
// declining a waiting learner, one at a time.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/enrolment_dto.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class ServiceRegistry;

class ClassRosterController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        QString classId;
        std::function<QCoro::Task<std::vector<qm::api::EnrolmentDto>>(QString classId)> roster;
        std::function<QCoro::Task<std::optional<qm::api::EnrolmentDto>>(QString enrolmentId)> approve;
        std::function<QCoro::Task<std::optional<qm::api::EnrolmentDto>>(QString enrolmentId)> decline;

        static Deps fromRegistry(ServiceRegistry& registry, QString classId);
    };

    explicit ClassRosterController(Deps deps);

    const QString classId;
    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::EnrolmentDto>> enrolments{{}};
    Rx<std::optional<QString>> busyId{std::nullopt};
    Rx<std::optional<QString>> actionError{std::nullopt};

    int activeCount() const;
    int pendingCount() const;
    static bool awaitingApproval(const qm::api::EnrolmentDto& enrolment);

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> approveJob(QString enrolmentId);
    [[nodiscard]] Job<> declineJob(QString enrolmentId);
    void reload() { launch(load()); }
    void approve(const QString& id) { launch(approveJob(id)); }
    void decline(const QString& id) { launch(declineJob(id)); }

private:
    [[nodiscard]] Job<> act(QString enrolmentId, bool admit);
    Deps _deps;
    quint64 _loads = 0;
};

} // namespace qm
