#include "app/features/disputes/controllers/class_disputes_controller.h"

#include "app/core/attempts/dispute_service.h"
#include "app/core/common/time_labels.h"
#include "app/core/navigation/routes.h"
#include "app/core/screen/paged_list.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace qm {

ClassDisputesController::ClassDisputesController(std::shared_ptr<DisputeService> disputes, QString id,
                                                 std::function<void(const QString&)> toNamed,
                                                 std::function<bool()> messages,
                                                 std::function<bool()> tutorFirst)
    : spaceId(std::move(id)),
      _disputes(std::move(disputes)),
      _toNamed(std::move(toNamed)),
      _messages(std::move(messages)),
      _tutorFirst(std::move(tutorFirst))
{}

ClassDisputesController::Items ClassDisputesController::items() const { return shownItems(list()); }

bool ClassDisputesController::hasMore() const { return hasMorePages(list()); }

namespace {

QCoro::Task<ClassDisputesController::Listed> firstPage(std::shared_ptr<DisputeService> disputes,
                                                       QString spaceId)
{
    auto page = co_await disputes->classDisputes(spaceId, DisputeService::pageSize, 0);
    co_return listFromPage<ClassDisputesController::Listed>(page);
}

} // namespace

Job<> ClassDisputesController::load()
{
    auto disputes = _disputes;
    const QString id = spaceId;
    auto run = list.run([disputes, id] { return firstPage(disputes, id); });
    co_await std::move(run);
}

Job<> ClassDisputesController::loadMore()
{
    return loadNextPage(
        list, loadingMore,
        [this](qint64 page) { return _disputes->classDisputes(spaceId, DisputeService::pageSize, page); },
        [](Listed shown, qm::api::ClassDisputePageDto page) -> std::optional<Listed> {
            return appendPage(std::move(shown), page);
        });
}

void ClassDisputesController::openThread(const QString& disputeId)
{
    if (!disputeId.isEmpty() && _toNamed) _toNamed(Routes::disputeThreadPath(disputeId));
}

QString ClassDisputesController::chipOf(const qm::api::ClassDisputeDto& d, bool tutorFirst)
{
    QString day;
    if (d.ruledAt)
        day = QStringLiteral(" · ") + TimeLabels::pattern(d.ruledAt->toQDateTime(), QStringLiteral("d MMM"));
    const QString outcome = d.rulingOutcome.value_or(QString());
    if (outcome == u"KEY_CHANGED") return QStringLiteral("Upheld") + day;
    if (outcome == u"WITHDRAWN") return QStringLiteral("Withdrawn") + day;
    if (outcome == u"KEY_STANDS") return QStringLiteral("Dismissed") + day;
    if (!d.status) return QStringLiteral("Waiting");
    if (*d.status == u"OPEN")
        return tutorFirst ? QStringLiteral("Open") : QStringLiteral("Waiting for other students");
    if (*d.status == u"ESCALATED") return QStringLiteral("Waiting for an expert");
    if (*d.status == u"RESOLVED") return QStringLiteral("Settled") + day;
    if (*d.status == u"DISMISSED") return QStringLiteral("Dismissed") + day;
    return *d.status;
}

bool ClassDisputesController::waiting(const qm::api::ClassDisputeDto& d)
{
    if (d.rulingOutcome && !d.rulingOutcome->isEmpty()) return false;
    return !d.status || *d.status == u"OPEN" || *d.status == u"ESCALATED";
}

QString ClassDisputesController::nextMoveNote(const Items& items, bool tutorFirst)
{
    if (!tutorFirst) return {};
    const bool anyOpen = std::any_of(items.begin(), items.end(), [](const qm::api::ClassDisputeDto& d) {
        return waiting(d) && d.status == u"OPEN";
    });
    if (!anyOpen) return {};
    return QStringLiteral("An open dispute goes to the class's tutor first. The tutor rules on it, or an "
                          "expert takes it when the time to rule runs out; after the tutor's ruling, the "
                          "student accepts it or asks an expert.");
}

QString ClassDisputesController::lineOf(const qm::api::ClassDisputeDto& d)
{
    QStringList choice;
    if (d.chosenOptionLabel) choice << QStringLiteral("chose ") + *d.chosenOptionLabel;
    if (d.keyOptionLabel) choice << QStringLiteral("key ") + *d.keyOptionLabel;
    QStringList parts;
    for (const QString& part : {d.courseLabel.value_or(QString()), d.referenceCode.value_or(QString()),
                                choice.join(QStringLiteral(", "))})
        if (!part.isEmpty()) parts << part;
    return parts.join(QStringLiteral(" · "));
}

} // namespace qm
