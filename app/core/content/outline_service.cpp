#include "app/core/content/outline_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

namespace {

constexpr qint64 kOutlineFirstPage = 0;

std::optional<QString> trimmed(std::optional<QString> title)
{
    if (title) *title = title->trimmed();
    return title;
}

} // namespace

OutlineService::OutlineService(std::shared_ptr<qm::api::OutlinesApi> api) : _api(std::move(api)) {}

QCoro::Task<qm::api::LibraryOutlineDto> OutlineService::libraryOutline(QString courseId)
{
    const auto answer = co_await _api->getLibraryOutline(std::move(courseId));
    co_return requiredBody(answer, "outline");
}

QCoro::Task<qm::api::LibraryOutlineDto> OutlineService::addNode(QString courseId, QString parentType,
                                                                QString title, AddNodeOptions options)
{
    qm::api::AddOutlineNodeRequest body;
    body.parentType = std::move(parentType);
    body.parentId = std::move(options.parentId);
    body.title = title.trimmed();
    const auto answer = co_await _api->addLibraryOutlineNode(std::move(courseId), std::move(body));
    co_return requiredBody(answer, "outline");
}

QCoro::Task<qm::api::LibraryOutlineDto> OutlineService::renameNode(QString courseId, QString type,
                                                                   QString nodeId, QString title)
{
    qm::api::RenameOutlineNodeRequest body;
    body.title = title.trimmed();
    const auto answer = co_await _api->renameLibraryOutlineNode(std::move(courseId), std::move(type),
                                                                std::move(nodeId), std::move(body));
    co_return requiredBody(answer, "outline");
}

QCoro::Task<qm::api::LibraryOutlineDto> OutlineService::moveNode(QString courseId, QString type,
                                                                 QString nodeId, QString toId)
{
    qm::api::MoveOutlineNodeRequest body;
    body.toId = std::move(toId);
    const auto answer = co_await _api->moveLibraryOutlineNode(std::move(courseId), std::move(type),
                                                              std::move(nodeId), std::move(body));
    co_return requiredBody(answer, "outline");
}

QCoro::Task<qm::api::LibraryOutlineDto> OutlineService::orderNodes(QString courseId, QString parentType,
                                                                   std::optional<QString> parentId,
                                                                   std::vector<QString> childIds)
{
    qm::api::OrderOutlineNodesRequest body;
    body.parentType = std::move(parentType);
    body.parentId = std::move(parentId);
    body.childIds = std::move(childIds);
    const auto answer = co_await _api->orderLibraryOutlineNodes(std::move(courseId), std::move(body));
    co_return requiredBody(answer, "outline");
}

QCoro::Task<qm::api::OutlineRemovalDto> OutlineService::removalCheck(QString courseId, QString type,
                                                                     QString nodeId)
{
    const auto answer =
        co_await _api->checkLibraryOutlineRemoval(std::move(courseId), std::move(type), std::move(nodeId));
    co_return requiredBody(answer, "removal check");
}

QCoro::Task<qm::api::LibraryOutlineDto>
OutlineService::removeNode(QString courseId, QString type, QString nodeId, std::optional<QString> into)
{
    const auto answer = co_await _api->removeLibraryOutlineNode(std::move(courseId), std::move(type),
                                                                std::move(nodeId), std::move(into));
    co_return requiredBody(answer, "outline");
}

QCoro::Task<qm::api::MergeResultDto> OutlineService::merge(QString courseId, MergeNodeType nodeType,
                                                           QString fromId, QString intoId)
{
    qm::api::MergeNodesRequest body;
    body.nodeType = nodeType;
    body.fromId = std::move(fromId);
    body.intoId = std::move(intoId);
    const auto answer = co_await _api->mergeLibraryNodes(std::move(courseId), std::move(body));
    co_return requiredBody(answer, "merge result");
}

QCoro::Task<DecodedPage<qm::api::UncitedNodeDto>> OutlineService::uncited(QString courseId)
{
    const auto answer =
        co_await _api->listUncitedNodes(std::move(courseId), kOutlineFirstPage, kUncitedPageSize);
    co_return envelopePage<qm::api::UncitedNodeDto>(answer, "uncited node page");
}

QCoro::Task<qm::api::OutlineSubmissionDto> OutlineService::submit(QString libraryCourseId, QString label,
                                                                  QString text, SubmitOptions options)
{
    qm::api::SubmitOutlineRequest body;
    body.libraryCourseId = std::move(libraryCourseId);
    body.label = std::move(label);
    body.text = std::move(text);
    body.forSpaceId = std::move(options.forSpaceId);
    const auto answer = co_await _api->submitOutline(std::move(body));
    co_return requiredBody(answer, "outline submission");
}

QCoro::Task<DecodedPage<qm::api::OutlineSubmissionDto>> OutlineService::listMine()
{
    const auto answer =
        co_await _api->listOutlineSubmissions(std::nullopt, kOutlineFirstPage, kSubmissionsPageSize);
    co_return envelopePage<qm::api::OutlineSubmissionDto>(answer, "submission page");
}

QCoro::Task<DecodedPage<qm::api::OutlineSubmissionDto>> OutlineService::listForCourse(QString libraryCourseId)
{
    const auto answer = co_await _api->listOutlineSubmissions(std::move(libraryCourseId), kOutlineFirstPage,
                                                              kSubmissionsPageSize);
    co_return envelopePage<qm::api::OutlineSubmissionDto>(answer, "submission page");
}

QCoro::Task<qm::api::OutlineSubmissionDto> OutlineService::get(QString submissionId)
{
    const auto answer = co_await _api->getOutlineSubmission(std::move(submissionId));
    co_return requiredBody(answer, "outline submission");
}

QCoro::Task<qm::api::OutlinePreviewDto> OutlineService::importPreview(QString submissionId)
{
    const auto answer = co_await _api->previewOutlineImport(std::move(submissionId));
    co_return requiredBody(answer, "import preview");
}

QCoro::Task<qm::api::OutlinePreviewDto> OutlineService::editImport(QString submissionId, QString kind,
                                                                   ImportEdit edit)
{
    qm::api::HandOutlineEditRequest body;
    body.kind = std::move(kind);
    body.key = std::move(edit.key);
    body.parentKey = std::move(edit.parentKey);
    body.toKey = std::move(edit.toKey);
    body.intoKey = std::move(edit.intoKey);
    body.title = trimmed(std::move(edit.title));
    body.orderKeys = std::move(edit.orderKeys);
    const auto answer = co_await _api->editOutlineImport(std::move(submissionId), std::move(body));
    co_return requiredBody(answer, "import preview");
}

QCoro::Task<qm::api::OutlinePreviewDto> OutlineService::undoImportEdit(QString submissionId, QString opId)
{
    const auto answer = co_await _api->undoOutlineImportEdit(std::move(submissionId), std::move(opId));
    co_return requiredBody(answer, "import preview");
}

QCoro::Task<qm::api::OutlineProposalDto> OutlineService::proposal(QString submissionId)
{
    const auto answer = co_await _api->getOutlineProposal(std::move(submissionId));
    co_return requiredBody(answer, "outline proposal");
}

QCoro::Task<qm::api::OutlineProposalDto> OutlineService::sendDecision(QString opId,
                                                                      qm::api::DecideOutlineOpRequest body)
{
    const auto answer = co_await _api->decideOutlineOp(std::move(opId), std::move(body));
    co_return requiredBody(answer, "outline proposal");
}

QCoro::Task<qm::api::OutlineProposalDto> OutlineService::decide(QString opId, Decision decision)
{
    qm::api::DecideOutlineOpRequest body;
    body.decision = decision;
    return sendDecision(std::move(opId), std::move(body));
}

QCoro::Task<qm::api::OutlineProposalDto> OutlineService::matchTo(QString opId, QString nodeId,
                                                                 NodeType nodeType, MatchOptions options)
{
    qm::api::DecideOutlineOpRequest body;
    body.decision = Decision::EDITED;
    body.opType = qm::api::DecideOutlineOpRequestOpTypeEnum::MATCH;
    body.nodeType = nodeType;
    body.nodeId = std::move(nodeId);
    body.saveAlias = options.saveAlias;
    body.moveToType = options.moveToType;
    body.moveToId = std::move(options.moveToId);
    body.moveToOpId = std::move(options.moveToOpId);
    body.renameTo = std::move(options.renameTo);
    body.mergeFromId = std::move(options.mergeFromId);
    return sendDecision(std::move(opId), std::move(body));
}

QCoro::Task<qm::api::OutlineProposalDto> OutlineService::addUnder(QString opId, AddUnderOptions options)
{
    qm::api::DecideOutlineOpRequest body;
    body.decision = Decision::EDITED;
    body.opType = qm::api::DecideOutlineOpRequestOpTypeEnum::ADD;
    body.parentType = options.parentType;
    body.parentId = std::move(options.parentId);
    body.parentOpId = std::move(options.parentOpId);
    body.newTitle = std::move(options.newTitle);
    return sendDecision(std::move(opId), std::move(body));
}

QCoro::Task<qm::api::OutlineProposalDto> OutlineService::extractFrom(QString opId,
                                                                     std::vector<QString> childIds,
                                                                     QString newTitle, QString nodeId,
                                                                     NodeType nodeType)
{
    qm::api::DecideOutlineOpRequest body;
    body.decision = Decision::EDITED;
    body.opType = qm::api::DecideOutlineOpRequestOpTypeEnum::EXTRACT;
    body.nodeType = nodeType;
    body.nodeId = std::move(nodeId);
    body.childIds = std::move(childIds);
    // No title: the new entry keeps the outline's wording (an empty one is not sent).
    if (!newTitle.isEmpty()) body.newTitle = std::move(newTitle);
    return sendDecision(std::move(opId), std::move(body));
}

QCoro::Task<qm::api::OutlineSubmissionDto> OutlineService::withdraw(QString submissionId)
{
    const auto answer = co_await _api->withdrawOutline(std::move(submissionId));
    co_return requiredBody(answer, "outline submission");
}

QCoro::Task<qm::api::ApplyOutlineResultDto> OutlineService::apply(QString submissionId)
{
    const auto answer = co_await _api->applyOutline(std::move(submissionId));
    co_return requiredBody(answer, "apply result");
}

QCoro::Task<qm::api::ApplyOutlineResultDto> OutlineService::applyCourseOutline(QString submissionId)
{
    const auto answer = co_await _api->applyCourseOutline(std::move(submissionId));
    co_return requiredBody(answer, "apply result");
}

QCoro::Task<qm::api::OutlineSubmissionDto> OutlineService::realign(QString submissionId)
{
    const auto answer = co_await _api->realignOutline(std::move(submissionId));
    co_return requiredBody(answer, "outline submission");
}

QCoro::Task<DecodedPage<qm::api::OutlineTargetDto>> OutlineService::targets(QString courseId,
                                                                            std::optional<QString> q)
{
    const auto answer = co_await _api->listOutlineTargets(std::move(courseId), std::move(q),
                                                          kOutlineFirstPage, kTargetsPageSize);
    co_return envelopePage<qm::api::OutlineTargetDto>(answer, "outline target page");
}

} // namespace qm
