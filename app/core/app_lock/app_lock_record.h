#pragma once
// The app-lock record: what the lock keeps per session in the secure store (under
// "auth.appLock", through TokenStorageService), with its JSON text form.
//
//   qm::AppLockRecord r = qm::AppLockRecord::offDefaults();
//   r = r.copyWith({.enabled = true, .pin = hash, .failedTries = 0});
//   QString text = r.encode();        // {"v":1,"enabled":true,"waitMinutes":10,"pin":{...},...}
//   std::optional<qm::AppLockRecord> back = qm::AppLockRecord::decode(text);
//
// Reading is lenient: a field of the wrong type falls back to its default, a PIN hash that
// cannot be read (not an object, rounds not a positive integer up to PinHash::maxRounds, salt or
// hash not base64) leaves the record without a PIN, and only a text that is not a JSON object
// gives no record at all.
#include <QByteArray>
#include <QString>

#include <optional>

namespace qm {

// A salted PBKDF2-HMAC-SHA256 hash of a PIN.
struct PinHash
{
    // The round count every new hash uses.
    static constexpr int defaultRounds = 100'000;
    // The largest stored round count that is still checked. A record claiming more was not
    // written by this application; reading it as "no PIN" keeps a check from running for hours.
    static constexpr int maxRounds = 1'000'000;

    QByteArray salt; // 16 random bytes
    int rounds = defaultRounds;
    QByteArray hash; // 32 bytes

    bool operator==(const PinHash&) const = default;
};

struct AppLockRecord
{
    bool enabled = false;
    int waitMinutes = 10;
    std::optional<PinHash> pin;
    int failedTries = 0;
    bool biometrics = false;
    bool windowsHelloOnce = false;
    bool backupPinAsked = false;

    bool operator==(const AppLockRecord&) const = default;

    // The idle times a record may hold, in minutes.
    static bool isAllowedWait(qint64 minutes);
    static constexpr int defaultWaitMinutes = 10;

    // A switched-off lock: enabled false, wait 10 minutes, no PIN, no tries, every flag false.
    static AppLockRecord offDefaults();
    // The same, switched on (a lock whose record cannot be read while it was last known on).
    static AppLockRecord onDefaults();

    // Fields to change; every field left empty keeps its value. clearPin removes the PIN hash
    // whatever `pin` says.
    struct Changes
    {
        std::optional<bool> enabled = std::nullopt;
        std::optional<int> waitMinutes = std::nullopt;
        std::optional<PinHash> pin = std::nullopt;
        bool clearPin = false;
        std::optional<int> failedTries = std::nullopt;
        std::optional<bool> biometrics = std::nullopt;
        std::optional<bool> windowsHelloOnce = std::nullopt;
        std::optional<bool> backupPinAsked = std::nullopt;
    };
    AppLockRecord copyWith(const Changes& changes) const;

    // One JSON object, keys in the order v, enabled, waitMinutes, pin (only when set),
    // failedTries, biometrics, windowsHelloOnce, backupPinAsked.
    QString encode() const;
    // No text, a text that is not JSON, or JSON that is not an object: no record.
    static std::optional<AppLockRecord> decode(const std::optional<QString>& text);
};

} // namespace qm
