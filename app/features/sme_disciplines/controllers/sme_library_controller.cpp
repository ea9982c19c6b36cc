#include "app/features/sme_disciplines/controllers/sme_library_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/library_admin/sme_disciplines_service.h"
#include "app/core/shared_ui/discipline_tree.h"

namespace qm {

namespace {

QCoro::Task<std::vector<qm::api::SmeLibraryNodeDto>> slcTree(std::shared_ptr<SmeDisciplinesService> smes)
{
    co_return co_await smes->tree();
}

QCoro::Task<SmeCourseList> slcCourses(std::shared_ptr<SmeDisciplinesService> smes, qint64 page,
                                      SmeCourseList held)
{
    std::optional<QString> q;
    if (!held.query.isEmpty()) q = held.query;
    const DecodedPage<qm::api::SmeLibraryCourseDto> answer =
        co_await smes->courses(held.disciplineId, page, q);
    held.items.insert(held.items.end(), answer.items.begin(), answer.items.end());
    held.total = answer.total;
    co_return held;
}

} // namespace

SmeLibraryController::SmeLibraryController(std::shared_ptr<SmeDisciplinesService> smes, Clock& clock)
    : tree(clock),
      courseList(clock),
      loading([this] { return tree().busy(); }),
      error([this] { return loadStateMessage(tree()); }),
      nodes([this] {
          const auto* held = tree().get();
          return held ? *held : std::vector<qm::api::SmeLibraryNodeDto>{};
      }),
      courses([this] {
          const auto* held = courseList().get();
          return held ? held->items : std::vector<qm::api::SmeLibraryCourseDto>{};
      }),
      totalCourses([this] {
          const auto* held = courseList().get();
          return held ? held->total : qint64(0);
      }),
      fetchingCourses([this] { return courseList().busy(); }),
      _smes(std::move(smes)),
      _clock(&clock)
{}

void SmeLibraryController::onInit() { reload(); }

void SmeLibraryController::onClose() { _searchTimer.cancel(); }

std::optional<qm::api::SmeLibraryNodeDto> SmeLibraryController::current() const
{
    return disciplineNode(nodes(), currentDiscipline());
}

std::vector<qm::api::SmeLibraryNodeDto> SmeLibraryController::children() const
{
    return disciplineChildren(nodes(), currentDiscipline());
}

std::vector<qm::api::SmeLibraryNodeDto> SmeLibraryController::trail() const
{
    return disciplineTrail(nodes(), current(), trailLimit);
}

Job<> SmeLibraryController::load()
{
    auto smes = _smes;
    LoadOptions options;
    options.refusalClears = false;
    auto run = tree.run([smes] { return slcTree(smes); }, options);
    const LoadOutcome outcome = co_await std::move(run);
    if (outcome != LoadOutcome::loaded) co_return;
    co_await loadCourses();
}

Job<> SmeLibraryController::loadCourses(bool more)
{
    if (more && (courseList.running() || !hasMoreCourses())) co_return;
    if (!showsCourses()) {
        courseList.supersede();
        courseList.setValue(SmeCourseList{});
        co_return;
    }
    SmeCourseList held;
    held.disciplineId = currentDiscipline.peek();
    held.query = query.peek().trimmed();
    qint64 page = 0;
    if (more) {
        if (const auto* shown = courseList.peek().get()) held = *shown;
        page = qint64(held.items.size()) / pageSize;
    }
    auto smes = _smes;
    LoadOptions options;
    options.refusalClears = false;
    auto run = courseList.run([smes, page, held] { return slcCourses(smes, page, held); }, options);
    const LoadOutcome outcome = co_await std::move(run);
    if (outcome == LoadOutcome::failed) {
        const auto& state = courseList.peek();
        NoticeService::error(state.error ? state.error->message
                                         : state.refreshError.value_or(ApiError::generic()).message);
    }
}

void SmeLibraryController::setQuery(const QString& text)
{
    query.set(text);
    _searchTimer.cancel();
    _searchTimer = _clock->start(searchDelay, [this] { launch(loadCourses()); });
}

void SmeLibraryController::goTo(std::optional<QString> disciplineId)
{
    currentDiscipline.set(std::move(disciplineId));
    launch(loadCourses());
}

void SmeLibraryController::setAsking(const QString& id, bool on)
{
    asking.update([&](QSet<QString>& ids) {
        if (on)
            ids.insert(id);
        else
            ids.remove(id);
    });
}

Job<std::optional<QString>> SmeLibraryController::askFor(qm::api::SmeLibraryNodeDto node,
                                                         QString qualification)
{
    if (!node.disciplineId) co_return QStringLiteral("This discipline cannot be asked for from here.");
    const QString id = *node.disciplineId;
    if (asking.peek().contains(id)) co_return std::nullopt;
    setAsking(id, true);
    std::optional<QString> failure;
    try {
        auto sent = _smes->askForDiscipline(id, trimmedOrNone(qualification));
        co_await std::move(sent);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    if (failure) {
        setAsking(id, false);
        co_return failure;
    }
    NoticeService::success(QStringLiteral("Asked. An admin will decide, and you will be told."));
    auto smes = _smes;
    LoadOptions options;
    options.refusalClears = false;
    auto run = tree.run([smes] { return slcTree(smes); }, options);
    const LoadOutcome outcome = co_await std::move(run);
    if (outcome == LoadOutcome::failed) {
        // The request was taken: the held tree shows it as asked, with no further ask.
        auto held = tree.peek().value.value_or(std::vector<qm::api::SmeLibraryNodeDto>{});
        for (auto& entry : held)
            if (entry.disciplineId == id) entry.standing = QStringLiteral("ASKED");
        tree.update([&](LoadState<std::vector<qm::api::SmeLibraryNodeDto>>& state) {
            state.value = std::move(held);
            state.refreshError.reset();
        });
    }
    setAsking(id, false);
    co_return std::nullopt;
}

Job<std::optional<QString>> SmeLibraryController::askToTutor(qm::api::SmeLibraryCourseDto course,
                                                             QString qualification)
{
    if (!course.courseId) co_return QStringLiteral("This course cannot be asked for from here.");
    const QString id = *course.courseId;
    if (asking.peek().contains(id)) co_return std::nullopt;
    setAsking(id, true);
    std::optional<QString> failure;
    try {
        auto sent = _smes->askToTutor(id, trimmedOrNone(qualification));
        co_await std::move(sent);
    } catch (...) {
        failure = ApiErrorMapper::map(std::current_exception()).message;
    }
    setAsking(id, false);
    if (failure) co_return failure;
    NoticeService::success(
        QStringLiteral("Asked. An admin or supervisor will decide, and you will be told."));
    co_await loadCourses();
    co_return std::nullopt;
}

bool SmeLibraryController::mayAsk(const qm::api::SmeLibraryNodeDto& node)
{
    const QString standing = node.standing.value_or(QString());
    return standing == QLatin1String("NONE") || standing == QLatin1String("DECLINED");
}

QString SmeLibraryController::askLabel(const qm::api::SmeLibraryNodeDto& node)
{
    return node.standing == QStringLiteral("DECLINED") ? QStringLiteral("Ask again")
                                                       : QStringLiteral("Ask to be SME for this discipline");
}

QString SmeLibraryController::askToTutorLabel(const qm::api::SmeLibraryCourseDto& course)
{
    return course.tutorStanding == QStringLiteral("DECLINED") ? QStringLiteral("Ask again")
                                                              : QStringLiteral("Ask to tutor this course");
}

std::optional<QString> SmeLibraryController::standingLabel(const qm::api::SmeLibraryNodeDto& node)
{
    const QString standing = node.standing.value_or(QString());
    if (standing == QLatin1String("ASKED")) return QStringLiteral("Asked");
    if (standing == QLatin1String("SME") || standing == QLatin1String("SME_ABOVE"))
        return QStringLiteral("You are the SME");
    if (standing == QLatin1String("DECLINED")) return QStringLiteral("Declined");
    return std::nullopt;
}

std::optional<QString> SmeLibraryController::tutorStandingLabel(const qm::api::SmeLibraryCourseDto& course)
{
    const QString standing = course.tutorStanding.value_or(QString());
    if (standing == QLatin1String("ASKED")) return QStringLiteral("Asked");
    if (standing == QLatin1String("TUTOR")) return QStringLiteral("You tutor this course");
    if (standing == QLatin1String("DECLINED")) return QStringLiteral("Declined");
    return std::nullopt;
}

} // namespace qm
