#include "app/features/exam_formats/controllers/exam_papers_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/study_bank/exam_format_service.h"

namespace qm {

ExamPapersController::ExamPapersController(std::shared_ptr<ExamFormatService> service, Navigator* navigator,
                                           QString course, QString space,
                                           std::optional<QString> titleOfCourse)
    : courseId(std::move(course)),
      spaceId(std::move(space)),
      courseTitle(std::move(titleOfCourse)),
      _formats(std::move(service)),
      _navigator(navigator)
{}

QString ExamPapersController::title() const
{
    if (courseTitle && !courseTitle->isEmpty()) return QStringLiteral("Exam papers · ") + *courseTitle;
    return QStringLiteral("Exam papers");
}

Job<> ExamPapersController::load()
{
    const int seq = ++_loadSeq;
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _formats->list(courseId);
        const std::vector<qm::api::ExamFormatDto> all = co_await std::move(read);
        if (seq != _loadSeq) co_return;
        std::vector<qm::api::ExamFormatDto> live;
        for (const auto& format : all)
            if (format.status == QLatin1String("PUBLISHED")) live.push_back(format);
        formats.set(live);
        feasibility.set({});
        for (const auto& format : live) {
            if (!format.id) continue;
            try {
                auto asked = _formats->feasibility(
                    *format.id, spaceId.isEmpty() ? std::nullopt : std::optional<QString>(spaceId));
                qm::api::ExamFormatFeasibilityDto answer = co_await std::move(asked);
                if (seq != _loadSeq) co_return;
                const QString id = *format.id;
                feasibility.update(
                    [&](QMap<QString, qm::api::ExamFormatFeasibilityDto>& map) { map.insert(id, answer); });
            } catch (...) {
                if (seq != _loadSeq) co_return;
            }
        }
    } catch (...) {
        if (seq == _loadSeq) error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (seq == _loadSeq) loading.set(false);
}

std::optional<bool> ExamPapersController::fillable(const qm::api::ExamFormatDto& format, int paper) const
{
    if (!format.id) return std::nullopt;
    const auto& map = feasibility();
    const auto found = map.constFind(*format.id);
    if (found == map.constEnd()) return std::nullopt;
    for (const auto& p : found->papers.value_or(std::vector<qm::api::PaperFeasibilityDto>{}))
        if (p.position == qint64(paper)) return p.fillable;
    return std::nullopt;
}

QString ExamPapersController::generatingKey(const QString& formatId, std::optional<int> paper)
{
    return formatId + QStringLiteral(":") + (paper ? QString::number(*paper) : QStringLiteral("all"));
}

Job<> ExamPapersController::generate(qm::api::ExamFormatDto format, std::optional<int> paper)
{
    if (!format.id || generating.peek()) co_return;
    generating.set(generatingKey(*format.id, paper));
    try {
        std::vector<qint64> papers;
        if (paper) papers.push_back(*paper);
        auto made = _formats->generate(*format.id, papers, spaceId);
        const std::vector<qm::api::TestDetail> tests = co_await std::move(made);
        if (!tests.empty() && tests.front().id) {
            if (tests.size() > 1)
                NoticeService::success(QString::number(tests.size()) +
                                       QStringLiteral(" papers made. You'll find them all in your tests."));
            NavigationService(_navigator).toNamed(Routes::testDetailPath(*tests.front().id));
        }
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    generating.set(std::nullopt);
}

QString ExamPapersController::questionCount(const qm::api::ExamPaperSpec& paper)
{
    qint64 low = 0;
    qint64 high = 0;
    for (const auto& section : paper.sections.value_or(std::vector<qm::api::ExamSectionSpec>{})) {
        const qint64 n = section.count.value_or(0);
        if (section.unit == QLatin1String("PASSAGE")) {
            const qint64 least = section.passageMin.value_or(1);
            low += n * least;
            high += n * section.passageMax.value_or(section.passageMin.value_or(1));
        } else {
            low += n;
            high += n;
        }
    }
    if (low == high)
        return QString::number(low) + QStringLiteral(" question") +
                                                     (low == 1 ? QString() : QStringLiteral("s"));
    return QString::number(low) + QStringLiteral("–") + QString::number(high) + QStringLiteral(" questions");
}

} // namespace qm
