#include "app/features/my_space/resources/resource_list_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/widgets/value_words.h"
#include "app/features/my_space/material_viewer_flag.h"
#include "format/qm_format.h"
#include "platform/state/registry.h"

#include <QVariantMap>

namespace qm {

namespace {

using qm::api::ResourceDetail;
using qm::api::ResourceDetailReadingCopyEnum;
using qm::api::ResourceDetailResourceTypeEnum;
using qm::api::ResourceGroupNode;

QCoro::Task<ResourceListData> resourceListFetch(ResourceListController::Deps deps, QString nodeType,
                                                QString nodeId, std::optional<QString> givenSpaceId,
                                                CachePolicy policy)
{
    // Every read of one pass goes under the same policy: the saved pass never waits on the
    // network, the fresh pass never takes a saved copy while the server answers.
    ResourceListData data;
    if (givenSpaceId) {
        data.spaceId = *givenSpaceId;
    } else {
        const qm::api::SpaceDetail space = co_await deps.spaces->mySpace(policy);
        data.spaceId = space.id.value_or(QString());
    }
    data.tree = co_await deps.resources->getResourceTree(data.spaceId, nodeType, nodeId, policy);
    if (deps.auth) {
        if (!deps.auth->cachedProfile().peek() && policy != CachePolicy::savedOnly) {
            try {
                co_await deps.auth->fetchMe(false);
            } catch (...) {
                // No profile, no roles: not an administrator.
            }
        }
        data.isAdmin = deps.auth->isAdmin();
    }
    try {
        data.vetting = co_await deps.resources->vettedStatsForTree(data.spaceId, nodeType, nodeId, policy);
    } catch (...) {
        data.vetting.clear(); // the page shows no badges, the tree stays
    }
    co_return data;
}

QString lowerFirst(QString text) { return text.toLower(); }

} // namespace

ResourceListController::Deps ResourceListController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                        Navigator* navigator, Clock* clock)
{
    Deps deps;
    deps.resources = registry.find<ResourceService>();
    deps.spaces = registry.find<SpaceService>();
    if (registry.isRegistered<AuthService>()) deps.auth = registry.find<AuthService>();
    if (registry.isRegistered<GroupsService>()) deps.groups = registry.find<GroupsService>();
    deps.navigator = navigator;
    deps.clock = clock;
    deps.materialViewerEnabled = qm::materialViewerEnabled(&registry);
    deps.examFormatsOffered = qm::examFormatsOffered(&registry);
    return deps;
}

ResourceListController::ResourceListController(Deps deps, RouteValues route)
    : nodeType(route.nodeType),
      nodeId(route.nodeId),
      title(route.title ? *route.title : niceType(route.nodeType)),
      givenSpaceId(route.spaceId),
      givenGroupId(route.groupId),
      materialViewerEnabled(deps.materialViewerEnabled),
      feed(
          *this,
          [deps, type = route.nodeType, id = route.nodeId, space = route.spaceId](CachePolicy policy) {
              return resourceListFetch(deps, type, id, space, policy);
          },
          deps.clock),
      loading([this] { return feed.value().loading; }),
      error([this]() -> std::optional<QString> {
          const auto& state = feed.value();
          if (state.error) return state.error->message;
          return std::nullopt;
      }),
      tree([this]() -> std::optional<ResourceGroupNode> {
          const auto& state = feed.value();
          if (!state.value) return std::nullopt;
          return state.value->tree;
      }),
      vetting([this] {
          const auto& state = feed.value();
          return state.value ? state.value->vetting : QHash<QString, ResourceVetting>{};
      }),
      isAdmin([this] {
          const auto& state = feed.value();
          return state.value && state.value->isAdmin;
      }),
      resolvedSpaceId([this]() -> std::optional<QString> {
          if (givenSpaceId) return givenSpaceId;
          if (const auto& known = _knownSpaceId.value()) return known;
          const auto& state = feed.value();
          if (state.value && !state.value->spaceId.isEmpty()) return state.value->spaceId;
          return std::nullopt;
      }),
      _deps(std::move(deps))
{}

QString ResourceListController::niceType(const QString& code)
{
    if (code.isEmpty()) return code;
    return code.left(1) + code.mid(1).toLower().replace(u'_', u' ');
}

bool ResourceListController::isTreeEmpty(const ResourceGroupNode& node)
{
    if (!node.resources.empty()) return false;
    for (const ResourceGroupNode& child : node.children)
        if (!isTreeEmpty(child)) return false;
    return true;
}

QString ResourceListController::nodeFacts(const ResourceGroupNode& node)
{
    QStringList facts;
    const qsizetype resources = qsizetype(node.resources.size());
    if (resources == 1)
        facts << QStringLiteral("1 resource");
    else if (resources > 1)
        facts << QString::number(resources) + QStringLiteral(" resources");
    if (!node.children.empty()) {
        const qsizetype m = qsizetype(node.children.size());
        QString kind = lowerFirst(niceType(QString::fromLatin1(wireName(node.children.front().nodeType))));
        facts << QString::number(m) + u' ' + kind + (m == 1 ? QString() : QStringLiteral("s"));
    }
    if (node.questionCount)
        if (auto questions = formatQuestionCount(int(*node.questionCount))) facts << *questions;
    return facts.join(QStringLiteral(" \u00b7 "));
}

QString ResourceListController::resourceFacts(const ResourceDetail& resource)
{
    QStringList facts;
    if (resource.uploadStatus) facts << words(uploadStatusWords(), resource.uploadStatus);
    if (resource.sizeBytes) facts << formatFileSize(*resource.sizeBytes);
    if (resource.questionCount)
        if (auto questions = formatQuestionCount(int(*resource.questionCount))) facts << *questions;
    return facts.join(QStringLiteral(" \u00b7 "));
}

std::optional<QString> ResourceListController::groupId() const
{
    if (givenGroupId) return givenGroupId;
    const auto& entered = _deps.spaces->activeGroup().peek();
    if (entered && resolvedSpaceId.peek() == entered->spaceId) return entered->groupId;
    return std::nullopt;
}

std::optional<QString> ResourceListController::groupName() const
{
    const auto& entered = _deps.spaces->activeGroup().peek();
    if (!entered) return std::nullopt;
    return entered->title;
}

bool ResourceListController::isGroupCourse() const
{
    return nodeType == QLatin1String("COURSE") && _deps.spaces->activeGroup().peek().has_value();
}

bool ResourceListController::canRead(const ResourceDetail& resource) const
{
    return materialViewerEnabled && resource.id && isReadableMaterial(resource);
}

bool ResourceListController::showsPreparing(const ResourceDetail& resource) const
{
    return materialViewerEnabled && !canRead(resource) &&
           resource.resourceType == ResourceDetailResourceTypeEnum::FILE &&
           resource.readingCopy == ResourceDetailReadingCopyEnum::PREPARING;
}

bool ResourceListController::showsReadingCopyFailure(const ResourceDetail& resource) const
{
    return canUpload.value() && materialViewerEnabled &&
           resource.resourceType == ResourceDetailResourceTypeEnum::FILE &&
           resource.readingCopy == ResourceDetailReadingCopyEnum::FAILED;
}

void ResourceListController::onInit()
{
    _resumes = detail::watchAppResumes(nullptr, [this] { onShown(); });
    load();
    launch(loadSeatJob());
}

void ResourceListController::onClose()
{
    if (_resumes) std::exchange(_resumes, {})();
}

void ResourceListController::onShown()
{
    if (feed.isStale() && !feed.running()) load();
}

Job<> ResourceListController::loadJob()
{
    // The space is read beside the tree, so adding and "Modules" work even when the tree cannot
    // be read.
    if (!givenSpaceId && !_knownSpaceId.peek()) launch(spaceJob(), QStringLiteral("the page's space"));
    auto run = feed.load();
    co_await std::move(run);
}

Job<> ResourceListController::spaceJob()
{
    try {
        auto reading = _deps.spaces->mySpace();
        const qm::api::SpaceDetail space = co_await std::move(reading);
        if (space.id && !space.id->isEmpty()) _knownSpaceId.set(*space.id);
    } catch (...) {
        // The tree's own read says what failed; the next load asks again.
    }
}

Job<> ResourceListController::loadSeatJob()
{
    if (!givenGroupId || !_deps.groups) co_return;
    try {
        auto reading = _deps.groups->getGroup(*givenGroupId);
        const qm::api::GroupDetail group = co_await std::move(reading);
        canUpload.set(!group.seatForAnotherCourse.value_or(false));
    } catch (...) {
        // The seat stays open.
    }
}

void ResourceListController::readResource(const ResourceDetail& resource) const
{
    if (!resource.id) return;
    NavigationService(_deps.navigator)
        .toNamed(Routes::materialViewerPath(*resource.id),
                 QVariantMap{{QStringLiteral("title"), resource.title.value_or(QString())}});
}

void ResourceListController::openResource(const ResourceDetail& resource) const
{
    if (!resource.id) return;
    NavigationService(_deps.navigator).toNamed(Routes::resourceDetailPath(*resource.id));
}

Job<> ResourceListController::archiveJob(QString resourceId)
{
    try {
        auto archiving = _deps.resources->archiveResource(resourceId);
        co_await std::move(archiving);
    } catch (...) {
        // The page shows its error only without a tree: the notice says it.
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        co_return;
    }
    co_await loadJob();
}

std::optional<ResourceUploadTarget> ResourceListController::uploadTarget() const
{
    const std::optional<QString> space = resolvedSpaceId.peek();
    if (!space) return std::nullopt;
    return ResourceUploadTarget{*space, nodeType, nodeId, label(), groupId()};
}

void ResourceListController::openModules() const
{
    const std::optional<QString> space = resolvedSpaceId.peek();
    if (!space) return;
    NavigationService(_deps.navigator).toNamed(Routes::courseDetailPath(nodeId, space));
}

void ResourceListController::openTests() const
{
    QVariantMap arguments{{QStringLiteral("scopeType"), nodeType}, {QStringLiteral("scopeId"), nodeId},
                                                                    {QStringLiteral("scopeLabel"), title}};
    if (const auto space = resolvedSpaceId.peek()) arguments.insert(QStringLiteral("scopeSpaceId"), *space);
    NavigationService(_deps.navigator).toNamed(Routes::tests, arguments);
}

void ResourceListController::openAnalytics() const
{
    NavigationService(_deps.navigator).toNamed(Routes::analytics);
}

void ResourceListController::openGroupDetail() const
{
    const auto& entered = _deps.spaces->activeGroup().peek();
    if (!entered) return;
    NavigationService(_deps.navigator).toNamed(Routes::groupDetailPath(entered->groupId));
}

void ResourceListController::openExamPapers() const
{
    QVariantMap arguments{{QStringLiteral("courseTitle"), title}};
    if (const auto space = resolvedSpaceId.peek()) arguments.insert(QStringLiteral("spaceId"), *space);
    NavigationService(_deps.navigator).toNamed(Routes::examPapersPath(nodeId), arguments);
}

} // namespace qm
