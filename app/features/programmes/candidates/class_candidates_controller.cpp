#include "app/features/programmes/candidates/class_candidates_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "format/qm_format.h"

#include <algorithm>

namespace qm {

namespace {

const std::vector<qm::api::CandidateSubjectDto>& subjectsOf(const qm::api::ClassCandidateDto& candidate)
{
    static const std::vector<qm::api::CandidateSubjectDto> none;
    return candidate.subjects ? *candidate.subjects : none;
}

} // namespace

ClassCandidatesController::ClassCandidatesController(std::shared_ptr<ProgrammesService> programmes,
                                                     QString id)
    : spaceId(std::move(id)), _programmes(std::move(programmes))
{}

void ClassCandidatesController::onInit() { reload(); }

Job<> ClassCandidatesController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _programmes->listCandidates(spaceId);
        candidates.set(co_await std::move(read));
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> ClassCandidatesController::toggle(qm::api::ClassCandidateDto candidate,
                                        qm::api::CandidateSubjectDto subject)
{
    if (!candidate.userId || !subject.courseId) co_return;
    const QString userId = *candidate.userId;
    if (pending.peek().contains(userId)) co_return;
    const bool taking = subject.taking.value_or(false);
    if (taking && isLocked(subject)) co_return;
    pending.update([&](QSet<QString>& ids) { ids.insert(userId); });
    const QString title = subject.courseTitle.value_or(QStringLiteral("that subject"));
    bool changed = false;
    try {
        auto sent = taking ? _programmes->dropCandidateSubject(spaceId, userId, *subject.courseId)
                           : _programmes->addCandidateSubject(spaceId, userId, *subject.courseId);
        co_await std::move(sent);
        changed = true;
    } catch (...) {
        NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
    }
    if (changed) {
        co_await load();
        const QString said = taking
            ? QString(QStringLiteral("Removed ") + title + u'.')
            : QString(QStringLiteral("Added ") + title +
                                     QStringLiteral(". They will see its study plan within the hour."));
        NoticeService::success(said);
    }
    pending.update([&](QSet<QString>& ids) { ids.remove(userId); });
}

bool ClassCandidatesController::isBusy(const qm::api::ClassCandidateDto& candidate) const
{
    return candidate.userId && pending().contains(*candidate.userId);
}

bool ClassCandidatesController::isLocked(const qm::api::CandidateSubjectDto& subject)
{
    return subject.taking.value_or(false) && subject.compulsory.value_or(false) &&
           !subject.waivable.value_or(false);
}

QString ClassCandidatesController::lockReason(const qm::api::CandidateSubjectDto& subject)
{
    return subject.courseTitle.value_or(QStringLiteral("This subject")) +
                                        QStringLiteral(" is compulsory for this programme");
}

QString ClassCandidatesController::countLine(const qm::api::ClassCandidateDto& candidate)
{
    const auto& subjects = subjectsOf(candidate);
    if (subjects.empty()) return QStringLiteral("No subjects yet");
    const auto taken =
        std::count_if(subjects.begin(), subjects.end(),
                      [](const qm::api::CandidateSubjectDto& s) { return s.taking.value_or(false); });
    return QString::number(taken) + QStringLiteral(" of ") +
           formatCount(qint64(subjects.size()), QStringLiteral("subject"));
}

} // namespace qm
