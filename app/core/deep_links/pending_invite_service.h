#pragma once
// PendingInviteService: recognises a group invite in pasted text, and keeps one invite across
// the sign-in for at most a week.
//
//   std::optional<QString> token = qm::PendingInviteService::parse(pasted);   // link or bare token
//   if (!token) showError(qm::PendingInviteService::notAnInviteMessage);
//   co_await invites->remember(*token);         // nobody signed in yet: keep it
//   if (auto t = invites->take()) open(qm::DeepLinkService::groupJoinRouteFor(*t));   // after sign-in
//   co_await invites->clear();                  // joined, or moved on to the class
//
// parse(): a text without "/" is a bare token; otherwise it is read as a link ("https://" put in
// front when it has no "://") and the token is DeepLinkService::extractInviteToken of it. Only
// tokens of at least 8 characters from A-Z, a-z, 0-9, "_" and "-" are accepted, from either form.
//
// Stored form: the default box's key "pending_invite" holds {"token": ..., "savedAt": local time
// in ISO 8601}. remember() replaces it; take() removes it whatever it holds and gives the token
// only when it is a valid token saved no more than 7 days (604,800 s) ago; clear() removes it.
// Writes go through StorageWrites. The invite survives restarts and sign-outs (no sign-out step).
// UI thread only.
#include "platform/state/clock.h"
#include "platform/storage/key_value_box.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace qm {

class PendingInviteService
{
public:
    static inline const QString storageKey = QStringLiteral("pending_invite");
    static inline const QString notAnInviteMessage =
        QStringLiteral("That does not look like a Quillmere invite link.");
    static constexpr std::chrono::seconds maxAge{604800};

    explicit PendingInviteService(KeyValueBox& defaultBox, Clock& clock = Clock::instance());

    // The invite token in pasted text (a link or a bare token); none for anything else.
    static std::optional<QString> parse(const QString& text);

    // Keeps the (trimmed) token with the current time; an empty or invalid token is not kept.
    [[nodiscard]] QCoro::Task<> remember(QString token);
    // The kept token, when valid and no older than maxAge; the key is removed in any case.
    std::optional<QString> take();
    // Removes the kept invite.
    [[nodiscard]] QCoro::Task<> clear();

private:
    KeyValueBox& _box;
    Clock& _clock;
};

} // namespace qm
