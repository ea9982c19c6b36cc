#include "app/features/vetting_courses/controllers/vetting_courses_controller.h"

#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/study_bank/question_bank_service.h"

namespace qm {

VettingCoursesController::VettingCoursesController(bool checks, std::shared_ptr<QuestionBankService> bank,
                                                   OpenForResult open, LeavePage leave, Clock& clock)
    : checksEnabled(checks),
      _bank(std::move(bank)),
      _open(std::move(open)),
      _leave(std::move(leave)),
      _clock(&clock)
{}

std::optional<QString> VettingCoursesController::mode() const
{
    return checksEnabled ? std::optional<QString>(QStringLiteral("INCLUDE")) : std::nullopt;
}

std::optional<QString> VettingCoursesController::trimmedQuery() const
{
    const QString trimmed = query.peek().trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

Job<> VettingCoursesController::load(bool quiet)
{
    const int seq = ++_seq;
    if (!quiet || items.peek().empty()) loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _bank->vettingCourses(mode(), 0, trimmedQuery());
        const qm::api::VettingCoursesDto page = co_await std::move(read);
        if (seq != _seq) co_return;
        _page = 0;
        items.set(page.items.value_or(std::vector<qm::api::VettingCourseDto>{}));
        total.set(page.totalElements.value_or(qint64(items.peek().size())));
        totalQuestions.set(page.totalQuestions.value_or(0));
        totalCourses.set(page.totalCourses.value_or(0));
        totalDifficultyChecks.set(page.totalDifficultyChecks.value_or(0));
    } catch (...) {
        if (seq != _seq) co_return;
        const ApiError mapped = ApiErrorMapper::map(std::current_exception());
        if (mapped.code == QStringLiteral("FEATURE_DISABLED")) {
            if (_leave) _leave();
        } else {
            error.set(mapped.message);
        }
    }
    if (seq == _seq) {
        loading.set(false);
        searching.set(false);
    }
}

Job<> VettingCoursesController::loadMore()
{
    if (loadingMore.peek() || searching.peek() || !hasMore()) co_return;
    const int seq = _seq;
    loadingMore.set(true);
    try {
        auto read = _bank->vettingCourses(mode(), _page + 1, trimmedQuery());
        const qm::api::VettingCoursesDto page = co_await std::move(read);
        if (seq == _seq) {
            ++_page;
            items.update([&](std::vector<qm::api::VettingCourseDto>& held) {
                for (const auto& course : page.items.value_or(std::vector<qm::api::VettingCourseDto>{}))
                    held.push_back(course);
            });
            if (page.totalElements) total.set(*page.totalElements);
        }
    } catch (...) {
        // A page of a list read again since belongs to nothing on screen.
        if (seq == _seq) error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loadingMore.set(false);
}

void VettingCoursesController::search(const QString& text)
{
    query.set(text);
    searching.set(true);
    _timer.cancel();
    _timer = _clock->start(debounce, [this] { launch(load(true)); });
}

QVariantMap VettingCoursesController::queueArguments(const qm::api::VettingCourseDto& course, bool checksOnly,
                                                     bool checksEnabled)
{
    const QString code = course.code.value_or(QString()).trimmed();
    QVariantMap arguments;
    arguments.insert(QStringLiteral("vettingCourseId"), course.courseId.value_or(QString()));
    QString shown = code;
    if (shown.isEmpty()) shown = course.title.value_or(QString());
    if (shown.isEmpty()) shown = QStringLiteral("course");
    arguments.insert(QStringLiteral("title"), QString(QStringLiteral("Vet · ") + shown));
    if (!code.isEmpty())
        arguments.insert(QStringLiteral("courseLabel"), code);
    else if (course.title)
        arguments.insert(QStringLiteral("courseLabel"), *course.title);
    if (checksOnly && checksEnabled)
        arguments.insert(QStringLiteral("difficultyChecks"), QStringLiteral("ONLY"));
    return arguments;
}

Job<> VettingCoursesController::open(qm::api::VettingCourseDto course, bool checksOnly)
{
    if (!course.courseId) co_return;
    auto shown = _open(Routes::adminVettingQueue, queueArguments(course, checksOnly, checksEnabled));
    co_await std::move(shown);
    auto again = load(true);
    co_await std::move(again);
}

QString VettingCoursesController::summary() const
{
    const qint64 questions = totalQuestions();
    const qint64 courses = totalCourses();
    return QString::number(questions) +
           (questions == 1 ? QStringLiteral(" question") : QStringLiteral(" questions")) +
            QStringLiteral(" in ") + QString::number(courses) +
                           (courses == 1 ? QStringLiteral(" course") : QStringLiteral(" courses"));
}

std::optional<QString> VettingCoursesController::checksSummary() const
{
    const qint64 checks = totalDifficultyChecks();
    if (!checksEnabled || checks < 1) return std::nullopt;
    return QString::number(checks) + (checks == 1 ? QStringLiteral(" difficulty check")
                                                  : QStringLiteral(" difficulty checks")) +
                                      QStringLiteral(", counted apart");
}

std::optional<QString> VettingCoursesController::detailOf(const qm::api::VettingCourseDto& course)
{
    const qint64 classes = course.classes.value_or(0);
    if (classes < 2) return std::nullopt;
    return QStringLiteral("Across ") + QString::number(classes) + QStringLiteral(" classes");
}

} // namespace qm
