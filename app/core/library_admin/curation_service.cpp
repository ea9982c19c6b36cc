#include "app/core/library_admin/curation_service.h"

#include "app/core/organisation/service_answers.h"

#include <utility>

namespace qm {

CurationService::CurationService(std::shared_ptr<qm::api::CurationsApi> api) : _api(std::move(api)) {}

QCoro::Task<std::vector<qm::api::CurationDto>> CurationService::listOwnedBy(QString ownerSpaceId)
{
    const auto answer = co_await _api->apiV1CurationsGet(std::move(ownerSpaceId), qint64(0), listPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<std::vector<qm::api::CurationDto>> CurationService::listListed(QString libraryCourseId)
{
    const auto answer =
        co_await _api->apiV1CurationsListedGet(std::move(libraryCourseId), qint64(0), listPageSize);
    co_return pageItems(answer.value);
}

QCoro::Task<qm::api::CurationDetailDto> CurationService::get(QString curationId)
{
    const auto answer = co_await _api->apiV1CurationsCurationIdGet(std::move(curationId));
    co_return requiredBody(answer, "curation");
}

QCoro::Task<qm::api::CurationDriftDto> CurationService::drift(QString curationId)
{
    const auto answer = co_await _api->apiV1CurationsCurationIdDriftGet(std::move(curationId));
    co_return requiredBody(answer, "curation drift");
}

QCoro::Task<qm::api::CurationDto> CurationService::create(NewCuration curation)
{
    qm::api::CreateCurationRequest body;
    body.name = std::move(curation.name);
    body.libraryCourseId = std::move(curation.libraryCourseId);
    body.ownerSpaceId = std::move(curation.ownerSpaceId);
    body.visibility = curation.listed ? qm::api::CreateCurationRequestVisibilityEnum::LISTED
                                      : qm::api::CreateCurationRequestVisibilityEnum::PRIVATE;
    const auto answer = co_await _api->apiV1CurationsPost(std::move(body));
    co_return requiredBody(answer, "curation");
}

QCoro::Task<qm::api::CurationDto> CurationService::adopt(QString curationId, QString name,
                                                         QString ownerSpaceId)
{
    qm::api::AdoptCurationRequest body;
    body.ownerSpaceId = std::move(ownerSpaceId);
    body.name = std::move(name);
    const auto answer =
        co_await _api->apiV1CurationsCurationIdAdoptPost(std::move(curationId), std::move(body));
    co_return requiredBody(answer, "curation");
}

QCoro::Task<qm::api::CurationDetailDto> CurationService::addNodes(QString curationId,
                                                                  std::vector<qm::api::CurationNodeRef> nodes)
{
    qm::api::AddCurationNodesRequest body;
    body.nodes = std::move(nodes);
    const auto answer =
        co_await _api->apiV1CurationsCurationIdNodesPost(std::move(curationId), std::move(body));
    co_return requiredBody(answer, "curation");
}

QCoro::Task<qm::api::CurationDetailDto>
CurationService::removeNodes(QString curationId, std::vector<qm::api::CurationNodeRef> nodes)
{
    qm::api::AddCurationNodesRequest body;
    body.nodes = std::move(nodes);
    const auto answer =
        co_await _api->apiV1CurationsCurationIdNodesDelete(std::move(curationId), std::move(body));
    co_return requiredBody(answer, "curation");
}

QCoro::Task<qm::api::CurationDetailDto> CurationService::createNode(QString curationId, NewCurationNode node)
{
    qm::api::CreateCurationNodeRequest body;
    body.nodeType =
        wireValue<qm::api::CreateCurationNodeRequestNodeTypeEnum>(node.nodeType, "curation node type");
    body.parentId = std::move(node.parentId);
    body.title = std::move(node.title);
    body.description = std::move(node.description);
    const auto answer =
        co_await _api->apiV1CurationsCurationIdNodesCreatePost(std::move(curationId), std::move(body));
    co_return requiredBody(answer, "curation");
}

} // namespace qm
