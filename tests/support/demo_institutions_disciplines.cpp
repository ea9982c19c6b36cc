// The demo's discipline tree for finding a class by subject area: "Sciences" has two child
// disciplines (and programmes of its own, which its children win over), "Arts and humanities"
// has programmes only, "Languages" has neither; "Biology" holds programmes with and without
// editions (and one whose classes fail); "Physics" holds none. The WAEC Biology programme's classes show every
// state a class card can take (free, priced, approval, an inactive school class that is closed,
// an inactive provider class that is still open); "prog-no-classes" has none and
// "prog-broken" loads but its classes fail.
#include "demo_data.h"
#include "demo_org_facts.h"
#include "fake_service.h"

#include <QJsonArray>
#include <QJsonObject>

namespace qm::test {

namespace {

FakeResponse disciplinePage(const QJsonArray& items)
{
    return FakeResponse::json(
        200,
        QJsonObject{
            {"items", items}, {"page", 0}, {"size", 20}, {"totalElements", items.size()}, {"totalPages", 1}});
}

QJsonObject discipline(const char* id, const char* name, bool children, bool programmes)
{
    return QJsonObject{
        {"disciplineId", id}, {"name", name}, {"hasChildren", children}, {"hasProgrammes", programmes}};
}

QJsonObject offering(const char* spaceId, const char* title, const char* kind, const char* status)
{
    return QJsonObject{{"spaceId", spaceId},
                       {"offeringId", QString(QStringLiteral("off-") + QLatin1String(spaceId))},
                        {"kind", kind}, {"title", title}, {"status", status}};
}

} // namespace

void installDisciplineBrowseDemo(FakeService& service)
{
    service.route("GET", "/api/v1/disciplines", [](const FakeRequest& request) {
        const std::string parent = request.queryValue("parentId");
        QJsonArray items;
        if (parent.empty()) {
            items = {discipline("disc-sci", "Sciences", true, true),
                     discipline("disc-arts", "Arts and humanities", false, true),
                     discipline("disc-lang", "Languages", false, false)};
        } else if (parent == "disc-sci") {
            items = {discipline("disc-bio", "Biology", false, true),
                     discipline("disc-phy", "Physics", false, true)};
        }
        return disciplinePage(items);
    });
    service.route("GET", "/api/v1/disciplines/:disciplineId/programmes", [](const FakeRequest& request) {
        const std::string id = request.pathParam("disciplineId");
        QJsonArray items;
        if (id == "disc-bio" || id == "disc-sci") {
            items = {QJsonObject{{"programmeId", "prog-waec-bio"},
                                 {"code", "WAEC-BIO"},
                                 {"edition", demo::waecEdition()},
                                 {"title", "WAEC Biology"}},
                     QJsonObject{
                         {"programmeId", "prog-neco-bio"}, {"code", "NECO-BIO"}, {"title", "NECO Biology"}},
                     QJsonObject{
                         {"programmeId", "prog-no-classes"}, {"title", "JAMB Biology"}, {"edition", demo::jambEdition()}},
                     QJsonObject{{"programmeId", "prog-broken"}, {"title", "Olympiad Biology"}}};
        } else if (id == "disc-arts") {
            items = {QJsonObject{
                {"programmeId", "prog-waec-lit"}, {"code", "WAEC-LIT"}, {"title", "WAEC Literature"}}};
        }
        return disciplinePage(items);
    });
    service.route("GET", "/api/v1/programmes/:programmeId", [](const FakeRequest& request) {
        const std::string id = request.pathParam("programmeId");
        if (id == "prog-waec-bio")
            return FakeResponse::json(200, QJsonObject{{"programmeId", "prog-waec-bio"},
                                                       {"code", "WAEC-BIO"},
                                                       {"edition", demo::waecEdition()},
                                                       {"title", "WAEC Biology"},
                                                       {"status", "ACTIVE"}});
        if (id == "prog-neco-bio")
            return FakeResponse::json(200, QJsonObject{{"programmeId", "prog-neco-bio"},
                                                       {"code", "NECO-BIO"},
                                                       {"title", "NECO Biology"}});
        if (id == "prog-no-classes")
            return FakeResponse::json(
                200, QJsonObject{{"programmeId", "prog-no-classes"}, {"title", "JAMB Biology"}});
        if (id == "prog-broken")
            return FakeResponse::json(
                200, QJsonObject{{"programmeId", "prog-broken"}, {"title", "Olympiad Biology"}});
        return FakeResponse::json(200, QJsonObject{{"programmeId", QString::fromStdString(id)},
                                                   {"code", "WAEC-SCI"},
                                                   {"edition", "2026"},
                                                   {"title", "Senior Secondary Sciences"}});
    });
    // Prices in credits, a credit a naira (the wallet's unit), as the tutor's own classes cost in
    // naira on his provider list (demo_wallet.cpp): a term with Mrs Eze, and the Biology Clinic.
    constexpr int kBiologyTutorPrice = 3000;
    constexpr int kBiologyClinicPrice = 2000;
    service.route("GET", "/api/v1/programmes/:programmeId/classes", [](const FakeRequest& request) {
        const std::string id = request.pathParam("programmeId");
        QJsonArray items;
        if (id == "prog-waec-bio") {
            // A free class carries no price, as every free class of the demo does.
            QJsonObject free = offering("space-bio-free", "Biology Revision", "SCHOOL", "ACTIVE");
            free.insert("stageTitle", "SS3");
            QJsonObject priced = offering("space-bio-tutor", "Biology with Mrs Eze", "PLATFORM", "ACTIVE");
            priced.insert("priceCredits", kBiologyTutorPrice);
            priced.insert("approvalRequired", true);
            QJsonObject closed = offering("space-bio-closed", "Biology Weekend", "SCHOOL", "INACTIVE");
            closed.insert("approvalRequired", true);
            closed.insert("stageTitle", "SS3");
            QJsonObject provider = offering("space-bio-provider", "Biology Clinic", "PROVIDER", "INACTIVE");
            provider.insert("priceCredits", kBiologyClinicPrice);
            items = {free, priced, closed, provider};
        } else if (id == "prog-broken") {
            return FakeResponse::json(500,
                                      fakeErrorBody("UNAVAILABLE", "Classes are not available right now."));
        } else if (id == "prog-neco-bio") {
            items = {offering("space-neco-1", "NECO Biology", "SCHOOL", "ACTIVE")};
        } else if (id != "prog-no-classes") {
            QJsonObject physics = offering("space-phy-ss2", "Physics SS2", "CLASS", "ACTIVE");
            physics.insert("stageTitle", "Senior Secondary 2");
            items = {physics};
        }
        return disciplinePage(items);
    });
}

} // namespace qm::test
