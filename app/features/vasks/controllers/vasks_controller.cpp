#include "app/features/vasks/controllers/vasks_controller.h"

#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/navigation/wayfinding_service.h"
#include "platform/state/registry.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

const QString kMiddleDot = QStringLiteral(" \u00B7 ");

bool vaskcTrue(const std::optional<bool>& flag) { return flag.value_or(false); }

// Archived for display: archived and not waiting.
bool vaskcArchived(const qm::api::VaskSummary& v) { return vaskcTrue(v.archived) && !vaskcTrue(v.waiting); }

bool vaskcRunsIt(const qm::api::VaskSummary& v)
{
    return v.role == QStringLiteral("OWNER") || v.role == QStringLiteral("COORDINATOR");
}

QString vaskcPlural(qint64 n, const QString& word)
{
    return QString::number(n) + u' ' + word + (n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

VasksController::Deps VasksController::Deps::fromRegistry(ServiceRegistry& registry, Navigator* navigator,
                                                          Clock* clock)
{
    Deps deps;
    const auto wayfinding = registry.find<WayfindingService>();
    deps.page = [wayfinding](qint64 page, CachePolicy policy) { return wayfinding->vasks(page, policy); };
    deps.open = [navigator](const QString& route) { NavigationService(navigator).toNamed(route); };
    deps.openForResult = [navigator](QString route) {
        return NavigationService(navigator).toNamedForResult(std::move(route));
    };
    deps.clock = clock;
    return deps;
}

VasksController::VasksController(Deps deps)
    : feed(
          *this, [this](CachePolicy policy) { return fetch(policy); }, deps.clock),
      vasks([this] {
          const auto& state = feed.value();
          return state.value ? state.value->vasks : std::vector<qm::api::VaskSummary>{};
      }),
      _deps(std::move(deps))
{}

void VasksController::onInit()
{
    feed.watchResumes();
    load();
}

void VasksController::onShown()
{
    courseLimit.set(coursesStep);
    feed.onShown();
}

void VasksController::load()
{
    ++_generation;
    feed.start();
}

QCoro::Task<VasksData> VasksController::fetch(CachePolicy policy)
{
    const qint64 wanted = feed.peek().value ? feed.peek().value->pagesLoaded : 1;
    *_pagesShown = wanted;
    return fetchPages(_deps.page, policy, wanted, _pagesShown);
}

QCoro::Task<VasksData>
VasksController::fetchPages(std::function<QCoro::Task<qm::api::VaskFeed>(qint64, CachePolicy)> page,
                            CachePolicy policy, qint64 pagesWanted, std::shared_ptr<const qint64> pagesShown)
{
    const qm::api::VaskFeed first = co_await page(0, policy);
    VasksData data;
    data.vasks = first.items.value_or(std::vector<qm::api::VaskSummary>{});
    // The first page keeps its own repeats out too.
    std::vector<qm::api::VaskSummary> unique;
    addNew(unique, data.vasks);
    data.vasks = std::move(unique);
    qint64 total = first.total.value_or(qint64(first.items ? first.items->size() : 0));
    qint64 i = 1;
    auto wanted = [pagesWanted, pagesShown] { return std::max(pagesWanted, pagesShown ? *pagesShown : 0); };
    for (; i < wanted() && i * pageSize < total; ++i) {
        try {
            const qm::api::VaskFeed next = co_await page(i, policy);
            addNew(data.vasks, next.items.value_or(std::vector<qm::api::VaskSummary>{}));
            if (next.total) total = *next.total;
        } catch (...) {
            break; // what came before stays
        }
    }
    data.pagesLoaded = i;
    data.serverTotal = total;
    data.minQuestionsPerTopic = first.minQuestionsPerTopic;
    if (first.archivedCount) {
        data.archivedCount = *first.archivedCount;
    } else {
        data.archivedCount = 0;
        for (const auto& v : data.vasks)
            if (vaskcArchived(v)) ++data.archivedCount;
    }
    co_return data;
}

void VasksController::addNew(std::vector<qm::api::VaskSummary>& list,
                             const std::vector<qm::api::VaskSummary>& page)
{
    QSet<QString> seen;
    bool seenAbsent = false;
    for (const auto& v : list) {
        if (v.id)
            seen.insert(*v.id);
        else
            seenAbsent = true;
    }
    for (const auto& v : page) {
        if (v.id) {
            if (seen.contains(*v.id)) continue;
            seen.insert(*v.id);
        } else {
            if (seenAbsent) continue;
            seenAbsent = true;
        }
        list.push_back(v);
    }
}

std::vector<qm::api::VaskSummary> VasksController::waitingVasks() const
{
    std::vector<qm::api::VaskSummary> out;
    for (const auto& v : vasks())
        if (vaskcTrue(v.waiting)) out.push_back(v);
    return out;
}

std::vector<qm::api::VaskSummary> VasksController::yourCourses() const
{
    std::vector<qm::api::VaskSummary> out;
    for (const auto& v : vasks())
        if (v.kind == QStringLiteral("GROUP") && !vaskcTrue(v.waiting) && !vaskcArchived(v)) out.push_back(v);
    return out;
}

std::vector<qm::api::VaskSummary> VasksController::visibleCourses() const
{
    std::vector<qm::api::VaskSummary> out = yourCourses();
    const std::size_t limit = std::size_t(std::max(0, courseLimit()));
    if (out.size() > limit) out.resize(limit);
    return out;
}

std::vector<qm::api::VaskSummary> VasksController::yourClasses() const
{
    std::vector<qm::api::VaskSummary> out;
    for (const auto& v : vasks())
        if ((v.kind == QStringLiteral("CLASS") || v.kind == QStringLiteral("PROVIDER_CLASS")) &&
                                      vaskcRunsIt(v) && !vaskcTrue(v.waiting) && !vaskcArchived(v))
            out.push_back(v);
    return out;
}

std::vector<qm::api::VaskSummary> VasksController::yourInstitutions() const
{
    std::vector<qm::api::VaskSummary> out;
    for (const auto& v : vasks())
        if (v.kind == QStringLiteral("INSTITUTION") && vaskcRunsIt(v) && !vaskcArchived(v)) out.push_back(v);
    return out;
}

std::vector<qm::api::VaskSummary> VasksController::alsoIn() const
{
    std::vector<qm::api::VaskSummary> out;
    for (const auto& v : vasks())
        if (v.kind != QStringLiteral("GROUP") && !vaskcRunsIt(v) && !vaskcTrue(v.waiting) &&
                                     !vaskcArchived(v))
            out.push_back(v);
    return out;
}

std::vector<qm::api::VaskSummary> VasksController::archivedVasks() const
{
    std::vector<qm::api::VaskSummary> out;
    for (const auto& v : vasks())
        if (vaskcArchived(v)) out.push_back(v);
    return out;
}

qint64 VasksController::archivedCount() const
{
    const auto& state = feed.value();
    return state.value ? state.value->archivedCount : 0;
}

bool VasksController::moreOnServer() const
{
    const auto& state = feed.value();
    return state.value && state.value->pagesLoaded * pageSize < state.value->serverTotal;
}

bool VasksController::hasMoreCourses() const
{
    return courseLimit() < int(yourCourses().size()) || moreOnServer();
}

QString VasksController::coursesShowingLabel() const
{
    const qint64 n = qint64(yourCourses().size());
    const qint64 s = std::min<qint64>(courseLimit(), n);
    if (moreOnServer()) return QStringLiteral("Showing ") + QString::number(s);
    return QStringLiteral("Showing %1 of %2").arg(s).arg(n);
}

Job<> VasksController::seeMoreCoursesJob()
{
    if (loadingMore.peek()) co_return;
    courseLimit.set(courseLimit.peek() + coursesStep);
    loadingMore.set(true);
    const quint64 generation = _generation;
    try {
        while (true) {
            if (!feed.peek().value) break;
            VasksData data = *feed.peek().value;
            if (int(yourCourses().size()) >= courseLimit.peek()) break;
            if (data.pagesLoaded * pageSize >= data.serverTotal) break;
            auto asking = _deps.page(data.pagesLoaded, CachePolicy::standard);
            const qm::api::VaskFeed next = co_await std::move(asking);
            if (generation != _generation || !feed.peek().value) break; // a reload took over
            data = *feed.peek().value;
            data.pagesLoaded += 1;
            *_pagesShown = std::max(*_pagesShown, data.pagesLoaded);
            if (next.total) data.serverTotal = *next.total;
            const bool empty = !next.items || next.items->empty();
            if (!empty) addNew(data.vasks, *next.items);
            feed.setValue(std::move(data));
            if (empty) break;
        }
    } catch (...) {
        // Paging ends quietly.
    }
    loadingMore.set(false);
}

QString VasksController::roleLabel(const qm::api::VaskSummary& v)
{
    if (vaskcTrue(v.waiting)) return QStringLiteral("Waiting for approval");
    if (v.role == QStringLiteral("TUTOR")) return QStringLiteral("You teach here");
    if (v.role == QStringLiteral("OWNER")) return QStringLiteral("You run this");
    if (v.role == QStringLiteral("COORDINATOR")) return QStringLiteral("Coordinator");
    return QStringLiteral("Member");
}

QString VasksController::kindLabel(const qm::api::VaskSummary& v)
{
    if (!v.kind) return QString();
    if (*v.kind == QLatin1String("GROUP")) return QStringLiteral("Study group");
    if (*v.kind == QLatin1String("CLASS") || *v.kind == QLatin1String("PROVIDER_CLASS"))
        return QStringLiteral("Class");
    if (*v.kind == QLatin1String("INSTITUTION")) return QStringLiteral("School");
    return *v.kind;
}

std::optional<QString> VasksController::corpusLabel(const qm::api::VaskSummary& vask) const
{
    const auto& state = feed.value();
    return corpusLabelFor(vask, state.value ? state.value->minQuestionsPerTopic : std::nullopt);
}

std::optional<QString> VasksController::corpusLabelFor(const qm::api::VaskSummary& v, std::optional<qint64> m)
{
    if (!v.questionCount || !v.topicCount) return std::nullopt;
    const qint64 q = *v.questionCount;
    const qint64 t = *v.topicCount;
    const qint64 b = v.topicsBelowMinimum.value_or(0);
    if (t == 0) return QStringLiteral("No topics captured yet");
    QString stock;
    if (v.knowledgePointCount && v.knowledgePointsAtFloor && *v.knowledgePointCount > 0) {
        const qint64 kc = *v.knowledgePointCount;
        stock = QString::number(*v.knowledgePointsAtFloor) +
                QStringLiteral(" of ") + QString::number(kc) +
                               QStringLiteral(" point") + (kc == 1 ? QString() : QStringLiteral("s")) +
                                                               QStringLiteral(" at floor");
    } else if (!m) {
        stock = b != 0 ? QStringLiteral("%1 of %2 topics short").arg(b).arg(t)
                       : QStringLiteral("every topic stocked");
    } else {
        stock = b != 0 ? QStringLiteral("%1 of %2 topics under %3").arg(b).arg(t).arg(*m)
                       : QStringLiteral("all %1 topics at %2+").arg(t).arg(*m);
    }
    if (q == 0)
        return QStringLiteral("No questions yet") + kMiddleDot + vaskcPlural(t, QStringLiteral("topic"));
    // Whole percents from integers, halves away from zero.
    const qint64 vetted = v.vettedCount.value_or(0);
    const qint64 scaled = vetted * 200 + (vetted < 0 ? -q : q);
    const qint64 percent = scaled / (2 * q);
    return vaskcPlural(q, QStringLiteral("question")) + kMiddleDot + QString::number(percent) +
                       QStringLiteral("% vetted") + kMiddleDot + stock;
}

std::optional<QString> VasksController::routeFor(const std::optional<QString>& targetKey,
                                                 const QString& targetId)
{
    if (!targetKey) return std::nullopt;
    if (*targetKey == QLatin1String("group")) return Routes::groupDetailPath(targetId);
    if (*targetKey == QLatin1String("class")) return Routes::myClassPath(targetId);
    if (*targetKey == QLatin1String("institution")) return Routes::institutionDetailPath(targetId);
    if (*targetKey == QLatin1String("providerClass")) return Routes::enrolments;
    return std::nullopt;
}

bool VasksController::canOpen(const qm::api::VaskSummary& v)
{
    return v.targetId && routeFor(v.targetKey, *v.targetId).has_value();
}

Job<> VasksController::openJob(qm::api::VaskSummary vask)
{
    if (!canOpen(vask)) co_return;
    const QString route = *routeFor(vask.targetKey, *vask.targetId);
    if (vask.targetKey != QStringLiteral("class") || !_deps.openForResult) {
        if (_deps.open) _deps.open(route);
        co_return;
    }
    auto shown = _deps.openForResult(route);
    const std::optional<QVariant> result = co_await std::move(shown);
    if (result &&
        (result->toString() == QLatin1String("left") || result->toString() == QLatin1String("deleted")))
        load();
}

Job<> VasksController::openArchivedJob()
{
    if (!_deps.openForResult) co_return;
    auto shown = _deps.openForResult(Routes::groupsArchived);
    co_await std::move(shown);
    load();
}

void VasksController::openJoin() const
{
    if (_deps.open) _deps.open(Routes::programmes);
}

void VasksController::createGroup() const
{
    if (_deps.open) _deps.open(Routes::groupCreate);
}

} // namespace qm
