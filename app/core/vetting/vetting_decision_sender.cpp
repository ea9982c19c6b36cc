#include "app/core/vetting/vetting_decision_sender.h"

#include "app/core/common/notice_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/study_bank/question_bank_service.h"
#include "platform/state/async.h"
#include "platform/state/clock.h"
#include "platform/state/overlays.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcVettingDecisions, "VettingDecisionSender")

// How long the notice about unsent decisions stays after a sign-out.
constexpr std::chrono::milliseconds kNotSentNoticeFor{8000};

QCoro::Task<> sendOverBank(std::shared_ptr<QuestionBankService> bank,
                           VettingDecisionSender::Decision decision)
{
    VetDetails details;
    details.explanationDecision = decision.explanationDecision;
    details.spaceId = decision.spaceId;
    auto sent = bank->vetQuestion(decision.questionId, decision.decision, std::move(details));
    co_await std::move(sent);
}

QCoro::Task<> sendBeforeSignOut(std::weak_ptr<VettingDecisionSender> weak)
{
    auto sender = weak.lock();
    if (!sender || sender->idle()) co_return;
    auto flushed = sender->flush(VettingDecisionSender::kQuitWait);
    const int lost = co_await std::move(flushed);
    if (lost > 0)
        showNotice(Notice(VettingDecisionSender::notSentText(lost), NoticeKind::Error, kNotSentNoticeFor,
                          QStringLiteral("Error")));
}

QCoro::Task<> dropAfterForcedSignOut(std::weak_ptr<VettingDecisionSender> weak)
{
    auto sender = weak.lock();
    if (!sender) co_return;
    const int lost = sender->dropHeld();
    if (lost > 0)
        showNotice(Notice(VettingDecisionSender::notSentText(lost), NoticeKind::Error, kNotSentNoticeFor,
                          QStringLiteral("Error")));
}

} // namespace

VettingDecisionSender::VettingDecisionSender(std::shared_ptr<QuestionBankService> bank, Clock* clock)
    : VettingDecisionSender([bank](Decision decision) { return sendOverBank(bank, std::move(decision)); },
                            clock)
{}

VettingDecisionSender::VettingDecisionSender(Send send, Clock* clock) : _send(std::move(send)), _clock(clock)
{}

VettingDecisionSender::~VettingDecisionSender()
{
    *_alive = false;
    for (auto& [id, held] : _held)
        *held.timerAlive = false;
}

QString VettingDecisionSender::undoNoticeTag(const QString& questionId)
{
    return QStringLiteral("vetting-undo:") + questionId;
}

QString VettingDecisionSender::notSentText(int count)
{
    const QString what =
        count == 1 ? QStringLiteral("vetting decision was") : QStringLiteral("vetting decisions were");
    return QStringLiteral("%1 %2 not sent. Those questions are still waiting.").arg(count).arg(what);
}

bool VettingDecisionSender::hold(Decision decision, Hooks hooks, std::chrono::milliseconds window)
{
    const QString id = decision.questionId;
    if (id.isEmpty() || isHeld(id) || isSending(id)) return false;
    Held held;
    held.decision = std::move(decision);
    held.hooks = std::move(hooks);
    held.order = _nextOrder++;
    held.timerAlive = std::make_shared<bool>(true);
    std::weak_ptr<bool> timerAlive = held.timerAlive;
    QPointer<VettingDecisionSender> self(this);
    Clock& clock = _clock ? *_clock : Clock::instance();
    _held.emplace(id, std::move(held));
    clock.start(window, [self, timerAlive, id] {
        const auto alive = timerAlive.lock();
        if (!self || !alive || !*alive) return;
        self->sendNow(id);
    });
    return true;
}

void VettingDecisionSender::leaveHeld(const QString& questionId)
{
    const QString tag = undoNoticeTag(questionId);
    dismissNotices([tag](const Notice& notice) { return notice.tag == tag; });
}

bool VettingDecisionSender::cancel(const QString& questionId)
{
    const auto found = _held.find(questionId);
    if (found == _held.end()) return false;
    *found->second.timerAlive = false;
    _held.erase(found);
    leaveHeld(questionId);
    notifySettled();
    return true;
}

bool VettingDecisionSender::sendNow(const QString& questionId)
{
    const auto found = _held.find(questionId);
    if (found == _held.end()) return false;
    Held held = std::move(found->second);
    _held.erase(found);
    *held.timerAlive = false;
    leaveHeld(questionId);
    start(std::move(held));
    return true;
}

void VettingDecisionSender::start(Held held)
{
    const QString id = held.decision.questionId;
    const bool ownerGone = !held.hooks.owner;
    if (!ownerGone && held.hooks.maySend && !held.hooks.maySend()) {
        tell(held.hooks, false);
        notifySettled();
        return;
    }
    _sending[id].hooks = held.hooks;
    if (held.hooks.owner && held.hooks.sending) held.hooks.sending();
    detach(run(std::move(held.decision), std::move(held.hooks), _alive), lcVettingDecisions(),
           QStringLiteral("send a vetting decision"));
}

QCoro::Task<> VettingDecisionSender::run(Decision decision, Hooks hooks, std::shared_ptr<bool> alive)
{
    bool accepted = false;
    std::exception_ptr failure;
    try {
        auto sent = _send(decision);
        co_await std::move(sent);
        accepted = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!*alive) co_return;
    if (!accepted) {
        ++_lastFailures;
        NoticeService::error(ApiErrorMapper::map(failure).message);
    }
    _sending.erase(decision.questionId);
    tell(hooks, accepted);
    notifySettled();
}

void VettingDecisionSender::tell(const Hooks& hooks, bool accepted)
{
    if (hooks.owner && hooks.done) hooks.done(accepted);
}

QCoro::Task<> VettingDecisionSender::sendAll()
{
    std::vector<std::pair<quint64, QString>> order;
    for (const auto& [id, held] : _held)
        order.emplace_back(held.order, id);
    std::sort(order.begin(), order.end());
    for (const auto& [n, id] : order)
        sendNow(id);
    QPointer<VettingDecisionSender> self(this);
    while (self && !_sending.empty()) {
        auto waited = waitSettled(std::nullopt);
        co_await std::move(waited);
    }
}

void VettingDecisionSender::notifySettled()
{
    Q_EMIT settled();
    auto waiters = std::move(_waiters);
    _waiters.clear();
    for (const auto& wake : waiters)
        (*wake)();
}

QCoro::Task<> VettingDecisionSender::waitSettled(std::optional<std::chrono::milliseconds> limit)
{
    detail::OneShot<bool> shot;
    auto wake = std::make_shared<std::function<void()>>([shot] { shot.complete(true); });
    _waiters.push_back(wake);
    if (limit) QTimer::singleShot(*limit, [shot] { shot.complete(false); });
    co_await shot;
}

QCoro::Task<int> VettingDecisionSender::flush(std::chrono::milliseconds limit)
{
    const int failuresBefore = _lastFailures;
    std::vector<std::pair<quint64, QString>> order;
    for (const auto& [id, held] : _held)
        order.emplace_back(held.order, id);
    std::sort(order.begin(), order.end());
    int refused = 0;
    for (const auto& [n, id] : order) {
        const bool wasHeld = isHeld(id);
        sendNow(id);
        if (wasHeld && !isSending(id)) ++refused; // refused before it left
    }
    QPointer<VettingDecisionSender> self(this);
    QElapsedTimer waited;
    waited.start();
    while (self && !_sending.empty()) {
        const qint64 left = limit.count() - waited.elapsed();
        if (left <= 0) break;
        auto waited = waitSettled(std::chrono::milliseconds(left));
        co_await std::move(waited);
    }
    if (!self) co_return 0;
    co_return (_lastFailures - failuresBefore) + refused + int(_sending.size());
}

int VettingDecisionSender::dropHeld()
{
    std::vector<Held> dropped;
    for (auto& [id, held] : _held) {
        *held.timerAlive = false;
        dropped.push_back(std::move(held));
    }
    _held.clear();
    for (const Held& held : dropped) {
        leaveHeld(held.decision.questionId);
        tell(held.hooks, false);
    }
    if (!dropped.empty()) notifySettled();
    return int(dropped.size());
}

std::shared_ptr<SignOutStep>
VettingDecisionSender::sendStep(const std::shared_ptr<VettingDecisionSender>& sender)
{
    std::weak_ptr<VettingDecisionSender> weak = sender;
    return std::make_shared<SignOutCall>([weak](std::optional<QString>) { return sendBeforeSignOut(weak); });
}

std::shared_ptr<SignOutStep>
VettingDecisionSender::dropStep(const std::shared_ptr<VettingDecisionSender>& sender)
{
    std::weak_ptr<VettingDecisionSender> weak = sender;
    return std::make_shared<SignOutCall>(
        [weak](std::optional<QString>) { return dropAfterForcedSignOut(weak); });
}

} // namespace qm
