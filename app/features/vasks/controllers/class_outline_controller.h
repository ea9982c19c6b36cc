#pragma once
// ClassOutlineController: the outline of one course as its class sees it
// ("/home/class/:spaceId/courses/:courseId/outline"): sections, each a course with its tree of
// topics, and whether the topics were chosen for the class. Opened from a course group for a
// viewer who may send an outline, it offers that too, and a refused or missing outline leads
// to the group's outline submissions instead.
#include "platform/state/controller.h"
#include "platform/state/rx.h"
#include "quillmere_api_client/model/class_course_outline_dto.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace qm {

class Navigator;
class ServiceRegistry;

class ClassOutlineController : public Controller
{
    Q_OBJECT
public:
    struct Deps
    {
        QString spaceId;
        QString courseId;
        std::optional<QString> groupSpaceId; // only when the viewer may send an outline
        std::optional<QString> title;
        std::function<QCoro::Task<qm::api::ClassCourseOutlineDto>(QString spaceId, QString courseId)> outline;
        std::function<void(const QString& route, const QVariant& arguments)> open;
        std::function<void(const QString& route, const QVariant& arguments)> replace;

        static Deps fromRegistry(ServiceRegistry& registry, Navigator* navigator, QString spaceId,
                                 QString courseId, std::optional<QString> groupSpaceId,
                                 std::optional<QString> title);
    };

    explicit ClassOutlineController(Deps deps);

    const QString spaceId;
    const QString courseId;
    const std::optional<QString> groupSpaceId;
    const std::optional<QString> title;

    Rx<bool> loading{true};
    Rx<std::optional<QString>> error;
    Rx<std::optional<qm::api::ClassCourseOutlineDto>> outline;

    std::vector<qm::api::ClassOutlineSectionDto> sections() const;
    bool isEmpty() const;
    bool curated() const;

    void onInit() override;
    void load() { launch(loadJob()); }
    [[nodiscard]] Job<> loadJob();
    void openOutlineSubmissions() const;

private:
    Deps _deps;
};

} // namespace qm
