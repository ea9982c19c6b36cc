#include "app/features/tutoring/controllers/tutors_admin_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"

#include <QVariantMap>

namespace qm {

namespace {

QCoro::Task<std::vector<qm::api::TutorOverviewDto>> tacRead(std::shared_ptr<LibraryTutorsService> tutors,
                                                            QString q)
{
    const DecodedPage<qm::api::TutorOverviewDto> page = co_await tutors->tutors(std::move(q));
    co_return page.items;
}

} // namespace

TutorsAdminController::TutorsAdminController(std::shared_ptr<LibraryTutorsService> tutors,
                                             FeatureSwitch activityOn, Navigator* navigator, Clock& clock)
    : activityOn(std::move(activityOn)),
      overview(clock),
      loading([this] { return overview().busy(); }),
      error([this]() -> std::optional<QString> {
          const auto& state = overview();
          if (state.error) return state.error->message;
          if (state.refreshError) return state.refreshError->message;
          return std::nullopt;
      }),
      tutors([this] {
          const auto* held = overview().get();
          return held ? *held : std::vector<qm::api::TutorOverviewDto>{};
      }),
      _tutors(std::move(tutors)),
      _navigator(navigator),
      _clock(&clock)
{}

void TutorsAdminController::onInit() { reload(); }

void TutorsAdminController::onClose() { _searchTimer.cancel(); }

Job<> TutorsAdminController::load()
{
    auto tutors = _tutors;
    const QString q = query.peek();
    LoadOptions options;
    options.refusalClears = false;
    auto run = overview.run([tutors, q] { return tacRead(tutors, q); }, options);
    co_await std::move(run);
}

void TutorsAdminController::setQuery(const QString& text)
{
    if (text == query.peek()) return;
    query.set(text);
    _searchTimer.cancel();
    _searchTimer = _clock->start(searchDelay, [this] { reload(); });
}

void TutorsAdminController::openActivity(const qm::api::TutorOverviewDto& tutor) const
{
    if (!activityOn || !tutor.userId) return;
    QVariantMap arguments;
    arguments.insert(QStringLiteral("name"), tutor.name ? QVariant(*tutor.name) : QVariant());
    NavigationService(_navigator).toNamed(Routes::adminTutorActivityPath(*tutor.userId), arguments);
}

QString TutorsAdminController::courseLine(const qm::api::TutorCourseRoleDto& role)
{
    QString line;
    if (role.course && role.course->code)
        line = *role.course->code;
    else if (role.course && role.course->title)
        line = *role.course->title;
    else
        line = QStringLiteral("Course");
    if (role.rank == QStringLiteral("PRIMARY")) line += QStringLiteral(" · primary");
    line += QStringLiteral(" · leads ") + QString::number(role.classesLed.value_or(0));
    if (role.capacityClasses) line += QStringLiteral(" of ") + QString::number(*role.capacityClasses);
    if (role.available == false) line += QStringLiteral(" · not taking new classes");
    return line;
}

QString TutorsAdminController::gapsLine(const qm::api::TutorOverviewDto& tutor)
{
    const qint64 gaps = tutor.gaps.value_or(0);
    if (gaps <= 0) return QString();
    return QString::number(gaps) + QStringLiteral(" ") + (gaps == 1 ? QStringLiteral("class")
                                                                    : QStringLiteral("classes")) +
                                                          QStringLiteral(" on their courses need a tutor");
}

TutorActivityController::TutorActivityController(std::shared_ptr<LibraryTutorsService> tutors, QString id,
                                                 std::optional<QString> tutorName)
    : userId(std::move(id)), name(std::move(tutorName)), _tutors(std::move(tutors))
{}

void TutorActivityController::onInit() { reload(); }

Job<> TutorActivityController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _tutors->activityOf(userId);
        summary.set(co_await std::move(read));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

QString TutorActivityController::title() const
{
    return name && !name->isEmpty() ? *name : QStringLiteral("Tutor activity");
}

} // namespace qm
