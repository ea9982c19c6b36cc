#include "app/core/services/sign_out_steps.h"

namespace qm {

QString signOutTag(SignOutSlot slot)
{
    switch (slot) {
    case SignOutSlot::AppLockForget: return QStringLiteral("signOut.appLockForget");
    case SignOutSlot::SpaceCache: return QStringLiteral("signOut.spaceCache");
    case SignOutSlot::PendingTests: return QStringLiteral("signOut.pendingTests");
    case SignOutSlot::NotificationCentre: return QStringLiteral("signOut.notificationCentre");
    case SignOutSlot::AttentionCentre: return QStringLiteral("signOut.attentionCentre");
    case SignOutSlot::Wayfinding: return QStringLiteral("signOut.wayfinding");
    case SignOutSlot::NameVisibility: return QStringLiteral("signOut.nameVisibility");
    case SignOutSlot::GlanceRefresh: return QStringLiteral("signOut.glanceRefresh");
    case SignOutSlot::ChatSession: return QStringLiteral("signOut.chatSession");
    case SignOutSlot::ChatPolicy: return QStringLiteral("signOut.chatPolicy");
    case SignOutSlot::QuestionFigures: return QStringLiteral("signOut.questionFigures");
    case SignOutSlot::AvatarPictures: return QStringLiteral("signOut.avatarPictures");
    case SignOutSlot::ReviewCodes: return QStringLiteral("signOut.reviewCodes");
    case SignOutSlot::PushStop: return QStringLiteral("signOut.pushStop");
    }
    return QStringLiteral("signOut.unknown");
}

} // namespace qm
