#include "app/core/session/sign_out_steps.h"

#include "app/core/background/glance_background.h"
#include "app/core/common/kept_alive.h"
#include "app/core/http/api_error_mapper.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>

#include <exception>

namespace qm {

namespace {

// Outside the coroutine: the logging macros hold file-local types.
void warnStepFailed(const QLoggingCategory& log, SignOutSlot slot, std::exception_ptr failure)
{
    qCWarning(log).noquote() << QStringLiteral("Sign-out step %1 failed:").arg(signOutTag(slot))
                                               << ApiErrorMapper::logSummary(failure);
}

} // namespace

QString signOutTag(SignOutSlot slot)
{
    switch (slot) {
    case SignOutSlot::AppLockForget:
        return QStringLiteral("signOut.appLockForget");
    case SignOutSlot::SpaceCache:
        return QStringLiteral("signOut.spaceCache");
    case SignOutSlot::PendingTests:
        return QStringLiteral("signOut.pendingTests");
    case SignOutSlot::NotificationCentre:
        return QStringLiteral("signOut.notificationCentre");
    case SignOutSlot::AttentionCentre:
        return QStringLiteral("signOut.attentionCentre");
    case SignOutSlot::Wayfinding:
        return QStringLiteral("signOut.wayfinding");
    case SignOutSlot::NameVisibility:
        return QStringLiteral("signOut.nameVisibility");
    case SignOutSlot::GlanceRefresh:
        return QStringLiteral("signOut.glanceRefresh");
    case SignOutSlot::ChatSession:
        return QStringLiteral("signOut.chatSession");
    case SignOutSlot::ChatPolicy:
        return QStringLiteral("signOut.chatPolicy");
    case SignOutSlot::QuestionFigures:
        return QStringLiteral("signOut.questionFigures");
    case SignOutSlot::AvatarPictures:
        return QStringLiteral("signOut.avatarPictures");
    case SignOutSlot::ReviewCodes:
        return QStringLiteral("signOut.reviewCodes");
    case SignOutSlot::FlashMemory:
        return QStringLiteral("signOut.flashMemory");
    case SignOutSlot::GenerationJobs:
        return QStringLiteral("signOut.generationJobs");
    case SignOutSlot::AttemptSends:
        return QStringLiteral("signOut.attemptSends");
    case SignOutSlot::ResumableUploads:
        return QStringLiteral("signOut.resumableUploads");
    case SignOutSlot::PushStop:
        return QStringLiteral("signOut.pushStop");
    case SignOutSlot::VettingDecisions:
        return QStringLiteral("signOut.vettingDecisions");
    case SignOutSlot::VettingDecisionsDrop:
        return QStringLiteral("signOut.vettingDecisionsDrop");
    }
    return QStringLiteral("signOut.unknown");
}

QCoro::Task<> runSignOutStep(ServiceRegistry* registry, SignOutSlot slot, std::optional<QString> userId,
                             const QLoggingCategory* log)
{
    const std::shared_ptr<SignOutStep> step = registry->findOrNull<SignOutStep>(signOutTag(slot));
    if (!step) co_return;
    std::exception_ptr failure;
    try {
        co_await step->run(std::move(userId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) warnStepFailed(*log, slot, failure);
}

void startSignOutStep(ServiceRegistry& registry, SignOutSlot slot, const QLoggingCategory& log)
{
    if (const std::shared_ptr<SignOutStep> step = registry.findOrNull<SignOutStep>(signOutTag(slot)))
        detach(step->run(std::nullopt), log, signOutTag(slot));
}

QCoro::Task<> runSignOutRows(ServiceRegistry* registry, SignOutRows rows, const QLoggingCategory* log)
{
    for (const SignOutRow& row : rows) {
        switch (row.kind) {
        case SignOutRow::Kind::Step:
            if (row.run == SignOutRun::Awaited)
                co_await runSignOutStep(registry, row.slot, std::nullopt, log);
            else
                startSignOutStep(*registry, row.slot, *log);
            break;
        case SignOutRow::Kind::ReleaseKeptAlive:
            KeptAlive::releaseAll();
            break;
        case SignOutRow::Kind::CancelGlanceBackground:
            detach(GlanceBackground::cancel(), *log, QStringLiteral("glance background cancel"));
            break;
        }
    }
}

} // namespace qm
