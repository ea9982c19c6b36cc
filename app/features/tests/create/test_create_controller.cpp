#include "app/features/tests/create/test_create_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/server_clock.h"
#include "app/core/test_review/daily_tests.h"
#include "app/core/test_review/test_mix.h"
#include "app/core/test_review/test_service.h"
#include "app/features/tests/choose/test_created_navigation.h"
#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"
#include "platform/state/workers.h"

#include <QPointer>

#include <cmath>

namespace qm {

namespace {

const QString kCreateExamReserve = QStringLiteral("exam_reserve");
const QString kCreatePerStudentPapers = QStringLiteral("per_student_papers");
const QString kCreateNoCoordinator = QStringLiteral("NO_COORDINATOR");
const QString kCreateWholeCourse = QStringLiteral("Whole course");
constexpr int kCreateSecondsPerMinute = 60;
constexpr double kCreatePercent = 100.0;

QCoro::Task<QString> createcSpaceId(std::shared_ptr<SpaceService> spaces)
{
    const qm::api::SpaceDetail space = co_await spaces->mySpace();
    co_return space.id.value_or(QString());
}

std::vector<QString> createcList(const QSet<QString>& set, const QStringList& order)
{
    std::vector<QString> list;
    for (const QString& key : order)
        if (set.contains(key)) list.push_back(key);
    QStringList rest;
    for (const QString& key : set)
        if (!order.contains(key)) rest.append(key);
    rest.sort();
    for (const QString& key : rest)
        list.push_back(key);
    return list;
}

const QStringList& createcTypeOrder()
{
    static const QStringList order{QStringLiteral("MCQ"), QStringLiteral("SHORT_ANSWER"),
                                                                         QStringLiteral("THEORY")};
    return order;
}

} // namespace

TestCreateController::Deps TestCreateController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                    Navigator* navigator, Clock* clock)
{
    Deps deps;
    const auto tests = registry.find<TestService>();
    const auto spaces = registry.find<SpaceService>();
    const auto flags = registry.findOrNull<FeatureFlagService>();
    const auto groups = registry.findOrNull<GroupsService>();
    const auto serverClock = registry.findOrNull<ServerClock>();
    deps.preview = [tests](ScopePreviewQuery query) { return tests->previewScopeCount(std::move(query)); };
    deps.createScoped = [tests](ScopedTestDraft draft) { return tests->createScopedTest(std::move(draft)); };
    deps.createGroup = [tests](GroupTestDraft draft) { return tests->createGroupTest(std::move(draft)); };
    deps.mySpaceId = [spaces] { return createcSpaceId(spaces); };
    if (groups) deps.getGroup = [groups](QString id) { return groups->getGroup(std::move(id)); };
    deps.activeGroup = [spaces] { return spaces->activeGroup().value(); };
    if (flags) deps.flag = [flags](const QString& name) { return flags->isEnabled(name); };
    deps.serverNow = [serverClock, clock] {
        const QDateTime now = (clock ? *clock : Clock::instance()).now();
        return serverClock ? serverClock->onServer(now) : now;
    };
    QPointer<Navigator> nav(navigator);
    deps.openTest = [nav](const QString& testId) {
        replaceCreationPagesWith(nav ? nav.data() : Navigator::instance(), Routes::testDetailPath(testId));
    };
    deps.openChooser = [nav](const CuratedTestDraft& draft) {
        NavigationService(nav.data()).toNamed(Routes::chooseTestQuestions, QVariant::fromValue(draft));
    };
    deps.clock = clock;
    return deps;
}

TestCreateController::TestCreateController(Deps deps, QVariant arguments)
    : _deps(std::move(deps)),
      _arguments(arguments.typeId() == QMetaType::QVariantMap ? arguments.toMap() : QVariantMap())
{}

// --- Derived ---

bool TestCreateController::flagOn(const QString& name) const { return _deps.flag && _deps.flag(name); }

bool TestCreateController::inGroupSpace() const
{
    return _deps.activeGroup && _deps.activeGroup().has_value();
}

std::optional<QString> TestCreateController::groupName() const
{
    if (!_deps.activeGroup) return std::nullopt;
    const auto group = _deps.activeGroup();
    if (!group) return std::nullopt;
    return group->title;
}

bool TestCreateController::mixControlsOn() const { return flagOn(mixswitches::testMixControls); }

bool TestCreateController::hideCountsOn() const { return flagOn(mixswitches::hideQuestionCounts); }

bool TestCreateController::dailyAvailable() const
{
    return inGroupSpace() && forGroup() && canRunDailyTests() && flagOn(dailyTestsFlag);
}

bool TestCreateController::isDaily() const { return dailyAvailable() && daily(); }

bool TestCreateController::examAvailable() const
{
    return inGroupSpace() && forGroup() && examRights() && flagOn(kCreateExamReserve) && !isDaily();
}

std::optional<QString> TestCreateController::kind() const
{
    if (examAvailable() && exam()) return QStringLiteral("EXAM");
    return std::nullopt;
}

std::optional<QString> TestCreateController::examPool() const
{
    if (!kind()) return std::nullopt;
    return examAlso() ? QStringLiteral("ALSO") : QStringLiteral("ONLY");
}

bool TestCreateController::showSourceRow() const
{
    if (!mixControlsOn() || kind()) return false;
    return !inGroupSpace() || !forGroup() || (canPickSource() && !chooseQuestions());
}

std::optional<QString> TestCreateController::sourceModeToSend() const
{
    if (!showSourceRow()) return std::nullopt;
    return sourceMode();
}

bool TestCreateController::paperOptionsAvailable() const
{
    return inGroupSpace() && forGroup() && flagOn(kCreatePerStudentPapers);
}

bool TestCreateController::canSubmit() const
{
    return scopeType().has_value() && scopeId().has_value() && count() > 0;
}

bool TestCreateController::choosesQuestions() const { return forGroup() && (chooseQuestions() || isDaily()); }

std::optional<QString> TestCreateController::balancedLine() const
{
    if (!mixControlsOn() || !mix()) return std::nullopt;
    return bandList(bandSlots(*mix(), count()));
}

std::optional<qint64> TestCreateController::sharedPercent() const
{
    const auto& available = availableQuestions();
    if (!perStudent() || !available || *available == 0) return std::nullopt;
    const double share = double(std::min(count(), *available)) * kCreatePercent / double(*available);
    return qint64(std::round(share)); // halves away from zero
}

// --- Start ---

void TestCreateController::onInit()
{
    auto refresh = [this] { launch(refreshScopeCount(), QStringLiteral("the scope preview")); };
    scopeId.changes(lifetime(), [refresh](const std::optional<QString>&) { refresh(); });
    difficulties.changes(lifetime(), [refresh](const QSet<QString>&) { refresh(); });
    questionTypes.changes(lifetime(), [refresh](const QSet<QString>&) { refresh(); });
    sourceMode.changes(lifetime(), [refresh](const QString&) { refresh(); });
    for (Rx<bool>* watched :
         {&includeUnvetted, &excludeAttemptedByMembers, &forGroup, &perStudent, &exam, &examAlso})
        watched->changes(lifetime(), [refresh](const bool&) { refresh(); });
    if (mixControlsOn() || hideCountsOn())
        lifetime().add(debounce(
            count, [refresh](const qint64&) { refresh(); }, countQuiet,
            _deps.clock ? *_deps.clock : Clock::instance()));
    applyInitialScope();
    launch(loadExamRights(), QStringLiteral("the group rights"));
}

void TestCreateController::applyInitialScope()
{
    const QString space = _arguments.value(QStringLiteral("scopeSpaceId")).toString();
    const QString type = _arguments.value(QStringLiteral("scopeType")).toString();
    const QString id = _arguments.value(QStringLiteral("scopeId")).toString();
    if (space.isEmpty() || type.isEmpty() || id.isEmpty()) return;
    const QString label = _arguments.value(QStringLiteral("scopeLabel")).toString();
    setScope(type, id, label.isEmpty() ? type : label, space);
}

Job<> TestCreateController::loadExamRights()
{
    if (!_deps.getGroup || !_deps.activeGroup) co_return;
    const auto group = _deps.activeGroup();
    if (!group) co_return;
    try {
        auto fetched = _deps.getGroup(group->groupId);
        const qm::api::GroupDetail detail = co_await std::move(fetched);
        const bool otherCourse = detail.seatForAnotherCourse.value_or(false);
        seatForAnotherCourse.set(otherCourse);
        if (otherCourse) forGroup.set(false);
        if (flagOn(dailyTestsFlag)) {
            canRunDailyTests.set(detail.canRunDailyTests.value_or(false));
            _dailyCourse = DailyCourse{detail.courseId, group->spaceId, detail.courseTitle};
        }
        if (!flagOn(kCreateExamReserve) && !mixControlsOn()) co_return;
        const bool author = detail.canAuthorQuestions.value_or(false);
        examRights.set(author);
        canPickSource.set(author);
    } catch (...) {
        examRights.set(false);
        canPickSource.set(false);
    }
}

// --- Preview ---

void TestCreateController::clearSources()
{
    sources.set({});
    if (sourceMode.peek() != blend) sourceMode.set(blend);
}

void TestCreateController::clearPreview()
{
    availableQuestions.set(std::nullopt);
    newForYou.set(std::nullopt);
    enough.set(std::nullopt);
    mix.set(std::nullopt);
    clearSources();
}

Job<> TestCreateController::refreshScopeCount()
{
    const auto type = scopeType.peek();
    const auto id = scopeId.peek();
    const auto space = scopeSpaceId.peek();
    if (!type || !id || !space) {
        clearPreview();
        co_return;
    }
    const bool mixOn = mixControlsOn();
    const std::optional<qint64> requested =
        hideCountsOn() ? std::optional<qint64>(count.peek()) : std::nullopt;
    ScopePreviewQuery query;
    query.spaceId = *space;
    query.scopeType = *type;
    query.scopeId = *id;
    query.questionTypes = createcList(questionTypes.peek(), createcTypeOrder());
    query.difficulties = createcList(difficulties.peek(), Band::all());
    query.includeUnvetted = includeUnvetted.peek();
    query.excludeAttemptedByMembers =
        forGroup.peek() && excludeAttemptedByMembers.peek() && !perStudent.peek();
    untracked([&] {
        query.kind = kind();
        query.examPool = examPool();
    });
    if (mixOn) {
        query.sourceMode = sourceMode.peek();
        query.count = count.peek();
    }
    query.requested = requested;
    const auto stillCurrent = [this, type, id, requested] {
        return scopeType.peek() == type && scopeId.peek() == id && (!requested || count.peek() == *requested);
    };
    std::optional<ScopePreview> answer;
    try {
        auto asked = _deps.preview(std::move(query));
        answer = co_await std::move(asked);
    } catch (...) {
        // A failure clears the preview, unless a newer scope or count took over meanwhile.
    }
    if (!stillCurrent()) co_return;
    if (!answer) {
        clearPreview();
        co_return;
    }
    availableQuestions.set(answer->availableQuestions);
    newForYou.set(answer->newForYou);
    enough.set(requested ? answer->enough : std::nullopt);
    mix.set(mixOn ? answer->mix : std::nullopt);
    if (!mixOn || answer->sources.empty()) {
        clearSources();
        co_return;
    }
    sources.set(answer->sources);
    const QString mode = sourceMode.peek();
    if (mode != blend) {
        const auto option = sourceFor(answer->sources, mode);
        if (!option || !option->offered.value_or(false)) sourceMode.set(blend);
    }
}

// --- Operations ---

void TestCreateController::setScope(const QString& type, const QString& id, const QString& label,
                                    const QString& spaceId)
{
    scopeSpaceId.set(spaceId);
    scopeType.set(type);
    scopeLabel.set(label);
    scopeId.set(id);
}

void TestCreateController::toggleQuestionType(const QString& type)
{
    QSet<QString> types = questionTypes.peek();
    if (types.contains(type)) {
        if (types.size() == 1) return;
        types.remove(type);
    } else {
        types.insert(type);
    }
    questionTypes.set(types);
}

void TestCreateController::toggleDifficulty(const QString& band)
{
    QSet<QString> bands = difficulties.peek();
    if (bands.contains(band))
        bands.remove(band);
    else
        bands.insert(band);
    difficulties.set(bands);
}

void TestCreateController::setChooseQuestions(bool on)
{
    chooseQuestions.set(on);
    if (on) perStudent.set(false);
}

void TestCreateController::setDaily(bool on)
{
    daily.set(on);
    if (!on) return;
    chooseQuestions.set(true);
    perStudent.set(false);
    exam.set(false);
    if (!scopeId.peek() && _dailyCourse && _dailyCourse->courseId)
        setScope(courseType, *_dailyCourse->courseId,
                 _dailyCourse->title && !_dailyCourse->title->isEmpty() ? *_dailyCourse->title
                                                                        : kCreateWholeCourse,
                 _dailyCourse->spaceId);
}

void TestCreateController::setEndsAt(std::optional<QDateTime> time)
{
    const bool given = time.has_value();
    endsAt.set(std::move(time));
    if (given && error.peek() == endPassedMessage) error.set(std::nullopt);
}

bool TestCreateController::selectSource(const QString& mode)
{
    if (mode != blend) {
        const auto option = sourceFor(sources.peek(), mode);
        if (!option || !option->offered.value_or(false)) return false;
    }
    sourceMode.set(mode);
    return true;
}

QString TestCreateController::groupAwareError(std::exception_ptr failure) const
{
    const ApiError mapped = ApiErrorMapper::map(failure);
    if (!inGroupSpace() || !forGroup.peek()) return mapped.message;
    if (mapped.code == kCreateNoCoordinator) return noCoordinatorMessage;
    if (excludeAttemptedByMembers.peek() && mapped.message.toLower().contains(QStringLiteral("already")))
        return allAttemptedMessage;
    return mapped.message;
}

Job<> TestCreateController::runCreateTest(std::optional<QString> description, QString title)
{
    if (creating.peek() || created.peek()) co_return;
    bool ready = false;
    untracked([&] { ready = canSubmit(); });
    if (!ready) {
        error.set(pickScopeMessage);
        co_return;
    }
    creating.set(true);
    error.set(std::nullopt);
    bool groupTest = false;
    bool paperOptions = false;
    std::optional<QString> sendKind;
    std::optional<QString> sendPool;
    std::optional<QString> sendSource;
    untracked([&] {
        groupTest = inGroupSpace() && forGroup();
        paperOptions = paperOptionsAvailable();
        sendKind = kind();
        sendPool = examPool();
        sendSource = sourceModeToSend();
    });
    const std::optional<qint64> limit =
        timeLimitMinutes.peek()
            ? std::optional<qint64>(qint64(*timeLimitMinutes.peek()) * kCreateSecondsPerMinute)
            : std::nullopt;
    const std::vector<QString> types = createcList(questionTypes.peek(), createcTypeOrder());
    const std::vector<QString> bands = createcList(difficulties.peek(), Band::all());
    try {
        QString space = scopeSpaceId.peek().value_or(QString());
        if (space.isEmpty()) {
            auto asked = _deps.mySpaceId();
            space = co_await std::move(asked);
        }
        QString testId;
        if (groupTest) {
            GroupTestDraft draft;
            draft.spaceId = space;
            draft.title = title;
            draft.description = description;
            draft.scopeType = *scopeType.peek();
            draft.scopeId = *scopeId.peek();
            draft.timeLimitSeconds = limit;
            draft.revealAnswers = revealAnswers.peek();
            draft.questionTypes = types;
            draft.difficulties = bands;
            draft.count = count.peek();
            draft.includeUnvetted = includeUnvetted.peek();
            draft.excludeAttemptedByMembers = excludeAttemptedByMembers.peek();
            if (paperOptions && perStudent.peek()) draft.paperMode = QStringLiteral("PER_STUDENT");
            if (paperOptions && reviewAfterClose.peek()) draft.reviewPolicy = QStringLiteral("AFTER_CLOSE");
            draft.shuffleOptions = paperOptions && shuffleOptions.peek();
            draft.kind = sendKind;
            draft.examPool = sendPool;
            draft.sourceMode = sendSource;
            auto made = _deps.createGroup(std::move(draft));
            testId = co_await std::move(made);
        } else {
            ScopedTestDraft draft;
            draft.spaceId = space;
            draft.title = title;
            draft.description = description;
            draft.scopeType = *scopeType.peek();
            draft.scopeId = *scopeId.peek();
            draft.timeLimitSeconds = limit;
            draft.revealAnswers = revealAnswers.peek();
            draft.questionTypes = types;
            draft.difficulties = bands;
            draft.count = count.peek();
            draft.includeUnvetted = includeUnvetted.peek();
            draft.sourceMode = sendSource;
            auto made = _deps.createScoped(std::move(draft));
            testId = co_await std::move(made);
        }
        created.set(true);
        if (_deps.openTest) _deps.openTest(testId); // replaces this page: nothing after it
        co_return;
    } catch (...) {
        error.set(groupAwareError(std::current_exception()));
    }
    creating.set(false);
}

Job<> TestCreateController::runPickScope(PickScope picker)
{
    if (!picker || !_deps.mySpaceId) co_return;
    QString space;
    try {
        auto asked = _deps.mySpaceId();
        space = co_await std::move(asked);
    } catch (...) {
        co_return; // no space to pick in; the card stays as it was
    }
    TestScopePickerInputs inputs;
    inputs.spaceId = space;
    inputs.startIn = scopeSpaceId.peek();
    inputs.startInLabel = untrackedGroupName();
    if (scopeType.peek() == courseType) inputs.startInCourseId = scopeId.peek();
    auto picking = picker(std::move(inputs));
    const std::optional<TestScopeSelection> picked = co_await std::move(picking);
    if (picked) setScope(picked->type, picked->id, picked->label, picked->spaceId);
}

Job<> TestCreateController::runPickEndsAt(PickTime picker)
{
    if (!picker) co_return;
    auto picking = picker(endsAt.peek());
    const std::optional<QDateTime> picked = co_await std::move(picking);
    if (picked) setEndsAt(*picked);
}

Job<> TestCreateController::runLoadCurrentSpace()
{
    if (!_deps.mySpaceId) co_return;
    try {
        auto asked = _deps.mySpaceId();
        const QString space = co_await std::move(asked);
        currentSpaceId.set(space);
    } catch (...) {
        currentSpaceId.set(QString());
    }
}

std::optional<QString> TestCreateController::untrackedGroupName() const
{
    std::optional<QString> name;
    untracked([&] { name = groupName(); });
    return name;
}

void TestCreateController::openChooser(std::optional<QString> description, const QString& title)
{
    bool ready = false;
    bool dailyNow = false;
    bool paperOptions = false;
    std::optional<QString> sendKind;
    untracked([&] {
        ready = canSubmit();
        dailyNow = isDaily();
        paperOptions = paperOptionsAvailable();
        sendKind = kind();
    });
    if (!ready) {
        error.set(pickScopeMessage);
        return;
    }
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        error.set(needTitleMessage);
        return;
    }
    const auto end = endsAt.peek();
    if (dailyNow && end) {
        const QDateTime now = _deps.serverNow ? _deps.serverNow() : QDateTime::currentDateTimeUtc();
        if (!(*end > now)) {
            error.set(endPassedMessage);
            return;
        }
    }
    error.set(std::nullopt);
    CuratedTestDraft draft;
    draft.spaceId = scopeSpaceId.peek().value_or(QString());
    draft.scopeType = scopeType.peek();
    draft.scopeId = scopeId.peek();
    draft.scopeLabel = scopeLabel.peek().value_or(scopeType.peek().value_or(QString()));
    draft.count = count.peek();
    draft.title = trimmed;
    draft.description = description;
    if (timeLimitMinutes.peek())
        draft.timeLimitSeconds = qint64(*timeLimitMinutes.peek()) * kCreateSecondsPerMinute;
    draft.revealAnswers = revealAnswers.peek();
    draft.reviewAfterClose = (dailyNow || !paperOptions) ? false : reviewAfterClose.peek();
    draft.shuffleOptions = paperOptions ? shuffleOptions.peek() : false;
    draft.questionTypes = createcList(questionTypes.peek(), createcTypeOrder());
    draft.difficulties = createcList(difficulties.peek(), Band::all());
    draft.includeUnvetted = includeUnvetted.peek();
    draft.excludeAttemptedByMembers = excludeAttemptedByMembers.peek();
    draft.exam = sendKind.has_value();
    draft.examAlso = examAlso.peek();
    draft.daily = dailyNow;
    if (dailyNow && end) draft.endsAt = qm::api::Instant::fromQDateTime(*end);
    if (_deps.openChooser) _deps.openChooser(draft);
}

} // namespace qm
