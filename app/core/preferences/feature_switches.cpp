#include "app/core/preferences/feature_switches.h"

#include "app/core/preferences/feature_flag_service.h"
#include "platform/state/rx.h"

#include <memory>

namespace qm {

namespace {

// The update of followSwitches: remembers what `read` gave and calls `changed` on a difference.
std::function<void()> switchFollower(std::function<std::vector<bool>()> read, std::function<void()> changed)
{
    auto last = std::make_shared<std::optional<std::vector<bool>>>();
    return [last, read = std::move(read), changed = std::move(changed)] {
        std::vector<bool> now = read();
        const bool first = !last->has_value();
        const bool differs = first || **last != now;
        *last = std::move(now);
        if (!first && differs) untracked(changed);
    };
}

} // namespace

void followSwitches(Lifetime& lifetime, std::function<std::vector<bool>()> read,
                    std::function<void()> changed)
{
    autorun(lifetime, switchFollower(std::move(read), std::move(changed)));
}

void followSwitches(QObject* owner, std::function<std::vector<bool>()> read, std::function<void()> changed)
{
    autorun(owner, switchFollower(std::move(read), std::move(changed)));
}

bool avatarsEnabled(ServiceRegistry* registry) { return featureEnabled(switches::avatars, registry); }

bool avatarPicturesEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::avatars, registry) && featureEnabled(switches::avatarPictures, registry);
}

bool avatarDescribeEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::avatars, registry) && featureEnabled(switches::avatarDescribe, registry);
}

bool nameVisibilityEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::nameVisibility, registry);
}

bool dailyTestsEnabled(ServiceRegistry* registry) { return featureEnabled(switches::dailyTests, registry); }

bool flashQuestionsEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::flashQuestions, registry);
}

bool dailyFlashEnabled(ServiceRegistry* registry) { return featureEnabled(switches::dailyFlash, registry); }

bool difficultyChecksEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::difficultyMeasure, registry) &&
           featureEnabled(switches::difficultyReview, registry);
}

bool difficultyEvidenceEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::difficultyMeasure, registry);
}

bool keyChangeRemarkEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::keyChangeRemark, registry);
}

bool libraryTutorsEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::libraryTutors, registry);
}

bool marketingSiteEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::marketingSite, registry);
}

bool chatEnabled(ServiceRegistry* registry) { return featureEnabled(switches::chat, registry); }

bool chatPolicyEnabled(ServiceRegistry* registry)
{
    return chatEnabled(registry) && featureEnabled(switches::chatPolicy, registry);
}

bool chatReadReceiptsSettingEnabled(ServiceRegistry* registry)
{
    return chatEnabled(registry) && featureEnabled(switches::chatReadReceiptsSetting, registry);
}

bool chatControlEnabled(ServiceRegistry* registry)
{
    return chatEnabled(registry) && featureEnabled(switches::chatControl, registry);
}

bool chatPastePicturesEnabled(ServiceRegistry* registry)
{
    return chatEnabled(registry) && featureEnabled(switches::chatPastePictures, registry);
}

bool chatEditEnabled(ServiceRegistry* registry)
{
    return chatEnabled(registry) && featureEnabled(switches::chatEdit, registry);
}

bool chatSearchEnabled(ServiceRegistry* registry)
{
    return chatEnabled(registry) && featureEnabled(switches::chatSearch, registry);
}

bool chatPollsEnabled(ServiceRegistry* registry)
{
    return chatEnabled(registry) && featureEnabled(switches::chatPolls, registry);
}

bool passageEverywhereEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::passageEverywhere, registry);
}

bool chatShareQuestionEnabled(ServiceRegistry* registry)
{
    return chatEnabled(registry) && featureEnabled(switches::chatShareQuestion, registry);
}

bool disputeOptionRulingEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::disputeOptionRuling, registry);
}

bool tutorFirstDisputesEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::tutorFirstDisputes, registry);
}

bool classLeaveEnabled(ServiceRegistry* registry) { return featureEnabled(switches::classLeave, registry); }

bool courseLeaveEnabled(ServiceRegistry* registry) { return featureEnabled(switches::courseLeave, registry); }

bool classOutlineEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::classOutline, registry);
}

bool shareableInviteLinksEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::shareableInviteLinks, registry);
}

bool guidedStudyEnabled(ServiceRegistry* registry) { return featureEnabled(switches::guidedStudy, registry); }

std::optional<QString> classPriceLabel(std::optional<qint64> priceCredits, bool creditsOn, bool toJoin)
{
    const QString ending = toJoin ? QStringLiteral(" to join") : QString();
    if (creditsOn) {
        if (!priceCredits) return QStringLiteral("Free") + ending;
        return QString::number(*priceCredits) + QStringLiteral(" credits") + ending;
    }
    if (!priceCredits || *priceCredits == 0) return QStringLiteral("Free") + ending;
    return std::nullopt;
}

bool disputeMessagesEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::disputeMessages, registry);
}

bool classNoticesEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::classNotices, registry);
}

bool adminAlertsEnabled(ServiceRegistry* registry) { return featureEnabled(switches::adminAlerts, registry); }

bool adminMessagesEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::adminMessages, registry);
}

bool tutorActivityEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::tutorActivity, registry);
}

bool smeDisciplinesEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::smeDisciplines, registry);
}

bool smeVettingByDisciplineEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::smeVettingByDiscipline, registry);
}

bool outlineMergeEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::outlineMerge, registry);
}

bool vettingFiltersEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::vettingFilters, registry);
}

bool vettingPointMovesEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::vettingPointMoves, registry);
}

bool multiReferenceEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::multiReference, registry);
}

bool subjectMainCourseEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::subjectMainCourse, registry);
}

bool stageRemoveStudentsEnabled(ServiceRegistry* registry)
{
    return featureEnabled(switches::stageRemoveStudents, registry);
}

} // namespace qm
