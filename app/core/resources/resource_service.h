#pragma once
// ResourceService: study materials (files, links and notes of a space, optionally attached to a
// course, module, subtopic or knowledge point): list, read, create, update, archive, the
// single-shot file upload, counts, the tree under a node, and the vetting, generation-estimate
// and parse-summary reads. ResourceCountLoader fills an observable map of counts for the nodes a
// hierarchy screen shows.
//
//   auto resources = registry.find<qm::ResourceService>();
//   qm::DecodedPage<qm::api::ResourceDetail> page =
//       co_await resources->listResources(spaceId, u"MODULE"_s, moduleId);
//   auto tree = co_await resources->getResourceTree(spaceId, u"MODULE"_s, moduleId, qm::CachePolicy::refresh);
//   auto events = resources->createAndUploadFile({.spaceId = s, .title = t, .bytes = b});
//   events->listen({...});                      // the upload starts with its listener
//
// Failures pass on unchanged (the HTTP client's exception; an answer without a required body
// or field fails with an ApiException of kind Unknown; a text outside a value list fails with a
// ServiceArgumentError naming it before anything is sent). createAndUploadFile never throws: a
// failure arrives as the stream's error, then the stream closes. The file bytes go through a
// plain client of their own (no token, no hooks) and only to https addresses (http on a
// loopback host only when allowed, as in development builds). Keeps no state; UI thread only.
#include "app/core/cache/cache_policy.h"
#include "app/core/http/page_decoding.h"
#include "app/core/resources/upload_models.h"
#include "app/core/resources/upload_storage_client.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/api/resources_api.h"
#include "quillmere_api_client/model/parse_summary_dto.h"
#include "quillmere_api_client/src/transport.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qm {

// The vetting counts of a resource.
struct ResourceVetting
{
    qint64 questionCount = 0;
    qint64 vettedQuestionCount = 0;

    // None for no questions; else vetted / questions x 100, halves away from zero.
    std::optional<int> percent() const;
    // "questionCount" and "vettedQuestionCount": numbers truncated, 0 when absent or null; another
    // kind fails (ApiException of kind Unknown through the caller, std::invalid_argument here).
    static ResourceVetting fromJson(const QJsonObject& object);
    bool operator==(const ResourceVetting&) const = default;
};

struct GenerationEstimate
{
    qint64 imageCount = 0;
    std::optional<qint64> estimatedCostMinor; // hundredths of the currency unit
    bool operator==(const GenerationEstimate&) const = default;
};

struct ParseSummaryResult
{
    qm::api::ParseSummaryDto summary;
    std::optional<qint64> pageCount;
    qint64 imageCount = 0;
};

// The inputs of a single-shot file upload.
struct ResourceFileUpload
{
    QString spaceId;
    QString title;
    QByteArray bytes;
    std::optional<QString> mimeType{};
    std::optional<QString> sourceType{};
    std::optional<qint64> examYear{};
    std::optional<QString> examLabel{};
    std::optional<QString> attachedNodeType{};
    std::optional<QString> attachedNodeId{};
};

// A link ("LINK" with a url) or a note ("NOTE" with a body).
struct ResourceLinkOrNote
{
    QString spaceId;
    QString resourceType;
    QString title;
    std::optional<QString> url{};
    std::optional<QString> body{};
    std::optional<QString> sourceType{};
    std::optional<qint64> examYear{};
    std::optional<QString> examLabel{};
    std::optional<QString> attachedNodeType{};
    std::optional<QString> attachedNodeId{};
};

struct ResourceUpdate
{
    QString resourceId;
    QString title;
    QString sourceType;
    std::optional<qint64> examYear;
    std::optional<QString> examLabel;
    std::optional<QString> attachedNodeType;
    std::optional<QString> attachedNodeId;
};

class ResourceService
{
public:
    static constexpr qint64 listPageSize = 100;
    static inline const QString noUploadUrlMessage =
        QStringLiteral("Server did not return an upload URL for a FILE resource.");
    static inline const QStringList resourceTypes = {
        QStringLiteral("FILE"), QStringLiteral("LINK"), QStringLiteral("NOTE")};
    static inline const QStringList sourceTypes = {QStringLiteral("LECTURE"), QStringLiteral("PAST_PAPER"), QStringLiteral("TEXTBOOK"), QStringLiteral("OTHER")};
    static inline const QStringList nodeTypes = {QStringLiteral("COURSE"), QStringLiteral("MODULE"), QStringLiteral("SUBTOPIC"), QStringLiteral("KNOWLEDGE_POINT")};

    struct Options
    {
        std::shared_ptr<UploadStorageClient> storage; // none: a NetworkUploadStorageClient
        std::optional<bool> allowLoopbackHttp;        // none: when the service is on loopback
    };

    // `transport`: the shared API HTTP client's transport, for the reads of plain JSON.
    ResourceService(std::shared_ptr<qm::api::ResourcesApi> api,
                    std::shared_ptr<qm::api::Transport> transport);
    ResourceService(std::shared_ptr<qm::api::ResourcesApi> api, std::shared_ptr<qm::api::Transport> transport,
                    Options options);

    [[nodiscard]] QCoro::Task<DecodedPage<qm::api::ResourceDetail>>
    listResources(QString spaceId, QString attachedNodeType, QString attachedNodeId);
    [[nodiscard]] QCoro::Task<qm::api::ResourceDetail> getResource(QString resourceId);
    [[nodiscard]] QCoro::Task<qm::api::ResourceDetail> createLinkOrNoteResource(ResourceLinkOrNote resource);
    // A stream that starts the upload when it gets its listener.
    std::shared_ptr<UploadEvents> createAndUploadFile(ResourceFileUpload upload);
    [[nodiscard]] QCoro::Task<qm::api::ResourceDetail> updateResource(ResourceUpdate update);
    [[nodiscard]] QCoro::Task<> archiveResource(QString resourceId);
    [[nodiscard]] QCoro::Task<qint64> countResources(QString spaceId, QString attachedNodeType,
                                                     QString attachedNodeId,
                                                     CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<qm::api::ResourceGroupNode>
    getResourceTree(QString spaceId, QString attachedNodeType, QString attachedNodeId,
                    CachePolicy policy = CachePolicy::standard);
    // Resource id -> vetting, depth first from the root (a later id replaces an earlier one).
    [[nodiscard]] QCoro::Task<QHash<QString, ResourceVetting>>
    vettedStatsForTree(QString spaceId, QString attachedNodeType, QString attachedNodeId,
                       CachePolicy policy = CachePolicy::standard);
    [[nodiscard]] QCoro::Task<ResourceVetting> vettedStat(QString resourceId);
    [[nodiscard]] QCoro::Task<GenerationEstimate> getGenerationEstimate(QString resourceId, qint64 count);
    [[nodiscard]] QCoro::Task<ParseSummaryResult> getParseSummary(QString resourceId);

    // The walk of vettedStatsForTree over a tree read as JSON (an empty object: an empty map);
    // std::invalid_argument when a list item is not an object.
    static QHash<QString, ResourceVetting> vettingOfTree(const QJsonObject& root);

    struct Shared;

private:
    std::shared_ptr<qm::api::ResourcesApi> _api;
    std::shared_ptr<qm::api::Transport> _transport;
    std::shared_ptr<Shared> _shared;
};

// Counts of resources under the nodes of a hierarchy screen; belongs to its controller.
class ResourceCountLoader
{
public:
    explicit ResourceCountLoader(std::shared_ptr<ResourceService> service);

    // Node id -> count; starts empty, never cleared; each load overwrites the entries it gets.
    Rx<QHash<QString, qint64>>& counts() { return _counts; }

    // Asks for every node's count at once; a failing node keeps its previous value or stays
    // absent. Never fails.
    [[nodiscard]] QCoro::Task<> load(QStringList nodeIds, QString attachedNodeType, QString spaceId);

private:
    std::shared_ptr<ResourceService> _service;
    Rx<QHash<QString, qint64>> _counts;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

public:
    ~ResourceCountLoader() { *_alive = false; }
};

} // namespace qm
