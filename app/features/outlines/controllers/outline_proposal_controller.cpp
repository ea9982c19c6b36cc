#include "app/features/outlines/controllers/outline_proposal_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/content/content_hierarchy_service.h"
#include "app/core/content/outline_service.h"
#include "app/core/http/api_error_mapper.h"
#include "platform/state/registry.h"

#include <QPointer>

namespace qm {

namespace {

using Status = qm::api::OutlineSubmissionDtoStatusEnum;
using OpType = qm::api::OutlineOpDtoOpTypeEnum;

QCoro::Task<qm::api::OutlineProposalDto> proposalDecide(std::shared_ptr<OutlineService> outlines,
                                                        QString opId, OutlineService::Decision decision)
{
    co_return co_await outlines->decide(opId, decision);
}

QCoro::Task<qm::api::OutlineProposalDto> proposalMatch(std::shared_ptr<OutlineService> outlines, QString opId,
                                                       QString nodeType, QString nodeId,
                                                       OutlineProposalController::Match match)
{
    // The type texts become the request's values here: a text outside them fails the request.
    OutlineService::MatchOptions options;
    options.saveAlias = match.saveAlias;
    if (match.moveToType)
        options.moveToType = qm::api::valueOfDecideOutlineOpRequestMoveToTypeEnum(*match.moveToType);
    options.moveToId = match.moveToId;
    options.moveToOpId = match.moveToOpId;
    options.renameTo = match.renameTo;
    options.mergeFromId = match.mergeFromId;
    const auto type = qm::api::valueOfDecideOutlineOpRequestNodeTypeEnum(nodeType);
    co_return co_await outlines->matchTo(opId, nodeId, type, options);
}

QCoro::Task<qm::api::OutlineProposalDto> proposalAdd(std::shared_ptr<OutlineService> outlines, QString opId,
                                                     OutlineProposalController::Add add)
{
    OutlineService::AddUnderOptions options;
    if (add.topLevel) {
        options.parentType = OutlineService::ParentType::COURSE;
    } else {
        if (add.parentType)
            options.parentType = qm::api::valueOfDecideOutlineOpRequestParentTypeEnum(*add.parentType);
        options.parentId = add.parentId;
    }
    options.parentOpId = add.parentOpId;
    options.newTitle = add.newTitle;
    co_return co_await outlines->addUnder(opId, options);
}

QCoro::Task<qm::api::OutlineProposalDto> proposalExtract(std::shared_ptr<OutlineService> outlines,
                                                         QString opId, std::vector<QString> childIds,
                                                         std::optional<QString> newTitle, QString nodeId,
                                                         QString nodeType)
{
    const auto type = qm::api::valueOfDecideOutlineOpRequestNodeTypeEnum(nodeType);
    co_return co_await outlines->extractFrom(opId, childIds, newTitle.value_or(QString()), nodeId, type);
}

} // namespace

OutlineProposalController::Deps OutlineProposalController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                              Clock* clock)
{
    return Deps{registry.find<OutlineService>(), registry.find<ContentHierarchyService>(), clock};
}

OutlineProposalController::OutlineProposalController(Deps deps, QString id)
    : submissionId(std::move(id)),
      ops([this] {
          const auto& held = proposal.value();
          return held && held->ops ? *held->ops : std::vector<ProposalLine>{};
      }),
      isAligning([this] {
          const auto& held = submission.value();
          return held && held->status == Status::ALIGNING;
      }),
      isOpen([this] {
          const auto& held = proposal.value();
          const auto& sent = submission.value();
          return held && held->status == qm::api::OutlineProposalDtoStatusEnum::DRAFT && sent &&
                 sent->status == Status::READY;
      }),
      canDecide([this] {
          const auto& held = proposal.value();
          return held && held->canDecide.value_or(false);
      }),
      pending([this] {
          const auto& held = proposal.value();
          return held && held->counts ? held->counts->pending.value_or(0) : qint64(0);
      }),
      canApply([this] { return canDecide() && isOpen() && pending() == 0 && !applying(); }),
      courseOutlinePending([this] {
          const auto& sent = submission.value();
          return sent && sent->status == Status::APPLIED && sent->curationPending.value_or(false);
      }),
      _deps(std::move(deps)),
      _clock(_deps.clock ? _deps.clock : &Clock::instance())
{}

QString OutlineProposalController::describeResult(const qm::api::ApplyOutlineResultDto& result)
{
    const qint64 added = result.nodesAdded.value_or(0);
    QString text = added != 0 ? QStringLiteral("Added ") + QString::number(added) +
                                               QStringLiteral(" to the library")
                                               : QStringLiteral("Nothing new was added to the library");
    const qint64 aliases = result.aliasesSaved.value_or(0);
    if (aliases != 0)
        text += QStringLiteral(", remembered ") + QString::number(aliases) +
                               QStringLiteral(" other ") + (aliases == 1 ? QStringLiteral("name")
                                                                         : QStringLiteral("names"));
    text += u'.';
    if (result.curationWritten.value_or(false))
        text += QStringLiteral(" The course outline now holds ") +
                               QString::number(result.curationNodeCount.value_or(0)) + u'.';
    else if (result.curationMessage)
        text += u' ' + *result.curationMessage;
    return text;
}

std::vector<ProposalLine> OutlineProposalController::newLinesExcept(const ProposalLine& line) const
{
    std::vector<ProposalLine> out;
    for (const ProposalLine& other : ops.peek()) {
        if (other.opId == line.opId) continue;
        if (other.opType != OpType::ADD && other.opType != OpType::EXTRACT) continue;
        if (other.decision == qm::api::OutlineOpDtoDecisionEnum::REJECTED) continue;
        out.push_back(other);
    }
    return out;
}

void OutlineProposalController::onInit() { load(); }

void OutlineProposalController::onClose() { _pollTimer.cancel(); }

void OutlineProposalController::show(quint64 sequence, qm::api::OutlineProposalDto answer)
{
    // Sent before something already shown: older than what the page holds.
    if (sequence < _shown) return;
    _shown = sequence;
    proposal.set(std::move(answer));
}

void OutlineProposalController::schedulePoll()
{
    _pollTimer.cancel();
    if (isClosed()) return;
    if (_pollCount >= kMaxPolls) {
        error.set(kStillComparing);
        return;
    }
    ++_pollCount;
    QPointer<OutlineProposalController> self(this);
    _pollTimer = _clock->start(kPollInterval, [self] {
        if (self && !self->isClosed()) self->load();
    });
}

Job<> OutlineProposalController::loadJob()
{
    error.set(std::nullopt);
    if (!proposal.peek()) loading.set(true);
    try {
        auto reading = _deps.outlines->get(submissionId);
        qm::api::OutlineSubmissionDto sent = co_await std::move(reading);
        const bool aligning = sent.status == Status::ALIGNING;
        submission.set(std::move(sent));
        if (aligning) {
            schedulePoll();
        } else {
            _pollCount = 0;
            // A decision on its way may answer after this read: it is read again once they end.
            if (!busy.peek().isEmpty()) _overlapped = true;
            const quint64 sequence = ++_issued;
            auto asking = _deps.outlines->proposal(submissionId);
            qm::api::OutlineProposalDto answer = co_await std::move(asking);
            if (!busy.peek().isEmpty()) _overlapped = true;
            show(sequence, std::move(answer));
        }
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> OutlineProposalController::reread()
{
    const quint64 sequence = ++_issued;
    try {
        auto asking = _deps.outlines->proposal(submissionId);
        qm::api::OutlineProposalDto answer = co_await std::move(asking);
        show(sequence, std::move(answer));
    } catch (...) {
        // The last answer shown stays; the next load or decision brings the rest.
    }
}

Job<bool> OutlineProposalController::run(ProposalLine line, DecisionCall call)
{
    if (!line.opId || busy.peek().contains(*line.opId)) co_return false;
    const QString opId = *line.opId;
    if (!busy.peek().isEmpty()) _overlapped = true;
    busy.update([&](QSet<QString>& ids) { ids.insert(opId); });
    const quint64 sequence = ++_issued;
    bool took = false;
    try {
        auto sending = call();
        qm::api::OutlineProposalDto answer = co_await std::move(sending);
        show(sequence, std::move(answer));
        took = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    busy.update([&](QSet<QString>& ids) { ids.remove(opId); });
    if (busy.peek().isEmpty() && _overlapped) {
        _overlapped = false;
        launch(reread());
    }
    co_return took;
}

Job<bool> OutlineProposalController::decideAs(ProposalLine line, int decision)
{
    const auto outlines = _deps.outlines;
    const QString opId = line.opId.value_or(QString());
    const auto value = OutlineService::Decision(decision);
    auto job =
        run(std::move(line), [outlines, opId, value] { return proposalDecide(outlines, opId, value); });
    co_return co_await std::move(job);
}

Job<bool> OutlineProposalController::accept(ProposalLine line)
{
    auto job = decideAs(std::move(line), int(OutlineService::Decision::ACCEPTED));
    co_return co_await std::move(job);
}

Job<bool> OutlineProposalController::reject(ProposalLine line)
{
    auto job = decideAs(std::move(line), int(OutlineService::Decision::REJECTED));
    co_return co_await std::move(job);
}

Job<bool> OutlineProposalController::undo(ProposalLine line)
{
    auto job = decideAs(std::move(line), int(OutlineService::Decision::PENDING));
    co_return co_await std::move(job);
}

Job<bool> OutlineProposalController::matchTo(ProposalLine line, QString nodeType, QString nodeId, Match match)
{
    const auto outlines = _deps.outlines;
    const QString opId = line.opId.value_or(QString());
    auto job = run(std::move(line), [outlines, opId, nodeType, nodeId, match] {
        return proposalMatch(outlines, opId, nodeType, nodeId, match);
    });
    co_return co_await std::move(job);
}

Job<bool> OutlineProposalController::addUnder(ProposalLine line, Add add)
{
    const auto outlines = _deps.outlines;
    const QString opId = line.opId.value_or(QString());
    auto job = run(std::move(line), [outlines, opId, add] { return proposalAdd(outlines, opId, add); });
    co_return co_await std::move(job);
}

Job<bool> OutlineProposalController::extractFrom(ProposalLine line, std::vector<QString> childIds,
                                                 std::optional<QString> newTitle, QString nodeId,
                                                 QString nodeType)
{
    const auto outlines = _deps.outlines;
    const QString opId = line.opId.value_or(QString());
    auto job = run(std::move(line), [outlines, opId, childIds, newTitle, nodeId, nodeType] {
        return proposalExtract(outlines, opId, childIds, newTitle, nodeId, nodeType);
    });
    co_return co_await std::move(job);
}

Job<> OutlineProposalController::apply()
{
    if (!canApply.peek() || withdrawing.peek()) co_return;
    applying.set(true);
    try {
        auto sending = _deps.outlines->apply(submissionId);
        qm::api::ApplyOutlineResultDto answer = co_await std::move(sending);
        if (answer.submission) submission.set(answer.submission);
        NoticeService::success(describeResult(answer));
        result.set(std::move(answer));
        const quint64 sequence = ++_issued;
        auto asking = _deps.outlines->proposal(submissionId);
        qm::api::OutlineProposalDto fresh = co_await std::move(asking);
        show(sequence, std::move(fresh));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    applying.set(false);
}

Job<> OutlineProposalController::realign()
{
    if (realigning.peek()) co_return;
    realigning.set(true);
    try {
        auto sending = _deps.outlines->realign(submissionId);
        qm::api::OutlineSubmissionDto answer = co_await std::move(sending);
        submission.set(std::move(answer));
        _shown = ++_issued; // whatever was on its way is older than the new comparison
        proposal.set(std::nullopt);
        _pollCount = 0;
        schedulePoll();
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    realigning.set(false);
}

Job<> OutlineProposalController::withdraw()
{
    // Once, and never while an apply or the course outline's writing runs.
    if (withdrawing.peek() || applying.peek()) co_return;
    withdrawing.set(true);
    try {
        auto sending = _deps.outlines->withdraw(submissionId);
        qm::api::OutlineSubmissionDto answer = co_await std::move(sending);
        submission.set(std::move(answer));
        NoticeService::success(QStringLiteral("Withdrawn."));
        const quint64 sequence = ++_issued;
        auto asking = _deps.outlines->proposal(submissionId);
        qm::api::OutlineProposalDto fresh = co_await std::move(asking);
        show(sequence, std::move(fresh));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    withdrawing.set(false);
}

Job<> OutlineProposalController::applyCourseOutline()
{
    if (applying.peek() || withdrawing.peek()) co_return;
    applying.set(true);
    try {
        auto sending = _deps.outlines->applyCourseOutline(submissionId);
        qm::api::ApplyOutlineResultDto answer = co_await std::move(sending);
        if (answer.submission) submission.set(answer.submission);
        NoticeService::success(describeResult(answer));
        result.set(std::move(answer));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    applying.set(false);
}

Job<> OutlineProposalController::ensureTreeJob()
{
    const std::optional<QString> courseId =
        submission.peek() ? submission.peek()->libraryCourseId : std::optional<QString>();
    if (!courseId || !modules.peek().empty() || treeLoading.peek()) co_return;
    if (!_deps.hierarchy) co_return;
    treeLoading.set(true);
    try {
        auto reading = _deps.hierarchy->listModules(*courseId);
        DecodedPage<qm::api::ModuleDetail> page = co_await std::move(reading);
        modules.set(std::move(page.items));
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    treeLoading.set(false);
}

Job<bool> OutlineProposalController::fetchSubtopics(QString moduleId)
{
    if (subtopicsByModule.peek().contains(moduleId)) co_return true;
    if (!_deps.hierarchy) co_return false;
    fetching.update([&](QSet<QString>& ids) { ids.insert(moduleId); });
    bool held = false;
    try {
        auto reading = _deps.hierarchy->listSubtopics(moduleId);
        DecodedPage<qm::api::SubtopicDetail> page = co_await std::move(reading);
        subtopicsByModule.update([&](auto& map) { map.insert(moduleId, std::move(page.items)); });
        held = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    fetching.update([&](QSet<QString>& ids) { ids.remove(moduleId); });
    co_return held;
}

Job<bool> OutlineProposalController::fetchPoints(QString subtopicId)
{
    if (pointsBySubtopic.peek().contains(subtopicId)) co_return true;
    if (!_deps.hierarchy) co_return false;
    fetching.update([&](QSet<QString>& ids) { ids.insert(subtopicId); });
    bool held = false;
    try {
        auto reading = _deps.hierarchy->listKnowledgePoints(subtopicId);
        DecodedPage<qm::api::KnowledgePointDetail> page = co_await std::move(reading);
        pointsBySubtopic.update([&](auto& map) { map.insert(subtopicId, std::move(page.items)); });
        held = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    fetching.update([&](QSet<QString>& ids) { ids.remove(subtopicId); });
    co_return held;
}

Job<> OutlineProposalController::toggleModule(QString moduleId)
{
    if (expanded.peek().contains(moduleId)) {
        expanded.update([&](QSet<QString>& ids) { ids.remove(moduleId); });
        co_return;
    }
    expanded.update([&](QSet<QString>& ids) { ids.insert(moduleId); });
    co_await fetchSubtopics(moduleId);
}

Job<> OutlineProposalController::toggleSubtopic(QString subtopicId)
{
    if (expanded.peek().contains(subtopicId)) {
        expanded.update([&](QSet<QString>& ids) { ids.remove(subtopicId); });
        co_return;
    }
    expanded.update([&](QSet<QString>& ids) { ids.insert(subtopicId); });
    co_await fetchPoints(subtopicId);
}

Job<std::vector<OutlineTreeChild>> OutlineProposalController::childrenOf(QString type, QString id)
{
    std::vector<OutlineTreeChild> out;
    if (type == QLatin1String("MODULE")) {
        co_await fetchSubtopics(id);
        for (const qm::api::SubtopicDetail& s : subtopicsByModule.peek().value(id))
            if (s.id) out.push_back({*s.id, s.title.value_or(QString()), QStringLiteral("SUBTOPIC")});
    } else {
        co_await fetchPoints(id);
        for (const qm::api::KnowledgePointDetail& p : pointsBySubtopic.peek().value(id))
            if (p.id) out.push_back({*p.id, p.title.value_or(QString()), QStringLiteral("KP")});
    }
    co_return out;
}

} // namespace qm
