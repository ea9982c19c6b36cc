#include "app/features/vasks/controllers/my_courses_controller.h"

#include "app/core/content/content_hierarchy_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/spaces/space_service.h"
#include "platform/state/registry.h"

namespace qm {

namespace {

// Both reads under the pass's policy: the saved-only pass shows what the device kept, the
// refresh asks the server.
QCoro::Task<std::vector<qm::api::CourseDetail>>
mycoursesFetch(std::shared_ptr<SpaceService> spaces, std::shared_ptr<ContentHierarchyService> content,
               CachePolicy policy)
{
    const qm::api::SpaceDetail space = co_await spaces->mySpace(policy);
    DecodedPage<qm::api::CourseDetail> page =
        co_await content->listCourses(space.id.value_or(QString()), policy);
    co_return std::move(page.items);
}

} // namespace

MyCoursesController::Deps MyCoursesController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                  Navigator* navigator, Clock* clock)
{
    Deps deps;
    const auto spaces = registry.find<SpaceService>();
    const auto content = registry.find<ContentHierarchyService>();
    deps.courses = [spaces, content](CachePolicy policy) -> QCoro::Task<std::vector<qm::api::CourseDetail>> {
        return mycoursesFetch(spaces, content, policy);
    };
    deps.open = [navigator](const QString& route) { NavigationService(navigator).toNamed(route); };
    deps.clock = clock;
    return deps;
}

MyCoursesController::MyCoursesController(Deps deps)
    : feed(
          *this, [this](CachePolicy policy) { return _deps.courses(policy); }, deps.clock),
      courses([this] {
          const auto& state = feed.value();
          if (state.error || !state.value) return std::vector<qm::api::CourseDetail>{};
          return *state.value;
      }),
      _deps(std::move(deps))
{}

void MyCoursesController::onInit()
{
    feed.watchResumes();
    load();
}

void MyCoursesController::openAll() const
{
    if (_deps.open) _deps.open(Routes::mySpace);
}

void MyCoursesController::openCourse(const qm::api::CourseDetail& course) const
{
    if (course.id && _deps.open) _deps.open(Routes::courseDetailPath(*course.id));
}

} // namespace qm
