#pragma once
// MyCoursesController: "Your own study" on the Vasks tab: the courses of the user's current space
// (the first 100), shown from what was saved first. A failed load leaves no courses, so the tab
// leaves the section out without a message. Kept alive with the tab until sign-out.
#include "app/core/screen/saved_first.h"
#include "platform/state/controller.h"
#include "quillmere_api_client/model/course_detail.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <vector>

namespace qm {

class Navigator;
class ServiceRegistry;

class MyCoursesController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        std::function<QCoro::Task<std::vector<qm::api::CourseDetail>>(CachePolicy)> courses;
        std::function<void(const QString& route)> open;
        Clock* clock = nullptr;

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator, Clock* clock);
    };

    explicit MyCoursesController(Deps deps);

    SavedFirst<std::vector<qm::api::CourseDetail>> feed;
    // Empty while the last load ended with an error.
    Computed<std::vector<qm::api::CourseDetail>> courses;

    void onInit() override;
    void onShown() { feed.onShown(); }
    void load() { feed.start(); }
    void openAll() const;
    void openCourse(const qm::api::CourseDetail& course) const;

private:
    Deps _deps;
};

} // namespace qm
