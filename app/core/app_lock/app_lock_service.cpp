#include "app/core/app_lock/app_lock_service.h"

#include "app/core/app_lock/app_lifecycle_service.h"
#include "app/core/app_lock/biometric_preference_service.h"
#include "app/core/preferences/feature_flag_service.h"
#include "app/core/session/storage_writes.h"
#include "app/core/session/token_storage_service.h"
#include "platform/state/async.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>

#include <exception>
#include <stdexcept>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcAppLock, "AppLockService")

// Logged from plain functions: logging macros inside coroutine bodies upset g++ 12.
void warnWith(const char* message, std::exception_ptr error)
{
    QString detail;
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        detail = QString::fromUtf8(e.what());
    } catch (...) {
        detail = QStringLiteral("unknown failure");
    }
    qCWarning(lcAppLock).noquote() << message << detail;
}

bool hasPinPattern(const QString& pin)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{4,6}")));
    return pattern.match(pin).hasMatch();
}

// Sees every key event of the application and lets it pass.
class KeyActivityFilter : public QObject
{
public:
    explicit KeyActivityFilter(std::function<void()> onKey) : _onKey(std::move(onKey)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
            _onKey();
        }
        return false;
    }

private:
    std::function<void()> _onKey;
};

} // namespace

// The lock record's text as the secure store holds it, or the store's failure. Not file-local:
// the service's coroutines hold it in their frames (docs/coroutines.md).
struct StoredRecordText
{
    std::optional<QString> text;
    std::exception_ptr failure;
};

namespace {

QCoro::Task<StoredRecordText> readStoredRecord(std::shared_ptr<TokenStorageService> tokens)
{
    StoredRecordText stored;
    try {
        stored.text = co_await tokens->readAppLock();
    } catch (...) {
        stored.failure = std::current_exception();
    }
    co_return stored;
}

} // namespace

bool appLockFlagOn() { return featureEnabled(AppLockService::flagName); }

bool appLockIsOn()
{
    auto lock = ServiceRegistry::instance().findOrNull<AppLockService>();
    return lock && lock->isOn();
}

Disposer AppLockService::installApplicationKeyHandler(std::function<void()> onKey)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return [] {};
    auto* filter = new KeyActivityFilter(std::move(onKey));
    app->installEventFilter(filter);
    QPointer<KeyActivityFilter> guard(filter);
    return [guard] {
        if (!guard) return;
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(guard);
        delete guard.data();
    };
}

AppLockService::AppLockService(std::shared_ptr<TokenStorageService> tokens,
                               std::shared_ptr<BiometricService> biometrics,
                               std::shared_ptr<BiometricPreferenceService> biometricPreference,
                               KeyValueBox& box)
    : AppLockService(std::move(tokens), std::move(biometrics), std::move(biometricPreference), box, Options{})
{}

AppLockService::AppLockService(std::shared_ptr<TokenStorageService> tokens,
                               std::shared_ptr<BiometricService> biometrics,
                               std::shared_ptr<BiometricPreferenceService> biometricPreference,
                               KeyValueBox& box, Options options)
    : _tokens(std::move(tokens)),
      _biometrics(std::move(biometrics)),
      _biometricPreference(std::move(biometricPreference)),
      _box(box),
      _lifecycle(std::move(options.lifecycle)),
      _hasher(options.hasher ? std::move(options.hasher) : std::make_shared<PinHasher>()),
      _platform(options.platform.value_or(AppLockPlatform::current())),
      _flagOn(options.flagOn ? std::move(options.flagOn) : std::function<bool()>(&appLockFlagOn)),
      _clock(options.clock ? options.clock : &Clock::instance()),
      _tick(options.tick.count() > 0 ? options.tick : defaultTick),
      _installKeyHandler(options.installKeyHandler
                             ? std::move(options.installKeyHandler)
                             : KeyHandlerInstaller(&AppLockService::installApplicationKeyHandler))
{
    if (!_tokens) throw std::invalid_argument("AppLockService needs the token store");
    _lastActivity = nowMs();
}

AppLockService::~AppLockService()
{
    _lifetime.end();
    _ticker.cancel();
    if (_lifecycleSubscription) _lifecycleSubscription();
    if (_keyHandler) _keyHandler();
}

void AppLockService::onInit()
{
    if (!_lifecycle) _lifecycle = ServiceRegistry::instance().findOrNull<AppLifecycleService>();
    if (_lifecycle && !_lifecycleSubscription) {
        _lifecycleSubscription =
            _lifecycle->listen([this](AppLifecycleEvent event) { onLifecycle(int(event)); });
    }
    if (!_keyHandler) _keyHandler = _installKeyHandler([this] { noteActivity(); });
}

void AppLockService::onClose()
{
    if (_lifecycleSubscription) {
        auto stop = std::move(_lifecycleSubscription);
        _lifecycleSubscription = nullptr;
        stop();
    }
    if (_keyHandler) {
        auto stop = std::move(_keyHandler);
        _keyHandler = nullptr;
        stop();
    }
    _ticker.cancel();
}

// ---- queries --------------------------------------------------------------------------------

bool AppLockService::available() const { return _platform.supportsLock && _flagOn(); }

bool AppLockService::isOn() const
{
    const auto& current = record.peek();
    return current && current->enabled && available();
}

std::chrono::minutes AppLockService::wait() const
{
    const auto& current = record.peek();
    return std::chrono::minutes(current ? current->waitMinutes : AppLockRecord::defaultWaitMinutes);
}

bool AppLockService::hasPin() const
{
    const auto& current = record.peek();
    return current && current->pin.has_value();
}

bool AppLockService::offersBiometrics() const
{
    const auto& current = record.peek();
    return isOn() && current->windowsHelloOnce && !current->pin;
}

// ---- tickets and saving ---------------------------------------------------------------------

AppLockService::Ticket AppLockService::takeTicket() const
{
    return Ticket{_tokens->sessionEpoch(), _generation, _lifetime.token()};
}

bool AppLockService::isCurrent(const Ticket& ticket) const
{
    return ticket.alive.alive() && ticket.epoch == _tokens->sessionEpoch() &&
           ticket.generation == _generation;
}

QCoro::Task<bool> AppLockService::save(AppLockRecord next, Ticket ticket)
{
    if (!isCurrent(ticket)) co_return false;
    std::shared_ptr<TokenStorageService> tokens = _tokens;
    std::exception_ptr failure;
    try {
        co_await tokens->writeAppLock(next.encode());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        warnWith("Could not save the app lock record", failure);
        co_return false;
    }
    // The written record stays stored, but a moved ticket leaves the in-memory copy alone.
    if (!isCurrent(ticket)) co_return false;
    const bool enabled = next.enabled;
    record.set(std::move(next));
    writeHint(onHintKey, enabled);
    syncTicker();
    co_return true;
}

QCoro::Task<bool> AppLockService::saveWithFreshTicket(AppLockRecord next)
{
    return save(std::move(next), takeTicket());
}

void AppLockService::writeHint(const QString& key, const QJsonValue& value)
{
    // Not waited for; a failure goes no further than the storage layer's own report.
    detach(StorageWrites::write(_box, key, value), lcAppLock(), QStringLiteral("write %1").arg(key));
}

// ---- idle clock and ticker ------------------------------------------------------------------

void AppLockService::resetIdleClock()
{
    _lastActivity = nowMs();
    _awaySince.reset();
    syncTicker();
}

void AppLockService::syncTicker()
{
    if (isOn() && !locked.peek()) {
        if (!_ticker.pending()) scheduleTick();
    } else {
        _ticker.cancel();
        _ticker = TimerHandle();
    }
}

void AppLockService::scheduleTick()
{
    Lifetime::Token alive = _lifetime.token();
    _ticker = _clock->start(_tick, [this, alive] {
        if (!alive) return;
        _ticker = TimerHandle();
        idleCheck();
        // The check may have locked (which stops the ticker) or the lock may have been
        // switched off meanwhile; otherwise the next tick follows.
        syncTicker();
    });
}

void AppLockService::idleCheck()
{
    if (!isOn() || locked.peek()) return;
    const qint64 now = nowMs();
    const qint64 waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(wait()).count();
    if (_awaySince && now - *_awaySince >= waitMs) {
        lock();
        return;
    }
    if (_idleHolders.empty() && now - _lastActivity >= waitMs) lock();
}

void AppLockService::lock()
{
    locked.set(true);
    syncTicker();
}

void AppLockService::unlock()
{
    locked.set(false);
    resetIdleClock();
}

void AppLockService::onLifecycle(int value)
{
    switch (AppLifecycleEvent(value)) {
    case AppLifecycleEvent::inactive:
    case AppLifecycleEvent::hide:
    case AppLifecycleEvent::pause:
        if (!locked.peek() && !_awaySince) _awaySince = nowMs();
        break;
    case AppLifecycleEvent::resume:
    case AppLifecycleEvent::show:
        idleCheck();
        _awaySince.reset();
        break;
    }
}

// ---- commands -------------------------------------------------------------------------------

bool AppLockService::moveDue() const
{
    if (!_platform.supportsLock || !_flagOn()) return false;
    if (!_biometricPreference || !_biometricPreference->isEnabled()) return false;
    const QJsonValue moved = _box.get(movedKey);
    // Anything but a boolean counts as unreadable: not due.
    if (!moved.isUndefined() && !moved.isBool()) return false;
    return !moved.toBool(false);
}

QCoro::Task<> AppLockService::load()
{
    ++_generation;
    const Ticket ticket = takeTicket();
    if (!_platform.supportsLock) co_return;

    const StoredRecordText read = co_await readStoredRecord(_tokens);
    const std::optional<QString>& text = read.text;
    const std::exception_ptr& failure = read.failure;
    if (failure) {
        warnWith("Could not read the app lock record", failure);
        if (!isCurrent(ticket)) co_return;
        const QJsonValue hint = _box.get(onHintKey);
        if (hint.isBool() && hint.toBool())
            record.set(AppLockRecord::onDefaults());
        else
            record.set(std::nullopt);
        resetIdleClock();
        co_return;
    }
    if (!isCurrent(ticket)) co_return;

    std::optional<AppLockRecord> found = AppLockRecord::decode(text);
    if (!found && moveDue()) {
        AppLockRecord moved = AppLockRecord::offDefaults().copyWith({
            .enabled = true,
            .biometrics = true,
            .windowsHelloOnce = _platform.isWindows,
        });
        const bool saved = co_await save(moved, ticket);
        if (!ticket.alive.alive()) co_return;
        if (!saved && !isCurrent(ticket)) co_return;
        // The preference counts as moved only once the record holding it is stored; after a
        // failed save the moved lock is in force for this run and the move is tried again at
        // the next load.
        if (saved) writeHint(movedKey, true);
        found = moved;
    }
    record.set(found);
    resetIdleClock();
}

void AppLockService::lockForOpening()
{
    if (isOn()) lock();
}

void AppLockService::noteActivity()
{
    if (!locked.peek()) _lastActivity = nowMs();
}

void AppLockService::holdIdleLock(const void* holder) { _idleHolders.insert(holder); }

void AppLockService::releaseIdleLock(const void* holder)
{
    if (_idleHolders.erase(holder) > 0 && _idleHolders.empty()) _lastActivity = nowMs();
}

QCoro::Task<PinCheckResult> AppLockService::checkPin(QString pin, bool unlockOnMatch)
{
    const Ticket ticket = takeTicket();
    const PinCheckResult couldNotCheck{PinCheck::couldNotCheck, 0};

    const StoredRecordText read = co_await readStoredRecord(_tokens);
    const std::optional<QString>& text = read.text;
    const std::exception_ptr& failure = read.failure;
    if (failure) {
        warnWith("Could not read the app lock record to check a PIN", failure);
        co_return couldNotCheck;
    }
    if (!isCurrent(ticket)) co_return couldNotCheck;

    std::optional<AppLockRecord> stored = AppLockRecord::decode(text);
    if (!stored) stored = record.peek();
    if (!stored || !stored->pin) co_return couldNotCheck;

    // The try counts before the PIN is looked at, so a try cut short still counts.
    const int tries = stored->failedTries + 1;
    const AppLockRecord counting = stored->copyWith({.failedTries = tries});
    const bool counted = co_await save(counting, ticket);
    if (!counted) co_return couldNotCheck;

    std::shared_ptr<PinHasher> hasher = _hasher;
    const PinHash expected = *stored->pin;
    const bool match = co_await hasher->matches(std::move(pin), expected);
    // A session that ended or was replaced meanwhile gets no answer at all.
    if (!isCurrent(ticket)) co_return couldNotCheck;

    if (match) {
        const AppLockRecord reset = stored->copyWith({.failedTries = 0});
        co_await save(reset, ticket);
        if (!ticket.alive.alive()) co_return PinCheckResult{PinCheck::right, 0};
        if (unlockOnMatch && isCurrent(ticket)) unlock();
        co_return PinCheckResult{PinCheck::right, 0};
    }
    if (tries >= maxTries) co_return PinCheckResult{PinCheck::tooManyTries, 0};
    co_return PinCheckResult{PinCheck::wrong, maxTries - tries};
}

void AppLockService::requirePinPattern(const QString& pin)
{
    if (!hasPinPattern(pin)) throw std::invalid_argument(pinPatternMessage.toStdString());
}

QCoro::Task<bool> AppLockService::turnOn(QString pin)
{
    requirePinPattern(pin);
    const Ticket ticket = takeTicket();
    std::shared_ptr<PinHasher> hasher = _hasher;
    const PinHash hash = co_await hasher->hash(std::move(pin));
    if (!ticket.alive.alive()) co_return false;
    const AppLockRecord base = record.peek().value_or(AppLockRecord::offDefaults());
    const AppLockRecord next = base.copyWith({
        .enabled = true,
        .pin = hash,
        .failedTries = 0,
        .windowsHelloOnce = false,
    });
    // Named before the await: g++ 12 mishandles braced temporaries that live across one.
    const bool saved = co_await save(next, ticket);
    if (!ticket.alive.alive()) co_return false;
    resetIdleClock();
    co_return saved;
}

QCoro::Task<bool> AppLockService::changePin(QString pin)
{
    requirePinPattern(pin);
    const Ticket ticket = takeTicket();
    if (!record.peek()) co_return false;
    std::shared_ptr<PinHasher> hasher = _hasher;
    const PinHash hash = co_await hasher->hash(std::move(pin));
    if (!ticket.alive.alive()) co_return false;
    const std::optional<AppLockRecord> current = record.peek();
    if (!current) co_return false;
    const AppLockRecord next = current->copyWith({
        .pin = hash,
        .failedTries = 0,
        .windowsHelloOnce = false,
        .backupPinAsked = true,
    });
    const bool saved = co_await save(next, ticket);
    co_return saved;
}

QCoro::Task<bool> AppLockService::turnOff()
{
    const Ticket ticket = takeTicket();
    const AppLockRecord base = record.peek().value_or(AppLockRecord::offDefaults());
    const AppLockRecord next = base.copyWith({
        .enabled = false,
        .clearPin = true,
        .failedTries = 0,
        .biometrics = false,
        .windowsHelloOnce = false,
    });
    const bool saved = co_await save(next, ticket);
    // Nothing opens after a failed save: the lock stays as it was.
    if (!saved) co_return false;
    // The confirmation that may have led here is spent.
    _confirmedGeneration.reset();
    locked.set(false);
    syncTicker();
    co_return true;
}

QCoro::Task<bool> AppLockService::setWait(int minutes)
{
    const std::optional<AppLockRecord> current = record.peek();
    if (!current || !AppLockRecord::isAllowedWait(minutes)) co_return false;
    const Ticket ticket = takeTicket();
    const AppLockRecord next = current->copyWith({.waitMinutes = minutes});
    const bool saved = co_await save(next, ticket);
    if (!ticket.alive.alive()) co_return false;
    if (saved) resetIdleClock();
    co_return saved;
}

QCoro::Task<bool> AppLockService::skipBackupPin()
{
    const std::optional<AppLockRecord> current = record.peek();
    if (!current) co_return false;
    const AppLockRecord next = current->copyWith({.backupPinAsked = true});
    const bool saved = co_await saveWithFreshTicket(next);
    co_return saved;
}

QCoro::Task<bool> AppLockService::confirmWithBiometrics()
{
    if (!offersBiometrics() || !_biometrics) co_return false;
    const Ticket ticket = takeTicket();
    std::shared_ptr<BiometricService> biometrics = _biometrics;
    bool passed = false;
    try {
        passed = co_await biometrics->authenticate(BiometricService::unlockReason);
    } catch (...) {
        passed = false;
    }
    if (!passed || !isCurrent(ticket)) co_return false;
    const std::optional<AppLockRecord> current = record.peek();
    if (current && current->failedTries != 0) {
        const AppLockRecord reset = current->copyWith({.failedTries = 0});
        co_await save(reset, ticket);
        if (!isCurrent(ticket)) co_return false;
    }
    _confirmedGeneration = ticket.generation;
    co_return true;
}

void AppLockService::openAfterConfirmation()
{
    const std::optional<quint64> confirmed = _confirmedGeneration;
    _confirmedGeneration.reset();
    if (confirmed && *confirmed == _generation) unlock();
}

bool AppLockService::confirmationArmed() const
{
    return _confirmedGeneration && *_confirmedGeneration == _generation;
}

QCoro::Task<bool> AppLockService::biometricsReady()
{
    if (!_biometrics) co_return false;
    std::shared_ptr<BiometricService> biometrics = _biometrics;
    try {
        co_return co_await biometrics->isAvailable();
    } catch (...) {
        co_return false;
    }
}

void AppLockService::forget(std::optional<QString> userId)
{
    ++_generation;
    const auto& current = record.peek();
    if (current && current->enabled && userId) writeHint(offerKey, *userId);
    writeHint(onHintKey, false);
    record.set(std::nullopt);
    locked.set(false);
    _awaySince.reset();
    syncTicker();
}

QCoro::Task<bool> AppLockService::takeOfferFor(std::optional<QString> userId)
{
    const QJsonValue stored = _box.get(offerKey);
    if (stored.isUndefined()) co_return false;
    const bool answer = available() && userId && stored.isString() && stored.toString() == *userId;
    Lifetime::Token alive = _lifetime.token();
    KeyValueBox* box = &_box;
    try {
        co_await StorageWrites::remove(*box, offerKey);
    } catch (...) {
        co_return false;
    }
    if (!alive) co_return false;
    co_return answer;
}

} // namespace qm
