// Demo data: registration, e-mail verification (link and code), the e-mail-code check and the
// password reset by code, over the account book of installAuthDemo. A registered account can sign
// in at once (PENDING_VERIFICATION until verified); the demo accepts the code "123456" for any
// account, and a reset really changes the password and ends the account's sessions.
#include "demo_accounts.h"
#include "demo_data.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace qm::test {

namespace {

// The rules of the demo server.
constexpr int kDemoMinPasswordLength = 8;

const char* const kDemoValidationCode = "VALIDATION_FAILED";
const char* const kDemoValidationMessage = "Please correct the highlighted fields.";
const char* const kDemoWrongCode = "INVALID_CODE";
const char* const kDemoWrongCodeMessage =
    "That code is wrong or has expired. Check the email or send a new code.";

QString demoText(const FakeRequest& request, const char* name)
{
    return request.json.object().value(QLatin1String(name)).toString();
}

bool demoLooksLikeAddress(const QString& email)
{
    static const QRegularExpression address(QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
    return address.match(email).hasMatch();
}

bool demoCodeAccepted(const QString& code)
{
    return code.trimmed().toStdString() == DemoAccountBook::acceptedCode;
}

FakeResponse demoWrongCode() { return FakeResponse::error(400, kDemoWrongCode, kDemoWrongCodeMessage); }

} // namespace

void installAccountDemo(FakeService& service)
{
    const std::shared_ptr<DemoAccountBook> book = demoAccountBook(service);
    if (!book) return; // the account routes work on the sign-in demo's accounts

    service.route("POST", "/api/v1/auth/register", [book](const FakeRequest& request) {
        const QString name = demoText(request, "displayName").trimmed();
        const QString email = demoText(request, "email").trimmed();
        const QString password = demoText(request, "password");
        std::vector<FakeFieldError> problems;
        if (name.isEmpty()) problems.push_back({"displayName", "Tell us your name."});
        if (!demoLooksLikeAddress(email)) problems.push_back({"email", "Enter a valid email address."});
        if (password.size() < kDemoMinPasswordLength)
            problems.push_back({"password", "Use at least 8 characters."});
        if (!problems.empty())
            return FakeResponse::error(400, kDemoValidationCode, kDemoValidationMessage, problems);

        const auto [id, linkToken] = book->nextIds();
        DemoAccountRecord account{id,
                                  email.toStdString(),
                                  name.toStdString(),
                                  password.toStdString(),
                                  "PENDING_VERIFICATION",
                                  QJsonArray{"STUDENT"},
                                  linkToken};
        if (!book->add(account))
            return FakeResponse::error(409, "EMAIL_TAKEN", "An account with this email already exists.");
        return FakeResponse::json(201, book->profileOf(account.email).value_or(QJsonObject{}));
    });

    service.route("GET", "/api/v1/auth/email-codes/available",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });

    service.route("POST", "/api/v1/auth/verify-email", [book](const FakeRequest& request) {
        const auto account = book->findByLinkToken(demoText(request, "token").toStdString());
        if (!account)
            return FakeResponse::error(400, "INVALID_TOKEN",
                                       "This verification link is invalid or has expired.");
        book->markVerified(account->email);
        return FakeResponse::noContent();
    });
    service.route("POST", "/api/v1/auth/verify-email/code", [book](const FakeRequest& request) {
        const std::string email = demoText(request, "email").toStdString();
        if (!book->find(email) || !demoCodeAccepted(demoText(request, "code"))) return demoWrongCode();
        book->markVerified(email);
        return FakeResponse::noContent();
    });
    // Whether or not the address has an account: the answer tells nobody which addresses exist.
    service.route("POST", "/api/v1/auth/verify-email/resend",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });
    service.route("POST", "/api/v1/auth/password/forgot",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });

    service.route("POST", "/api/v1/auth/password/reset/code", [book](const FakeRequest& request) {
        const std::string email = demoText(request, "email").toStdString();
        const QString password = demoText(request, "newPassword");
        if (!book->find(email) || !demoCodeAccepted(demoText(request, "code"))) return demoWrongCode();
        if (password.size() < kDemoMinPasswordLength)
            return FakeResponse::error(400, kDemoValidationCode, kDemoValidationMessage,
                                       {{"newPassword", "Use at least 8 characters."}});
        book->changePassword(email, password.toStdString());
        return FakeResponse::noContent();
    });
}

} // namespace qm::test
