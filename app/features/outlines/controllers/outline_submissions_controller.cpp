#include "app/features/outlines/controllers/outline_submissions_controller.h"

#include "app/core/common/notice_service.h"
#include "app/core/common/time_labels.h"
#include "app/core/content/outline_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "platform/state/registry.h"

#include <QDateTime>
#include <QLocale>
#include <QVariantMap>

namespace qm {

using qm::api::OutlineSubmissionDto;
using qm::api::OutlineSubmissionDtoStatusEnum;

OutlineSubmissionsController::Deps OutlineSubmissionsController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                                    Navigator* navigator)
{
    return Deps{registry.find<OutlineService>(), navigator};
}

OutlineSubmissionsController::OutlineSubmissionsController(Deps deps, QString course,
                                                           std::optional<QString> space,
                                                           std::optional<QString> given)
    : courseId(std::move(course)), spaceId(std::move(space)), title(std::move(given)), _deps(std::move(deps))
{}

QString OutlineSubmissionsController::statusLabel(const OutlineSubmissionDto& submission)
{
    if (!submission.status) return {};
    switch (*submission.status) {
    case OutlineSubmissionDtoStatusEnum::ALIGNING:
        return QStringLiteral("Comparing with the library");
    case OutlineSubmissionDtoStatusEnum::READY:
        return QStringLiteral("Waiting for a curator");
    case OutlineSubmissionDtoStatusEnum::APPLIED:
        return submission.curationPending.value_or(false)
            ? QStringLiteral("Library updated; course outline waiting")
            : QStringLiteral("Applied");
    case OutlineSubmissionDtoStatusEnum::SUPERSEDED:
        return QStringLiteral("Replaced by a newer outline");
    case OutlineSubmissionDtoStatusEnum::WITHDRAWN:
        return QStringLiteral("Withdrawn");
    case OutlineSubmissionDtoStatusEnum::FAILED:
        return QStringLiteral("Could not be read");
    }
    return {};
}

bool OutlineSubmissionsController::needsAttention(const OutlineSubmissionDto& submission)
{
    if (submission.status == OutlineSubmissionDtoStatusEnum::READY) return true;
    return submission.status == OutlineSubmissionDtoStatusEnum::APPLIED &&
           submission.curationPending.value_or(false);
}

QString OutlineSubmissionsController::factsLine(const OutlineSubmissionDto& submission) const
{
    QStringList parts;
    const QString words = statusLabel(submission);
    if (!words.isEmpty()) parts << words;
    if (isLibraryRoute() && submission.submittedByName && !submission.submittedByName->isEmpty())
        parts << QStringLiteral("sent by ") + *submission.submittedByName;
    if (submission.createdAt)
        parts << TimeLabels::pattern(submission.createdAt->toQDateTime(), QStringLiteral("MMM d, y"));
    return parts.join(QStringLiteral("  \u00b7  "));
}

QString OutlineSubmissionsController::targetLabel(const qm::api::OutlineTargetDto& target,
                                                  bool fallbackCourse)
{
    QStringList parts;
    if (target.courseName && !target.courseName->isEmpty())
        parts << *target.courseName;
    else if (fallbackCourse)
        parts << QStringLiteral("Course");
    for (const auto& name : {target.className, target.institutionName})
        if (name && !name->isEmpty()) parts << *name;
    return parts.join(QStringLiteral(" \u00b7 "));
}

void OutlineSubmissionsController::onInit() { load(); }

Job<> OutlineSubmissionsController::loadJob()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        if (isLibraryRoute()) {
            auto reading = _deps.outlines->listForCourse(courseId);
            auto page = co_await std::move(reading);
            submissions.set(std::move(page.items));
        } else {
            auto reading = _deps.outlines->listMine();
            auto page = co_await std::move(reading);
            std::vector<OutlineSubmissionDto> mine;
            for (auto& submission : page.items)
                if (submission.forSpaceId == spaceId) mine.push_back(std::move(submission));
            submissions.set(std::move(mine));
        }
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

Job<> OutlineSubmissionsController::searchJob(QString query)
{
    const quint64 mine = ++_searches;
    searching.set(true);
    const QString trimmed = query.trimmed();
    try {
        auto asking = _deps.outlines->targets(courseId, trimmed.isEmpty() ? std::nullopt
                                                                          : std::optional<QString>(trimmed));
        auto page = co_await std::move(asking);
        // An older search that answers late never replaces the newer one's answer.
        if (mine == _searches) targets.set(std::move(page.items));
    } catch (...) {
        if (mine == _searches) {
            targets.set({});
            NoticeService::error(ApiErrorMapper::map(std::current_exception()).message);
        }
    }
    if (mine == _searches) searching.set(false);
}

Job<std::pair<std::optional<OutlineSubmissionDto>, std::optional<QString>>>
OutlineSubmissionsController::submit(QString name, std::optional<QString> targetSpaceId, QString text)
{
    using Answer = std::pair<std::optional<OutlineSubmissionDto>, std::optional<QString>>;
    if (submitting.peek()) co_return Answer{};
    const QString label = name.trimmed();
    const QString body = text.trimmed();
    if (label.isEmpty())
        co_return Answer{std::nullopt,
                         QStringLiteral("Give the outline a name, such as \"MTH 105 - Medicine\".")};
    if (body.isEmpty()) co_return Answer{std::nullopt, QStringLiteral("Paste the outline first.")};
    submitting.set(true);
    Answer answer;
    try {
        OutlineService::SubmitOptions options;
        options.forSpaceId = spaceId ? spaceId : targetSpaceId;
        auto sending = _deps.outlines->submit(courseId, label, body, options);
        OutlineSubmissionDto created = co_await std::move(sending);
        submissions.update([&](std::vector<OutlineSubmissionDto>& list) {
            std::erase_if(
                list, [&](const OutlineSubmissionDto& s) { return s.submissionId == created.submissionId; });
            list.insert(list.begin(), created);
        });
        NoticeService::success(QStringLiteral("Sent. The library is comparing it now."));
        answer.first = std::move(created);
    } catch (...) {
        answer.second = ApiErrorMapper::map(std::current_exception()).message;
    }
    submitting.set(false);
    co_return answer;
}

Job<> OutlineSubmissionsController::submitJob(QString name, std::optional<QString> targetSpaceId,
                                              QString text)
{
    auto sending = submit(std::move(name), std::move(targetSpaceId), std::move(text));
    auto [created, failure] = co_await std::move(sending);
    if (failure) submitError.set(failure);
    if (created) {
        submitError.set(std::nullopt);
        submitted.set(std::move(created));
    }
}

void OutlineSubmissionsController::openProposal(const OutlineSubmissionDto& submission) const
{
    if (!submission.submissionId) return;
    const NavigationService nav(_deps.navigator);
    if (isLibraryRoute())
        nav.toNamed(Routes::outlineImportPath(*submission.submissionId),
                    QVariantMap{{QStringLiteral("title"), title.value_or(QString())}});
    else
        nav.toNamed(Routes::outlineProposalPath(*submission.submissionId));
}

void OutlineSubmissionsController::openUncited() const
{
    NavigationService(_deps.navigator)
        .toNamed(Routes::adminOutlineUncitedPath(courseId),
                 QVariantMap{{QStringLiteral("title"), title.value_or(QString())}});
}

} // namespace qm
