#pragma once
// AttentionCenterService: keeps the snapshot of what needs the user's attention, read by the home
// feed's attention card, and sets the application badge to its total.
//
//   qm::detach(centre->refresh(), log, u"attention"_s);   // never fails; a failure keeps the last answer
//   centre->snapshot().value();                           // none until the server answered
//   co_await centre->clear();                             // sign-out: none, badge 0
//
// An answer that arrives after clear() is dropped (the generation counter moved), so a sign-out
// never shows the previous account's counts. Logger "AttentionCenterService" (failures at debug
// level). UI thread only; the service must outlive its calls.
#include "app/core/glance/attention_service.h"
#include "app/core/glance/attention_snapshot.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QLoggingCategory;

namespace qm {

const QLoggingCategory& attentionCentreLog();

class AttentionCenterService
{
public:
    // Sets the number on the application's icon.
    using BadgeSetter = std::function<QCoro::Task<>(qint64 count)>;

    // `badge` none: the desktop's badge adapter (NoopAppBadgeAdapter).
    explicit AttentionCenterService(std::shared_ptr<AttentionService> attention, BadgeSetter badge = {});
    ~AttentionCenterService();
    AttentionCenterService(const AttentionCenterService&) = delete;
    AttentionCenterService& operator=(const AttentionCenterService&) = delete;

    // Never fails: fetches, publishes the answer (none when the server has none) and sets the
    // badge to its total (0 for none).
    [[nodiscard]] QCoro::Task<> refresh();
    // Forgets the snapshot and sets the badge to 0.
    [[nodiscard]] QCoro::Task<> clear();

    Rx<std::optional<AttentionSnapshot>>& snapshot();
    const Rx<std::optional<AttentionSnapshot>>& snapshot() const;

    struct State;

private:
    std::shared_ptr<State> _state;
};

} // namespace qm
