#pragma once
// NotificationCenterService: the unread count of the in-app notification centre (the bell in
// every page's app bar), and the reaction to new score-change notifications: the device forgets
// the test results it had saved so the next view shows the new scores.
//
//   centre->unread.subscribe([](const qint64& n) { bell->setCount(n); });
//   co_await centre->refresh();     // never fails; the warm-up and the notification screen
//   centre->markOneRead();          // the screen opened an unread notification
//   centre->clear();                // after "mark all read", and at sign-out
//
// refresh() reloads the count from the server; when it rose, it lists the unread notifications
// and, for score-change notifications ("SCORE_CHANGED", "CLASS_SCORES_CHANGED") not acted on
// before in this process, asks ScoreChangeHook.forgetRemarkedScores once.
//
// Stale answers: clear() advances a generation counter; a refresh that began under an older
// generation (an answer arriving after a sign-out) changes nothing. The set of handled
// notification ids lives as long as the process (also across sign-outs).
//
// Sign-out: registered in the NotificationCentre slot (see signOutStep()). Logger
// "NotificationCenterService" (debug level only). UI thread only.
#include "app/core/cache/cache_policy.h"
#include "app/core/session/sign_out_steps.h"
#include "platform/state/lifetime.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace qm {

class NotificationService;
class ScoreChangeHook;

class NotificationCenterService : public Lifecycle
{
public:
    // `scores` may be null: ScoreChangeHook is then looked up in `registry` (the process
    // registry when null) each time it is needed, and nothing is forgotten while none is
    // registered.
    NotificationCenterService(std::shared_ptr<NotificationService> notifications,
                              std::shared_ptr<ScoreChangeHook> scores, ServiceRegistry* registry = nullptr);
    ~NotificationCenterService() override;
    NotificationCenterService(const NotificationCenterService&) = delete;
    NotificationCenterService& operator=(const NotificationCenterService&) = delete;

    // The number of unread notifications; 0 at start.
    Rx<qint64> unread{0};

    // `policy` (standard unless given) governs the count's and the list's requests: the
    // session warm-up restores the saved count first with CachePolicy::savedOnly.
    [[nodiscard]] QCoro::Task<> refresh(CachePolicy policy = CachePolicy::standard);
    // Lowers `unread` by one when it is above 0.
    void markOneRead();
    // Sets `unread` to 0 and drops the answers of refreshes still under way.
    void clear();

    void onClose() override;

    // The step of the NotificationCentre sign-out slot: clear().
    static std::shared_ptr<SignOutStep> signOutStep(std::shared_ptr<NotificationCenterService> centre);

    qint64 generation() const { return _generation; }
    bool handled(const QString& notificationId) const
    {
        return _handledScoreNotices.contains(notificationId);
    }

private:
    [[nodiscard]] QCoro::Task<> actOnScoreChanges(qint64 generation, Lifetime::Token alive,
                                                  CachePolicy policy);
    std::shared_ptr<ScoreChangeHook> scoreChanges() const;

    std::shared_ptr<NotificationService> _notifications;
    std::shared_ptr<ScoreChangeHook> _scores;
    ServiceRegistry* _registry;
    QSet<QString> _handledScoreNotices;
    qint64 _generation = 0;
    Lifetime _lifetime;
};

} // namespace qm
