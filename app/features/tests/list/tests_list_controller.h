#pragma once
// TestsListController: the state of "/home/tests" ("My Tests"): the tests the user can see
// across their spaces, the filters that narrow them (status and progress on the server, space
// and progress on the device, a content scope on the server), the count of ongoing disputes,
// and where a row, "Create test" and the disputes button lead.
//
//   auto list = std::make_shared<qm::TestsListController>(
//       qm::TestsListController::Deps::fromRegistry(registry, navigator), route.arguments);
//   list->visibleTests();              // what the list draws, in the server's order
//   list->setProgressFilter(u"DONE"_s);  // crosses "TODO": reloads afresh; else refilters
//   list->setScopeFilter({.type = u"COURSE"_s, .id = id, .label = u"Course: Algebra"_s});
//
// The list is a SavedFirst load of the first page (20) of GET "/api/v1/tests": the saved copy
// first, then the server's; stale after 30 s when shown again or resumed; a refusal (403, 404)
// empties it and shows the error; a failure that never reached the server leaves the shown
// tests without an error (the frame's offline banner tells the age). The query carries the
// status filter, `attempted=false` only while the progress filter is "TODO", the scope space
// and, unless the scope is the incoming space's own course, the scope type and id. A scope
// without a space first takes the current space (SpaceService::mySpace) and remembers it.
//
// Route arguments are read once at init, and only from a map with text keys: "scopeSpaceId",
// "scopeSpaceName", "courseOfSpace" (only the boolean true counts), "scopeId", "scopeType",
// "scopeLabel" and "progressFilter". Any text argument of another type counts as absent.
//
// Deadlines (a re-test window still open, a daily test ended) are judged on the server's time
// (ServerClock::onServer of the page clock's now); instants are worded in device time.
#include "app/core/cache/cache_policy.h"
#include "app/core/http/page_decoding.h"
#include "app/core/screen/saved_first.h"
#include "app/core/test_review/test_models.h"
#include "app/features/tests/scope/test_scope_picker.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/lifetime.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/test_summary.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qm {

class Navigator;
class ServiceRegistry;

class TestsListController : public Controller
{
    Q_OBJECT
public:
    static inline const QString statusActive = QStringLiteral("ACTIVE");
    static inline const QString statusArchived = QStringLiteral("ARCHIVED");
    static inline const QString progressTodo = QStringLiteral("TODO");
    static inline const QString progressDone = QStringLiteral("DONE");
    static inline const QString progressAll = QStringLiteral("ALL");
    static inline const QString ongoingDisputes = QStringLiteral("ONGOING");
    static inline const QString oneVaskOnly = QStringLiteral("One Vask only");
    static inline const QString unknownSpace = QStringLiteral("Unknown space");
    static inline const QString explicitSelection = QStringLiteral("Explicit selection");
    static constexpr qint64 pageSize = 20;
    static constexpr qint64 pillLimit = 9; // the disputes pill reads "9+" above this

    using ListFetch =
        std::function<QCoro::Task<DecodedPage<qm::api::TestSummary>>(ListTestsQuery, CachePolicy)>;
    using SpaceIdFetch = std::function<QCoro::Task<QString>()>;
    using CountFetch = std::function<QCoro::Task<qint64>()>;
    using PickScope = std::function<QCoro::Task<std::optional<TestScopeSelection>>(TestScopePickerInputs)>;
    using ToNamed = std::function<void(const QString& route, const QVariant& arguments)>;

    struct Deps
    {
        ListFetch listTests;                          // TestService::listTests
        SpaceIdFetch mySpaceId;                       // SpaceService::mySpace's id
        CountFetch ongoingDisputes;                   // DisputeService::listMine(1, "ONGOING")'s total
        std::function<void()> refreshPending;         // PendingTestsService::refresh (optional)
        std::function<bool()> dailyTests;             // the "daily_tests" switch (none: off)
        std::function<QDateTime(QDateTime)> onServer; // ServerClock::onServer (none: unchanged)
        PickScope pickScope;                          // showTestScopePicker (none: nothing opens)
        ToNamed toNamed;                              // NavigationService::toNamed
        Clock* clock = nullptr;                       // the page's clock (none: the process clock)
        ServiceRegistry* registry = nullptr;          // where the resume watcher looks (none: process)

        // Everything from the registry: TestService and SpaceService (required), DisputeService,
        // PendingTestsService, FeatureFlagService and ServerClock when registered; navigation
        // through `navigator` (none: the installed one).
        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator = nullptr,
                                 Clock* clock = nullptr);
    };

    // What one load gives: the page's tests and, when the load had to find the scope's space,
    // that space's id.
    struct ListData
    {
        std::vector<qm::api::TestSummary> tests;
        std::optional<QString> foundScopeSpaceId;
        bool operator==(const ListData&) const = default;
    };

    // The named inputs of setScopeFilter; absent values clear scope type, id and label.
    struct ScopeFilter
    {
        std::optional<QString> type{};
        std::optional<QString> id{};
        std::optional<QString> label{};
        std::optional<QString> spaceId{};
        std::optional<QString> spaceName{};
    };

    // `arguments`: the route's arguments (used only when a map with text keys).
    TestsListController(Deps deps, QVariant arguments = {});
    ~TestsListController() override;

private:
    Deps _deps; // first: the members below read it as they are built

public:
    SavedFirst<ListData> list;

    // Filters and counts.
    Rx<qint64> disputes{0};
    Rx<QString> statusFilter{statusActive};
    Rx<QString> progressFilter{progressTodo};
    Rx<std::optional<QString>> spaceFilter{std::nullopt};
    Rx<std::optional<QString>> scopeType{std::nullopt};
    Rx<std::optional<QString>> scopeId{std::nullopt};
    Rx<std::optional<QString>> scopeLabel{std::nullopt};
    Rx<std::optional<QString>> spaceOnlyLabel{std::nullopt};

    // Derived: the loaded tests (empty while none), the load flags, the page error.
    Computed<std::vector<qm::api::TestSummary>> tests;
    Computed<std::optional<QString>> error;
    // The tests to draw after the space and progress filters (the daily switch and the time
    // are read whenever the filters or the tests change).
    Computed<std::vector<qm::api::TestSummary>> visibleTests;
    // Space id and label over the loaded tests, in order of first appearance; the last test of
    // a space names it; a missing label reads "Unknown space".
    Computed<std::vector<std::pair<QString, QString>>> spacesInView;
    // A scope type or a space-only label is set.
    Computed<bool> isNarrowed;

    // Plain values of the incoming scope.
    const std::optional<QString>& scopeSpaceId() const { return _scopeSpaceId; }
    const std::optional<QString>& scopeSpaceName() const { return _scopeSpaceName; }
    bool courseOfSpace() const { return _courseOfSpace; }
    // The incoming course while the scope space is still the incoming one, else none.
    std::optional<QString> scopeSpaceCourseId() const;
    // What the scope card reads: the scope label, else the space-only label, else "All scopes".
    QString scopeCardText() const;

    void onInit() override;
    // When the page is shown again: reload when stale and idle.
    void onShown();

    // Loads (afresh: forgets the shown tests first, so the saved copy of the new query shows).
    void load();
    void loadAfresh();
    void loadDisputeCount();

    void setStatusFilter(const QString& status);
    void setProgressFilter(const QString& progress);
    void setSpaceFilter(std::optional<QString> spaceId);
    void setScopeFilter(ScopeFilter filter);
    void clearScopeFilter();
    // "Show all": progress "ALL" and no space filter; status and scope stay.
    void showAll();

    // The scope card: the current space, then the picker; a picked scope becomes the filter.
    void pickScope();

    void openTest(const qm::api::TestSummary& summary);
    void createTest();
    void openDisputes();

    // What a row shows of a daily test: its lifecycle while daily tests are on; its line.
    std::optional<QString> dailyLifecycle(const qm::api::TestSummary& summary) const;
    std::optional<QString> dailyLine(const qm::api::TestSummary& summary) const;
    bool dailyTestsOn() const;
    // The server's present time (deadlines).
    QDateTime serverNow() const;

    // The scope text of a row: "Explicit selection" without a node type, else the type in
    // words ("Knowledge point"), with ": " and the title when there is one.
    static QString scopeLabelOf(const qm::api::TestSummary& summary);
    // The row's second line: space label, scope text and "<n> questions", joined by " · ".
    static QString rowDetailLine(const qm::api::TestSummary& summary);
    // The disputes button's tooltip ("Disputes", "1 dispute in progress", "3 disputes in
    // progress") and pill ("1".."9", "9+"; none for 0 or less).
    static QString disputesTooltip(qint64 count);
    static std::optional<QString> disputesPill(qint64 count);

private:
    void applyIncomingScope();
    [[nodiscard]] Job<> runLoad(bool afresh);
    [[nodiscard]] Job<> runDisputeCount();
    [[nodiscard]] Job<> runPickScope();
    QCoro::Task<ListData> fetch(CachePolicy policy);

    std::optional<QVariantMap> _incoming;
    std::optional<QString> _scopeSpaceId;
    std::optional<QString> _scopeSpaceName;
    bool _courseOfSpace = false;
    std::optional<QString> _courseId;
    Disposer _resumes;
};

} // namespace qm
