#include "app/features/vetting/controllers/vetting_queue_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/preferences/feature_switches.h"
#include "app/core/preferences/vetting_preference_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/study_bank/question_bank_service.h"
#include "app/core/vetting/question_difficulty_service.h"
#include "app/core/vetting/vetting_decision_sender.h"
#include "app/features/vetting/widgets/vetting_prompts.h"
#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/state/overlays.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcVettingQueue, "VettingQueueController")

const QString kApprove = QStringLiteral("APPROVE");
const QString kReject = QStringLiteral("REJECT");

std::optional<QString> vettingTextArgument(const QVariantMap& map, const QString& key)
{
    const auto found = map.constFind(key);
    if (found == map.constEnd() || !found->isValid() || found->isNull()) return std::nullopt;
    if (found->typeId() != QMetaType::QString)
        throw std::invalid_argument(
            QStringLiteral("The vetting queue argument \"%1\" is not a text.") .arg(key).toStdString());
    return found->toString();
}

QString bandName(const std::optional<QString>& value)
{
    if (!value) return {};
    if (*value == QLatin1String("EASY")) return QStringLiteral("Easy");
    if (*value == QLatin1String("MEDIUM")) return QStringLiteral("Medium");
    if (*value == QLatin1String("HARD")) return QStringLiteral("Hard");
    return *value;
}

QCoro::Task<QString> currentSpaceIdOf(std::shared_ptr<SpaceService> spaces)
{
    if (!spaces) throw std::runtime_error("No space service.");
    const qm::api::SpaceDetail space = co_await spaces->mySpace();
    if (!space.id || space.id->isEmpty()) throw std::runtime_error("The current space has no id.");
    co_return *space.id;
}

QCoro::Task<VettingQueueController::Rights> rightsOf(std::shared_ptr<AuthService> auth)
{
    if (!auth) throw std::runtime_error("No session.");
    co_await auth->fetchMe();
    VettingQueueController::Rights rights;
    rights.isAdmin = auth->isAdmin();
    rights.mayVet = auth->canVet();
    co_return rights;
}

QCoro::Task<VettingQueueController::Rights>
rightsOfSeam(std::function<QCoro::Task<std::pair<bool, bool>>()> fetch)
{
    auto asked = fetch();
    const std::pair<bool, bool> answer = co_await std::move(asked);
    VettingQueueController::Rights rights;
    rights.isAdmin = answer.first;
    rights.mayVet = answer.second;
    co_return rights;
}

std::optional<int> failureStatus(std::exception_ptr failure, const ApiError& mapped)
{
    try {
        std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& error) {
        if (const auto status = error.statusCode()) return status;
    } catch (...) {}
    return mapped.status;
}

} // namespace

// --- Arguments and switches -------------------------------------------------------------------

VettingQueueArgs VettingQueueArgs::fromVariant(const QVariant& arguments)
{
    VettingQueueArgs args;
    if (arguments.typeId() != QMetaType::QVariantMap) return args;
    const QVariantMap map = arguments.toMap();
    args.resourceId = vettingTextArgument(map, QStringLiteral("resourceId"));
    args.spaceId = vettingTextArgument(map, QStringLiteral("spaceId"));
    args.courseId = vettingTextArgument(map, QStringLiteral("courseId"));
    args.disciplineId = vettingTextArgument(map, QStringLiteral("disciplineId"));
    const QVariant none = map.value(QStringLiteral("inNoDiscipline"));
    args.inNoDiscipline = none.typeId() == QMetaType::Bool && none.toBool();
    args.vettingCourseId = vettingTextArgument(map, QStringLiteral("vettingCourseId"));
    args.title = vettingTextArgument(map, QStringLiteral("title"));
    args.courseLabel = vettingTextArgument(map, QStringLiteral("courseLabel"));
    args.difficultyChecks = vettingTextArgument(map, QStringLiteral("difficultyChecks"));
    return args;
}

VettingSwitches VettingSwitches::fromRegistry(ServiceRegistry* registry)
{
    VettingSwitches switches;
    switches.filters = vettingFiltersEnabled(registry);
    switches.checks = difficultyChecksEnabled(registry);
    switches.evidence = difficultyEvidenceEnabled(registry);
    switches.pointMoves = vettingPointMovesEnabled(registry);
    switches.optionRuling = disputeOptionRulingEnabled(registry);
    return switches;
}

VettingQueueController::Deps VettingQueueController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                        Navigator* navigator, Clock* clock)
{
    Deps deps;
    deps.bank = registry.find<QuestionBankService>();
    deps.difficulty = registry.findOrNull<QuestionDifficultyService>();
    deps.sender = registry.findOrNull<VettingDecisionSender>();
    // Without the app-wide sender (a registry of its own), the queue gets one of its own.
    if (!deps.sender) deps.sender = std::make_shared<VettingDecisionSender>(deps.bank, clock);
    if (const auto seam = registry.findOrNull<VettingSessionSeam>()) {
        deps.currentSpaceId = seam->currentSpaceId;
        const auto rights = seam->fetchRights;
        deps.fetchRights = [rights] { return rightsOfSeam(rights); };
        deps.cachedMayVet = seam->cachedMayVet;
        deps.canVerifyDirectory = seam->canVerifyDirectory;
    } else {
        // Without a session service the queue still opens: the space queue then fails to load and
        // the user counts as no administrator.
        const auto spaces = registry.findOrNull<SpaceService>();
        deps.currentSpaceId = [spaces] { return currentSpaceIdOf(spaces); };
        const auto auth = registry.findOrNull<AuthService>();
        deps.fetchRights = [auth] { return rightsOf(auth); };
        deps.cachedMayVet = [auth] { return auth && auth->canVet(); };
        deps.canVerifyDirectory = [auth] { return auth && auth->canVerifyDirectory(); };
    }
    deps.showUndo = [](const QString& title, std::function<void()> onUndo, const QString& tag) {
        showUndoSnackbar(title, std::move(onUndo), tag);
    };
    deps.askVerdict = [](VettingQuestion question) { return askExplanationVerdict(std::move(question)); };
    QPointer<Navigator> nav(navigator);
    deps.toNamed = [nav](const QString& path) {
        if (nav) nav->push(path);
    };
    deps.clock = clock;
    deps.switches = VettingSwitches::fromRegistry(&registry);
    return deps;
}

// --- Creation and life cycle ------------------------------------------------------------------

VettingQueueController::VettingQueueController(Deps deps, VettingQueueArgs arguments)
    : args(std::move(arguments)),
      filtersEnabled(deps.switches.filters),
      checksEnabled(deps.switches.checks),
      evidenceEnabled(deps.switches.evidence),
      pointMovesEnabled(deps.switches.pointMoves),
      optionRulingEnabled(deps.switches.optionRuling),
      _deps(std::move(deps))
{
    checksOnly.set(args.difficultyChecks == QStringLiteral("ONLY") && checksApply());
    layout.set(_deps.preferences ? _deps.preferences->layout() : PlayerLayout(PlayerLayout::continuous));
}

VettingQueueController::~VettingQueueController() = default;

QString VettingQueueController::title() const
{
    return args.title && !args.title->isEmpty() ? *args.title : QStringLiteral("Vetting queue");
}

void VettingQueueController::onInit()
{
    launch(load(), lcVettingQueue(), QStringLiteral("load the vetting queue"));
    launch(resolveManageGate(), lcVettingQueue(), QStringLiteral("resolve the vetting rights"));
}

void VettingQueueController::onClose()
{
    // What is still held goes out now; the answers land in the sender.
    std::vector<std::pair<quint64, QString>> order;
    for (const auto& [id, pending] : _held)
        order.emplace_back(pending.order, id);
    std::sort(order.begin(), order.end());
    _held.clear();
    if (!_deps.sender) return;
    for (const auto& [n, id] : order)
        _deps.sender->sendNow(id);
}

void VettingQueueController::reload()
{
    launch(load(), lcVettingQueue(), QStringLiteral("reload the vetting queue"));
}

Job<> VettingQueueController::resolveManageGate()
{
    bool fetched = false;
    Rights rights;
    std::exception_ptr failure;
    try {
        auto asked = _deps.fetchRights();
        rights = co_await std::move(asked);
        fetched = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!fetched) {
        qCWarning(lcVettingQueue).noquote()
            << QStringLiteral("Failed to resolve the vetting-queue manage gate:")
                              << ApiErrorMapper::logSummary(failure);
        // A profile that cannot be read again takes the administrator's rights away, but the
        // right to vet stays as the profile already held it, so disputed questions keep their ruling.
        isAdmin.set(false);
        mayVet.set(_deps.cachedMayVet && _deps.cachedMayVet());
        co_return;
    }
    isAdmin.set(rights.isAdmin);
    mayVet.set(rights.mayVet);
}

// --- Loading ----------------------------------------------------------------------------------

std::optional<QString> VettingQueueController::checksParam() const
{
    if (!checksApply()) return std::nullopt;
    return checksOnly.peek() ? QStringLiteral("ONLY") : QStringLiteral("INCLUDE");
}

QCoro::Task<VettingBacklog> VettingQueueController::fetch(std::optional<QString> space,
                                                          std::optional<QString> checks, qint64 size) const
{
    if (!_deps.bank) throw std::runtime_error("No question bank.");
    VettingQuery query;
    query.size = size;
    if (filtersEnabled) {
        query.difficulty = difficultyFilter.peek();
        query.moduleId = topicFilterId.peek();
        query.subtopicId = subtopicFilterId.peek();
    }
    query.difficultyChecks = std::move(checks);
    if (isCourseQueue()) return _deps.bank->courseVettingQueue(*args.vettingCourseId, std::move(query));
    if (isDisciplineQueue()) {
        VettingDisciplineScope scope;
        scope.disciplineId = args.disciplineId;
        scope.inNoDiscipline = args.inNoDiscipline;
        scope.courseId = courseFilterId.peek();
        return _deps.bank->disciplineVettingQueue(std::move(scope), std::move(query));
    }
    VettingSpaceScope scope;
    scope.resourceId = args.resourceId;
    scope.courseId = args.courseId;
    return _deps.bank->vettingQueue(space.value_or(QString()), std::move(scope), std::move(query));
}

Job<> VettingQueueController::load()
{
    auto run = runLoad();
    co_await std::move(run);
}

Job<> VettingQueueController::runLoad()
{
    // Until this load's page is applied, no decision starts another load.
    ++_loadsRunning;
    // 1. What is held goes out first; its undo windows end.
    if (!_held.empty() && _deps.sender) {
        auto sent = _deps.sender->sendAll();
        co_await std::move(sent);
    }
    // 2. A new generation.
    const quint64 token = ++_loadToken;
    phase.set(VettingPhase::loading);
    loadError.set(std::nullopt);
    rejectedIds.set({});
    difficultyOutcomes.set({});
    difficultyConflicts.set({});
    const quint64 checksToken = ++_checksToken;
    // 3. The filter counts beside the page.
    std::optional<Job<>> facets;
    if (filtersEnabled) facets.emplace(loadFacets());
    // 4, 5. The checks parameter and the space.
    const std::optional<QString> checks = checksParam();
    std::exception_ptr failure;
    std::optional<VettingBacklog> page;
    std::optional<QString> space;
    try {
        if (!isCourseQueue() && !isDisciplineQueue()) {
            if (args.spaceId) {
                space = args.spaceId;
            } else {
                auto current = _deps.currentSpaceId();
                space = co_await std::move(current);
            }
        }
        _resolvedSpaceId = space;
    } catch (...) {
        failure = std::current_exception();
    }
    // 6. The check count.
    std::optional<Job<>> count;
    if (!failure) count.emplace(loadChecksCount(space, checksToken));
    // 7. The page.
    if (!failure) {
        try {
            auto fetched = fetch(space, checks, kPageSize);
            page = co_await std::move(fetched);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    --_loadsRunning;
    if (token == _loadToken) {
        if (page) {
            _settledCount = 0;
            totalWaiting.set(page->totalElements);
            if (checks == QStringLiteral("ONLY")) checksCount.set(page->totalElements);
            const bool any = !page->items.empty();
            questions.set(std::move(page->items));
            currentIndex.set(0);
            phase.set(any ? VettingPhase::ready : VettingPhase::empty);
            launch(loadPassages(), lcVettingQueue(), QStringLiteral("load the passages"));
        } else {
            loadError.set(ApiErrorMapper::map(failure).message);
            phase.set(VettingPhase::failed);
        }
    }
    // 10. The counts beside it.
    if (facets) co_await std::move(*facets);
    if (count) co_await std::move(*count);
}

Job<> VettingQueueController::loadChecksCount(std::optional<QString> space, quint64 token)
{
    if (token != _checksToken || !checksApply() || checksOnly.peek()) co_return;
    std::optional<VettingBacklog> page;
    try {
        auto fetched = fetch(space, QStringLiteral("ONLY"), 1);
        page = co_await std::move(fetched);
    } catch (...) {
        if (token != _checksToken) co_return;
        qCDebug(lcVettingQueue) << "Difficulty check count unavailable";
        checksCount.set(std::nullopt);
        co_return;
    }
    if (token != _checksToken) co_return;
    checksCount.set(page->totalElements);
}

Job<> VettingQueueController::loadPassages()
{
    std::vector<QString> wanted;
    for (const VettingQuestion& question : questions.peek()) {
        if (!question.stimulusId || question.stimulusId->isEmpty()) continue;
        const QString& id = *question.stimulusId;
        if (passages.peek().count(id) || std::find(wanted.begin(), wanted.end(), id) != wanted.end())
            continue;
        wanted.push_back(id);
    }
    for (const QString& id : wanted) {
        if (passages.peek().count(id)) continue;
        try {
            auto asked = _deps.bank->getStimulus(id);
            qm::api::StimulusDetail passage = co_await std::move(asked);
            passages.update([&](auto& all) { all[id] = std::move(passage); });
        } catch (...) {
            // A passage that cannot be read stays missing.
        }
    }
}

bool VettingQueueController::moreToCome() const
{
    return pagesOnServer() && totalWaiting.peek() > _settledCount;
}

bool VettingQueueController::settledHere(const VettingQuestion& question) const
{
    return difficultyOutcomes.peek().count(question.id) > 0 && !question.awaitsVetting() &&
           !question.difficultyCheck.has_value();
}

void VettingQueueController::nextPageIfDecided()
{
    if (isClosed() || _loadsRunning > 0 || !moreToCome() || !_held.empty()) return;
    for (const VettingQuestion& question : questions.peek()) {
        if (!rejectedIds.peek().contains(question.id) && !settledHere(question)) return;
    }
    reload();
}

// --- Filters ----------------------------------------------------------------------------------

Job<> VettingQueueController::reloadAfterFilter()
{
    _settledCount = 0;
    auto loading = load();
    co_await std::move(loading);
}

void VettingQueueController::setDifficulty(std::optional<QString> difficulty)
{
    if (difficulty == difficultyFilter.peek()) return;
    difficultyFilter.set(std::move(difficulty));
    launch(reloadAfterFilter(), lcVettingQueue(), QStringLiteral("filter the vetting queue"));
}

void VettingQueueController::setTopic(std::optional<QString> moduleId, std::optional<QString> subtopicId,
                                      std::optional<QString> subtopicTitle, std::optional<QString> topicTitle)
{
    if (moduleId == topicFilterId.peek() && subtopicId == subtopicFilterId.peek()) return;
    if (!moduleId) {
        clearTopic();
    } else {
        topicFilterId.set(moduleId);
        topicFilterTitle.set(topicTitle);
        subtopicFilterId.set(subtopicId);
        subtopicFilterTitle.set(subtopicId ? subtopicTitle : std::nullopt);
    }
    launch(reloadAfterFilter(), lcVettingQueue(), QStringLiteral("filter the vetting queue"));
}

void VettingQueueController::setChecksOnly(bool on)
{
    if (!checksApply() || on == checksOnly.peek()) return;
    checksOnly.set(on);
    launch(reloadAfterFilter(), lcVettingQueue(), QStringLiteral("filter the vetting queue"));
}

void VettingQueueController::clearFilters()
{
    if (!hasActiveFilters() && !checksOnly.peek()) return;
    difficultyFilter.set(std::nullopt);
    clearTopic();
    checksOnly.set(false);
    launch(reloadAfterFilter(), lcVettingQueue(), QStringLiteral("clear the vetting filters"));
}

void VettingQueueController::setCourseFilter(std::optional<QString> courseId, std::optional<QString> label)
{
    courseFilterId.set(std::move(courseId));
    courseFilterLabel.set(std::move(label));
    clearTopic();
    launch(reloadAfterFilter(), lcVettingQueue(), QStringLiteral("filter the vetting queue by course"));
}

QCoro::Task<std::vector<qm::api::DisciplineQueueCourseDto>>
VettingQueueController::filterCourses(QString query)
{
    const QString trimmed = query.trimmed();
    return _deps.bank->disciplineVettingCourses(
        args.disciplineId, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed));
}

void VettingQueueController::clearTopic()
{
    topicFilterId.set(std::nullopt);
    topicFilterTitle.set(std::nullopt);
    subtopicFilterId.set(std::nullopt);
    subtopicFilterTitle.set(std::nullopt);
}

bool VettingQueueController::hasActiveFilters() const
{
    return difficultyFilter().has_value() || topicFilterId().has_value() || subtopicFilterId().has_value();
}

bool VettingQueueController::hasAnyFilter() const
{
    return (filtersEnabled && hasActiveFilters()) || checksOnly();
}

QString VettingQueueController::activeFilterSummary() const
{
    QStringList parts;
    if (const auto& difficulty = difficultyFilter()) parts << bandName(difficulty);
    if (const auto& topic = topicFilterTitle()) {
        QString part = *topic;
        if (const auto& subtopic = subtopicFilterTitle()) part += QStringLiteral(" \u203a ") + *subtopic;
        parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

std::optional<QString> VettingQueueController::facetCourseId() const
{
    if (args.vettingCourseId) return args.vettingCourseId;
    if (isDisciplineQueue()) return courseFilterId();
    return args.courseId;
}

bool VettingQueueController::offersTopicFilter() const
{
    return filtersEnabled && facetCourseId().has_value() &&
           (!topicCounts().empty() || topicFilterId().has_value());
}

QString VettingQueueController::courseLabel() const
{
    const std::optional<QString> label = isDisciplineQueue() ? courseFilterLabel() : args.courseLabel;
    return label && !label->isEmpty() ? *label : QStringLiteral("this course");
}

void VettingQueueController::clearFacets()
{
    difficultyCounts.set({});
    topicCounts.set({});
    facetTotal.set(0);
    courseWaitingTotal.set(std::nullopt);
}

Job<> VettingQueueController::loadFacets()
{
    const quint64 token = ++_facetToken;
    const std::optional<QString> course = facetCourseId();
    if (!filtersEnabled || !course) {
        clearFacets();
        co_return;
    }
    const std::optional<QString> difficulty = difficultyFilter.peek();
    const std::optional<QString> topic = topicFilterId.peek();
    const bool subtopic = subtopicFilterId.peek().has_value();
    try {
        // Both go out at once.
        QCoro::Task<VettingFacets> first = _deps.bank->vettingFacets(*course, difficulty);
        std::optional<QCoro::Task<VettingFacets>> second;
        if (topic) second.emplace(_deps.bank->vettingFacets(*course, std::nullopt, topic));
        VettingFacets a = co_await std::move(first);
        std::optional<VettingFacets> b;
        if (second) b = co_await std::move(*second);
        if (token != _facetToken) co_return;
        topicCounts.set(a.topics);
        facetTotal.set(a.total);
        courseWaitingTotal.set(a.allDifficulties());
        if (subtopic)
            difficultyCounts.set({});
        else
            difficultyCounts.set(b ? b->byDifficulty : a.byDifficulty);
    } catch (...) {
        if (token != _facetToken) co_return;
        qCDebug(lcVettingQueue) << "Vetting filter counts unavailable";
        clearFacets();
    }
}

// --- Layout and navigation --------------------------------------------------------------------

void VettingQueueController::setLayout(PlayerLayout chosen)
{
    if (chosen == layout.peek()) return;
    layout.set(chosen);
    if (_deps.preferences)
        detach(_deps.preferences->setLayout(chosen), lcVettingQueue(), QStringLiteral("store the layout"));
}

std::optional<VettingQuestion> VettingQueueController::currentQuestion() const
{
    const auto& all = questions();
    if (all.empty()) return std::nullopt;
    const int index = std::clamp(currentIndex(), 0, int(all.size()) - 1);
    return all[std::size_t(index)];
}

void VettingQueueController::goTo(int index)
{
    const int count = int(questions.peek().size());
    currentIndex.set(count == 0 ? 0 : std::clamp(index, 0, count - 1));
}

// --- Decisions --------------------------------------------------------------------------------

void VettingQueueController::addTo(Rx<QSet<QString>>& set, const QString& id)
{
    if (set.peek().contains(id)) return;
    set.update([&](QSet<QString>& all) { all.insert(id); });
}

void VettingQueueController::dropFrom(Rx<QSet<QString>>& set, const QString& id)
{
    if (!set.peek().contains(id)) return;
    set.update([&](QSet<QString>& all) { all.remove(id); });
}

void VettingQueueController::replaceQuestion(
    const QString& id, const std::function<VettingQuestion(const VettingQuestion&)>& change)
{
    auto all = questions.peek();
    bool found = false;
    for (VettingQuestion& entry : all) {
        if (entry.id != id) continue;
        entry = change(entry);
        found = true;
    }
    if (found) questions.set(std::move(all));
}

void VettingQueueController::approve(const VettingQuestion& question)
{
    launch(approveJob(question), lcVettingQueue(), QStringLiteral("approve a question"));
}

Job<> VettingQueueController::approveJob(VettingQuestion question)
{
    if (busyIds.peek().contains(question.id) || isHeld(question.id)) co_return;
    if (question.explanationAwaitsReview() && !explanationVerdictFor(question) && _deps.askVerdict) {
        auto asked = _deps.askVerdict(question);
        const std::optional<QString> verdict = co_await std::move(asked);
        if (!verdict) co_return;
        explanationVerdicts.update([&](auto& all) { all[question.id] = *verdict; });
    }
    decideWithUndo(question, kApprove);
}

void VettingQueueController::reject(const VettingQuestion& question) { decideWithUndo(question, kReject); }

void VettingQueueController::decideWithUndo(VettingQuestion question, QString decision)
{
    // 1. A second tap cannot make a second decision.
    if (!_deps.sender) return;
    if (busyIds.peek().contains(question.id) || isHeld(question.id) || _deps.sender->isHeld(question.id) ||
        _deps.sender->isSending(question.id))
        return;
    // 2. Where it stood, and the verdict that goes with it.
    const auto& all = questions.peek();
    int index = int(all.size());
    for (int i = 0; i < int(all.size()); ++i) {
        if (all[std::size_t(i)].id == question.id) {
            index = i;
            break;
        }
    }
    const bool wasListed = index < int(all.size());
    // Hand the decision to the sender first, so nothing changes when it refuses.
    VettingDecisionSender::Decision sent;
    sent.questionId = question.id;
    sent.decision = decision;
    sent.explanationDecision = explanationVerdictFor(question);
    sent.spaceId = spaceOf(question);
    VettingDecisionSender::Hooks hooks;
    hooks.owner = this;
    QPointer<VettingQueueController> self(this);
    const QString id = question.id;
    hooks.maySend = [self, id] { return self && !self->busyIds.peek().contains(id); };
    hooks.sending = [self, id] {
        if (!self) return;
        addTo(self->busyIds, id);
        self->_decisionsInFlight.insert(id);
        if (self->_held.count(id)) self->_sentHere.insert(id);
    };
    hooks.done = [self, id](bool accepted) {
        if (self) self->decisionDone(id, accepted);
    };
    if (!_deps.sender->hold(sent, hooks)) return;
    // 3, 4. The queue moves on.
    const bool left = moveOn(question, decision);
    if (!wasListed) index = int(questions.peek().size());
    // 5, 6. Held under its id.
    PendingDecision pending;
    pending.question = question;
    pending.decision = decision;
    pending.index = index;
    pending.leftQueue = left;
    pending.order = _nextOrder++;
    _held[id] = pending;
    _sentHere.remove(id);
    // 7. The undo notice.
    _noticeFor = id;
    if (_deps.showUndo) {
        const QString title =
            decision == kApprove ? QStringLiteral("Approved \u2014 marked expert-verified.")
                                 : QStringLiteral("Rejected \u2014 excluded from future tests.");
        _deps.showUndo(
            title,
            [self, id] {
                if (self) self->undo(id);
            },
            VettingDecisionSender::undoNoticeTag(id));
    }
}

bool VettingQueueController::moveOn(VettingQuestion question, QString decision)
{
    const bool approval = decision == kApprove;
    if (approval && question.difficultyCheck && checksApply()) {
        const std::optional<QString> verdict = explanationVerdictFor(question);
        replaceQuestion(question.id, [&](const VettingQuestion& entry) { return entry.approved(verdict); });
        return false;
    }
    auto all = questions.peek();
    std::erase_if(all, [&](const VettingQuestion& entry) { return entry.id == question.id; });
    ++_settledCount;
    if (approval) {
        questions.set(std::move(all));
        goTo(currentIndex.peek());
        if (questions.peek().empty()) phase.set(moreToCome() ? VettingPhase::loading : VettingPhase::empty);
    } else {
        all.push_back(question);
        questions.set(std::move(all));
        addTo(rejectedIds, question.id);
    }
    return true;
}

void VettingQueueController::decisionDone(const QString& questionId, bool accepted)
{
    // Only the decision's own request clears the busy mark: a decision refused because another
    // request about the question is on its way goes back to the queue and leaves that mark alone.
    if (_decisionsInFlight.remove(questionId)) dropFrom(busyIds, questionId);
    const auto found = _held.find(questionId);
    if (found == _held.end()) return;
    const PendingDecision pending = found->second;
    _held.erase(found);
    if (accepted) {
        _sentHere.insert(questionId);
        if (explanationVerdicts.peek().count(questionId))
            explanationVerdicts.update([&](auto& all) { all.erase(questionId); });
        nextPageIfDecided();
    } else {
        _sentHere.remove(questionId);
        putBack(pending);
    }
}

void VettingQueueController::putBack(const PendingDecision& pending)
{
    if (pending.leftQueue) _settledCount = std::max(0, _settledCount - 1);
    auto all = questions.peek();
    std::erase_if(all, [&](const VettingQuestion& entry) { return entry.id == pending.question.id; });
    dropFrom(rejectedIds, pending.question.id);
    const int at = std::clamp(pending.index, 0, int(all.size()));
    all.insert(all.begin() + at, pending.question);
    questions.set(std::move(all));
    phase.set(VettingPhase::ready);
    goTo(at);
}

void VettingQueueController::undo(const QString& questionId)
{
    const auto found = _held.find(questionId);
    if (found != _held.end() && _deps.sender->cancel(questionId)) {
        const PendingDecision pending = found->second;
        _held.erase(found);
        putBack(pending);
        return;
    }
    if (_sentHere.contains(questionId) || (_deps.sender && _deps.sender->isSending(questionId)))
        InfoNotice::show(QStringLiteral("That decision was already sent, so it can no longer be undone."));
}

void VettingQueueController::undoShownNotice()
{
    if (!_noticeFor) return;
    auto* layer = OverlayLayer::current();
    const std::optional<Notice> shown = layer ? layer->currentNotice() : std::nullopt;
    if (!shown || shown->tag != VettingDecisionSender::undoNoticeTag(*_noticeFor)) return;
    const QString id = *_noticeFor;
    layer->dismissNotice();
    undo(id);
}

std::optional<QString> VettingQueueController::explanationVerdictFor(const VettingQuestion& question) const
{
    const auto& all = explanationVerdicts();
    const auto found = all.find(question.id);
    if (found == all.end()) return std::nullopt;
    return found->second;
}

void VettingQueueController::setExplanationVerdict(const VettingQuestion& question, const QString& verdict)
{
    explanationVerdicts.update([&](auto& all) {
        const auto found = all.find(question.id);
        if (found != all.end() && found->second == verdict)
            all.erase(found);
        else
            all[question.id] = verdict;
    });
}

// --- Removals ---------------------------------------------------------------------------------

void VettingQueueController::requestRemoval(const VettingQuestion& question, QString reason,
                                            std::function<void(bool)> answered)
{
    launch(requestRemovalJob(question, std::move(reason), std::move(answered)), lcVettingQueue(),
           QStringLiteral("request a removal"));
}

Job<> VettingQueueController::requestRemovalJob(VettingQuestion question, QString reason,
                                                std::function<void(bool)> answered)
{
    auto answer = [&](bool made) {
        if (answered) answered(made);
    };
    if (reason.trimmed().isEmpty()) {
        NoticeService::error(QStringLiteral("Say why this question should be removed."));
        answer(false);
        co_return;
    }
    if (busyIds.peek().contains(question.id)) {
        answer(false);
        co_return;
    }
    addTo(busyIds, question.id);
    bool made = false;
    std::exception_ptr failure;
    try {
        auto sent = _deps.bank->requestRemoval(question.id, reason);
        co_await std::move(sent);
        made = true;
    } catch (...) {
        failure = std::current_exception();
    }
    dropFrom(busyIds, question.id);
    if (made) {
        addTo(removalRequested, question.id);
        NoticeService::success(QStringLiteral("Removal requested. An admin or supervisor will decide."));
    } else {
        NoticeService::error(ApiErrorMapper::map(failure).message);
    }
    answer(made);
}

void VettingQueueController::remove(const VettingQuestion& question)
{
    launch(removeJob(question), lcVettingQueue(), QStringLiteral("remove a question"));
}

Job<> VettingQueueController::removeJob(VettingQuestion question)
{
    if (busyIds.peek().contains(question.id)) co_return;
    // A held decision on it goes first: it would fail on the archived question.
    std::optional<PendingDecision> dropped;
    if (const auto held = _held.find(question.id); held != _held.end()) {
        dropped = held->second;
        _held.erase(held);
        _deps.sender->cancel(question.id);
    }
    addTo(busyIds, question.id);
    bool removed = false;
    std::exception_ptr failure;
    try {
        auto sent = _deps.bank->archiveQuestion(question.id);
        co_await std::move(sent);
        removed = true;
    } catch (...) {
        failure = std::current_exception();
    }
    dropFrom(busyIds, question.id);
    if (!removed) {
        NoticeService::error(ApiErrorMapper::map(failure).message);
        if (dropped) putBack(*dropped);
        co_return;
    }
    auto all = questions.peek();
    std::erase_if(all, [&](const VettingQuestion& entry) { return entry.id == question.id; });
    questions.set(std::move(all));
    goTo(currentIndex.peek());
    dropFrom(rejectedIds, question.id);
    if (questions.peek().empty()) phase.set(VettingPhase::empty);
    NoticeService::success(QStringLiteral("Removed from this space."));
}

bool VettingQueueController::isRemovalPending(const VettingQuestion& question) const
{
    return question.pendingRemoval || removalRequested().contains(question.id);
}

bool VettingQueueController::canDecideRemovals() const
{
    return _deps.canVerifyDirectory && _deps.canVerifyDirectory();
}

void VettingQueueController::openRemovalRequests()
{
    if (_deps.toNamed) _deps.toNamed(Routes::adminQuestionRemovals);
}

// --- Editing and disputes ---------------------------------------------------------------------

bool VettingQueueController::mayEdit(const VettingQuestion& question) const
{
    return isAdmin() || question.canEdit || question.canProposeFix;
}

bool VettingQueueController::editIsProposal(const VettingQuestion& question) const
{
    return !isAdmin() && !question.canEdit && question.canProposeFix;
}

void VettingQueueController::openForEdit(const VettingQuestion& question)
{
    if (_deps.toNamed) _deps.toNamed(Routes::questionDetailPath(question.id, spaceOf(question)));
}

bool VettingQueueController::sendsToDisputeRuling(const VettingQuestion& question) const
{
    return optionRulingEnabled && mayVet() && question.waitingDisputes > 0;
}

void VettingQueueController::ruleOnDispute(const VettingQuestion& question)
{
    if (_deps.toNamed) _deps.toNamed(Routes::smeQueueForQuestion(question.id));
}

QString VettingQueueController::disputedByLabel(const VettingQuestion& question)
{
    return QStringLiteral("Disputed by %1 %2")
                              .arg(question.waitingDisputes)
                              .arg(question.waitingDisputes == 1 ? QStringLiteral("student")
                                                                 : QStringLiteral("students"));
}

bool VettingQueueController::isRejected(const VettingQuestion& question) const
{
    return rejectedIds().contains(question.id);
}

VettingQueueController::CardsShared VettingQueueController::cardsShared() const
{
    return {rejectedIds(),
            busyIds(),
            difficultyBusy(),
            movingIds(),
            removalRequested(),
            explanationVerdicts(),
            difficultyOutcomes(),
            difficultyConflicts(),
            passages(),
            isAdmin(),
            checksApply(),
            optionRulingEnabled && mayVet(),
            courseLabel()};
}

VettingCardItem VettingQueueController::cardItem(const VettingQuestion& question, const CardsShared& shared)
{
    VettingCardItem item;
    item.question = question;
    const QString& id = question.id;
    item.rejected = shared.rejected.contains(id);
    item.busy = shared.busy.contains(id);
    item.isAdmin = shared.isAdmin;
    item.removalPending = question.pendingRemoval || shared.removalRequested.contains(id);
    item.disputeRuling = shared.ruling && question.waitingDisputes > 0;
    item.difficultyBusy = shared.difficultyBusy.contains(id);
    item.moving = shared.moving.contains(id);
    item.showsPanel = shared.checksApply && question.difficultyCheck.has_value();
    if (const auto found = shared.verdicts.find(id); found != shared.verdicts.end()) item.verdict = found->second;
    if (const auto found = shared.outcomes.find(id); found != shared.outcomes.end()) item.outcome = found->second;
    if (const auto found = shared.conflicts.find(id); found != shared.conflicts.end())
        item.conflict = found->second;
    if (question.stimulusId) {
        if (const auto found = shared.passages.find(*question.stimulusId); found != shared.passages.end())
            item.passage = found->second;
    }
    item.courseLabel = shared.courseLabel;
    return item;
}

VettingCardItem VettingQueueController::cardItem(const VettingQuestion& question) const
{
    return cardItem(question, cardsShared());
}

std::vector<VettingCardItem> VettingQueueController::cardItems() const
{
    // What the cards share is read once: inside a computed value every read of an observable
    // also records it again as a dependency, and a queue holds thousands of cards.
    const CardsShared shared = cardsShared();
    const std::vector<VettingQuestion>& all = questions();
    std::vector<VettingCardItem> items;
    items.reserve(all.size());
    for (const VettingQuestion& question : all)
        items.push_back(cardItem(question, shared));
    return items;
}

std::optional<QString> VettingQueueController::spaceOf(const VettingQuestion& question) const
{
    if (isCourseQueue()) return question.viaSpaceId;
    return _resolvedSpaceId;
}

// --- Difficulty -------------------------------------------------------------------------------

QString VettingQueueController::difficultyOutcomeLine(const qm::api::DifficultyCheckDto& check,
                                                      DifficultyDecision decision,
                                                      const qm::api::QuestionDifficultyDto& answer)
{
    const QString from = bandName(check.label);
    const QString to = answer.label ? bandName(answer.label) : bandName(check.measured);
    switch (decision) {
    case DifficultyDecision::undo:
        return QStringLiteral("Undone: back to ") + to +
                              QStringLiteral(". The app will not change this label by itself again.");
    case DifficultyDecision::change:
        return QStringLiteral("Changed from ") + from +
            QStringLiteral(" to ") + to +
                           QStringLiteral(" by you, just now. Tests made from now on treat it as ") + to +
                                          QStringLiteral("; tests already set keep their questions.");
    case DifficultyDecision::keep:
        break;
    }
    if (check.kind == QStringLiteral("POSSIBLE_FAULT"))
        return QStringLiteral("You said the key is right, with your reason.");
    const qint64 counted = check.studentsCounted.value_or(0);
    const qint64 until = qint64(std::ceil(double(counted) * 1.5));
    return QStringLiteral("Kept ") + from +
                          QStringLiteral(", with your reason. The check closes until ") +
                                         QString::number(until) + QStringLiteral(" students have answered.");
}

void VettingQueueController::decideDifficulty(const VettingQuestion& question, DifficultyDecision decision,
                                              std::optional<QString> note, std::function<void(bool)> answered)
{
    launch(decideDifficultyJob(question, decision, std::move(note), std::move(answered)), lcVettingQueue(),
           QStringLiteral("decide a difficulty check"));
}

Job<> VettingQueueController::decideDifficultyJob(VettingQuestion question, DifficultyDecision decision,
                                                  std::optional<QString> note,
                                                  std::function<void(bool)> answered)
{
    auto answer = [&](bool accepted) {
        if (answered) answered(accepted);
    };
    if (!_deps.difficulty || !question.difficultyCheck || !question.difficultyCheck->id) {
        answer(false);
        co_return;
    }
    if (decision != DifficultyDecision::change && note.value_or(QString()).trimmed().isEmpty()) {
        NoticeService::error(QStringLiteral("Say why: everyone who vets ") + courseLabel() +
                                            QStringLiteral(" will see it."));
        answer(false);
        co_return;
    }
    if (difficultyBusy.peek().contains(question.id)) {
        answer(false);
        co_return;
    }
    addTo(difficultyBusy, question.id);
    const qm::api::DifficultyCheckDto check = *question.difficultyCheck;
    std::optional<qm::api::QuestionDifficultyDto> result;
    std::exception_ptr failure;
    try {
        auto sent = _deps.difficulty->decide(question.id, *check.id, decision, note, spaceOf(question));
        result = co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    if (result) {
        dropFrom(difficultyBusy, question.id);
        settleDifficulty(question, *result, difficultyOutcomeLine(check, decision, *result), false);
        answer(true);
        co_return;
    }
    const ApiError mapped = ApiErrorMapper::map(failure);
    if (failureStatus(failure, mapped) == 409) {
        auto reread = rereadAfterConflict(question, mapped.message);
        co_await std::move(reread);
    } else {
        NoticeService::error(mapped.message);
    }
    dropFrom(difficultyBusy, question.id);
    answer(false);
}

void VettingQueueController::settleDifficulty(const VettingQuestion& question,
                                              const qm::api::QuestionDifficultyDto& answer,
                                              const QString& sentence, bool conflict)
{
    const auto& all = questions.peek();
    const auto entry =
        std::find_if(all.begin(), all.end(), [&](const auto& q) { return q.id == question.id; });
    const bool found = entry != all.end();
    const VettingQuestion before = found ? *entry : question;
    const VettingQuestion after =
        before.withDifficulty(answer.check, answer.label.value_or(before.difficulty));
    if (found) replaceQuestion(question.id, [&](const VettingQuestion&) { return after; });
    nextEvidence(question.id);
    evidence.update([&](auto& map) { map[question.id] = answer; });
    if (conflict) {
        difficultyConflicts.update([&](auto& map) { map[question.id] = sentence; });
    } else {
        if (difficultyConflicts.peek().count(question.id))
            difficultyConflicts.update([&](auto& map) { map.erase(question.id); });
        difficultyOutcomes.update([&](auto& map) { map[question.id] = sentence; });
    }
    if (before.difficultyCheck && !answer.check && checksCount.peek() && *checksCount.peek() > 0)
        checksCount.set(*checksCount.peek() - 1);
    if (conflict || !found) return;
    if (settledHere(after)) {
        ++_settledCount;
        nextPageIfDecided();
    }
}

Job<> VettingQueueController::rereadAfterConflict(VettingQuestion question, QString message)
{
    const QString line = message.endsWith(QLatin1Char('.')) ? message : message + QLatin1Char('.');
    NoticeService::error(line);
    const quint64 token = nextEvidence(question.id);
    std::optional<qm::api::QuestionDifficultyDto> now;
    try {
        auto read = _deps.difficulty->evidence(question.id, spaceOf(question));
        now = co_await std::move(read);
    } catch (...) {}
    if (_evidenceTokens[question.id] != token) co_return;
    if (now) {
        settleDifficulty(question, *now, line, true);
        co_return;
    }
    replaceQuestion(question.id, [](const VettingQuestion& entry) {
        return entry.withDifficulty(std::nullopt, entry.difficulty);
    });
    difficultyConflicts.update([&](auto& map) { map[question.id] = line; });
}

quint64 VettingQueueController::nextEvidence(const QString& questionId)
{
    return ++_evidenceTokens[questionId];
}

void VettingQueueController::loadEvidence(const VettingQuestion& question)
{
    if (!_deps.difficulty || evidenceLoading.peek().contains(question.id)) return;
    launch(loadEvidenceJob(question), lcVettingQueue(), QStringLiteral("load difficulty evidence"));
}

Job<> VettingQueueController::loadEvidenceJob(VettingQuestion question)
{
    const quint64 token = nextEvidence(question.id);
    addTo(evidenceLoading, question.id);
    if (evidenceErrors.peek().count(question.id))
        evidenceErrors.update([&](auto& map) { map.erase(question.id); });
    std::optional<qm::api::QuestionDifficultyDto> read;
    std::exception_ptr failure;
    try {
        auto asked = _deps.difficulty->evidence(question.id, spaceOf(question));
        read = co_await std::move(asked);
    } catch (...) {
        failure = std::current_exception();
    }
    if (_evidenceTokens[question.id] == token) {
        if (read)
            evidence.update([&](auto& map) { map[question.id] = *read; });
        else
            evidenceErrors.update(
                [&](auto& map) { map[question.id] = ApiErrorMapper::map(failure).message; });
    }
    dropFrom(evidenceLoading, question.id);
}

// --- Re-filing --------------------------------------------------------------------------------

bool VettingQueueController::showsFiledUnder(const VettingQuestion& question) const
{
    return pointMovesEnabled && !question.filedUnder.empty();
}

bool VettingQueueController::offersPointMove(const VettingQuestion& question) const
{
    return showsFiledUnder(question) && question.canMovePoint;
}

void VettingQueueController::openOutline(const VettingQuestion& question, const FiledPoint& point)
{
    outline.set(std::nullopt);
    outlineError.set(std::nullopt);
    pickedPointId.set(std::nullopt);
    outlineQuery.set(QString());
    outlineLoading.set(true);
    const quint64 token = ++_outlineToken;
    _outlineFor = std::make_pair(question.id, point.knowledgePointId);
    launch(openOutlineJob(question, point, token), lcVettingQueue(), QStringLiteral("load an outline"));
}

Job<> VettingQueueController::openOutlineJob(VettingQuestion question, FiledPoint point, quint64 token)
{
    std::optional<VettingOutline> read;
    std::exception_ptr failure;
    try {
        auto asked = _deps.bank->vettingOutline(question.id, point.knowledgePointId, spaceOf(question));
        read = co_await std::move(asked);
    } catch (...) {
        failure = std::current_exception();
    }
    // The picker shows only the newest outline: a late one of another opening is dropped.
    if (token != _outlineToken) co_return;
    if (read)
        outline.set(std::move(read));
    else
        outlineError.set(ApiErrorMapper::map(failure).message);
    outlineLoading.set(false);
}

std::vector<OutlineTopic> VettingQueueController::visibleOutline() const
{
    const auto& shown = outline();
    if (!shown) return {};
    return shown->search(outlineQuery());
}

bool VettingQueueController::mayMoveHere(const VettingQuestion& question) const
{
    return pickedPointId().has_value() && !movingIds().contains(question.id);
}

void VettingQueueController::moveToPicked(const VettingQuestion& question, const FiledPoint& point,
                                          std::function<void(bool)> answered)
{
    const std::optional<QString> picked = pickedPointId.peek();
    // The pick belongs to the outline of this filing place only.
    const bool sameOpening =
        _outlineFor && _outlineFor->first == question.id && _outlineFor->second == point.knowledgePointId;
    if (!picked || !sameOpening) {
        if (answered) answered(false);
        return;
    }
    launch(moveJob(question, point.knowledgePointId, *picked, std::move(answered)), lcVettingQueue(),
           QStringLiteral("move a question's point"));
}

void VettingQueueController::undoPointMove(const VettingQuestion& question, const FiledPoint& point,
                                           std::function<void(bool)> answered)
{
    if (!point.lastMove) {
        if (answered) answered(false);
        return;
    }
    launch(
        moveJob(question, point.knowledgePointId, point.lastMove->fromKnowledgePointId, std::move(answered)),
        lcVettingQueue(), QStringLiteral("undo a point move"));
}

Job<> VettingQueueController::moveJob(VettingQuestion question, QString from, QString to,
                                      std::function<void(bool)> answered)
{
    auto answer = [&](bool moved) {
        if (answered) answered(moved);
    };
    if (movingIds.peek().contains(question.id)) {
        answer(false);
        co_return;
    }
    addTo(movingIds, question.id);
    std::optional<std::vector<FiledPoint>> places;
    std::exception_ptr failure;
    try {
        auto sent = _deps.bank->moveQuestionPoint(question.id, from, to, spaceOf(question));
        places = co_await std::move(sent);
    } catch (...) {
        failure = std::current_exception();
    }
    dropFrom(movingIds, question.id);
    if (!places) {
        NoticeService::error(ApiErrorMapper::map(failure).message);
        answer(false);
        co_return;
    }
    replaceQuestion(question.id, [&](const VettingQuestion& entry) {
        VettingQuestion::Changes changes;
        changes.filedUnder = *places;
        return entry._copy(std::move(changes));
    });
    answer(true);
}

} // namespace qm
