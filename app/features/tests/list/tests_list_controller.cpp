#include "app/features/tests/list/tests_list_controller.h"

#include "app/core/attempts/dispute_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/server_clock.h"
#include "app/core/test_review/daily_tests.h"
#include "app/core/test_review/pending_tests_service.h"
#include "app/core/test_review/test_service.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/model/test_summary_audience_enum.h"
#include "quillmere_api_client/model/test_summary_scope_node_type_enum.h"

#include <QLoggingCategory>
#include <QMetaType>
#include <QStringList>
#include <QVariantHash>

#include <algorithm>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcTestsList, "qm.tests.list")

const QString kTlScopeSpaceId = QStringLiteral("scopeSpaceId");
const QString kTlScopeSpaceName = QStringLiteral("scopeSpaceName");
const QString kTlCourseOfSpace = QStringLiteral("courseOfSpace");
const QString kTlScopeId = QStringLiteral("scopeId");
const QString kTlScopeType = QStringLiteral("scopeType");
const QString kTlScopeLabel = QStringLiteral("scopeLabel");
const QString kTlProgressFilter = QStringLiteral("progressFilter");
const QString kTlAllScopes = QStringLiteral("All scopes");
const QString kTlSeparator = QStringLiteral(" · ");

// The arguments when they are a map with text keys.
std::optional<QVariantMap> tlIncoming(const QVariant& arguments)
{
    if (arguments.metaType() == QMetaType::fromType<QVariantMap>()) return arguments.toMap();
    if (arguments.metaType() == QMetaType::fromType<QVariantHash>()) {
        QVariantMap map;
        const QVariantHash hash = arguments.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            map.insert(it.key(), it.value());
        return map;
    }
    return std::nullopt;
}

// A text argument; any other type counts as absent.
std::optional<QString> tlText(const QVariantMap& map, const QString& key)
{
    const auto it = map.constFind(key);
    if (it == map.cend() || it->metaType() != QMetaType::fromType<QString>()) return std::nullopt;
    return it->toString();
}

bool tlPresent(const std::optional<QString>& text) { return text && !text->isEmpty(); }

QCoro::Task<TestsListController::ListData> tlFetch(TestsListController::ListFetch listTests,
                                                   TestsListController::SpaceIdFetch mySpaceId,
                                                   ListTestsQuery query, bool findSpace, CachePolicy policy)
{
    TestsListController::ListData data;
    if (findSpace) {
        auto space = mySpaceId();
        QString id = co_await std::move(space);
        query.spaceId = id;
        data.foundScopeSpaceId = id;
    }
    auto page = listTests(std::move(query), policy);
    DecodedPage<qm::api::TestSummary> answer = co_await std::move(page);
    data.tests = std::move(answer.items);
    co_return data;
}

QCoro::Task<QString> tlMySpaceId(std::shared_ptr<SpaceService> spaces)
{
    auto call = spaces->mySpace();
    const qm::api::SpaceDetail space = co_await std::move(call);
    co_return space.id.value_or(QString());
}

QCoro::Task<qint64> tlOngoingDisputes(std::shared_ptr<DisputeService> disputes)
{
    auto call = disputes->listMine(1, TestsListController::ongoingDisputes);
    const DecodedPage<qm::api::DisputeSummary> page = co_await std::move(call);
    co_return page.total;
}

QCoro::Task<> tlRefreshPending(std::shared_ptr<PendingTestsService> pending)
{
    auto call = pending->refresh();
    co_await std::move(call);
}

TestsListController::Deps tlWithDefaults(TestsListController::Deps deps)
{
    if (!deps.dailyTests) deps.dailyTests = [] { return false; };
    if (!deps.onServer) deps.onServer = [](QDateTime device) { return device; };
    if (!deps.toNamed) deps.toNamed = [](const QString&, const QVariant&) {};
    return deps;
}

} // namespace

TestsListController::Deps TestsListController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                  Navigator* navigator, Clock* clock)
{
    Deps deps;
    deps.clock = clock;
    deps.registry = &registry;
    auto tests = registry.find<TestService>();
    deps.listTests = [tests](ListTestsQuery query, CachePolicy policy) {
        return tests->listTests(std::move(query), policy);
    };
    auto spaces = registry.find<SpaceService>();
    deps.mySpaceId = [spaces] { return tlMySpaceId(spaces); };
    if (auto disputes = registry.findOrNull<DisputeService>())
        deps.ongoingDisputes = [disputes] { return tlOngoingDisputes(disputes); };
    if (auto pending = registry.findOrNull<PendingTestsService>())
        deps.refreshPending = [pending] {
            detach(tlRefreshPending(pending), lcTestsList(), QStringLiteral("pending tests refresh"));
        };
    ServiceRegistry* where = &registry;
    deps.dailyTests = [where] { return dailyTestsEnabled(nullptr, where); };
    if (auto serverClock = registry.findOrNull<ServerClock>())
        deps.onServer = [serverClock](QDateTime device) { return serverClock->onServer(device); };
    deps.pickScope = [where](TestScopePickerInputs inputs) {
        return showTestScopePicker(nullptr, where, std::move(inputs));
    };
    const NavigationService navigation(navigator);
    deps.toNamed = [navigation](const QString& route, const QVariant& arguments) {
        navigation.toNamed(route, arguments);
    };
    return deps;
}

TestsListController::TestsListController(Deps deps, QVariant arguments)
    : _deps(tlWithDefaults(std::move(deps))),
      list(
          *this, [this](CachePolicy policy) { return fetch(policy); }, _deps.clock),
      tests([this] {
          const ListData* data = list().get();
          return data ? data->tests : std::vector<qm::api::TestSummary>{};
      }),
      error([this]() -> std::optional<QString> {
          const auto& state = list();
          if (!state.error) return std::nullopt;
          return state.error->message;
      }),
      visibleTests([this] {
          const std::vector<qm::api::TestSummary> loaded = tests();
          const std::optional<QString> space = spaceFilter();
          const QString progress = progressFilter();
          const bool daily = dailyTestsOn();
          const QDateTime now = serverNow();
          std::vector<qm::api::TestSummary> shown;
          for (const auto& test : loaded) {
              if (space && test.spaceId != *space) continue;
              if (progress == progressTodo) {
                  if (!stillToSit(test, daily, now)) continue;
              } else if (progress == progressDone) {
                  if (test.attempted != true) continue;
              }
              shown.push_back(test);
          }
          return shown;
      }),
      spacesInView([this] {
          std::vector<std::pair<QString, QString>> spaces;
          for (const auto& test : tests()) {
              if (!test.spaceId) continue;
              const QString label = test.spaceLabel.value_or(unknownSpace);
              auto it = std::find_if(spaces.begin(), spaces.end(),
                                     [&](const auto& entry) { return entry.first == *test.spaceId; });
              if (it == spaces.end()) {
                  spaces.emplace_back(*test.spaceId, label);
              } else {
                  it->second = label;
              }
          }
          return spaces;
      }),
      isNarrowed([this] { return scopeType().has_value() || spaceOnlyLabel().has_value(); })
{
    _incoming = tlIncoming(arguments);
}

TestsListController::~TestsListController()
{
    if (_resumes) _resumes();
}

void TestsListController::onInit()
{
    _resumes = detail::watchAppResumes(_deps.registry, [this] { onShown(); });
    applyIncomingScope();
    load();
    loadDisputeCount();
    if (_deps.refreshPending) _deps.refreshPending();
}

void TestsListController::onShown()
{
    if (isClosed()) return;
    if (list.isStale() && !list.running()) load();
}

void TestsListController::applyIncomingScope()
{
    if (!_incoming) return;
    const QVariantMap& args = *_incoming;
    _scopeSpaceId = tlText(args, kTlScopeSpaceId);
    _scopeSpaceName = tlText(args, kTlScopeSpaceName);
    const auto course = args.constFind(kTlCourseOfSpace);
    _courseOfSpace =
        course != args.cend() && course->metaType() == QMetaType::fromType<bool>() && course->toBool();
    if (_courseOfSpace) _courseId = tlText(args, kTlScopeId);
    scopeType.set(tlText(args, kTlScopeType));
    scopeId.set(tlText(args, kTlScopeId));
    scopeLabel.set(tlText(args, kTlScopeLabel));
    if (_scopeSpaceId && !scopeType.peek())
        spaceOnlyLabel.set(_scopeSpaceName ? *_scopeSpaceName : oneVaskOnly);
    if (const auto progress = tlText(args, kTlProgressFilter)) progressFilter.set(*progress);
}

QCoro::Task<TestsListController::ListData> TestsListController::fetch(CachePolicy policy)
{
    // Read now, before anything waits: the coroutine below never touches the controller.
    const bool applies = scopeType.peek() && scopeId.peek() && !_courseOfSpace;
    ListTestsQuery query;
    query.size = pageSize;
    query.status = statusFilter.peek();
    if (progressFilter.peek() == progressTodo) query.attempted = false;
    query.spaceId = _scopeSpaceId;
    if (applies) {
        query.scopeType = scopeType.peek();
        query.scopeId = scopeId.peek();
    }
    const bool findSpace = applies && !_scopeSpaceId;
    return tlFetch(_deps.listTests, _deps.mySpaceId, std::move(query), findSpace, policy);
}

void TestsListController::load() { launch(runLoad(false), lcTestsList(), QStringLiteral("load")); }

void TestsListController::loadAfresh() { launch(runLoad(true), lcTestsList(), QStringLiteral("load")); }

Job<> TestsListController::runLoad(bool afresh)
{
    LoadOptions options;
    options.restart = afresh;
    auto run = list.load(std::move(options));
    co_await std::move(run);
    // A scope picked without a space keeps the space the load found for it.
    const ListData* data = list.peek().get();
    if (data && data->foundScopeSpaceId && !_scopeSpaceId) _scopeSpaceId = data->foundScopeSpaceId;
}

void TestsListController::loadDisputeCount()
{
    if (!_deps.ongoingDisputes) return;
    launch(runDisputeCount(), lcTestsList(), QStringLiteral("dispute count"));
}

Job<> TestsListController::runDisputeCount()
{
    try {
        auto call = _deps.ongoingDisputes();
        const qint64 count = co_await std::move(call);
        disputes.set(count);
    } catch (...) {
        // The count keeps its value.
    }
}

void TestsListController::setStatusFilter(const QString& status)
{
    statusFilter.set(status);
    loadAfresh();
}

void TestsListController::setProgressFilter(const QString& progress)
{
    const QString before = progressFilter.peek();
    progressFilter.set(progress);
    if ((before == progressTodo) != (progress == progressTodo)) loadAfresh();
}

void TestsListController::setSpaceFilter(std::optional<QString> spaceId)
{
    spaceFilter.set(std::move(spaceId));
}

void TestsListController::setScopeFilter(ScopeFilter filter)
{
    _courseOfSpace = false;
    spaceOnlyLabel.set(std::nullopt);
    if (filter.spaceId && filter.spaceId != _scopeSpaceId) {
        _scopeSpaceId = filter.spaceId;
        _scopeSpaceName = filter.spaceName;
    }
    scopeType.set(filter.type);
    scopeId.set(filter.id);
    scopeLabel.set(filter.label);
    loadAfresh();
}

void TestsListController::clearScopeFilter()
{
    _scopeSpaceId.reset();
    _scopeSpaceName.reset();
    setScopeFilter({});
}

void TestsListController::showAll()
{
    setProgressFilter(progressAll);
    setSpaceFilter(std::nullopt);
}

std::optional<QString> TestsListController::scopeSpaceCourseId() const
{
    if (!_incoming || !_scopeSpaceId) return std::nullopt;
    if (tlText(*_incoming, kTlScopeSpaceId) != _scopeSpaceId) return std::nullopt;
    return _courseId;
}

QString TestsListController::scopeCardText() const
{
    if (const auto label = scopeLabel()) return *label;
    if (const auto label = spaceOnlyLabel()) return *label;
    return kTlAllScopes;
}

void TestsListController::pickScope()
{
    if (!_deps.pickScope) return;
    launch(runPickScope(), lcTestsList(), QStringLiteral("scope picker"));
}

Job<> TestsListController::runPickScope()
{
    QString space;
    try {
        auto call = _deps.mySpaceId();
        space = co_await std::move(call);
    } catch (...) {
        co_return; // no current space: nothing opens
    }
    TestScopePickerInputs inputs;
    inputs.spaceId = space;
    inputs.startIn = _scopeSpaceId;
    if (_scopeSpaceId) inputs.startInLabel = _scopeSpaceName;
    inputs.startInCourseId = scopeSpaceCourseId();
    auto picker = _deps.pickScope(std::move(inputs));
    const std::optional<TestScopeSelection> picked = co_await std::move(picker);
    if (!picked) co_return;
    setScopeFilter({.type = picked->type,
                    .id = picked->id,
                    .label = picked->label,
                    .spaceId = picked->spaceId,
                    .spaceName = picked->spaceName});
}

void TestsListController::openTest(const qm::api::TestSummary& summary)
{
    if (!summary.id) return;
    _deps.toNamed(Routes::testDetailPath(*summary.id), {});
}

void TestsListController::createTest()
{
    if (scopeType.peek() && scopeId.peek() && _scopeSpaceId) {
        QVariantMap arguments{{kTlScopeType, *scopeType.peek()},
                              {kTlScopeId, *scopeId.peek()},
                              {kTlScopeSpaceId, *_scopeSpaceId}};
        arguments.insert(kTlScopeLabel, scopeLabel.peek() ? QVariant(*scopeLabel.peek()) : QVariant());
        _deps.toNamed(Routes::testCreate, arguments);
        return;
    }
    _deps.toNamed(Routes::testCreate, {});
}

void TestsListController::openDisputes() { _deps.toNamed(Routes::disputes, {}); }

bool TestsListController::dailyTestsOn() const { return _deps.dailyTests(); }

QDateTime TestsListController::serverNow() const
{
    Clock& clock = _deps.clock ? *_deps.clock : Clock::instance();
    return _deps.onServer(clock.now());
}

std::optional<QString> TestsListController::dailyLifecycle(const qm::api::TestSummary& summary) const
{
    if (!dailyTestsOn()) return std::nullopt;
    return summary.lifecycle;
}

std::optional<QString> TestsListController::dailyLine(const qm::api::TestSummary& summary) const
{
    if (!dailyLifecycle(summary)) return std::nullopt;
    return summaryDailyLine(summary, serverNow());
}

QString TestsListController::scopeLabelOf(const qm::api::TestSummary& summary)
{
    if (!summary.scopeNodeType) return explicitSelection;
    const QString wire = QString::fromLatin1(qm::api::wireName(*summary.scopeNodeType));
    QString word = wire.left(1) + wire.mid(1).toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
    if (tlPresent(summary.scopeNodeTitle)) word += QStringLiteral(": ") + *summary.scopeNodeTitle;
    return word;
}

QString TestsListController::rowDetailLine(const qm::api::TestSummary& summary)
{
    QStringList parts;
    if (tlPresent(summary.spaceLabel)) parts << *summary.spaceLabel;
    parts << scopeLabelOf(summary);
    parts << QString::number(summary.questionCount.value_or(0)) + QStringLiteral(" questions");
    return parts.join(kTlSeparator);
}

QString TestsListController::disputesTooltip(qint64 count)
{
    if (count == 0) return QStringLiteral("Disputes");
    return QString::number(count) + QStringLiteral(" dispute") + (count == 1 ? QString()
                                                                             : QStringLiteral("s")) +
                                                                      QStringLiteral(" in progress");
}

std::optional<QString> TestsListController::disputesPill(qint64 count)
{
    if (count <= 0) return std::nullopt;
    if (count > pillLimit) return QString::number(pillLimit) + QLatin1Char('+');
    return QString::number(count);
}

} // namespace qm
