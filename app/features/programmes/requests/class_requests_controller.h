#pragma once
// ClassRequestsController: a class's waiting join requests ("/home/class/:spaceId/requests"),
// admitted or declined one at a time per request (a second press while its decision runs does
// nothing; different requests may be decided at once). A decided request leaves the list at
// once, then the list reloads; a refused decision reloads and then shows its sentence. Reloads
// that overlap keep the newest answer.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/pending_join_request_dto.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class ProgrammesService;

class ClassRequestsController : public Controller
{
    Q_OBJECT
public:
    ClassRequestsController(std::shared_ptr<ProgrammesService> programmes, QString spaceId);

    const QString spaceId;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error{std::nullopt};
    Rx<std::vector<qm::api::PendingJoinRequestDto>> requests{{}};
    Rx<QSet<QString>> decidingIds{{}};

    void onInit() override;
    [[nodiscard]] Job<> load();
    [[nodiscard]] Job<> admit(qm::api::PendingJoinRequestDto request);
    [[nodiscard]] Job<> decline(qm::api::PendingJoinRequestDto request);
    void reload() { launch(load()); }

    bool isBusy(const qm::api::PendingJoinRequestDto& request) const;

    // "No optional subjects chosen", "1 subject: Maths", "3 subjects: A, B, C".
    static QString subjectLine(const qm::api::PendingJoinRequestDto& request);
    // "Applied 5/3/2025", as the value carries the date; empty without one.
    static QString appliedLine(const qm::api::PendingJoinRequestDto& request);

private:
    using Decision = std::function<QCoro::Task<>(QString spaceId, QString enrolmentId)>;
    [[nodiscard]] Job<> decide(qm::api::PendingJoinRequestDto request, Decision call, QString done);

    std::shared_ptr<ProgrammesService> _programmes;
    quint64 _loadRun = 0;
};

} // namespace qm
