#include "app/core/study_bank/generation_tracker_service.h"

#include "app/core/common/notice_service.h"
#include "app/core/study_bank/question_bank_service.h"

#include "quillmere_api_client/model/bank_status_status_enum.h"

#include <QDateTime>

#include <utility>

namespace qm {

GenerationTrackerService::GenerationTrackerService(std::shared_ptr<QuestionBankService> bank, Notices notices)
    : _bank(std::move(bank)), _notices(std::move(notices))
{
    if (!_notices.success) _notices.success = [](const QString& text) { NoticeService::success(text); };
    if (!_notices.error) _notices.error = [](const QString& text) { NoticeService::error(text); };
}

GenerationTrackerService::~GenerationTrackerService()
{
    for (const auto& poll : std::as_const(_polls))
        poll->cancel();
}

QString GenerationTrackerService::readyText(qint64 questionCount)
{
    return QStringLiteral("Generated — %1 question%2")
                              .arg(questionCount)
                              .arg(questionCount == 1 ? QString() : QStringLiteral("s"));
}

QString GenerationTrackerService::failedText(const QString& label)
{
    return QStringLiteral("Couldn’t generate questions for “%1”.").arg(label);
}

QString GenerationTrackerService::stillWorkingText(const QString& label)
{
    return QStringLiteral("Still working on “%1” — check back in a bit.").arg(label);
}

void GenerationTrackerService::track(const QString& resourceId, const std::optional<QString>& title)
{
    if (_polls.contains(resourceId)) return;
    const QString trimmed = title.value_or(QString()).trimmed();
    const QString label = trimmed.isEmpty() ? kUntitled : trimmed;

    std::vector<GenerationJob> jobs = _jobs.peek();
    jobs.push_back(GenerationJob{resourceId, label, QDateTime::currentDateTime(), false});
    _jobs.set(std::move(jobs));

    const std::shared_ptr<BankStatusPoll> poll = _bank->pollBankStatus(resourceId);
    _polls.insert(resourceId, poll);
    BankStatusPoll::Listener listener;
    listener.onStatus = [this, resourceId, label](const qm::api::BankStatus& status) {
        using Status = qm::api::BankStatusStatusEnum;
        if (status.status == Status::READY) {
            finish(resourceId);
            _notices.success(readyText(status.questionCount.value_or(0)));
        } else if (status.status == Status::FAILED) {
            finish(resourceId);
            _notices.error(failedText(label));
        } else if (status.status == Status::BUILDING) {
            markBuilding(resourceId);
        }
    };
    listener.onError = [this, resourceId, label](std::exception_ptr) {
        finish(resourceId);
        _notices.error(failedText(label));
    };
    listener.onDone = [this, resourceId, label] {
        // Still followed: the poll gave up at its deadline.
        if (!_polls.contains(resourceId)) return;
        finish(resourceId);
        _notices.error(stillWorkingText(label));
    };
    poll->listen(std::move(listener));
}

void GenerationTrackerService::finish(const QString& resourceId)
{
    if (const auto poll = _polls.take(resourceId)) poll->cancel();
    std::vector<GenerationJob> jobs = _jobs.peek();
    std::erase_if(jobs, [&](const GenerationJob& job) { return job.resourceId == resourceId; });
    if (jobs != _jobs.peek()) _jobs.set(std::move(jobs));
}

void GenerationTrackerService::markBuilding(const QString& resourceId)
{
    std::vector<GenerationJob> jobs = _jobs.peek();
    const auto job = std::find_if(jobs.begin(), jobs.end(),
                                  [&](const GenerationJob& each) { return each.resourceId == resourceId; });
    if (job == jobs.end() || job->building) return;
    *job = job->copyWith();
    _jobs.set(std::move(jobs));
}

void GenerationTrackerService::forgetSession()
{
    for (const auto& poll : std::as_const(_polls))
        poll->cancel();
    _polls.clear();
    if (!_jobs.peek().empty()) _jobs.set({});
}

void GenerationTrackerService::onClose()
{
    for (const auto& poll : std::as_const(_polls))
        poll->cancel();
    _polls.clear();
}

} // namespace qm
