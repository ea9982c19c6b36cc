#include "app/features/programmes/join/class_join_controller.h"

#include "app/core/deep_links/deep_link_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/programmes_service.h"

namespace qm {

namespace {

std::optional<QString> cjcValidToken(const std::optional<QString>& token)
{
    if (token && DeepLinkService::isValidInviteToken(*token)) return token;
    return std::nullopt;
}

} // namespace

ClassJoinController::ClassJoinController(Deps deps, QString id, std::optional<QString> token,
                                         std::optional<qm::api::ClassOfferingSummaryDto> offered)
    : spaceId(std::move(id)),
      inviteToken(cjcValidToken(token)),
      inviteTokenRejected(token.has_value() && !inviteToken.has_value()),
      summary(std::move(offered)),
      _deps(std::move(deps))
{}

void ClassJoinController::onInit() { reload(); }

Job<> ClassJoinController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    try {
        auto read = _deps.programmes->classSubjects(spaceId);
        std::vector<qm::api::ClassSubjectDto> answer = co_await std::move(read);
        QStringList chosen;
        for (const auto& subject : answer)
            if (subject.courseId && isRunning(subject) && isPreselected(subject) &&
                !chosen.contains(*subject.courseId))
                chosen << *subject.courseId;
        subjects.set(std::move(answer));
        picked.set(chosen);
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    loading.set(false);
}

void ClassJoinController::toggleSubject(const qm::api::ClassSubjectDto& subject)
{
    if (!subject.courseId || subject.required_.value_or(false) || !isRunning(subject)) return;
    const QString id = *subject.courseId;
    picked.update([&](QStringList& ids) {
        if (!ids.removeOne(id)) ids << id;
    });
}

Job<> ClassJoinController::enrol()
{
    if (!canEnrol() || enrolling.peek()) co_return;
    enrolling.set(true);
    enrolError.set(std::nullopt);
    try {
        const QStringList ids = picked.peek();
        auto sent = _deps.programmes->enrolInClass(spaceId, std::vector<QString>(ids.begin(), ids.end()),
                                                   inviteToken);
        enrolment.set(co_await std::move(sent));
    } catch (...) {
        enrolError.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    enrolling.set(false);
}

void ClassJoinController::openMyProgrammes() const
{
    NavigationService(_deps.navigator).toNamed(Routes::programmesMine);
}

bool ClassJoinController::isAwaitingApproval() const
{
    const auto& answer = enrolment();
    return answer && answer->status.value_or(QString()) == QLatin1String("REQUESTED");
}

QString ClassJoinController::title() const
{
    return summary && summary->title ? *summary->title : QStringLiteral("Join class");
}

std::optional<QString> ClassJoinController::priceLine() const
{
    if (!summary || !_deps.priceLine) return std::nullopt;
    return _deps.priceLine(summary->priceCredits);
}

QString ClassJoinController::confirmationLine() const
{
    const QString name = summary && summary->title ? *summary->title : QStringLiteral("the class");
    return (isAwaitingApproval() ? QStringLiteral("Request sent to ") : QStringLiteral("Joined ")) + name;
}

QString ClassJoinController::selectedLine() const
{
    const auto& answer = enrolment();
    const qsizetype count =
        answer && answer->subjectCourseIds ? qsizetype(answer->subjectCourseIds->size()) : picked().size();
    return QStringLiteral("%1 subjects selected").arg(count);
}

bool ClassJoinController::isPreselected(const qm::api::ClassSubjectDto& subject)
{
    if (subject.preselected) return *subject.preselected;
    return subject.required_.value_or(false);
}

QString ClassJoinController::subjectNote(const qm::api::ClassSubjectDto& subject)
{
    if (!isRunning(subject)) return QStringLiteral("Not running right now");
    if (subject.required_.value_or(false))
        return subject.compulsoryInProgramme.value_or(false) ? QStringLiteral("Compulsory for this programme")
                                                             : QStringLiteral("Required by this class");
    return QString();
}

} // namespace qm
