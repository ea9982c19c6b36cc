#pragma once
// SecureStore: the interface to the operating system's protected credential store.
//
//     std::optional<QString> token = co_await store.read(QStringLiteral("auth.refreshToken"));
//     co_await store.write(QStringLiteral("auth.refreshToken"), newToken);
//     co_await store.remove(QStringLiteral("auth.refreshToken"));
//
// read() gives std::nullopt for a key that is not stored; remove() of a missing key
// succeeds. Every other failure throws SecureStoreError, whose message names the
// operation and the key but never contains a value. Implementations:
//   KeychainSecureStore  the real store (qtkeychain; never its plaintext fallback);
//   ChunkedSecureStore   splits long values over several entries, over any store;
//   MemorySecureStore    in memory, for tests, with injectable failures.
// Values are text; implementations never log them. Callers serialise operations on
// one key (a write and a read of the same key must not overlap).
//
// Some stores ask the person at the desktop first: a keyring that is locked, or not made yet,
// opens the desktop's own password prompt, and the operation waits until it is answered.
// waitingForPrompt() is true while an operation waits so; watchPrompt() hears each change:
//
//     store.watchPrompt([](bool waiting) { ... "Waiting for your keyring…" ... });
//
// A prompt that is refused or cancelled ends the operation with Kind::AccessDenied.
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace qm {

class SecureStoreError : public std::runtime_error
{
public:
    enum class Kind {
        Unavailable,  // no credential store on this system or session
        AccessDenied, // the store or the user refused access
        Corrupt,      // a stored value is damaged (e.g. a missing or mismatched chunk)
        TooLarge,     // the value cannot be stored, even in chunks
        Failed,       // any other failure of the store
    };

    SecureStoreError(Kind kind, QString message);

    Kind kind() const noexcept { return _kind; }
    const QString& message() const noexcept { return _message; }

private:
    Kind _kind;
    QString _message;
};

// A short name of a kind, for messages ("unavailable", "access denied", ...).
QString secureStoreErrorKindName(SecureStoreError::Kind kind);

class SecureStore
{
public:
    virtual ~SecureStore() = default;

    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    [[nodiscard]] virtual QCoro::Task<> write(QString key, QString value) = 0;
    [[nodiscard]] virtual QCoro::Task<> remove(QString key) = 0;

    // Whether an operation waits for the desktop's own prompt now; stores that never ask: false.
    bool waitingForPrompt() const { return _prompting; }
    // Called with the new value of waitingForPrompt() at each change (UI thread). One watcher:
    // a second call replaces the first; an empty one removes it.
    void watchPrompt(std::function<void(bool waiting)> watcher) { _promptWatcher = std::move(watcher); }

protected:
    // Implementations say when an operation starts and stops waiting for the prompt.
    void setPrompting(bool prompting);

private:
    bool _prompting = false;
    std::function<void(bool)> _promptWatcher;
};

} // namespace qm
