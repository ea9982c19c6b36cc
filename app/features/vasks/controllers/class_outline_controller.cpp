#include "app/features/vasks/controllers/class_outline_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "platform/state/registry.h"
#include "quillmere_api_client/src/api_exceptions.h"

#include <QVariantMap>

namespace qm {

ClassOutlineController::Deps ClassOutlineController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                        Navigator* navigator, QString spaceId,
                                                                        QString courseId,
                                                                        std::optional<QString> groupSpaceId,
                                                                        std::optional<QString> title)
{
    Deps deps;
    deps.spaceId = std::move(spaceId);
    deps.courseId = std::move(courseId);
    deps.groupSpaceId = std::move(groupSpaceId);
    deps.title = std::move(title);
    const auto programmes = registry.find<ProgrammesService>();
    deps.outline = [programmes](QString space, QString course) {
        return programmes->classCourseOutline(std::move(space), std::move(course));
    };
    deps.open = [navigator](const QString& route, const QVariant& arguments) {
        NavigationService(navigator).toNamed(route, arguments);
    };
    deps.replace = [navigator](const QString& route, const QVariant& arguments) {
        NavigationService(navigator).offNamed(route, arguments);
    };
    return deps;
}

ClassOutlineController::ClassOutlineController(Deps deps)
    : spaceId(deps.spaceId),
      courseId(deps.courseId),
      groupSpaceId(deps.groupSpaceId),
      title(deps.title),
      _deps(std::move(deps))
{}

void ClassOutlineController::onInit() { load(); }

std::vector<qm::api::ClassOutlineSectionDto> ClassOutlineController::sections() const
{
    const auto& o = outline();
    if (!o || !o->sections) return {};
    return *o->sections;
}

bool ClassOutlineController::isEmpty() const
{
    for (const auto& section : sections())
        if (section.topics && !section.topics->empty()) return false;
    return true;
}

bool ClassOutlineController::curated() const { return outline() && outline()->curated.value_or(false); }

Job<> ClassOutlineController::loadJob()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto reading = _deps.outline(spaceId, courseId);
        qm::api::ClassCourseOutlineDto answer = co_await std::move(reading);
        outline.set(answer);
    } catch (...) {
        std::optional<int> status;
        try {
            throw;
        } catch (const qm::api::ApiException& failure) {
            status = failure.statusCode();
        } catch (...) {}
        if (groupSpaceId && (status == 404 || status == 403)) {
            QVariantMap arguments;
            if (title) arguments.insert(QStringLiteral("title"), *title);
            loading.set(false);
            if (_deps.replace) _deps.replace(Routes::groupOutlinesPath(*groupSpaceId, courseId), arguments);
            co_return;
        }
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

void ClassOutlineController::openOutlineSubmissions() const
{
    if (!groupSpaceId || !_deps.open) return;
    QVariantMap arguments;
    const std::optional<QString> name = title ? title : (outline() ? outline()->title : std::nullopt);
    if (name) arguments.insert(QStringLiteral("title"), *name);
    _deps.open(Routes::groupOutlinesPath(*groupSpaceId, courseId), arguments);
}

} // namespace qm
