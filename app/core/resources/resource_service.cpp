#include "app/core/resources/resource_service.h"

#include "app/core/http/secure_address.h"
#include "app/core/organisation/direct_requests.h"
#include "app/core/organisation/service_answers.h"
#include "app/core/resources/resumable_upload_service.h"
#include "platform/state/async.h"

#include <QJsonArray>
#include <QLoggingCategory>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace qm {

using qm::api::ApiException;
using qm::api::ApiExceptionKind;

namespace {

Q_LOGGING_CATEGORY(lcResources, "ResourceService")

// A member read as a whole number (truncated): none when absent or null; another kind fails.
std::optional<qint64> resourceNumber(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    if (!value.isDouble())
        throw std::invalid_argument(QStringLiteral("\"%1\" is not a number.").arg(key).toStdString());
    return qint64(std::trunc(value.toDouble()));
}

void resourceRequireKind(const QJsonObject& object, const QString& key, QJsonValue::Type type,
                         const char* what)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull()) return;
    if (value.type() != type)
        throw std::invalid_argument(
            QStringLiteral("\"%1\" is not %2.").arg(key, QLatin1String(what)).toStdString());
}

// Reads a plain-JSON answer; a reading failure becomes the HTTP client's exception of kind
// Unknown carrying the answer.
template <class Fn>
auto readResourceAnswer(const DirectObject& answer, Fn&& read) -> decltype(read(QJsonObject()))
{
    try {
        return read(answer.value().isNull() ? QJsonObject() : answer.value().toQJsonValue().toObject());
    } catch (const std::invalid_argument& e) {
        throw ApiException(ApiExceptionKind::Unknown, answer._request, QString::fromUtf8(e.what()),
                           answer._raw, QString::fromUtf8(e.what()));
    }
}

void walkResourceTree(const QJsonObject& node, QHash<QString, ResourceVetting>& out)
{
    const QJsonValue resources = node.value(QStringLiteral("resources"));
    if (resources.isArray()) {
        for (const QJsonValue item : resources.toArray()) {
            if (!item.isObject()) throw std::invalid_argument("A resource of the tree is not an object.");
            const QJsonObject resource = item.toObject();
            const QJsonValue id = resource.value(QStringLiteral("id"));
            if (!id.isString()) continue;
            out.insert(id.toString(), ResourceVetting::fromJson(resource));
        }
    }
    const QJsonValue children = node.value(QStringLiteral("children"));
    if (children.isArray()) {
        for (const QJsonValue child : children.toArray()) {
            if (!child.isObject()) throw std::invalid_argument("A node of the tree is not an object.");
            walkResourceTree(child.toObject(), out);
        }
    }
}

} // namespace

// --- Values

std::optional<int> ResourceVetting::percent() const
{
    if (questionCount <= 0) return std::nullopt;
    // 100 x vetted is exact, and a half is exact after one division, so halves stay halves
    // (dividing first gives 23/40 as 57.4999... and so 57).
    return int(std::llround(double(vettedQuestionCount * 100) / double(questionCount)));
}

ResourceVetting ResourceVetting::fromJson(const QJsonObject& object)
{
    ResourceVetting vetting;
    vetting.questionCount = resourceNumber(object, QStringLiteral("questionCount")).value_or(0);
    vetting.vettedQuestionCount = resourceNumber(object, QStringLiteral("vettedQuestionCount")).value_or(0);
    return vetting;
}

// --- ResourceService

struct ResourceService::Shared
{
    std::shared_ptr<qm::api::ResourcesApi> api;
    std::shared_ptr<UploadStorageClient> storage;
    bool allowLoopbackHttp = false;
};

ResourceService::ResourceService(std::shared_ptr<qm::api::ResourcesApi> api,
                                 std::shared_ptr<qm::api::Transport> transport)
    : ResourceService(std::move(api), std::move(transport), Options())
{}

ResourceService::ResourceService(std::shared_ptr<qm::api::ResourcesApi> api,
                                 std::shared_ptr<qm::api::Transport> transport, Options options)
    : _api(api), _transport(std::move(transport)), _shared(std::make_shared<Shared>())
{
    _shared->api = std::move(api);
    _shared->storage =
        options.storage ? std::move(options.storage) : std::make_shared<NetworkUploadStorageClient>();
    _shared->allowLoopbackHttp = options.allowLoopbackHttp.value_or(serviceOnLoopback());
}

QCoro::Task<DecodedPage<qm::api::ResourceDetail>>
ResourceService::listResources(QString spaceId, QString attachedNodeType, QString attachedNodeId)
{
    const auto answer =
        co_await _api->apiV1ResourcesGet(spaceId, attachedNodeType, attachedNodeId, 0, listPageSize);
    co_return envelopePage<qm::api::ResourceDetail>(answer, "resource page");
}

QCoro::Task<qm::api::ResourceDetail> ResourceService::getResource(QString resourceId)
{
    const auto answer = co_await _api->apiV1ResourcesResourceIdGet(resourceId);
    co_return requiredBody(answer, "resource");
}

QCoro::Task<qm::api::ResourceDetail> ResourceService::createLinkOrNoteResource(ResourceLinkOrNote resource)
{
    qm::api::CreateResourceRequest body;
    body.spaceId = resource.spaceId;
    body.resourceType = *requestWireValue<qm::api::CreateResourceRequestResourceTypeEnum>(
        resource.resourceType, "resource type");
    body.title = resource.title;
    body.attachedNodeType = requestWireValue<qm::api::CreateResourceRequestAttachedNodeTypeEnum>(
        resource.attachedNodeType, "attached node type");
    body.attachedNodeId = resource.attachedNodeId;
    body.url = resource.url;
    body.body = resource.body;
    body.sourceType =
        requestWireValue<qm::api::CreateResourceRequestSourceTypeEnum>(resource.sourceType, "source type");
    body.examYear = resource.examYear;
    body.examLabel = resource.examLabel;
    const auto answer = co_await _api->apiV1ResourcesPost(body);
    const auto created = requiredBody(answer, "created resource");
    if (!created.resource)
        throw ApiException(ApiExceptionKind::Unknown, answer.request,
                           QStringLiteral("The answer holds no resource."), answer.raw);
    co_return *created.resource;
}

namespace {

void reportSingleShot(UploadEvents& events, UploadPhase phase, qint64 sent, qint64 total,
                      std::optional<qm::api::ResourceDetail> resource = std::nullopt)
{
    UploadProgressEvent event;
    event.phase = phase;
    event.sent = sent;
    event.total = total;
    event.resource = std::move(resource);
    events.add(std::move(event));
}

QCoro::Task<> singleShotSteps(std::shared_ptr<ResourceService::Shared> shared,
                              std::shared_ptr<UploadEvents> events, ResourceFileUpload upload)
{
    const qint64 size = upload.bytes.size();
    auto hashing = ResumableUploadService::hashContent(upload.bytes, {}, {});
    const QString hash = (co_await std::move(hashing)).value_or(QString());

    qm::api::CreateResourceRequest body;
    body.spaceId = upload.spaceId;
    body.resourceType = qm::api::CreateResourceRequestResourceTypeEnum::FILE;
    body.title = upload.title;
    body.attachedNodeType = requestWireValue<qm::api::CreateResourceRequestAttachedNodeTypeEnum>(
        upload.attachedNodeType, "attached node type");
    body.attachedNodeId = upload.attachedNodeId;
    body.mimeType = upload.mimeType;
    body.sizeBytes = size;
    body.sourceType =
        requestWireValue<qm::api::CreateResourceRequestSourceTypeEnum>(upload.sourceType, "source type");
    body.examYear = upload.examYear;
    body.examLabel = upload.examLabel;
    const auto answer = co_await shared->api->apiV1ResourcesPost(body);
    const auto created = requiredBody(answer, "created resource");
    if (!created.resource || !created.resource->id)
        throw ApiException(ApiExceptionKind::Unknown, answer.request,
                           QStringLiteral("The answer holds no resource."), answer.raw);
    if (!created.uploadUrl) throw ServiceStateError(ResourceService::noUploadUrlMessage);
    const QString resourceId = *created.resource->id;
    const QUrl address(*created.uploadUrl);
    if (!isSecureAddress(address, shared->allowLoopbackHttp))
        throw ServiceStateError(insecureUploadAddressMessage);

    reportSingleShot(*events, UploadPhase::uploading, 0, size);
    StoragePut put;
    put.url = address;
    put.bytes = upload.bytes;
    put.offset = 0;
    put.length = size;
    if (upload.mimeType) put.contentType = upload.mimeType->toUtf8();
    std::weak_ptr<UploadEvents> weak = events;
    put.onProgress = [weak, size](qint64 sent) {
        if (const auto held = weak.lock()) reportSingleShot(*held, UploadPhase::uploading, sent, size);
    };
    auto putting = shared->storage->put(std::move(put));
    co_await std::move(putting);

    reportSingleShot(*events, UploadPhase::completing, 0, 0);
    qm::api::CompleteUploadRequest done;
    done.contentHash = hash;
    done.sizeBytes = size;
    const auto completed = co_await shared->api->apiV1ResourcesResourceIdCompleteUploadPost(resourceId, done);
    reportSingleShot(*events, UploadPhase::done, 0, 0, requiredBody(completed, "resource"));
}

QCoro::Task<> singleShotUpload(std::shared_ptr<ResourceService::Shared> shared,
                               std::shared_ptr<UploadEvents> events, ResourceFileUpload upload)
{
    std::exception_ptr failure;
    try {
        auto steps = singleShotSteps(shared, events, std::move(upload));
        co_await std::move(steps);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) events->addError(failure);
    events->close();
}

} // namespace

std::shared_ptr<UploadEvents> ResourceService::createAndUploadFile(ResourceFileUpload upload)
{
    auto events = std::make_shared<UploadEvents>();
    std::weak_ptr<UploadEvents> weak = events;
    const auto shared = _shared;
    events->setOnListen([weak, shared, upload = std::move(upload)]() mutable {
        const auto held = weak.lock();
        if (!held) return;
        reportSingleShot(*held, UploadPhase::hashing, 0, 0);
        detach(singleShotUpload(shared, held, std::move(upload)), lcResources(),
               QStringLiteral("file upload"));
    });
    return events;
}

QCoro::Task<qm::api::ResourceDetail> ResourceService::updateResource(ResourceUpdate update)
{
    qm::api::UpdateResourceRequest body;
    body.title = update.title;
    body.sourceType =
        requestWireValue<qm::api::UpdateResourceRequestSourceTypeEnum>(update.sourceType, "source type");
    body.examYear = update.examYear;
    body.examLabel = update.examLabel;
    body.attachedNodeType = requestWireValue<qm::api::UpdateResourceRequestAttachedNodeTypeEnum>(
        update.attachedNodeType, "attached node type");
    body.attachedNodeId = update.attachedNodeId;
    const auto answer = co_await _api->apiV1ResourcesResourceIdPatch(update.resourceId, body);
    co_return requiredBody(answer, "resource");
}

QCoro::Task<> ResourceService::archiveResource(QString resourceId)
{
    co_await _api->apiV1ResourcesResourceIdDelete(resourceId);
}

QCoro::Task<qint64> ResourceService::countResources(QString spaceId, QString attachedNodeType,
                                                    QString attachedNodeId, CachePolicy policy)
{
    const auto answer = co_await _api->apiV1ResourcesCountGet(spaceId, attachedNodeType, attachedNodeId, true,
                                                              withCachePolicy(policy));
    co_return requiredBody(answer, "resource count").count;
}

QCoro::Task<qm::api::ResourceGroupNode>
ResourceService::getResourceTree(QString spaceId, QString attachedNodeType, QString attachedNodeId,
                                 CachePolicy policy)
{
    const auto answer =
        co_await _api->apiV1ResourcesTreeGet(spaceId, attachedNodeType, attachedNodeId, withCachePolicy(policy));
    co_return requiredBody(answer, "resource tree");
}

QHash<QString, ResourceVetting> ResourceService::vettingOfTree(const QJsonObject& root)
{
    QHash<QString, ResourceVetting> out;
    walkResourceTree(root, out);
    return out;
}

QCoro::Task<QHash<QString, ResourceVetting>>
ResourceService::vettedStatsForTree(QString spaceId, QString attachedNodeType, QString attachedNodeId,
                                    CachePolicy policy)
{
    const QString path = directPath({QStringLiteral("resources"), QStringLiteral("tree")});
    QList<QPair<QString, QString>> query;
    query.append({QStringLiteral("spaceId"), spaceId});
    query.append({QStringLiteral("attachedNodeType"), attachedNodeType});
    query.append({QStringLiteral("attachedNodeId"), attachedNodeId});
    auto request = sendDirect(_transport, "GET", path, query, std::nullopt, withCachePolicy(policy));
    const DirectObject answer = co_await std::move(request);
    co_return readResourceAnswer(answer, [](const QJsonObject& root) { return vettingOfTree(root); });
}

QCoro::Task<ResourceVetting> ResourceService::vettedStat(QString resourceId)
{
    const QString path = directPath({QStringLiteral("resources"), resourceId});
    auto request = sendDirect(_transport, "GET", path);
    const DirectObject answer = co_await std::move(request);
    co_return readResourceAnswer(answer,
                                 [](const QJsonObject& object) { return ResourceVetting::fromJson(object); });
}

QCoro::Task<GenerationEstimate> ResourceService::getGenerationEstimate(QString resourceId, qint64 count)
{
    const QString path =
        directPath({QStringLiteral("resources"), resourceId, QStringLiteral("generation-estimate")});
    QList<QPair<QString, QString>> query;
    query.append({QStringLiteral("count"), QString::number(count)});
    auto request = sendDirect(_transport, "GET", path, query);
    const DirectObject answer = co_await std::move(request);
    co_return readResourceAnswer(answer, [](const QJsonObject& object) {
        resourceRequireKind(object, QStringLiteral("parseable"), QJsonValue::Bool, "a flag");
        resourceRequireKind(object, QStringLiteral("pageCount"), QJsonValue::Double, "a number");
        resourceRequireKind(object, QStringLiteral("currency"), QJsonValue::String, "a text");
        GenerationEstimate estimate;
        estimate.imageCount = resourceNumber(object, QStringLiteral("imageCount")).value_or(0);
        estimate.estimatedCostMinor = resourceNumber(object, QStringLiteral("estimatedCostMinor"));
        return estimate;
    });
}

QCoro::Task<ParseSummaryResult> ResourceService::getParseSummary(QString resourceId)
{
    const QString path =
        directPath({QStringLiteral("resources"), resourceId, QStringLiteral("parse-summary")});
    auto request = sendDirect(_transport, "GET", path);
    const DirectObject answer = co_await std::move(request);
    if (answer._raw.body.trimmed().isEmpty() || answer.value().isNull())
        throw ApiException(ApiExceptionKind::Unknown, answer._request,
                           QStringLiteral("The answer holds no parse summary."), answer._raw);
    ParseSummaryResult result;
    try {
        result.summary = qm::api::fromJson<qm::api::ParseSummaryDto>(answer._raw.body);
    } catch (const qm::api::JsonReadError& e) {
        throw ApiException(ApiExceptionKind::Unknown, answer._request, e.message(), answer._raw, e.message());
    }
    const auto extra = readResourceAnswer(answer, [](const QJsonObject& object) {
        return std::pair{resourceNumber(object, QStringLiteral("pageCount")),
                                        resourceNumber(object, QStringLiteral("imageCount")).value_or(0)};
    });
    result.pageCount = extra.first;
    result.imageCount = extra.second;
    co_return result;
}

// --- ResourceCountLoader

ResourceCountLoader::ResourceCountLoader(std::shared_ptr<ResourceService> service)
    : _service(std::move(service))
{}

namespace {

QCoro::Task<> countOneNode(std::shared_ptr<ResourceService> service, std::shared_ptr<bool> alive,
                           Rx<QHash<QString, qint64>>* counts, QString nodeId, QString attachedNodeType,
                           QString spaceId)
{
    try {
        const qint64 count = co_await service->countResources(spaceId, attachedNodeType, nodeId);
        if (!*alive) co_return;
        counts->update([&](QHash<QString, qint64>& map) { map.insert(nodeId, count); });
    } catch (const std::exception& e) {
        qCInfo(lcResources) << "No resource count for a node:" << e.what();
    }
}

} // namespace

QCoro::Task<> ResourceCountLoader::load(QStringList nodeIds, QString attachedNodeType, QString spaceId)
{
    std::vector<QCoro::Task<>> tasks;
    tasks.reserve(nodeIds.size());
    for (const QString& nodeId : nodeIds)
        tasks.push_back(countOneNode(_service, _alive, &_counts, nodeId, attachedNodeType, spaceId));
    co_await whenAll(std::move(tasks));
}

} // namespace qm
