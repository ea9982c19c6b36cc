// The demo's class invite links: for "space-acc-1" a live shareable link with a limit and an
// expiry, a live link made before links could be shown again, one for a named address, and
// revoked, used-up and expired ones; "space-empty" has none. Creating adds a live shareable
// link (a use limit when the body carries one); revoking ends a link.
#include "demo_data.h"
#include "demo_entities.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::test {

namespace {

struct InviteLinks
{
    std::mutex lock;
    std::map<std::string, std::vector<QJsonObject>> bySpace;
    int made = 0;
};

QJsonObject demoInvite(const char* id, bool live, std::optional<qint64> max, qint64 used,
                       const char* shareToken = nullptr)
{
    QJsonObject invite{{"id", id}, {"live", live}, {"useCount", used}};
    if (max) invite.insert("maxUses", *max);
    if (shareToken) invite.insert("shareUrl", demo::demoInviteUrl(QString::fromUtf8(shareToken)));
    return invite;
}

std::shared_ptr<InviteLinks> inviteSeed()
{
    auto links = std::make_shared<InviteLinks>();
    const QDateTime now = demo::demoStart();
    QJsonObject live = demoInvite("inv-live", true, 10, 3, "AccFoundation2026");
    live.insert("expiresAt", now.addDays(20).toString(Qt::ISODateWithMs));
    QJsonObject email = demoInvite("inv-email-old", true, std::nullopt, 0);
    // Sent to someone who has no account yet, by the address they gave the school.
    email.insert("invitedEmail", "chukwudi.onu@mail.test");
    QJsonObject revoked = demoInvite("inv-revoked", false, std::nullopt, 2);
    revoked.insert("revokedAt", now.addDays(-3).toString(Qt::ISODateWithMs));
    QJsonObject expired = demoInvite("inv-expired", false, std::nullopt, 1);
    expired.insert("expiresAt", now.addDays(-9).toString(Qt::ISODateWithMs));
    links->bySpace["space-acc-1"] = {live,    demoInvite("inv-old", true, std::nullopt, 4), email,
                                     revoked, demoInvite("inv-usedup", false, 5, 5),        expired};
    links->bySpace["space-empty"] = {};
    return links;
}

} // namespace

void installClassInvitesDemo(FakeService& service)
{
    auto links = inviteSeed();
    service.route("GET", "/api/v1/class-offerings/:spaceId/invites", [links](const FakeRequest& request) {
        std::lock_guard guard(links->lock);
        QJsonArray items;
        for (const QJsonObject& invite : links->bySpace[request.pathParam("spaceId")])
            items.append(invite);
        return FakeResponse::json(200, QJsonObject{{"items", items},
                                                   {"page", 0},
                                                   {"size", 50},
                                                   {"totalElements", items.size()},
                                                   {"totalPages", 1}});
    });
    service.route("POST", "/api/v1/class-offerings/:spaceId/invites", [links](const FakeRequest& request) {
        std::lock_guard guard(links->lock);
        const QString id = QStringLiteral("inv-made-%1").arg(++links->made);
        const QString token = QStringLiteral("AccFoundation2026n%1").arg(links->made);
        QJsonObject invite{{"id", id},
                           {"token", token},
                           {"inviteUrl", demo::demoInviteUrl(token)},
                           {"shareUrl", demo::demoInviteUrl(token)},
                           {"live", true},
                           {"useCount", 0}};
        const QJsonObject body = request.json.object();
        if (body.contains("maxUses")) invite.insert("maxUses", body.value("maxUses"));
        links->bySpace[request.pathParam("spaceId")].insert(
            links->bySpace[request.pathParam("spaceId")].begin(), invite);
        return FakeResponse::json(201, invite);
    });
    service.route(
        "DELETE", "/api/v1/class-offerings/:spaceId/invites/:inviteId", [links](const FakeRequest& request) {
            std::lock_guard guard(links->lock);
            const QString id = QString::fromStdString(request.pathParam("inviteId"));
            for (QJsonObject& invite : links->bySpace[request.pathParam("spaceId")]) {
                if (invite.value("id").toString() != id) continue;
                invite.insert("live", false);
                invite.insert("revokedAt", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
            }
            return FakeResponse::noContent();
        });
}

} // namespace qm::test
