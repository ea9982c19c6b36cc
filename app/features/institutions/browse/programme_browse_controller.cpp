#include "app/features/institutions/browse/programme_browse_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/directory_service.h"
#include "app/core/organisation/institutions/marketing_site_service.h"

#include <QSet>

namespace qm {

namespace {

const QString kFormedNotice = QStringLiteral("Enough students asked — the class is open and you are in.");

QString pbcMessage(std::exception_ptr failure) { return ApiErrorMapper::map(failure).message; }

} // namespace

QString classAskNotice(const qm::api::ClassRequestStatusDto& status)
{
    if (status.formed.value_or(false)) return kFormedNotice;
    const qint64 asked = status.supporters.value_or(0);
    const qint64 threshold = status.threshold.value_or(0);
    if (threshold != 0) return QStringLiteral("Noted. %1 of %2 so far.").arg(asked).arg(threshold);
    const QString start = QStringLiteral("Sent to the Quillmere team, who will publish it or let you know. ");
    if (asked <= 1) return start + QStringLiteral("You are the first to ask.");
    return start + QStringLiteral("%1 students have asked so far.").arg(asked);
}

ProgrammeBrowseDetailController::ProgrammeBrowseDetailController(Deps deps, QString type, QString node,
                                                                 QString programme,
                                                                 std::optional<QString> institution)
    : nodeType(std::move(type)),
      nodeId(std::move(node)),
      programmeId(std::move(programme)),
      institutionId(std::move(institution)),
      _deps(std::move(deps))
{}

void ProgrammeBrowseDetailController::onInit() { reload(); }

QCoro::Task<std::optional<qm::api::BrowseProgrammeDto>> ProgrammeBrowseDetailController::findProgramme()
{
    std::vector<qm::api::BrowseProgrammeDto> candidates;
    if (nodeType == QLatin1String("DEPARTMENT")) {
        const qm::api::DepartmentProgrammesDto answer =
            co_await _deps.directory->departmentProgrammes(nodeId);
        if (answer.department)
            candidates.insert(candidates.end(), answer.department->begin(), answer.department->end());
        if (answer.unfiled)
            candidates.insert(candidates.end(), answer.unfiled->begin(), answer.unfiled->end());
    } else {
        std::optional<QString> institution = institutionId;
        if (!institution && nodeType == QLatin1String("INSTITUTION")) institution = nodeId;
        if (!institution) co_return std::nullopt;
        candidates = co_await _deps.directory->institutionProgrammes(*institution);
    }
    for (const auto& candidate : candidates)
        if (candidate.programmeId == programmeId) co_return candidate;
    co_return std::nullopt;
}

QCoro::Task<std::vector<qm::api::BrowseClassDto>> ProgrammeBrowseDetailController::nodeClasses()
{
    if (nodeType == QLatin1String("INSTITUTION"))
        co_return co_await _deps.directory->institutionClasses(nodeId);
    if (nodeType == QLatin1String("DIVISION")) co_return co_await _deps.directory->divisionClasses(nodeId);
    co_return co_await _deps.directory->departmentClasses(nodeId);
}

Job<> ProgrammeBrowseDetailController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto find = findProgramme();
        const std::optional<qm::api::BrowseProgrammeDto> programme = co_await std::move(find);
        if (!programme) {
            error.set(notListed);
            rows.set({});
        } else {
            title.set(programme->title.value_or(QStringLiteral("Programme")));
            subtitle.set(programmeSubtitle(*programme));
            auto read = nodeClasses();
            std::vector<qm::api::BrowseClassDto> all = co_await std::move(read);
            std::vector<qm::api::BrowseClassDto> classes;
            for (const auto& klass : all)
                if (klass.programmeId == programmeId) classes.push_back(klass);
            const auto stages =
                programme->stages.value_or(std::vector<qm::api::BrowseProgrammeDtoStagesInner>{});
            hasStages.set(!stages.empty());
            std::vector<StageJoinRow> made;
            if (stages.empty()) {
                made.push_back(StageJoinRow{
                    std::nullopt, programme->title.value_or(QStringLiteral("This programme")), std::nullopt,
                                                            std::nullopt, optionsFor(classes, std::nullopt)});
            } else {
                for (const auto& stage : stages)
                    made.push_back(StageJoinRow{stage.stageId,
                                                stage.title.value_or(QStringLiteral("Stage")),
                                                                     stage.levelLabel, stage.semesterLabel,
                                                                     optionsFor(classes, stage.stageId)});
            }
            rows.set(std::move(made));
        }
    } catch (...) {
        error.set(pbcMessage(std::current_exception()));
    }
    loading.set(false);
}

Job<bool> ProgrammeBrowseDetailController::askForClass(QString level, QString semester)
{
    const QString trimmedLevel = level.trimmed();
    if (trimmedLevel.isEmpty()) {
        error.set(levelNeeded);
        co_return false;
    }
    if (asking.peek()) co_return false;
    const QString trimmedSemester = semester.trimmed();
    asking.set(true);
    error.set(std::nullopt);
    bool done = false;
    try {
        ClassRequestDetails details;
        details.levelLabel = trimmedLevel;
        if (!trimmedSemester.isEmpty()) details.semesterLabel = trimmedSemester;
        auto sent = _deps.directory->requestClass(nodeId, programmeId, details);
        const qm::api::ClassRequestStatusDto answer = co_await std::move(sent);
        if (answer.stageMissing.value_or(false)) {
            const qint64 asked = answer.supporters.value_or(1);
            QString notice = QStringLiteral("Noted. ") + trimmedLevel;
            if (!trimmedSemester.isEmpty()) notice += QLatin1Char(' ') + trimmedSemester;
            notice += QStringLiteral(" is not set up yet — ");
            notice += asked == 1 ? QStringLiteral("You are the first to ask")
                                 : QStringLiteral("%1 students have asked").arg(asked);
            notice += QStringLiteral(", and an administrator will add it.");
            NoticeService::success(notice);
        } else if (answer.formed.value_or(false)) {
            NoticeService::success(kFormedNotice);
        } else if (answer.supporters && answer.threshold) {
            NoticeService::success(
                QStringLiteral("Noted. %1 of %2 so far.").arg(*answer.supporters).arg(*answer.threshold));
        } else {
            NoticeService::success(classAskNotice(answer));
        }
        done = true;
    } catch (...) {
        error.set(pbcMessage(std::current_exception()));
    }
    if (done) co_await load();
    asking.set(false);
    co_return done;
}

Job<> ProgrammeBrowseDetailController::requestStage(std::optional<QString> stageId)
{
    if (asking.peek()) co_return;
    asking.set(true);
    error.set(std::nullopt);
    std::optional<QString> failure;
    try {
        ClassRequestDetails details;
        details.programmeStageId = stageId;
        auto sent = _deps.directory->requestClass(nodeId, programmeId, details);
        const qm::api::ClassRequestStatusDto answer = co_await std::move(sent);
        NoticeService::success(classAskNotice(answer));
    } catch (...) {
        failure = pbcMessage(std::current_exception());
    }
    co_await load();
    if (failure) error.set(failure);
    asking.set(false);
}

Job<> ProgrammeBrowseDetailController::loadSiteClass(QString spaceId)
{
    if (!_deps.marketing) co_return;
    siteSpaceId.set(spaceId);
    siteSwitch.set(std::nullopt);
    siteError.set(std::nullopt);
    siteLoading.set(true);
    try {
        auto read = _deps.marketing->siteClass(spaceId);
        SiteClassSwitch answer = co_await std::move(read);
        if (siteSpaceId.peek() != spaceId) co_return; // another class's sheet is open now
        siteSwitch.set(std::move(answer));
    } catch (...) {
        if (siteSpaceId.peek() != spaceId) co_return;
        siteError.set(pbcMessage(std::current_exception()));
    }
    siteLoading.set(false);
}

Job<> ProgrammeBrowseDetailController::setSiteShown(bool on)
{
    const std::optional<SiteClassSwitch> previous = siteSwitch.peek();
    if (!_deps.marketing || !previous || siteSaving.peek()) co_return;
    if (!previous->listable && !previous->switchedOn) co_return;
    if (on && !previous->listable) co_return;
    const QString spaceId = previous->spaceId;
    siteSaving.set(true);
    siteSwitch.set(previous->withSwitchedOn(on));
    try {
        auto sent = _deps.marketing->setSiteClass(spaceId, on);
        SiteClassSwitch answer = co_await std::move(sent);
        if (siteSpaceId.peek() == spaceId) siteSwitch.set(std::move(answer));
    } catch (...) {
        if (siteSpaceId.peek() == spaceId) siteSwitch.set(previous);
        NoticeService::error(pbcMessage(std::current_exception()));
    }
    siteSaving.set(false);
}

void ProgrammeBrowseDetailController::closeSite()
{
    siteSpaceId.set(std::nullopt);
    siteSwitch.set(std::nullopt);
    siteError.set(std::nullopt);
    siteLoading.set(false);
}

void ProgrammeBrowseDetailController::joinClass(const StageClassOption& option) const
{
    NavigationService(_deps.navigator).toNamed(Routes::classJoinPath(option.spaceId));
}

bool ProgrammeBrowseDetailController::offersSiteMenu() const
{
    return _deps.marketing && _deps.siteEnabled && _deps.siteEnabled() && _deps.canVerifyDirectory &&
           _deps.canVerifyDirectory();
}

QStringList ProgrammeBrowseDetailController::knownLevels() const
{
    std::vector<std::optional<QString>> values;
    for (const auto& row : rows())
        values.push_back(row.levelLabel);
    return distinct(values);
}

QStringList ProgrammeBrowseDetailController::knownSemesters() const
{
    std::vector<std::optional<QString>> values;
    for (const auto& row : rows())
        values.push_back(row.semesterLabel);
    return distinct(values);
}

QStringList ProgrammeBrowseDetailController::distinct(const std::vector<std::optional<QString>>& values)
{
    QStringList result;
    QSet<QString> seen;
    for (const auto& value : values) {
        if (!value) continue;
        const QString trimmed = value->trimmed();
        if (trimmed.isEmpty()) continue;
        const QString key = trimmed.toLower();
        if (seen.contains(key)) continue;
        seen.insert(key);
        result << trimmed;
    }
    return result;
}

std::optional<QString>
ProgrammeBrowseDetailController::programmeSubtitle(const qm::api::BrowseProgrammeDto& programme)
{
    QStringList parts;
    if (programme.code && !programme.code->isEmpty()) parts << *programme.code;
    if (programme.edition && !programme.edition->isEmpty()) parts << *programme.edition;
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

std::vector<StageClassOption>
ProgrammeBrowseDetailController::optionsFor(const std::vector<qm::api::BrowseClassDto>& classes,
                                            const std::optional<QString>& stageId)
{
    std::vector<StageClassOption> options;
    for (const auto& klass : classes) {
        if (klass.stageId != stageId || !klass.spaceId) continue;
        options.push_back(StageClassOption{
            *klass.spaceId, klass.title.value_or(QStringLiteral("Class")),
                                                 klass.approvalRequired.value_or(false), klass.academicPeriod,
                                                 klass.joinable.value_or(true)});
    }
    return options;
}

} // namespace qm
