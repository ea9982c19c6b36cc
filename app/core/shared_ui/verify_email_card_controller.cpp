#include "app/core/shared_ui/verify_email_card_controller.h"

#include "app/core/deep_links/session_warmup_service.h"
#include "app/core/http/api_error_mapper.h"
#include "app/core/navigation/routes.h"
#include "app/core/session/auth_service.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"

#include <QLoggingCategory>
#include <QVariantMap>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcVerifyCard, "VerifyEmailCardController")

const QString kVerifyCardEmailKey = QStringLiteral("email");
const QString kVerifyCardSignedInKey = QStringLiteral("signedIn");

bool verifyCardPresent(const std::optional<QString>& text) { return text && !text->isEmpty(); }

QCoro::Task<> verifyCardHideReminder(std::shared_ptr<VerifyReminderStore> reminders, QString userId)
{
    auto write = reminders->hideForAWeek(userId);
    co_await std::move(write);
}

} // namespace

VerifyEmailCardController::Deps VerifyEmailCardController::Deps::fromRegistry(ServiceRegistry& registry,
                                                                              Navigator* navigator)
{
    Deps deps;
    deps.auth = registry.find<AuthService>();
    deps.reminders = registry.findOrNull<VerifyReminderStore>();
    deps.navigation = NavigationService(navigator);
    return deps;
}

VerifyEmailCardController::VerifyEmailCardController(Deps deps) : _deps(std::move(deps)) {}

void VerifyEmailCardController::onInit()
{
    launch(resolve(), lcVerifyCard(), QStringLiteral("verification card"));
}

Job<> VerifyEmailCardController::resolve()
{
    try {
        std::optional<qm::api::UserProfile> profile = _deps.auth->cachedProfile().peek();
        if (!profile) {
            auto read = _deps.auth->fetchMe(false);
            profile = co_await std::move(read);
        }
        if (profile->status != pendingStatus || !verifyCardPresent(profile->id) ||
            !verifyCardPresent(profile->email)) {
            visible.set(false);
            co_return;
        }
        if (_deps.reminders && _deps.reminders->isHidden(*profile->id)) {
            visible.set(false);
            co_return;
        }
        auto codes = _deps.auth->emailCodesAvailable();
        if (!co_await std::move(codes)) {
            visible.set(false);
            co_return;
        }
        _userId = profile->id;
        _email = profile->email;
        visible.set(true);
    } catch (...) {
        visible.set(false);
    }
}

void VerifyEmailCardController::sendCode()
{
    if (!verifyCardPresent(_email) || sending.peek()) return;
    error.set(std::nullopt);
    sending.set(true);
    launch(requestCode(*_email), lcVerifyCard(), QStringLiteral("verification code from the card"));
}

Job<> VerifyEmailCardController::requestCode(QString address)
{
    try {
        auto request = _deps.auth->resendVerification(address);
        co_await std::move(request);
        _deps.navigation.toNamed(Routes::verifyEmailCode,
                                 QVariantMap{{kVerifyCardEmailKey, address}, {kVerifyCardSignedInKey, true}});
    } catch (...) {
        error.set(ApiErrorMapper::map(std::current_exception()).message);
    }
    sending.set(false);
}

void VerifyEmailCardController::later()
{
    visible.set(false);
    if (!_userId || !_deps.reminders) return;
    detach(verifyCardHideReminder(_deps.reminders, *_userId), lcVerifyCard(),
           QStringLiteral("hide the reminder"));
}

} // namespace qm
