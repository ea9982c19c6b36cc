// Demo data: the account hub, privacy requests, profile and name visibility.
//
// - Data exports: GET "/api/v1/users/me/exports" lists one request in each status (replacing
//   the single ready export of the organisation demo), POST adds a preparing one. Download
//   links are https.
// - DELETE "/api/v1/users/me" needs "confirm=ERASE" (400 otherwise) and answers 204.
// - Name visibility: GET and PUT "/api/v1/users/me/name-visibility" keep settings per demo
//   account (replacing the organisation demo's fixed answer), previewed with the account's own
//   name: the student (and a caller signed in as nobody known) has a nickname, modes and a
//   real-names class; the tutor and staff accounts no choices yet. A nickname with "@", a link
//   or "tutor" is refused with "NICKNAME_REJECTED".
#include "demo_data.h"
#include "demo_entities.h"
#include "fake_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>

namespace qm::test {

namespace {

QString profileAt(int days, int hour)
{
    const QDateTime today(QDate::currentDate(), QTime(0, 0), Qt::UTC);
    return today.addDays(days).addSecs(qint64(hour) * 3600).toString(Qt::ISODate);
}

QJsonObject profileExport(const QString& id, const QString& status, int daysAgo, bool link)
{
    QJsonObject item{{"exportId", id}, {"status", status}, {"requestedAt", profileAt(-daysAgo, 9)}};
    if (status == QLatin1String("READY") || status == QLatin1String("EXPIRED")) {
        item["completedAt"] = profileAt(-daysAgo, 10);
        item["expiresAt"] = profileAt(7 - daysAgo, 10);
        item["sizeBytes"] = 48213;
    }
    if (status == QLatin1String("FAILED")) item["error"] = "The archive could not be written.";
    if (link) item["downloadUrl"] = QString("https://exports.quillmere.test/" + id + ".zip");
    return item;
}

struct ProfileDemoState
{
    std::mutex mutex;
    QJsonArray exports;
    int nextExport = 5;
    std::map<std::string, QJsonObject> names; // by demo account e-mail
};

QJsonObject profileStudentNames()
{
    return QJsonObject{
        {"nickname", "Comet"},
        {"classmatesMode", "FIRST_INITIAL"},
        {"chatMode", "NICKNAME"},
        {"leaderboardMode", "HIDDEN"},
        {"preview", QJsonObject{{"classmates", "Ada S."}, {"chat", "Comet"}, {"leaderboard", "A classmate"}}},
        {"realNamesIn", QJsonArray{QJsonObject{{"spaceId", "space-phy-ss2"}, {"name", "Physics SS2"}},
                                   QJsonObject{{"spaceId", "space-chem-ss2"}}}}};
}

// An account that has chosen nothing yet: its own name everywhere.
QJsonObject profilePlainNames(const QString& name)
{
    return QJsonObject{{"preview", QJsonObject{{"classmates", name}, {"chat", name}, {"leaderboard", name}}}};
}

// The account's name as the demo's people table gives it ("Ada Student"), by its address.
QString profileNameOf(const std::string& email)
{
    for (const demo::DemoPerson* account : {&demo::studentAccount, &demo::tutorAccount, &demo::staffAccount})
        if (email == account->email) return QString::fromUtf8(account->name);
    return QString::fromUtf8(demo::studentAccount.name);
}

QJsonObject profilePreviewOf(const QJsonObject& settings, const QString& fullName)
{
    const QString nickname = settings.value("nickname").toString();
    const QStringList parts = fullName.split(u' ', Qt::SkipEmptyParts);
    const QString initialled = parts.size() > 1 ? parts.front() + u' ' + parts.back().left(1) + u'.' : fullName;
    const auto shown = [&](const QString& key) -> QString {
        const QString mode = settings.value(key).toString(QStringLiteral("FULL"));
        if (mode == QLatin1String("NICKNAME") && !nickname.isEmpty()) return nickname;
        if (mode == QLatin1String("HIDDEN")) return QStringLiteral("A classmate");
        if (mode == QLatin1String("FIRST_INITIAL")) return initialled;
        return fullName;
    };
    return QJsonObject{{"classmates", shown("classmatesMode")},
                       {"chat", shown("chatMode")},
                       {"leaderboard", shown("leaderboardMode")}};
}

bool profileNicknameRefused(const QString& nickname)
{
    const QString lower = nickname.toLower();
    return lower.contains('@') || lower.contains(QLatin1String("http")) ||
           lower.contains(QLatin1String("www.")) || lower.contains(QLatin1String("tutor"));
}

} // namespace

void installProfileDemo(FakeService& service)
{
    auto state = std::make_shared<ProfileDemoState>();
    state->exports =
        QJsonArray{profileExport("exp-4", "READY", 1, true), profileExport("exp-3", "PENDING", 0, false),
                   profileExport("exp-2", "FAILED", 5, false), profileExport("exp-1", "EXPIRED", 12, false)};

    service.route("GET", "/api/v1/users/me/exports", [state](const FakeRequest&) {
        std::lock_guard lock(state->mutex);
        return FakeResponse::json(200, state->exports);
    });
    service.route("POST", "/api/v1/users/me/exports", [state](const FakeRequest&) {
        std::lock_guard lock(state->mutex);
        const QJsonObject made =
            profileExport(QStringLiteral("exp-%1").arg(state->nextExport++), "PENDING", 0, false);
        state->exports.prepend(made);
        return FakeResponse::json(202, made);
    });
    service.route("DELETE", "/api/v1/users/me", [](const FakeRequest& request) {
        if (request.queryValue("confirm") != "ERASE")
            return FakeResponse::error(400, "CONFIRMATION_REQUIRED", "Confirm the erasure with ERASE.");
        return FakeResponse::noContent();
    });

    const auto settingsOf = [state, &service](const FakeRequest& request) -> QJsonObject& {
        const std::string who = demoAccountOf(service, request);
        auto found = state->names.find(who);
        if (found == state->names.end())
            found = state->names
                        .emplace(who, who == demoTutorEmail || who == demoStaffEmail
                                          ? profilePlainNames(profileNameOf(who))
                                          : profileStudentNames())
                        .first;
        return found->second;
    };
    service.route("GET", "/api/v1/users/me/name-visibility", [state, settingsOf](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        return FakeResponse::json(200, settingsOf(request));
    });
    const FakeService* where = &service;
    service.route("PUT", "/api/v1/users/me/name-visibility", [state, settingsOf, where](const FakeRequest& request) {
        std::lock_guard lock(state->mutex);
        QJsonObject& settings = settingsOf(request);
        const QJsonObject change = request.json.object();
        if (change.contains("nickname")) {
            const QString nickname = change.value("nickname").toString().trimmed();
            if (profileNicknameRefused(nickname))
                return FakeResponse::error(422, "NICKNAME_REJECTED",
                                           "Nicknames cannot hold addresses, links or titles.");
            if (nickname.isEmpty())
                settings.remove("nickname");
            else
                settings["nickname"] = nickname;
        }
        for (const char* key : {"classmatesMode", "chatMode", "leaderboardMode"})
            if (change.contains(key)) settings[key] = change.value(key);
        settings["preview"] = profilePreviewOf(settings, profileNameOf(demoAccountOf(*where, request)));
        return FakeResponse::json(200, settings);
    });
}

} // namespace qm::test
