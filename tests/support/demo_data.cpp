#include "demo_data.h"

#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace qm::test {

void installDemoData(FakeService& service)
{
    installHealthDemo(service);
    installAuthDemo(service);
    installNavigationDemo(service);
    installPreferencesDemo(service);
    installUpdaterDemo(service);
    installNotificationsDemo(service);
    installGlanceDemo(service);
    installChatDemo(service);
    installOrganisationDemo(service);
    installAccountDemo(service);
    installProfileDemo(service);
    installAvatarsDemo(service);
    installAttemptsDemo(service);
    installTestsDemo(service);
    installFlashDemo(service);
    installStudyBankDemo(service);
}

void installHealthDemo(FakeService& service)
{
    service.json("GET", "/api/v1/health", 200, R"({"status":"UP"})");
}

namespace {

struct DemoAccount
{
    std::string id;
    std::string displayName;
    QJsonArray roles;
};

// The demo sessions: which access and refresh tokens are live, and whose they are.
struct DemoSessions
{
    std::mutex mutex;
    int issued = 0;
    std::map<std::string, std::string> accessOwner;  // access token -> account email
    std::map<std::string, std::string> refreshOwner; // refresh token -> account email

    QJsonObject issue(const std::string& email)
    {
        const std::string n = std::to_string(++issued);
        const std::string access = "demo-access-" + n;
        const std::string refresh = "demo-refresh-" + n;
        accessOwner[access] = email;
        refreshOwner[refresh] = email;
        return QJsonObject{{"accessToken", QString::fromStdString(access)},
                           {"refreshToken", QString::fromStdString(refresh)},
                           {"expiresIn", 900},
                           {"tokenType", "Bearer"}};
    }
};

const std::map<std::string, DemoAccount>& demoAccounts()
{
    static const std::map<std::string, DemoAccount> accounts{
        {demoStudentEmail, {"demo-student", "Ada Student", QJsonArray{"STUDENT"}}},
        {demoStaffEmail, {"demo-staff", "Sam Staff", QJsonArray{"ADMIN", "SME"}}},
    };
    return accounts;
}

std::string demoField(const FakeRequest& request, const char* name)
{
    return request.json.object().value(QLatin1String(name)).toString().toStdString();
}

} // namespace

void installAuthDemo(FakeService& service)
{
    auto sessions = std::make_shared<DemoSessions>();

    service.route("POST", "/api/v1/auth/login", [sessions](const FakeRequest& request) {
        const std::string email = demoField(request, "email");
        if (!demoAccounts().count(email) || demoField(request, "password") != demoPassword)
            return FakeResponse::error(401, "BAD_CREDENTIALS", "Wrong email or password.");
        std::lock_guard lock(sessions->mutex);
        return FakeResponse::json(200, sessions->issue(email));
    });
    service.route("POST", "/api/v1/auth/refresh", [sessions](const FakeRequest& request) {
        std::lock_guard lock(sessions->mutex);
        const auto owner = sessions->refreshOwner.find(demoField(request, "refreshToken"));
        if (owner == sessions->refreshOwner.end())
            return FakeResponse::error(401, "INVALID_REFRESH_TOKEN", "Please sign in again.");
        const std::string email = owner->second;
        sessions->refreshOwner.erase(owner);
        return FakeResponse::json(200, sessions->issue(email));
    });
    service.route("POST", "/api/v1/auth/logout", [sessions](const FakeRequest& request) {
        std::lock_guard lock(sessions->mutex);
        const std::string bearer = request.header("Authorization");
        if (bearer.rfind("Bearer ", 0) != 0 || !sessions->accessOwner.count(bearer.substr(7)))
            return FakeResponse::error(401, "UNAUTHORIZED", "Sign in first.");
        sessions->refreshOwner.erase(demoField(request, "refreshToken"));
        sessions->accessOwner.erase(bearer.substr(7));
        return FakeResponse::noContent();
    });
    service.route("GET", "/api/v1/users/me", [sessions](const FakeRequest& request) {
        std::lock_guard lock(sessions->mutex);
        const std::string bearer = request.header("Authorization");
        const auto owner = bearer.rfind("Bearer ", 0) == 0 ? sessions->accessOwner.find(bearer.substr(7))
                                                           : sessions->accessOwner.end();
        if (owner == sessions->accessOwner.end())
            return FakeResponse::error(401, "UNAUTHORIZED", "Sign in first.");
        const DemoAccount& account = demoAccounts().at(owner->second);
        return FakeResponse::json(200,
                                  QJsonObject{{"id", QString::fromStdString(account.id)},
                                              {"email", QString::fromStdString(owner->second)},
                                              {"displayName", QString::fromStdString(account.displayName)},
                                              {"status", "ACTIVE"},
                                              {"identityProvider", "LOCAL"},
                                              {"roles", account.roles}});
    });
    service.route("POST", "/api/v1/auth/register", [](const FakeRequest& request) {
        const std::string email = demoField(request, "email");
        if (email.empty() || demoField(request, "password").empty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "Email and password are required.");
        if (demoAccounts().count(email))
            return FakeResponse::error(409, "EMAIL_TAKEN", "That email is in use.");
        return FakeResponse::json(
            201, QJsonObject{{"id", "demo-new"},
                             {"email", QString::fromStdString(email)},
                             {"displayName", QString::fromStdString(demoField(request, "displayName"))},
                             {"status", "PENDING_VERIFICATION"},
                             {"roles", QJsonArray{"STUDENT"}}});
    });
    service.route("GET", "/api/v1/auth/email-codes/available",
                  [](const FakeRequest&) { return FakeResponse::noContent(); });
    for (const char* path :
         {"/api/v1/auth/verify-email", "/api/v1/auth/verify-email/code", "/api/v1/auth/verify-email/resend",
          "/api/v1/auth/password/forgot", "/api/v1/auth/password/reset/code"})
        service.route("POST", path, [](const FakeRequest&) { return FakeResponse::noContent(); });
}

std::string demoAccountOf(const FakeService& service, const FakeRequest& request)
{
    const std::string bearer = request.header("Authorization");
    if (bearer.rfind("Bearer ", 0) != 0) return {};
    const std::string access = bearer.substr(7);
    std::map<std::string, std::string> accessOwner;
    std::map<std::string, std::string> refreshOwner;
    int issued = 0;
    const auto issue = [&](const std::string& email) {
        const std::string n = std::to_string(++issued);
        accessOwner["demo-access-" + n] = email;
        refreshOwner["demo-refresh-" + n] = email;
    };
    for (const FakeRequest& seen : service.requests()) {
        if (seen.method != "POST") continue;
        const QJsonObject body = seen.json.object();
        if (seen.path == "/api/v1/auth/login") {
            const std::string email = body.value("email").toString().toStdString();
            const bool known = email == demoStudentEmail || email == demoStaffEmail;
            if (known && body.value("password").toString() == QLatin1String(demoPassword)) issue(email);
        } else if (seen.path == "/api/v1/auth/refresh") {
            const auto owner = refreshOwner.find(body.value("refreshToken").toString().toStdString());
            if (owner == refreshOwner.end()) continue;
            const std::string email = owner->second;
            refreshOwner.erase(owner);
            issue(email);
        }
    }
    const auto owner = accessOwner.find(access);
    return owner == accessOwner.end() ? std::string() : owner->second;
}

} // namespace qm::test
