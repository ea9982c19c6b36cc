#include "app/features/programmes/requests/class_requests_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/common/time_labels.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/institutions/programmes_service.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace qm {

ClassRequestsController::ClassRequestsController(std::shared_ptr<ProgrammesService> programmes, QString id)
    : spaceId(std::move(id)), _programmes(std::move(programmes))
{}

void ClassRequestsController::onInit() { reload(); }

Job<> ClassRequestsController::load()
{
    const quint64 run = ++_loadRun;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _programmes->listJoinRequests(spaceId);
        auto answer = co_await std::move(read);
        if (run != _loadRun) co_return; // a newer reload owns the page now
        requests.set(std::move(answer));
    } catch (...) {
        if (run != _loadRun) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> ClassRequestsController::admit(qm::api::PendingJoinRequestDto request)
{
    auto programmes = _programmes;
    Decision call = [programmes](QString space, QString enrolment) {
        return programmes->admitJoinRequest(std::move(space), std::move(enrolment));
    };
    // Named first: temporaries inside a co_await expression are not safe with every compiler.
    auto decided = decide(std::move(request), std::move(call), QStringLiteral(" admitted."));
    co_await std::move(decided);
}

Job<> ClassRequestsController::decline(qm::api::PendingJoinRequestDto request)
{
    auto programmes = _programmes;
    Decision call = [programmes](QString space, QString enrolment) {
        return programmes->declineJoinRequest(std::move(space), std::move(enrolment));
    };
    // Named first: temporaries inside a co_await expression are not safe with every compiler.
    auto decided = decide(std::move(request), std::move(call), QStringLiteral(" declined."));
    co_await std::move(decided);
}

Job<> ClassRequestsController::decide(qm::api::PendingJoinRequestDto request, Decision call, QString done)
{
    if (!request.enrolmentId) co_return;
    const QString id = *request.enrolmentId;
    if (decidingIds.peek().contains(id)) co_return;
    decidingIds.update([&](QSet<QString>& ids) { ids.insert(id); });
    error.set(std::nullopt);
    std::optional<QString> failure;
    try {
        auto sent = call(spaceId, id);
        co_await std::move(sent);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    if (!failure) {
        requests.update([&](std::vector<qm::api::PendingJoinRequestDto>& list) {
            list.erase(
                std::remove_if(list.begin(), list.end(),
                               [&](const qm::api::PendingJoinRequestDto& r) { return r.enrolmentId == id; }),
                list.end());
        });
        const QString name = request.studentName && !request.studentName->trimmed().isEmpty()
                                 ? *request.studentName
                                 : QStringLiteral("Student");
        NoticeService::success(name + done);
    }
    co_await load();
    if (failure) error.set(failure);
    decidingIds.update([&](QSet<QString>& ids) { ids.remove(id); });
}

bool ClassRequestsController::isBusy(const qm::api::PendingJoinRequestDto& request) const
{
    return request.enrolmentId && decidingIds().contains(*request.enrolmentId);
}

QString ClassRequestsController::subjectLine(const qm::api::PendingJoinRequestDto& request)
{
    const QStringList titles = request.subjectTitles
                                   ? QStringList(request.subjectTitles->begin(), request.subjectTitles->end())
                                   : QStringList{};
    if (titles.isEmpty()) return QStringLiteral("No optional subjects chosen");
    return QStringLiteral("%1 subject%2: ").arg(titles.size()).arg(titles.size() == 1 ? "" : "s") +
                          titles.join(QStringLiteral(", "));
}

QString ClassRequestsController::appliedLine(const qm::api::PendingJoinRequestDto& request)
{
    if (!request.requestedAt) return QString();
    // The day as the value carries it (its UTC date), not the day it is here.
    const qm::api::CivilTime civil = qm::api::civilOf(*request.requestedAt);
    return QStringLiteral("Applied ") +
           TimeLabels::pattern(QDate(civil.year, civil.month, civil.day), QStringLiteral("d/M/yyyy"));
}

} // namespace qm
