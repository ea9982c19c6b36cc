#include "app/features/chat/controllers/chat_policy_controller.h"

#include "app/core/chat/chat_policy_keeper.h"
#include "app/core/http/api_error_mapper.h"
#include "platform/state/async.h"
#include "platform/state/navigator.h"

#include "quillmere_api_client/src/api_exceptions.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QVariantMap>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcPolicyPage, "qm.chat.policy.page", QtWarningMsg)

bool isNotFound(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const qm::api::ApiException& error) {
        return error.statusCode() == 404;
    } catch (...) {
        return false;
    }
}
} // namespace

QCoro::Task<LeaveAnswer> ChatPolicyController::askBeforeLeaving(QPointer<ChatPolicyController> self)
{
    if (!self || self->_answered) co_return LeaveAnswer::leave;
    // The page stays for this move; declining then takes the user out of chat.
    QMetaObject::invokeMethod(
        self.data(),
        [self] {
            if (self) self->leave();
        },
        Qt::QueuedConnection);
    co_return LeaveAnswer::stay;
}

bool ChatPolicyController::readArgument(const QVariant& arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap) return false;
    const QVariant read = arguments.toMap().value(QStringLiteral("read"));
    return read.typeId() == QMetaType::Bool && read.toBool();
}

ChatPolicyController::ChatPolicyController(RouteContext route, std::shared_ptr<ChatPolicyKeeper> keeper)
    : openedToRead(readArgument(route.arguments)), _route(std::move(route)), _keeper(std::move(keeper))
{}

void ChatPolicyController::onInit()
{
    if (!openedToRead) {
        // Every caller waits for this page's answer; the page's own wait is not needed.
        detach(_keeper->promptOpened(), lcPolicyPage(), QStringLiteral("hold the policy prompt"));
        // Back while asked to agree declines; the page is then let go without asking again.
        QPointer<ChatPolicyController> self(this);
        setLeaveCheck(_route, [self] { return askBeforeLeaving(self); });
    }
    launch(load());
}

void ChatPolicyController::onClose()
{
    if (!openedToRead && !_answered) {
        _answered = true;
        _keeper->promptClosed(false);
    }
}

bool ChatPolicyController::readOnly() const
{
    const auto& shown = policy.peek();
    return openedToRead && shown && shown->accepted.value_or(false);
}

bool ChatPolicyController::canAgree() const
{
    const auto& shown = policy.peek();
    return readToEnd.peek() && !saving.peek() && shown && shown->version.has_value();
}

Job<> ChatPolicyController::load()
{
    loading.set(true);
    error.set(std::nullopt);
    std::exception_ptr failure;
    try {
        auto fetched = _keeper->status(true);
        qm::api::ChatPolicyDto answer = co_await std::move(fetched);
        policy.set(answer);
        if (!openedToRead && answer.accepted.value_or(false)) {
            loading.set(false);
            carryOn();
            co_return;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!openedToRead && isNotFound(failure)) {
            loading.set(false);
            carryOn();
            co_return;
        }
        error.set(ApiErrorMapper::map(failure).message);
    }
    loading.set(false);
}

void ChatPolicyController::noteScroll(double extentAfter)
{
    if (extentAfter <= readSlack) readToEnd.set(true);
}

Job<> ChatPolicyController::agree()
{
    const auto shown = policy.peek();
    if (!shown || !shown->version || !canAgree()) co_return;
    saving.set(true);
    std::exception_ptr failure;
    try {
        auto sent = _keeper->accept(*shown->version);
        co_await std::move(sent);
    } catch (const ChatPolicyStale& stale) {
        policy.set(stale.policy());
        readToEnd.set(false);
        updatedWhileReading.set(true);
        backToTop.set(backToTop.peek() + 1);
        saving.set(false);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    saving.set(false);
    if (failure) {
        notices.error(ApiErrorMapper::map(failure).message);
        co_return;
    }
    if (openedToRead) {
        if (const auto& current = _keeper->policy()) policy.set(*current);
        notices.success(QStringLiteral("Thank you. Chat is open."));
        co_return;
    }
    carryOn();
}

void ChatPolicyController::leave()
{
    if (openedToRead) {
        if (_route.navigator) _route.navigator->back();
        return;
    }
    if (_answered) return;
    _answered = true;
    dropLeaveCheck();
    _keeper->decline();
}

void ChatPolicyController::carryOn()
{
    if (_answered) return;
    _answered = true;
    dropLeaveCheck();
    _keeper->agreed();
}

void ChatPolicyController::dropLeaveCheck() { setLeaveCheck(_route, {}); }

} // namespace qm
