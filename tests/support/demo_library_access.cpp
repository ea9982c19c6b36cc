// Demo data: which catalogs a class may read, and the staff's switches over the library. Physics
// SS2 holds a live purchased grant scoped to a curation, a live complimentary one, the trial of the
// purchased catalog that has expired, a withdrawn subscription and two automatic ones (a programme offering narrowed to a curation and a
// platform cohort over a whole catalog); the library catalogs own curations that can scope a grant;
// Physics is open for subject-expert interest. Grants, withdrawals, scopes and openings are kept
// for the life of the service. Requests for other owners' curations go on to the library demo.
#include "demo_data.h"
#include "demo_time.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qm::test {

void installLibraryAccessDemo(FakeService& service);

namespace {

const char* const kLacClass = "space-phy-ss2";

QString lacText(const std::string& value) { return QString::fromStdString(value); }

struct LacCuration
{
    QString id;
    QString name;
    QString ownerSpaceId;
    qint64 nodeCount;
};

struct LacState
{
    std::mutex mutex;
    int made = 0;
    std::vector<QJsonObject> entitlements;
    std::vector<LacCuration> curations{
        {"cur-lib-mech-waec", "WAEC mechanics", "lib-space-mech", 14},
        {"cur-lib-mech-jamb", "JAMB mechanics", "lib-space-mech", 9},
        {"cur-lib-lit-ss2", "SS2 set texts", "lib-space-lit", 6},
    };
    std::map<QString, bool> openings{{"disc-phy", true}};

    static QString titleOf(const QString& spaceId)
    {
        static const std::map<QString, QString> titles{
            {"lib-space-mech", "Mechanics"},
            {"lib-space-waves", "Waves and optics"},
            {"lib-space-orgchem", "Organic chemistry"},
            {"lib-space-lit", "Literature in English"},
            {"lib-space-stats", "Statistics for the social sciences"},
            {"lib-space-ict", "Computer studies"}};
        const auto found = titles.find(spaceId);
        return found == titles.end() ? QString() : found->second;
    }

    const LacCuration* curation(const QString& id) const
    {
        for (const auto& c : curations)
            if (c.id == id) return &c;
        return nullptr;
    }

    QJsonObject* entitlement(const QString& id)
    {
        for (auto& e : entitlements)
            if (e.value("entitlementId").toString() == id) return &e;
        return nullptr;
    }
};

QJsonObject lacEntitlement(const char* id, const char* catalog, const char* source, const char* status,
                           const QString& expiresAt, const char* curationId = nullptr,
                           const char* curationName = nullptr)
{
    QJsonObject json{{"entitlementId", id},
                     {"subjectSpaceId", kLacClass},
                     {"catalogSpaceId", catalog},
                     {"catalogTitle", LacState::titleOf(QString::fromLatin1(catalog))},
                     {"source", source},
                     {"status", status},
                     {"grantedAt", demo::isoAt(-110, 8)}};
    if (!expiresAt.isEmpty()) json["expiresAt"] = expiresAt;
    if (curationId) json["curationId"] = curationId;
    if (curationName) json["curationName"] = curationName;
    return json;
}

QJsonObject lacPage(const QJsonArray& items, qint64 size)
{
    return QJsonObject{{"items", items},
                       {"page", 0},
                       {"size", size},
                       {"totalElements", items.size()},
                       {"totalPages", items.isEmpty() ? 0 : 1}};
}

void lacSeed(LacState& state)
{
    state.entitlements = {
        lacEntitlement("ent-mech", "lib-space-mech", "PURCHASE", "ACTIVE", demo::isoAt(223, 23),
                       "cur-lib-mech-waec", "WAEC mechanics"),
        // The Waves and optics the class studies this term, given until the term is over.
        lacEntitlement("ent-waves", "lib-space-waves", "COMPLIMENTARY", "ACTIVE", demo::isoAt(96, 23)),
        // The Mechanics trial the class read before it bought the catalog, over since.
        lacEntitlement("ent-mech-trial", "lib-space-mech", "COMPLIMENTARY", "ACTIVE", demo::isoAt(-173, 23)),
        lacEntitlement("ent-orgchem", "lib-space-orgchem", "SUBSCRIPTION", "REVOKED", {}),
        lacEntitlement("ent-lit", "lib-space-lit", "PROGRAMME_OFFERING", "ACTIVE", {}, "cur-lib-lit-ss2",
                       "SS2 set texts"),
        lacEntitlement("ent-stats", "lib-space-stats", "PLATFORM_COHORT", "ACTIVE", {}),
    };
}

void lacEntitlementRoutes(FakeService& service, const std::shared_ptr<LacState>& state)
{
    service.route("GET", "/api/v1/admin/entitlements", [state](const FakeRequest& request) {
        const QString space = lacText(request.queryValue("spaceId"));
        std::lock_guard lock(state->mutex);
        QJsonArray items;
        for (const auto& e : state->entitlements)
            if (e.value("subjectSpaceId").toString() == space && items.size() < 50) items.append(e);
        return FakeResponse::json(200, lacPage(items, 50));
    });
    service.route("POST", "/api/v1/admin/entitlements", [state](const FakeRequest& request) {
        const QJsonObject body = request.json.object();
        const QString catalog = body.value("catalogSpaceId").toString();
        const QString subject = body.value("subjectSpaceId").toString();
        if (catalog.isEmpty() || subject.isEmpty())
            return FakeResponse::error(400, "VALIDATION_FAILED", "Name the catalog and the class.");
        std::lock_guard lock(state->mutex);
        for (const auto& e : state->entitlements)
            if (e.value("subjectSpaceId").toString() == subject &&
                e.value("catalogSpaceId").toString() == catalog &&
                e.value("status").toString() == QLatin1String("ACTIVE") && !e.contains("expiresAt"))
                return FakeResponse::error(409, "ALREADY_ENTITLED", "This class already reads that catalog.");
        QJsonObject made{{"entitlementId", QStringLiteral("ent-new-%1").arg(++state->made)},
                          {"subjectSpaceId", subject}, {"catalogSpaceId", catalog},
                          {"catalogTitle", LacState::titleOf(catalog)},
                          {"source", body.value("source").toString()}, {"status", "ACTIVE"},
                          {"grantedAt", demo::isoAt(-1, 9)}};
        if (body.contains("expiresAt")) made["expiresAt"] = body.value("expiresAt");
        state->entitlements.insert(state->entitlements.begin(), made);
        return FakeResponse::json(201, made);
    });
    service.route(
        "POST", "/api/v1/admin/entitlements/:entitlementId/revoke", [state](const FakeRequest& request) {
            std::lock_guard lock(state->mutex);
            QJsonObject* e = state->entitlement(lacText(request.pathParam("entitlementId")));
            if (!e) return FakeResponse::error(404, "NOT_FOUND", "That entitlement does not exist.");
            const QString source = e->value("source").toString();
            if (source == QLatin1String("PLATFORM_COHORT") || source == QLatin1String("PROGRAMME_OFFERING"))
                return FakeResponse::error(
                    409, "AUTOMATIC_ENTITLEMENT",
                    "Access granted automatically is withdrawn by changing what created it.");
            (*e)["status"] = "REVOKED";
            return FakeResponse::json(200, *e);
        });
    service.route(
        "PUT", "/api/v1/admin/entitlements/:entitlementId/curation", [state](const FakeRequest& request) {
            std::lock_guard lock(state->mutex);
            QJsonObject* e = state->entitlement(lacText(request.pathParam("entitlementId")));
            if (!e) return FakeResponse::error(404, "NOT_FOUND", "That entitlement does not exist.");
            const LacCuration* c = state->curation(request.json.object().value("curationId").toString());
            if (!c || c->ownerSpaceId != e->value("catalogSpaceId").toString())
                return FakeResponse::error(400, "CURATION_NOT_OF_CATALOG",
                                           "That curation is not over this catalog.");
            (*e)["curationId"] = c->id;
            (*e)["curationName"] = c->name;
            return FakeResponse::json(200, *e);
        });
    service.route("DELETE", "/api/v1/admin/entitlements/:entitlementId/curation",
                  [state](const FakeRequest& request) {
                      std::lock_guard lock(state->mutex);
                      QJsonObject* e = state->entitlement(lacText(request.pathParam("entitlementId")));
                      if (!e)
                          return FakeResponse::error(404, "NOT_FOUND", "That entitlement does not exist.");
                      e->remove("curationId");
                      e->remove("curationName");
                      return FakeResponse::json(200, *e);
                  });
    // The curations a library catalog owns; every other owner's are the library demo's.
    service.extend("GET", "/api/v1/curations", [state](const FakeRequest& request) {
        const QString owner = lacText(request.queryValue("ownerSpaceId"));
        if (!owner.startsWith(QLatin1String("lib-space-"))) return FakeResponse::passToEarlier();
        std::lock_guard lock(state->mutex);
        QJsonArray items;
        for (const auto& c : state->curations)
            if (c.ownerSpaceId == owner)
                items.append(QJsonObject{{"curationId", c.id},
                                         {"name", c.name},
                                         {"ownerSpaceId", c.ownerSpaceId},
                                         {"visibility", "LISTED"},
                                         {"status", "ACTIVE"},
                                         {"nodeCount", c.nodeCount},
                                         {"createdAt", demo::isoAt(-80, 8)}});
        return FakeResponse::json(200, lacPage(items, 100));
    });
}

// One discipline's opening for expert interest, with the counts the staff's overview reads.
QJsonObject lacOpening(const QString& id, bool open)
{
    static const std::map<QString, QString> names{{"disc-sci", "Sciences"},
                                                  {"disc-phy", "Physics"},
                                                  {"disc-mechx", "Classical mechanics"},
                                                  {"disc-chm", "Chemistry"},
                                                  {"disc-arts", "Arts and humanities"},
                                                  {"disc-lit", "Literature"}};
    const auto found = names.find(id);
    QJsonObject json{{"disciplineId", id},
                     {"name", found == names.end() ? id : found->second},
                     {"open", open},
                     {"smes", id == QLatin1String("disc-phy") ? 1 : 0},
                     {"smesViaAncestor", id == QLatin1String("disc-phy") ? 1 : 0},
                     {"interests", open ? 2 : 0}};
    if (open) json["openedAt"] = demo::isoAt(-48, 9);
    return json;
}

void lacOpeningRoutes(FakeService& service, const std::shared_ptr<LacState>& state)
{
    service.route("GET", "/api/v1/admin/interest-openings/disciplines/:disciplineId",
                  [state](const FakeRequest& request) {
                      const QString id = lacText(request.pathParam("disciplineId"));
                      std::lock_guard lock(state->mutex);
                      const auto found = state->openings.find(id);
                      return FakeResponse::json(
                          200, lacOpening(id, found != state->openings.end() && found->second));
                  });
    service.route("PUT", "/api/v1/admin/interest-openings/disciplines/:disciplineId",
                  [state](const FakeRequest& request) {
                      const QString id = lacText(request.pathParam("disciplineId"));
                      const bool open = request.json.object().value("open").toBool();
                      std::lock_guard lock(state->mutex);
                      state->openings[id] = open;
                      return FakeResponse::json(200, lacOpening(id, open));
                  });
}

} // namespace

void installLibraryAccessDemo(FakeService& service)
{
    auto state = std::make_shared<LacState>();
    lacSeed(*state);
    lacEntitlementRoutes(service, state);
    lacOpeningRoutes(service, state);
}

} // namespace qm::test
