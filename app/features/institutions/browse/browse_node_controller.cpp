#include "app/features/institutions/browse/browse_node_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/directory_service.h"
#include "app/core/organisation/institutions/institution_texts.h"
#include "app/core/organisation/institutions/institutions_service.h"
#include "app/core/session/auth_service.h"

#include <QVariantMap>

#include <algorithm>

namespace qm {

namespace {

constexpr int kForbidden = 403;
const QString kNodeVerifyNotice = QStringLiteral("Noted. We verify the entries most people are asking for.");

QString bncMessage(std::exception_ptr failure) { return ApiErrorMapper::map(failure).message; }

} // namespace

BrowseNodeController::BrowseNodeController(Deps deps, QString type, QString id,
                                           std::optional<QString> institutionId)
    : nodeType(std::move(type)), nodeId(std::move(id)), _deps(std::move(deps))
{
    if (institutionId)
        resolvedInstitutionId.set(institutionId);
    else if (nodeType == institutionType)
        resolvedInstitutionId.set(nodeId);
}

void BrowseNodeController::onInit() { reload(); }

Job<> BrowseNodeController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto status = _deps.directory->verificationStatus(nodeType, nodeId);
        qm::api::VerificationStatusDto read = co_await std::move(status);
        nodeName.set(read.name.value_or(QString()));
        verification.set(std::move(read));

        if (nodeType == institutionType) {
            auto kids = _deps.directory->institutionChildren(nodeId);
            children.set(co_await std::move(kids));
        } else if (nodeType == divisionType) {
            auto kids = _deps.directory->divisionChildren(nodeId);
            children.set(co_await std::move(kids));
        } else {
            children.set({});
        }

        std::vector<qm::api::BrowseClassDto> classes;
        if (nodeType == institutionType) {
            auto read = _deps.directory->institutionClasses(nodeId);
            classes = co_await std::move(read);
        } else if (nodeType == divisionType) {
            auto read = _deps.directory->divisionClasses(nodeId);
            classes = co_await std::move(read);
        } else {
            auto read = _deps.directory->departmentClasses(nodeId);
            classes = co_await std::move(read);
        }
        groups.set(groupByProgramme(classes));

        co_await loadProgrammes();
    } catch (...) {
        error.set(bncMessage(std::current_exception()));
    }
    loading.set(false);
}

QCoro::Task<PickerProgrammes> BrowseNodeController::programmes()
{
    PickerProgrammes result;
    if (nodeType == departmentType) {
        qm::api::DepartmentProgrammesDto answer = co_await _deps.directory->departmentProgrammes(nodeId);
        result.filedProgrammes = answer.department.value_or(std::vector<qm::api::BrowseProgrammeDto>{});
        result.unfiledProgrammes = answer.unfiled.value_or(std::vector<qm::api::BrowseProgrammeDto>{});
    } else if (nodeType == divisionType) {
        result.filedProgrammes = co_await _deps.directory->divisionProgrammes(nodeId);
    } else {
        const std::optional<QString> institution = resolvedInstitutionId.peek();
        if (institution)
            result.filedProgrammes = co_await _deps.directory->institutionProgrammes(*institution, true);
    }
    co_return result;
}

Job<> BrowseNodeController::loadProgrammes()
{
    const quint64 run = ++_programmeRun;
    programmesFailed.set(false);
    try {
        auto fetch = programmes();
        PickerProgrammes read = co_await std::move(fetch);
        if (run != _programmeRun) co_return; // a newer reload took over
        loadedProgrammes.set(std::move(read));
    } catch (...) {
        if (run != _programmeRun) co_return;
        loadedProgrammes.set(std::nullopt);
        programmesFailed.set(true);
    }
}

Job<> BrowseNodeController::addChild(QString name)
{
    if (!acceptsChildren() || adding.peek()) co_return;
    adding.set(true);
    error.set(std::nullopt);
    std::exception_ptr failure;
    try {
        if (nodeType == institutionType) {
            auto made = _deps.institutions->createDivision(nodeId, name);
            co_await std::move(made);
        } else {
            auto made = _deps.institutions->createDepartmentUnderDivision(nodeId, name);
            co_await std::move(made);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        NoticeService::success(name + QStringLiteral(" added."));
        co_await load();
    } else if (ApiErrorMapper::httpStatusOf(failure) == kForbidden) {
        co_await askForChild(name);
    } else {
        error.set(bncMessage(failure));
    }
    adding.set(false);
}

Job<> BrowseNodeController::askForChild(QString name)
{
    const QString askedType = nodeType == institutionType ? divisionType : departmentType;
    try {
        auto asked = _deps.directory->requestNode(name, askedType, nodeId);
        const qm::api::NodeRequestStatusDto answer = co_await std::move(asked);
        const qint64 askers = answer.askers.value_or(1);
        if (askers > 1)
            NoticeService::success(
                QStringLiteral("Request sent — %1 people have now asked for this.").arg(askers));
        else
            NoticeService::success(QStringLiteral("This school manages its own ") + childLabel().toLower() +
                                                  QStringLiteral(" list, so your request has gone to them."));
    } catch (...) {
        error.set(bncMessage(std::current_exception()));
    }
}

Job<std::optional<qm::api::ProgrammeRequestStatusDto>> BrowseNodeController::askForProgramme(QString title,
                                                                                             QString code)
{
    if (!canAskForProgramme() || asking.peek()) co_return std::nullopt;
    asking.set(true);
    error.set(std::nullopt);
    std::optional<qm::api::ProgrammeRequestStatusDto> result;
    try {
        std::optional<QString> sentCode;
        if (!code.trimmed().isEmpty()) sentCode = code.trimmed();
        auto asked = _deps.directory->requestProgramme(sentCode, nodeId, title);
        result = co_await std::move(asked);
        if (result->supporters)
            NoticeService::success(
                QStringLiteral("Noted. %1 so far have asked for this.").arg(*result->supporters));
        else
            NoticeService::success(QStringLiteral("Noted. We will let you know when it is ready."));
    } catch (...) {
        error.set(bncMessage(std::current_exception()));
        result.reset();
    }
    asking.set(false);
    co_return result;
}

Job<> BrowseNodeController::requestVerification()
{
    if (isVerified() || _verifying) co_return;
    _verifying = true;
    try {
        auto asked = _deps.directory->requestVerification(nodeType, nodeId);
        verification.set(co_await std::move(asked));
        askedHere.set(true);
        NoticeService::success(kNodeVerifyNotice);
    } catch (...) {
        error.set(bncMessage(std::current_exception()));
    }
    _verifying = false;
}

Job<> BrowseNodeController::createProgrammeHere()
{
    QVariantMap arguments;
    if (nodeType == divisionType)
        arguments.insert(QStringLiteral("owningDivisionId"), nodeId);
    else
        arguments.insert(QStringLiteral("owningDepartmentId"), nodeId);
    auto shown = NavigationService(_deps.navigator).toNamedForResult(Routes::adminProgrammeCreate, arguments);
    co_await std::move(shown);
    co_await loadProgrammes();
}

void BrowseNodeController::openChild(const qm::api::BrowseNodeDto& node) const
{
    if (!node.nodeId || !node.nodeType) return;
    NavigationService(_deps.navigator)
        .toNamed(Routes::browseNodePath(nodeTypeText(node), *node.nodeId, resolvedInstitutionId.peek()));
}

void BrowseNodeController::openProgramme(const qm::api::BrowseProgrammeDto& programme) const
{
    if (!programme.programmeId) return;
    NavigationService(_deps.navigator)
        .toNamed(Routes::browseProgrammePath(nodeType, nodeId, *programme.programmeId,
                                             resolvedInstitutionId.peek()));
}

void BrowseNodeController::openClass(const qm::api::BrowseClassDto& klass) const
{
    if (klass.spaceId) NavigationService(_deps.navigator).toNamed(Routes::classJoinPath(*klass.spaceId));
}

void BrowseNodeController::openClassPage(const qm::api::BrowseClassDto& klass) const
{
    if (klass.classId) NavigationService(_deps.navigator).toNamed(Routes::myClassPath(*klass.classId));
}

void BrowseNodeController::openJoinRequests(const qm::api::BrowseClassDto& klass) const
{
    if (klass.spaceId) NavigationService(_deps.navigator).toNamed(Routes::classRequestsPath(*klass.spaceId));
}

bool BrowseNodeController::isVerified() const
{
    const auto& status = verification();
    return status && status->verificationStatus.value_or(QString()) == QLatin1String("VERIFIED");
}

bool BrowseNodeController::requestedByMe() const
{
    const auto& status = verification();
    return askedHere() && status && status->supporters.value_or(0) > 0 && !isVerified();
}

QString BrowseNodeController::supportLabel() const
{
    const auto& status = verification();
    if (!status) return verificationSupportLabel(std::nullopt, std::nullopt);
    return verificationSupportLabel(status->supporters, status->threshold);
}

QString BrowseNodeController::childLabel() const
{
    return nodeType == institutionType ? QStringLiteral("Faculty") : QStringLiteral("Department");
}

QString BrowseNodeController::childrenHeading() const
{
    return nodeType == institutionType ? QStringLiteral("Faculties, Colleges & Schools")
                                       : QStringLiteral("Departments");
}

std::vector<qm::api::BrowseNodeDto> BrowseNodeController::mainChildren() const
{
    if (nodeType != institutionType) return children();
    std::vector<qm::api::BrowseNodeDto> result;
    for (const auto& node : children())
        if (node.nodeType != qm::api::BrowseNodeDtoNodeTypeEnum::DEPARTMENT) result.push_back(node);
    return result;
}

std::vector<qm::api::BrowseNodeDto> BrowseNodeController::directDepartments() const
{
    if (nodeType != institutionType) return {};
    std::vector<qm::api::BrowseNodeDto> result;
    for (const auto& node : children())
        if (node.nodeType == qm::api::BrowseNodeDtoNodeTypeEnum::DEPARTMENT) result.push_back(node);
    return result;
}

std::vector<ProgrammeGroup> BrowseNodeController::visibleGroups() const
{
    if (nodeType != departmentType) return groups();
    std::vector<ProgrammeGroup> result;
    for (const auto& group : groups())
        if (!group.groupTitle) result.push_back(group);
    return result;
}

bool BrowseNodeController::canCreateProgrammeHere() const
{
    if (nodeType == departmentType) return true;
    if (nodeType == divisionType) return _deps.auth && _deps.auth->isAdmin();
    return false;
}

bool BrowseNodeController::showProgrammes() const
{
    if (nodeType == departmentType) return true;
    const auto& loaded = loadedProgrammes();
    return (loaded && !loaded->isEmpty()) || canCreateProgrammeHere();
}

bool BrowseNodeController::showProgrammeList() const
{
    if (nodeType == departmentType) return true;
    if (programmesFailed()) return true;
    const auto& loaded = loadedProgrammes();
    return loaded && !loaded->isEmpty();
}

std::vector<ProgrammeGroup>
BrowseNodeController::groupByProgramme(const std::vector<qm::api::BrowseClassDto>& classes)
{
    std::vector<ProgrammeGroup> titled;
    std::optional<ProgrammeGroup> untitled;
    for (const auto& klass : classes) {
        if (!klass.programmeTitle) {
            if (!untitled) untitled = ProgrammeGroup{};
            untitled->groupClasses.push_back(klass);
            continue;
        }
        auto match = std::find_if(titled.begin(), titled.end(), [&](const ProgrammeGroup& g) {
            return g.groupTitle == klass.programmeTitle;
        });
        if (match == titled.end()) {
            titled.push_back(ProgrammeGroup{klass.programmeTitle, {klass}});
        } else {
            match->groupClasses.push_back(klass);
        }
    }
    // Plain code-unit order: upper-case letters before lower-case, no locale rules.
    std::stable_sort(titled.begin(), titled.end(), [](const ProgrammeGroup& a, const ProgrammeGroup& b) {
        return QString::compare(*a.groupTitle, *b.groupTitle, Qt::CaseSensitive) < 0;
    });
    if (untitled) titled.push_back(std::move(*untitled));
    return titled;
}

QString BrowseNodeController::nodeTypeText(const qm::api::BrowseNodeDto& node)
{
    if (!node.nodeType) return QString();
    return QString::fromLatin1(qm::api::wireName(*node.nodeType));
}

} // namespace qm
