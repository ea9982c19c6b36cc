#include "app/features/admin_console/controllers/people_roles_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/admin/admin_insights_service.h"
#include "platform/state/clock.h"
#include "platform/state/navigator.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QVariantMap>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcPeopleSearch, "PeopleRolesController")

} // namespace

PeopleRolesController::Deps PeopleRolesController::Deps::fromRegistry(ServiceRegistry* registry,
                                                                      Navigator* navigator, Clock* clock)
{
    ServiceRegistry& where = registry ? *registry : ServiceRegistry::instance();
    auto insights = where.find<AdminInsightsService>();
    Deps deps;
    deps.search = [insights](QString q) { return insights->searchUsers(std::move(q)); };
    deps.toNamed = [nav = QPointer<Navigator>(navigator)](const QString& path, const QVariant& arguments) {
        if (nav) NavigationService(nav.data()).toNamed(path, arguments);
    };
    deps.clock = clock;
    return deps;
}

PeopleRolesController::PeopleRolesController(Deps deps) : _deps(std::move(deps)) {}

bool PeopleRolesController::tooShort() const { return query().trimmed().size() < shortestQuery; }

void PeopleRolesController::search(const QString& text)
{
    query.set(text);
    const quint64 number = ++_generation;
    const QString trimmed = text.trimmed();
    if (trimmed.size() < shortestQuery) {
        results.set({});
        searching.set(false);
        error.set(QString());
        return;
    }
    searching.set(true);
    launch(searchJob(number, trimmed, true), lcPeopleSearch(), QStringLiteral("searching people"));
}

void PeopleRolesController::retry()
{
    const QString trimmed = query.peek().trimmed();
    if (trimmed.size() < shortestQuery) return;
    const quint64 number = ++_generation;
    searching.set(true);
    launch(searchJob(number, trimmed, false), lcPeopleSearch(), QStringLiteral("searching people again"));
}

Job<> PeopleRolesController::searchJob(quint64 number, QString trimmed, bool pause)
{
    if (pause) {
        Clock& clock = _deps.clock ? *_deps.clock : Clock::instance();
        auto waiting = clock.sleep(searchPause);
        co_await std::move(waiting);
        if (number != _generation) co_return; // a newer keystroke owns the state
    }
    try {
        auto asking = _deps.search(trimmed);
        std::vector<qm::api::UserRolesDto> found = co_await std::move(asking);
        if (number != _generation) co_return;
        results.set(std::move(found));
        error.set(QString());
    } catch (...) {
        if (number != _generation) co_return;
        error.set(ApiErrorMapper::map(std::current_exception()).message);
        results.set({});
    }
    searching.set(false);
}

void PeopleRolesController::openRoles(const qm::api::UserRolesDto& user)
{
    if (!user.userId || user.userId->isEmpty()) return;
    QVariantMap arguments;
    const QString name =
        user.displayName && !user.displayName->isEmpty() ? *user.displayName : user.email.value_or(QString());
    arguments.insert(QStringLiteral("displayName"), name);
    if (_deps.toNamed) _deps.toNamed(Routes::adminUserRolesPath(*user.userId), arguments);
}

QString PeopleRolesController::nameOf(const qm::api::UserRolesDto& user)
{
    if (user.displayName && !user.displayName->isEmpty()) return *user.displayName;
    if (user.email && !user.email->isEmpty()) return *user.email;
    return QStringLiteral("Unnamed");
}

QString PeopleRolesController::rolesLine(const qm::api::UserRolesDto& user)
{
    const std::vector<QString> roles = user.roles.value_or(std::vector<QString>{});
    if (roles.empty()) return QStringLiteral("No roles");
    // The role names as the server writes them ("SME, CURATOR"), as the roles page titles them.
    return QStringList(roles.begin(), roles.end()).join(QStringLiteral(", "));
}

} // namespace qm
