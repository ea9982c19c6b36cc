// The demo service's accounts and sessions: one thread-safe book per fake service, shared by the
// sign-in routes (installAuthDemo), the account routes (installAccountDemo: registration, e-mail
// codes, password reset) and every demo area that asks whose request it is (demoAccountOf).
//
//   auto book = demoAccountBook(service);          // none before installAuthDemo ran
//   book->add({.email = "new@quillmere.test", .password = "long-enough", ...});
//   QJsonObject tokens = book->issue("new@quillmere.test");
//   std::string who = book->ownerOfAccess("demo-access-3");
//
// Addresses are kept trimmed and lower-cased. Handlers run on server threads; every member
// takes the book's lock.
#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace qm::test {

class FakeService;

struct DemoAccountRecord
{
    std::string id;
    std::string email;
    std::string displayName;
    std::string password;
    std::string status = "ACTIVE"; // "PENDING_VERIFICATION" until the address is verified
    QJsonArray roles;
    std::string linkToken; // the token of the verification link sent at registration
};

class DemoAccountBook
{
public:
    // The code the demo accepts for any account, for verification and for password resets.
    static inline const std::string acceptedCode = "123456";

    static std::string normalised(const std::string& email);

    std::optional<DemoAccountRecord> find(const std::string& email) const;
    std::optional<DemoAccountRecord> findByLinkToken(const std::string& token) const;
    // False when the address is taken.
    bool add(DemoAccountRecord record);
    bool passwordMatches(const std::string& email, const std::string& password) const;
    // Sets the password and ends every session of the account; false for an unknown address.
    bool changePassword(const std::string& email, const std::string& password);
    // Marks the address verified; false for an unknown address.
    bool markVerified(const std::string& email);
    // Keeps the account's avatar record; false for an unknown address.
    bool setAvatar(const std::string& email, QJsonObject avatar);
    // The account as "/api/v1/users/me" answers it: id, address, name, status, provider, roles
    // and the avatar record once it has one; none for an unknown address.
    std::optional<QJsonObject> profileOf(const std::string& email) const;
    // A new id for a registered account ("demo-user-N") and its link token.
    std::pair<std::string, std::string> nextIds();

    // Sessions: new tokens "demo-access-N" / "demo-refresh-N" for the account.
    QJsonObject issue(const std::string& email);
    // Rotates a refresh token: new tokens, or none for an unknown (or used) one.
    std::optional<QJsonObject> rotate(const std::string& refreshToken);
    // Ends the session of an access token (and the given refresh token); false when unknown.
    bool revoke(const std::string& accessToken, const std::string& refreshToken);
    // The address whose live access token this is; empty for none.
    std::string ownerOfAccess(const std::string& accessToken) const;

private:
    mutable std::mutex _mutex;
    int _issued = 0;
    int _registered = 0;
    std::map<std::string, DemoAccountRecord> _accounts; // by address
    std::map<std::string, QJsonObject> _avatars;        // by address
    std::map<std::string, std::string> _accessOwner;    // access token -> address
    std::map<std::string, std::string> _refreshOwner;   // refresh token -> address
};

// The book of the service (made by installAuthDemo); none when the service has no auth demo.
std::shared_ptr<DemoAccountBook> demoAccountBook(const FakeService& service);

} // namespace qm::test
