#pragma once
// VasksController: the Vasks tab ("/home/groups"): every Vask the user belongs to, read 50 to a
// page, shown from what was saved first and then refreshed, sorted into groups (waiting for
// approval, courses, classes, institutions, the rest), with the visible courses limited to 20 at
// a time ("See more courses" reads further pages only as needed) and the page each Vask opens.
//
// A reload reads as many pages as were shown before it (or while it ran); a newer load supersedes
// an older one, and a further page still in flight when a reload starts is dropped. Kept alive across visits
// until sign-out (VasksBinding, KeptAlive).
//
//   c->feed().value->vasks        // every Vask read so far, never two with the same id
//   c->visibleCourses()           // the first courseLimit of yourCourses()
//   c->open(vask)                 // a class reloads the tab when it closes with "left"/"deleted"
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/vask_feed.h"
#include "quillmere_api_client/model/vask_summary.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class ServiceRegistry;

struct VasksData
{
    std::vector<qm::api::VaskSummary> vasks;
    std::optional<qint64> minQuestionsPerTopic;
    qint64 archivedCount = 0;
    qint64 pagesLoaded = 1; // pages 0 .. pagesLoaded - 1 are in `vasks`
    qint64 serverTotal = 0;
    bool operator==(const VasksData&) const = default;
};

class VasksController : public Controller
{
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 50;
    static constexpr int coursesStep = 20;

    struct Deps
    {
        std::function<QCoro::Task<qm::api::VaskFeed>(qint64 page, CachePolicy policy)> page;
        // Opens a route on top; the second completes with what the page hands back.
        std::function<void(const QString& route)> open;
        std::function<QCoro::Task<std::optional<QVariant>>(QString route)> openForResult;
        Clock* clock = nullptr;

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator, Clock* clock);
    };

    explicit VasksController(Deps deps);

    SavedFirst<VasksData> feed;
    Computed<std::vector<qm::api::VaskSummary>> vasks;
    Rx<int> courseLimit{coursesStep};
    Rx<bool> loadingMore{false};

    // Groups, each a new list in the feed's order.
    std::vector<qm::api::VaskSummary> waitingVasks() const;
    std::vector<qm::api::VaskSummary> yourCourses() const;
    std::vector<qm::api::VaskSummary> visibleCourses() const;
    std::vector<qm::api::VaskSummary> yourClasses() const;
    std::vector<qm::api::VaskSummary> yourInstitutions() const;
    std::vector<qm::api::VaskSummary> alsoIn() const;
    std::vector<qm::api::VaskSummary> archivedVasks() const;
    qint64 archivedCount() const;
    bool moreOnServer() const;
    bool hasMoreCourses() const;
    QString coursesShowingLabel() const;

    static QString roleLabel(const qm::api::VaskSummary& vask);
    static QString kindLabel(const qm::api::VaskSummary& vask);
    std::optional<QString> corpusLabel(const qm::api::VaskSummary& vask) const;
    static std::optional<QString> corpusLabelFor(const qm::api::VaskSummary& vask,
                                                 std::optional<qint64> minQuestionsPerTopic);
    static std::optional<QString> routeFor(const std::optional<QString>& targetKey, const QString& targetId);
    static bool canOpen(const qm::api::VaskSummary& vask);
    // Appends the Vasks of `page` whose id is not in `list` yet (repeats inside the page too).
    static void addNew(std::vector<qm::api::VaskSummary>& list,
                       const std::vector<qm::api::VaskSummary>& page);

    void onInit() override;
    void onShown();
    void load();
    [[nodiscard]] Job<> seeMoreCoursesJob();
    [[nodiscard]] Job<> openJob(qm::api::VaskSummary vask);
    [[nodiscard]] Job<> openArchivedJob();
    void seeMoreCourses() { launch(seeMoreCoursesJob()); }
    void open(const qm::api::VaskSummary& vask) { launch(openJob(vask)); }
    void openArchived() { launch(openArchivedJob()); }
    void openJoin() const;
    void createGroup() const;

private:
    [[nodiscard]] QCoro::Task<VasksData> fetch(CachePolicy policy);
    // Reads pages 0 .. max(pagesWanted, *pagesShown) - 1 (fewer when the server has no more);
    // `pagesShown` may grow while it runs.
    static QCoro::Task<VasksData>
    fetchPages(std::function<QCoro::Task<qm::api::VaskFeed>(qint64, CachePolicy)> page, CachePolicy policy,
               qint64 pagesWanted, std::shared_ptr<const qint64> pagesShown = nullptr);
    Deps _deps;
    // How many pages "See more courses" has shown, so a load started before it reads them too.
    std::shared_ptr<qint64> _pagesShown = std::make_shared<qint64>(1);
    quint64 _generation = 0; // grows with every load; a further page of an older one is dropped
};

} // namespace qm
