#pragma once
// OutlineService: course outlines of the content library. Three groups of operations over
// OutlinesApi:
//   - the library course's own tree: read it, add, rename, move, reorder, check and perform a
//     removal, merge two nodes, list the nodes no outline cites; every edit answers with the
//     whole outline afterwards;
//   - outline submissions (import): submit an outline text, list and read submissions, read
//     and hand-edit the import preview, decide each proposed operation, apply, withdraw or
//     realign;
//   - the classes a submission can be made for.
//
//   auto outlines = registry.find<qm::OutlineService>();
//   qm::api::LibraryOutlineDto tree = co_await outlines->libraryOutline(courseId);
//   tree = co_await outlines->addNode(courseId, "MODULE", "  Circular motion ", {.parentId = moduleId});
//   qm::OutlineService::ImportEdit rename;
//   rename.key = key;
//   rename.title = title;
//   auto preview = co_await outlines->editImport(submissionId, "RENAME", rename);
//   auto proposal = co_await outlines->decide(opId, qm::OutlineService::Decision::ACCEPTED);
//
// Titles given to addNode, renameNode and editImport are trimmed of surrounding white space
// (a title of only spaces is sent empty); other texts go as given; values that are none are not
// sent. Every answer must carry its body (none: ApiException of kind Unknown); failures pass on
// unchanged. The service keeps nothing; a submission's state lives on the server. UI thread only.
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/api/outlines_api.h"
#include "quillmere_api_client/model/outline_target_dto.h"
#include "quillmere_api_client/model/uncited_node_dto.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class OutlineService
{
public:
    static constexpr qint64 kUncitedPageSize = 100;
    static constexpr qint64 kSubmissionsPageSize = 30;
    static constexpr qint64 kTargetsPageSize = 30;

    using Decision = qm::api::DecideOutlineOpRequestDecisionEnum;
    using NodeType = qm::api::DecideOutlineOpRequestNodeTypeEnum;
    using ParentType = qm::api::DecideOutlineOpRequestParentTypeEnum;
    using MoveToType = qm::api::DecideOutlineOpRequestMoveToTypeEnum;
    using MergeNodeType = qm::api::MergeNodesRequestNodeTypeEnum;

    struct AddNodeOptions
    {
        std::optional<QString> parentId;
    };
    struct SubmitOptions
    {
        std::optional<QString> forSpaceId;
    };
    // The values of a hand edit besides its kind ("ADD", "RENAME", "MOVE", "REMOVE", "ORDER").
    struct ImportEdit
    {
        std::optional<QString> key;
        std::optional<QString> parentKey;
        std::optional<QString> toKey;
        std::optional<QString> intoKey;
        std::optional<QString> title;
        std::optional<std::vector<QString>> orderKeys;
    };
    struct MatchOptions
    {
        std::optional<bool> saveAlias;
        std::optional<MoveToType> moveToType;
        std::optional<QString> moveToId;
        std::optional<QString> moveToOpId;
        std::optional<QString> renameTo;
        std::optional<QString> mergeFromId;
    };
    struct AddUnderOptions
    {
        std::optional<ParentType> parentType;
        std::optional<QString> parentId;
        std::optional<QString> parentOpId;
        std::optional<QString> newTitle;
    };

    explicit OutlineService(std::shared_ptr<qm::api::OutlinesApi> api);

    // Library outline. `type` in a node's path is the node's type as the outline names it.
    [[nodiscard]] QCoro::Task<qm::api::LibraryOutlineDto> libraryOutline(QString courseId);
    [[nodiscard]] QCoro::Task<qm::api::LibraryOutlineDto> addNode(QString courseId, QString parentType,
                                                                  QString title, AddNodeOptions options = {});
    [[nodiscard]] QCoro::Task<qm::api::LibraryOutlineDto> renameNode(QString courseId, QString type,
                                                                     QString nodeId, QString title);
    [[nodiscard]] QCoro::Task<qm::api::LibraryOutlineDto> moveNode(QString courseId, QString type,
                                                                   QString nodeId, QString toId);
    // The children of one parent in their new order.
    [[nodiscard]] QCoro::Task<qm::api::LibraryOutlineDto> orderNodes(QString courseId, QString parentType,
                                                                     std::optional<QString> parentId,
                                                                     std::vector<QString> childIds);
    [[nodiscard]] QCoro::Task<qm::api::OutlineRemovalDto> removalCheck(QString courseId, QString type,
                                                                       QString nodeId);
    // `into`: where the node's questions go; sent only when given.
    [[nodiscard]] QCoro::Task<qm::api::LibraryOutlineDto>
    removeNode(QString courseId, QString type, QString nodeId, std::optional<QString> into = std::nullopt);
    [[nodiscard]] QCoro::Task<qm::api::MergeResultDto> merge(QString courseId, MergeNodeType nodeType,
                                                             QString fromId, QString intoId);
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::UncitedNodeDto>> uncited(QString courseId);

    // Outline submissions.
    [[nodiscard]] QCoro::Task<qm::api::OutlineSubmissionDto> submit(QString libraryCourseId, QString label,
                                                                    QString text, SubmitOptions options = {});
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::OutlineSubmissionDto>> listMine();
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::OutlineSubmissionDto>>
    listForCourse(QString libraryCourseId);
    [[nodiscard]] QCoro::Task<qm::api::OutlineSubmissionDto> get(QString submissionId);
    [[nodiscard]] QCoro::Task<qm::api::OutlinePreviewDto> importPreview(QString submissionId);
    // The kind is free text that only the server checks.
    [[nodiscard]] QCoro::Task<qm::api::OutlinePreviewDto> editImport(QString submissionId, QString kind,
                                                                     ImportEdit edit = {});
    [[nodiscard]] QCoro::Task<qm::api::OutlinePreviewDto> undoImportEdit(QString submissionId, QString opId);
    [[nodiscard]] QCoro::Task<qm::api::OutlineProposalDto> proposal(QString submissionId);
    [[nodiscard]] QCoro::Task<qm::api::OutlineProposalDto> decide(QString opId, Decision decision);
    // Decision "EDITED", operation "MATCH": the outline line is the same as an existing node.
    [[nodiscard]] QCoro::Task<qm::api::OutlineProposalDto>
    matchTo(QString opId, QString nodeId, NodeType nodeType, MatchOptions options = {});
    // Decision "EDITED", operation "ADD": a new node under an existing node (parentType and
    // parentId), under one that another operation adds (parentOpId), or at the top ("COURSE").
    [[nodiscard]] QCoro::Task<qm::api::OutlineProposalDto> addUnder(QString opId,
                                                                    AddUnderOptions options = {});
    // Decision "EDITED", operation "EXTRACT": a new node made of some children of a node; an empty
    // newTitle is not sent.
    [[nodiscard]] QCoro::Task<qm::api::OutlineProposalDto> extractFrom(QString opId,
                                                                       std::vector<QString> childIds,
                                                                       QString newTitle, QString nodeId,
                                                                       NodeType nodeType);
    [[nodiscard]] QCoro::Task<qm::api::OutlineSubmissionDto> withdraw(QString submissionId);
    [[nodiscard]] QCoro::Task<qm::api::ApplyOutlineResultDto> apply(QString submissionId);
    [[nodiscard]] QCoro::Task<qm::api::ApplyOutlineResultDto> applyCourseOutline(QString submissionId);
    [[nodiscard]] QCoro::Task<qm::api::OutlineSubmissionDto> realign(QString submissionId);

    // The classes a submission can be made for; `q` sent only when given.
    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::OutlineTargetDto>>
    targets(QString courseId, std::optional<QString> q = std::nullopt);

private:
    [[nodiscard]] QCoro::Task<qm::api::OutlineProposalDto> sendDecision(QString opId,
                                                                        qm::api::DecideOutlineOpRequest body);

    std::shared_ptr<qm::api::OutlinesApi> _api;
};

} // namespace qm
