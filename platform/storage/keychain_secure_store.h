#pragma once
// KeychainSecureStore: the SecureStore over qtkeychain — the Windows credential store
// on Windows, the Secret Service (e.g. GNOME Keyring) on Linux.
//
//     qm::KeychainSecureStore keychain(QStringLiteral("Quillmere"));
//     qm::ChunkedSecureStore store(keychain);   // values above the entry size limit
//
// Every entry is stored under the service name given here and its key. The insecure
// plaintext fallback of qtkeychain is always off: without a credential store the
// operations fail with SecureStoreError::Kind::Unavailable (or Failed when the backend
// cannot tell), they never write a file; on Linux without a session bus (which every desktop
// keychain answers on) they fail with Unavailable at once. Each operation runs one qtkeychain job and
// resumes from the event loop once the job has finished; use from the UI thread.
// Error mapping: entry not found -> read gives nullopt, remove succeeds;
// access denied (by the user or the system) -> AccessDenied; no backend or not
// implemented -> Unavailable; anything else -> Failed. Messages carry the key and
// the backend's text, never the value.
// On Linux an operation asks the Secret Service first whether its default keyring is locked
// or not made yet: then the desktop shows its own password prompt, and waitingForPrompt() is
// true until the operation ends (a refused or cancelled prompt: AccessDenied).
#include "platform/storage/secure_store.h"

#include <QString>

namespace qm {

class KeychainSecureStore : public SecureStore
{
public:
    explicit KeychainSecureStore(QString service);

    const QString& service() const { return _service; }

    // Loads and binds the desktop keychain's client library, which the first operation would
    // load, when there is a session bus to reach the keychain (without one no operation loads
    // it). Any thread: start-up runs it beside its own work, so the first read finds it loaded.
    static void prepareClient();

    [[nodiscard]] QCoro::Task<std::optional<QString>> read(QString key) override;
    [[nodiscard]] QCoro::Task<> write(QString key, QString value) override;
    [[nodiscard]] QCoro::Task<> remove(QString key) override;

private:
    class PromptScope;

    QString _service;
};

} // namespace qm
