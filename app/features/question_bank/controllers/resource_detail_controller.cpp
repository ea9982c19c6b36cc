#include "app/features/question_bank/controllers/resource_detail_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/groups/groups_service.h"
#include "app/core/organisation/spaces/space_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/auth_service.h"
#include "app/core/widgets/value_words.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QVariantMap>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcResourceDetail, "ResourceDetailController")
} // namespace

ResourceDetailController::Deps
ResourceDetailController::Deps::fromRegistry(ServiceRegistry& registry,
                                             std::function<void(const QString&, const QVariant&)> open)
{
    Deps deps;
    deps.resources = registry.find<ResourceService>();
    deps.auth = registry.findOrNull<AuthService>();
    deps.flags = registry.findOrNull<FeatureFlagService>();
    deps.spaces = registry.findOrNull<SpaceService>();
    deps.groups = registry.findOrNull<GroupsService>();
    deps.open = std::move(open);
    return deps;
}

ResourceDetailController::ResourceDetailController(Deps deps, QString id)
    : resourceId(std::move(id)), _deps(std::move(deps))
{}

void ResourceDetailController::onInit()
{
    launch(load());
    launch(loadRoleGate());
}

Job<> ResourceDetailController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto call = _deps.resources->getResource(resourceId);
        resource.set(co_await std::move(call));
        try {
            auto stat = _deps.resources->vettedStat(resourceId);
            vetting.set(co_await std::move(stat));
        } catch (...) {
            vetting.set(std::nullopt);
        }
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> ResourceDetailController::loadRoleGate()
{
    try {
        if (!_deps.auth) throw std::runtime_error("no session");
        auto me = _deps.auth->fetchMe();
        co_await std::move(me);
        const bool admin = _deps.auth->isAdmin();
        bool vet = false;
        if (_deps.auth->canVet()) vet = co_await mayVetWhereVettingOpens();
        isAdmin.set(admin);
        mayVet.set(vet);
        mayManageBank.set(admin || (_deps.flags && _deps.flags->isEnabled(
                                                       QStringLiteral("generation.approval-gate.enabled"))));
    } catch (const std::exception& failure) {
        qCWarning(lcResourceDetail) << "Failed to resolve current-user roles for the resource-detail gates:"
                                    << failure.what();
        isAdmin.set(false);
        mayVet.set(false);
        mayManageBank.set(false);
    } catch (...) {
        qCWarning(lcResourceDetail) << "Failed to resolve current-user roles for the resource-detail gates";
        isAdmin.set(false);
        mayVet.set(false);
        mayManageBank.set(false);
    }
}

Job<bool> ResourceDetailController::mayVetWhereVettingOpens()
{
    if (!_deps.spaces || !_deps.spaces->inGroupSpace()) co_return true;
    const auto groupId = _deps.spaces->activeGroupId();
    if (!groupId || !_deps.groups) co_return false;
    try {
        auto call = _deps.groups->getGroup(*groupId);
        const auto group = co_await std::move(call);
        co_return group.canVetQuestions.value_or(false);
    } catch (...) {
        qCWarning(lcResourceDetail) << "Failed to ask the group whether this person may vet there";
        co_return false;
    }
}

Job<bool> ResourceDetailController::save(ResourceEdit edit)
{
    if (saving.peek()) co_return false;
    saving.set(true);
    saveError.set(std::nullopt);
    try {
        ResourceUpdate update;
        update.resourceId = resourceId;
        // The request always carries a title: a blank one keeps the stored title.
        const auto current = resource.peek();
        update.title = edit.title.value_or(current ? current->title.value_or(QString()) : QString());
        update.sourceType = edit.sourceType;
        update.examYear = edit.examYear;
        update.examLabel = edit.examLabel;
        update.attachedNodeType = edit.attachedNodeType;
        update.attachedNodeId = edit.attachedNodeId;
        auto call = _deps.resources->updateResource(std::move(update));
        resource.set(co_await std::move(call));
    } catch (...) {
        saveError.set(ApiErrorMapper::map(std::current_exception()).message);
        saving.set(false);
        co_return false;
    }
    saving.set(false);
    co_return true;
}

void ResourceDetailController::viewQuestions()
{
    if (_deps.open) _deps.open(Routes::questionBankListPath(resourceId), QVariant());
}

void ResourceDetailController::openResourceVetting()
{
    if (_deps.open)
        _deps.open(Routes::adminVettingQueue, QVariantMap{{QStringLiteral("resourceId"), resourceId}});
}

QString ResourceDetailController::kindLine() const
{
    const auto& r = resource();
    if (!r) return {};
    QStringList parts;
    if (r->resourceType) parts << words(sourceTypeWords(), r->resourceType);
    if (r->uploadStatus) parts << words(uploadStatusWords(), r->uploadStatus);
    return parts.join(QStringLiteral(" · "));
}

std::optional<QString> ResourceDetailController::vettingLine() const
{
    const auto& v = vetting();
    if (!v || v->questionCount <= 0) return std::nullopt;
    return QString::number(v->vettedQuestionCount) +
           QStringLiteral(" of ") + QString::number(v->questionCount) +
                          QStringLiteral(" vetted · ") + QString::number(v->percent().value_or(0)) +
                                         QLatin1Char('%');
}

} // namespace qm
