#pragma once
// ResourceListController: the study materials of one node of a course hierarchy
// ("/home/resources/:nodeType/:nodeId"), with everything attached below it, grouped by the
// hierarchy, their vetting shares, reading, archiving (administrators) and adding.
//
//   ResourceListController c(deps, {.nodeType = u"MODULE"_s, .nodeId = id, .title = u"Algebra"_s});
//   c.load();                                 // the tree, the vetting and the admin flag, as one
//   c.canRead(resource);                       // "Read" on its card
//
// One load holds the tree, the vetting of its materials and whether the user is an
// administrator, so a slower older load never lands over a newer one. A failed archive shows
// an error notice (the page shows its error only without a tree). The space is read beside the
// tree; adding waits for it, and before it is known the add button does nothing. UI thread only.
#include "app/core/resources/resource_service.h"
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/resource_group_node.h"
#include "widgets/qm_expandable_tile.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class AuthService;
class GroupsService;
class Navigator;
class ServiceRegistry;
class SpaceService;

struct ResourceListData
{
    qm::api::ResourceGroupNode tree;
    QHash<QString, ResourceVetting> vetting;
    bool isAdmin = false;
    QString spaceId; // the space the tree was listed in
    bool operator==(const ResourceListData&) const = default;
};

// Where an added material goes, as the upload sheet gets it.
struct ResourceUploadTarget
{
    QString spaceId;
    QString attachedNodeType;
    QString attachedNodeId;
    QString label;
    std::optional<QString> groupId;
};

class ResourceListController : public Controller
{
    Q_OBJECT
public:
    struct RouteValues
    {
        QString nodeType;
        QString nodeId;
        std::optional<QString> title;
        std::optional<QString> spaceId;
        std::optional<QString> groupId;
    };

    struct Deps
    {
        std::shared_ptr<ResourceService> resources;
        std::shared_ptr<SpaceService> spaces;
        std::shared_ptr<AuthService> auth;     // may be none
        std::shared_ptr<GroupsService> groups; // may be none
        Navigator* navigator = nullptr;
        Clock* clock = nullptr;
        bool materialViewerEnabled = false;
        bool examFormatsOffered = false;

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator, Clock* clock);
    };

    ResourceListController(Deps deps, RouteValues route);

    const QString nodeType;
    const QString nodeId;
    const QString title;
    const std::optional<QString> givenSpaceId;
    const std::optional<QString> givenGroupId;
    const bool materialViewerEnabled;

private:
    // The space of the page once read (opened without one), before its tree is; declared
    // before what follows it.
    Rx<std::optional<QString>> _knownSpaceId;

public:
    SavedFirst<ResourceListData> feed;
    Computed<bool> loading;
    Computed<std::optional<QString>> error;
    Computed<std::optional<qm::api::ResourceGroupNode>> tree;
    Computed<QHash<QString, ResourceVetting>> vetting;
    Computed<bool> isAdmin;
    Computed<std::optional<QString>> resolvedSpaceId;
    Rx<bool> canUpload{true};
    // Which node groups are open, while the page lives ("resource-node-<nodeId>").
    QMFoldMemory folds;

    // "Knowledge point" for "KNOWLEDGE_POINT": the first character kept, the rest lower case,
    // "_" as a blank.
    static QString niceType(const QString& code);
    static bool isTreeEmpty(const qm::api::ResourceGroupNode& node);
    // "1 resource · 3 subtopics · 12 questions"; "" when the node has none of them.
    static QString nodeFacts(const qm::api::ResourceGroupNode& node);
    // "READY · 2.4 MB · 12 questions".
    static QString resourceFacts(const qm::api::ResourceDetail& resource);

    QString pageTitle() const { return QStringLiteral("Resources : ") + title; }
    QString label() const { return niceType(nodeType) + QStringLiteral(": ") + title; }
    std::optional<QString> groupId() const;
    std::optional<QString> groupName() const;
    bool isGroupCourse() const;
    bool offersExamPapers() const { return isGroupCourse() && _deps.examFormatsOffered; }

    bool canRead(const qm::api::ResourceDetail& resource) const;
    bool showsPreparing(const qm::api::ResourceDetail& resource) const;
    bool showsReadingCopyFailure(const qm::api::ResourceDetail& resource) const;

    void onInit() override;
    void onClose() override;
    void onShown();
    void load() { launch(loadJob()); }
    [[nodiscard]] Job<> loadJob();
    [[nodiscard]] Job<> loadSeatJob();
    [[nodiscard]] Job<> spaceJob();

    void readResource(const qm::api::ResourceDetail& resource) const;
    void openResource(const qm::api::ResourceDetail& resource) const;
    void archiveResource(QString resourceId) { launch(archiveJob(std::move(resourceId))); }
    [[nodiscard]] Job<> archiveJob(QString resourceId);
    // The upload target once the space is known; none before.
    std::optional<ResourceUploadTarget> uploadTarget() const;

    void openModules() const;
    void openTests() const;
    void openAnalytics() const;
    void openGroupDetail() const;
    void openExamPapers() const;

private:
    Deps _deps;
    Disposer _resumes;
};

} // namespace qm
