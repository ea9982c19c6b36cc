#include "demo_data.h"

#include "demo_accounts.h"
#include "demo_entities.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qm::test {

namespace {

// The switches of the live services, by service (set again by every installDemoData).
struct DemoSwitches
{
    std::mutex mutex;
    std::map<const FakeService*, std::set<std::string>> onByService;
};

DemoSwitches& demoSwitches()
{
    static DemoSwitches switches;
    return switches;
}

} // namespace

void setDemoSwitch(const FakeService& service, const std::string& name, bool on)
{
    DemoSwitches& switches = demoSwitches();
    std::lock_guard lock(switches.mutex);
    if (on)
        switches.onByService[&service].insert(name);
    else
        switches.onByService[&service].erase(name);
}

bool demoSwitchOn(const FakeService& service, const std::string& name)
{
    DemoSwitches& switches = demoSwitches();
    std::lock_guard lock(switches.mutex);
    const auto found = switches.onByService.find(&service);
    return found != switches.onByService.end() && found->second.count(name) > 0;
}

namespace {

// Routes that two demo areas still both answer, the later one winning: older than the check
// below, each to be mended by keeping the answer the service gives and removing the other. No
// route may join them.
const std::vector<std::pair<std::string, std::string>> kDemoRoutesStillRepeated = {
    // The uploads demo's copy comes with the multipart storage it borrows from the upload tests
    // (FakeMultipartStorage), whose own resumable upload test reads it; the question bank's wins.
    {"PATCH", "/api/v1/resources/:resourceId"},
};

void installDemoAreas(FakeService& service)
{
    {
        DemoSwitches& switches = demoSwitches();
        std::lock_guard lock(switches.mutex);
        switches.onByService.erase(&service);
    }
    installHealthDemo(service);
    installAuthDemo(service);
    installNavigationDemo(service);
    installPreferencesDemo(service);
    installUpdaterDemo(service);
    installNotificationsDemo(service);
    installGlanceDemo(service);
    installChatDemo(service);
    installChatModerationDemo(service);
    installOrganisationDemo(service);
    installDirectoryDemo(service);
    installNoticesInboxDemo(service);
    installAccountDemo(service);
    installProfileDemo(service);
    installAvatarsDemo(service);
    installAttemptsDemo(service);
    installTestsDemo(service);
    installFlashDemo(service);
    installStudyBankDemo(service);
    installLibraryAdminDemo(service);
    installVettingDemo(service);
    installUploadsDemo(service);
    installContentDemo(service);
    installTestDetailDemo(service);
    installReviewDemo(service);
    installTestCreationDemo(service);
    installResultsDemo(service);
    installWalletDemo(service);
    installVasksDemo(service);
    installDisputesProgressDemo(service);
    installLibraryTutoringDemo(service);
    installAdminConsoleDemo(service);
    installStudyGroupsDemo(service);
    installStudyDemo(service);
    installQuestionBankDemo(service);
    installVettingQueueDemo(service);
    installCurationScreensDemo(service);
    installLibraryAccessDemo(service);
    installExamFormatsDemo(service);
    installSufficiencyDemo(service);
    installVettingCoursesDemo(service);
    installOutlineReviewDemo(service);
    installProgrammeAdminDemo(service);
    installProgrammeQueuesDemo(service);
    // Last: it answers only for its own space and nodes and hands every other request on.
    installMySpaceDemo(service);
}

} // namespace

void installDemoData(FakeService& service)
{
    // One answer per operation: a second route for a method and path throws here, so every test
    // that installs the demo fails on it (a demo area laid over another's route uses extend()).
    FakeService::UniqueRoutes once(service, kDemoRoutesStillRepeated);
    installDemoAreas(service);
    const auto stale = once.unusedAllowances();
    if (!stale.empty())
        throw std::logic_error("demo data: " + stale.front().first + " " + stale.front().second +
                               " is routed once now; take it off kDemoRoutesStillRepeated");
}

void installHealthDemo(FakeService& service)
{
    service.json("GET", "/api/v1/health", 200, R"({"status":"UP"})");
}

namespace {

std::string demoField(const FakeRequest& request, const char* name)
{
    return request.json.object().value(QLatin1String(name)).toString().toStdString();
}

std::string demoBearer(const FakeRequest& request)
{
    const std::string bearer = request.header("Authorization");
    return bearer.rfind("Bearer ", 0) == 0 ? bearer.substr(7) : std::string();
}

// The books of the live services. A book lives as long as the routes of its service hold it, so
// an entry whose service went away has expired before another service can take its address.
struct DemoBooks
{
    std::mutex mutex;
    std::map<const FakeService*, std::weak_ptr<DemoAccountBook>> byService;
};

DemoBooks& demoBooks()
{
    static DemoBooks books;
    return books;
}

} // namespace

std::string DemoAccountBook::normalised(const std::string& email)
{
    QString text = QString::fromStdString(email).trimmed().toLower();
    return text.toStdString();
}

std::optional<DemoAccountRecord> DemoAccountBook::find(const std::string& email) const
{
    std::lock_guard lock(_mutex);
    const auto found = _accounts.find(normalised(email));
    if (found == _accounts.end()) return std::nullopt;
    return found->second;
}

std::optional<DemoAccountRecord> DemoAccountBook::findByLinkToken(const std::string& token) const
{
    std::lock_guard lock(_mutex);
    if (token.empty()) return std::nullopt;
    for (const auto& [email, account] : _accounts)
        if (account.linkToken == token) return account;
    return std::nullopt;
}

bool DemoAccountBook::add(DemoAccountRecord record)
{
    std::lock_guard lock(_mutex);
    record.email = normalised(record.email);
    if (_accounts.count(record.email)) return false;
    const std::string email = record.email;
    _accounts.emplace(email, std::move(record));
    return true;
}

bool DemoAccountBook::passwordMatches(const std::string& email, const std::string& password) const
{
    std::lock_guard lock(_mutex);
    const auto found = _accounts.find(normalised(email));
    return found != _accounts.end() && found->second.password == password;
}

bool DemoAccountBook::changePassword(const std::string& email, const std::string& password)
{
    std::lock_guard lock(_mutex);
    const auto found = _accounts.find(normalised(email));
    if (found == _accounts.end()) return false;
    found->second.password = password;
    const auto endSessions = [&found](std::map<std::string, std::string>& owners) {
        for (auto it = owners.begin(); it != owners.end();)
            it = it->second == found->first ? owners.erase(it) : std::next(it);
    };
    endSessions(_accessOwner);
    endSessions(_refreshOwner);
    return true;
}

bool DemoAccountBook::markVerified(const std::string& email)
{
    std::lock_guard lock(_mutex);
    const auto found = _accounts.find(normalised(email));
    if (found == _accounts.end()) return false;
    found->second.status = "ACTIVE";
    return true;
}

bool DemoAccountBook::setAvatar(const std::string& email, QJsonObject avatar)
{
    std::lock_guard lock(_mutex);
    const std::string address = normalised(email);
    if (!_accounts.count(address)) return false;
    _avatars[address] = std::move(avatar);
    return true;
}

std::optional<QJsonObject> DemoAccountBook::profileOf(const std::string& email) const
{
    std::lock_guard lock(_mutex);
    const std::string address = normalised(email);
    const auto found = _accounts.find(address);
    if (found == _accounts.end()) return std::nullopt;
    const DemoAccountRecord& account = found->second;
    QJsonObject profile{{"id", QString::fromStdString(account.id)},
                        {"email", QString::fromStdString(account.email)},
                        {"displayName", QString::fromStdString(account.displayName)},
                        {"status", QString::fromStdString(account.status)},
                        {"identityProvider", "LOCAL"},
                        {"roles", account.roles}};
    if (const auto avatar = _avatars.find(address); avatar != _avatars.end()) {
        profile.insert("avatar", avatar->second);
    }
    return profile;
}

std::pair<std::string, std::string> DemoAccountBook::nextIds()
{
    std::lock_guard lock(_mutex);
    const std::string n = std::to_string(++_registered);
    return {"demo-user-" + n, "demo-verify-" + n};
}

QJsonObject DemoAccountBook::issue(const std::string& email)
{
    std::lock_guard lock(_mutex);
    const std::string n = std::to_string(++_issued);
    const std::string access = "demo-access-" + n;
    const std::string refresh = "demo-refresh-" + n;
    _accessOwner[access] = normalised(email);
    _refreshOwner[refresh] = normalised(email);
    return QJsonObject{{"accessToken", QString::fromStdString(access)},
                       {"refreshToken", QString::fromStdString(refresh)},
                       {"expiresIn", 900},
                       {"tokenType", "Bearer"}};
}

std::optional<QJsonObject> DemoAccountBook::rotate(const std::string& refreshToken)
{
    std::string email;
    {
        std::lock_guard lock(_mutex);
        const auto owner = _refreshOwner.find(refreshToken);
        if (owner == _refreshOwner.end()) return std::nullopt;
        email = owner->second;
        _refreshOwner.erase(owner);
    }
    return issue(email);
}

bool DemoAccountBook::revoke(const std::string& accessToken, const std::string& refreshToken)
{
    std::lock_guard lock(_mutex);
    if (!_accessOwner.count(accessToken)) return false;
    _refreshOwner.erase(refreshToken);
    _accessOwner.erase(accessToken);
    return true;
}

std::string DemoAccountBook::ownerOfAccess(const std::string& accessToken) const
{
    std::lock_guard lock(_mutex);
    const auto owner = _accessOwner.find(accessToken);
    return owner == _accessOwner.end() ? std::string() : owner->second;
}

std::shared_ptr<DemoAccountBook> demoAccountBook(const FakeService& service)
{
    DemoBooks& books = demoBooks();
    std::lock_guard lock(books.mutex);
    const auto found = books.byService.find(&service);
    return found == books.byService.end() ? nullptr : found->second.lock();
}

void installAuthDemo(FakeService& service)
{
    auto book = std::make_shared<DemoAccountBook>();
    const auto account = [](const demo::DemoPerson& person, QJsonArray roles) {
        return DemoAccountRecord{person.id, person.email,     person.name, demoPassword,
                                 "ACTIVE",  std::move(roles), {}};
    };
    book->add(account(demo::studentAccount, QJsonArray{"STUDENT"}));
    book->add(account(demo::tutorAccount, QJsonArray{"TUTOR"}));
    book->add(account(demo::staffAccount, QJsonArray{"ADMIN", "SME"}));
    // Each account wears its initials on a colour the avatar catalogue offers: the one every
    // other page draws its name on when a person carries no avatar (9, 7 and 3), so its own
    // profile marks that swatch and agrees with the lists it appears in.
    for (const auto& [person, colour] : {std::pair{demo::studentAccount, 9}, std::pair{demo::tutorAccount, 7},
                                         std::pair{demo::staffAccount, 3}}) {
        book->setAvatar(person.email, QJsonObject{{"kind", "INITIALS"}, {"colour", colour}});
    }
    {
        DemoBooks& books = demoBooks();
        std::lock_guard lock(books.mutex);
        for (auto it = books.byService.begin(); it != books.byService.end();)
            it = it->second.expired() ? books.byService.erase(it) : std::next(it);
        books.byService[&service] = book;
    }

    service.route("POST", "/api/v1/auth/login", [book](const FakeRequest& request) {
        const std::string email = demoField(request, "email");
        if (!book->passwordMatches(email, demoField(request, "password")))
            return FakeResponse::error(401, "BAD_CREDENTIALS", "Wrong email or password.");
        return FakeResponse::json(200, book->issue(email));
    });
    service.route("POST", "/api/v1/auth/refresh", [book](const FakeRequest& request) {
        const auto tokens = book->rotate(demoField(request, "refreshToken"));
        if (!tokens) return FakeResponse::error(401, "INVALID_REFRESH_TOKEN", "Please sign in again.");
        return FakeResponse::json(200, *tokens);
    });
    service.route("POST", "/api/v1/auth/logout", [book](const FakeRequest& request) {
        if (!book->revoke(demoBearer(request), demoField(request, "refreshToken")))
            return FakeResponse::error(401, "UNAUTHORIZED", "Sign in first.");
        return FakeResponse::noContent();
    });
    service.route("GET", "/api/v1/users/me", [book](const FakeRequest& request) {
        const auto profile = book->profileOf(book->ownerOfAccess(demoBearer(request)));
        if (!profile) return FakeResponse::error(401, "UNAUTHORIZED", "Sign in first.");
        return FakeResponse::json(200, *profile);
    });
}

std::string demoAccountOf(const FakeService& service, const FakeRequest& request)
{
    const std::shared_ptr<DemoAccountBook> book = demoAccountBook(service);
    return book ? book->ownerOfAccess(demoBearer(request)) : std::string();
}

DemoAccount demoAccountKindOf(const FakeService& service, const FakeRequest& request)
{
    const std::string who = demoAccountOf(service, request);
    if (who == demoStudentEmail) return DemoAccount::student;
    if (who == demoTutorEmail) return DemoAccount::tutor;
    if (who == demoStaffEmail) return DemoAccount::staff;
    return DemoAccount::nobody;
}

bool demoCallerMayNot(const FakeService& service, const FakeRequest& request,
                      std::initializer_list<const char*> roles)
{
    const std::shared_ptr<DemoAccountBook> book = demoAccountBook(service);
    if (!book) return false;
    const std::optional<DemoAccountRecord> caller = book->find(book->ownerOfAccess(demoBearer(request)));
    if (!caller) return false;
    for (const char* role : roles)
        if (caller->roles.contains(QString::fromLatin1(role))) return false;
    return true;
}

std::optional<DemoPageQuery> demoPageQuery(const FakeRequest& request, int defaultSize, int maxSize)
{
    DemoPageQuery query{0, defaultSize};
    try {
        if (request.hasQuery("page")) query.page = std::max(0, std::stoi(request.queryValue("page")));
        if (request.hasQuery("size"))
            query.size = std::clamp(std::stoi(request.queryValue("size")), 1, maxSize);
    } catch (...) {
        return std::nullopt;
    }
    return query;
}

QJsonArray demoPageOf(const QJsonArray& all, const DemoPageQuery& query)
{
    QJsonArray items;
    const qsizetype from = qsizetype(query.page) * query.size;
    for (qsizetype i = from; i < all.size() && i < from + query.size; ++i)
        items.append(all.at(i));
    return items;
}

FakeResponse demoPageAnswer(const FakeRequest& request, const QJsonArray& all, int defaultSize)
{
    const std::optional<DemoPageQuery> query = demoPageQuery(request, defaultSize);
    if (!query) return FakeResponse::error(400, "BAD_REQUEST", "page and size must be numbers");
    return FakeResponse::json(200,
                              QJsonObject{{"items", demoPageOf(all, *query)},
                                          {"page", query->page},
                                          {"size", query->size},
                                          {"totalElements", int(all.size())},
                                          {"totalPages", int((all.size() + query->size - 1) / query->size)}});
}

QJsonObject demoGroupMember(const char* userId, const char* name, const char* role, const char* status,
                            bool tutor)
{
    return QJsonObject{{"userId", userId}, {"displayName", name}, {"spaceRole", role},
                       {"status", status}, {"isTutor", tutor},    {"joinedAt", demo::isoAt(-110, 8)}};
}

void refuseDemoAccountsWithout(FakeService& service,
                               std::initializer_list<std::pair<const char*, const char*>> routes,
                               std::initializer_list<const char*> roles)
{
    std::vector<std::string> held(roles.begin(), roles.end());
    const FakeService* where = &service;
    for (const auto& [method, pattern] : routes)
        service.extend(method, pattern, [where, held](const FakeRequest& request) {
            const std::shared_ptr<DemoAccountBook> book = demoAccountBook(*where);
            const std::optional<DemoAccountRecord> caller =
                book ? book->find(book->ownerOfAccess(demoBearer(request))) : std::nullopt;
            if (!caller) return FakeResponse::passToEarlier();
            for (const std::string& role : held)
                if (caller->roles.contains(QString::fromStdString(role)))
                    return FakeResponse::passToEarlier();
            return FakeResponse::error(403, "FORBIDDEN", "Your account may not do this.");
        });
}

} // namespace qm::test
