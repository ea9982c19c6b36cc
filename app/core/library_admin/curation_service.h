#pragma once
// CurationService: a space's curations of library courses over CurationsApi. A curation is an
// owner space's own pick of modules, subtopics and knowledge points of one library course,
// private or listed for other spaces to adopt. Nothing is kept, nothing is caught, texts are
// sent as given.
//
//   auto curations = registry.find<qm::CurationService>();
//   auto mine = co_await curations->listOwnedBy(spaceId);                 // first 100
//   auto made = co_await curations->create({.libraryCourseId = courseId, .listed = false,
//                                           .name = QStringLiteral("SS2 mechanics"),
//                                           .ownerSpaceId = spaceId});
//   auto detail = co_await curations->createNode(*made.curationId,
//       {.nodeType = QStringLiteral("SUBTOPIC"), .parentId = moduleId, .title = QStringLiteral("Friction")});
//
// A node type other than "MODULE", "SUBTOPIC" or "KP" fails with a ServiceArgumentError before
// anything is sent; a model answer without a body fails with an ApiException. UI thread only.
#include "quillmere_api_client/api/curations_api.h"
#include "quillmere_api_client/model/curation_detail_dto.h"
#include "quillmere_api_client/model/curation_drift_dto.h"
#include "quillmere_api_client/model/curation_dto.h"
#include "quillmere_api_client/model/curation_node_ref.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

struct NewCuration
{
    QString libraryCourseId{};
    bool listed = false; // "LISTED" when true, else "PRIVATE"
    QString name{};
    QString ownerSpaceId{};
};

struct NewCurationNode
{
    std::optional<QString> description{};
    QString nodeType{}; // "MODULE", "SUBTOPIC" or "KP"
    QString parentId{};
    QString title{};
};

class CurationService
{
public:
    static constexpr qint64 listPageSize = 100;

    explicit CurationService(std::shared_ptr<qm::api::CurationsApi> api);

    // The curations a space owns (first page).
    [[nodiscard]] QCoro::Task<std::vector<qm::api::CurationDto>> listOwnedBy(QString ownerSpaceId);
    // The listed curations of a library course that other spaces may adopt (first page).
    [[nodiscard]] QCoro::Task<std::vector<qm::api::CurationDto>> listListed(QString libraryCourseId);
    [[nodiscard]] QCoro::Task<qm::api::CurationDetailDto> get(QString curationId);
    // What the library gained since the curation was made.
    [[nodiscard]] QCoro::Task<qm::api::CurationDriftDto> drift(QString curationId);
    [[nodiscard]] QCoro::Task<qm::api::CurationDto> create(NewCuration curation);
    [[nodiscard]] QCoro::Task<qm::api::CurationDto> adopt(QString curationId, QString name,
                                                          QString ownerSpaceId);
    [[nodiscard]] QCoro::Task<qm::api::CurationDetailDto>
    addNodes(QString curationId, std::vector<qm::api::CurationNodeRef> nodes);
    // The nodes go in the body of the DELETE request.
    [[nodiscard]] QCoro::Task<qm::api::CurationDetailDto>
    removeNodes(QString curationId, std::vector<qm::api::CurationNodeRef> nodes);
    // A node of the curation's own; its position is left to the server.
    [[nodiscard]] QCoro::Task<qm::api::CurationDetailDto> createNode(QString curationId,
                                                                     NewCurationNode node);

private:
    std::shared_ptr<qm::api::CurationsApi> _api;
};

} // namespace qm
