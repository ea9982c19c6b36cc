// The home feed's "Needs your attention", opened as the app opens it (the route table and
// bindings over the demo service, signed in as the staff account): its count is the sum of the
// queues it lists, the vetting queue left out while the home shows its own vetting, and the
// tutoring card that follows it is the feed's next item, not one of its entries.
#include "app/core/glance/attention_center_service.h"
#include "app/core/glance/attention_service.h"
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/navigation/wayfinding_service.h"
#include "app/core/preferences/feature_switches.h"
#include "demo_data.h"
#include "quillmere_api_client/api/attention_api.h"
#include "quillmere_api_client/api/library_tutors_api.h"
#include "quillmere_api_client/api/navigation_api.h"
#include "quillmere_api_client/api/tests_api.h"
#include "quillmere_api_client/api/tutoring_api.h"
#include "staff_screen_rig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include <optional>

#include <gtest/gtest.h>

namespace {

using qm::Routes;

QJsonObject queueJson(const char* kind, int count, const QString& label, const char* route)
{
    return QJsonObject{{"kind", kind}, {"count", count}, {"label", label}, {"route", route}};
}

class HomeAttention : public qm::test::StaffScreenRig
{
protected:
    void SetUp() override
    {
        startScreens(QStringLiteral("shell"));
        keepSwitches(QJsonObject{{qm::switches::libraryTutors, true}});
        signInAs(qm::test::demoStaffEmail);
        startSession(QStringLiteral("demo-staff"), rolesOf({QStringLiteral("ADMIN")}));
        qm::ServiceRegistry& registry = screen.registry();
        auto navigation = std::make_shared<qm::api::NavigationApi>(transport);
        registry.put(navigation, {}, true);
        registry.put(std::make_shared<qm::api::TestsApi>(transport), {}, true);
        registry.put(std::make_shared<qm::WayfindingService>(navigation), {}, true);
        registry.put(std::make_shared<qm::AttentionCenterService>(std::make_shared<qm::AttentionService>(
                         std::make_shared<qm::api::AttentionApi>(transport))),
                     {}, true);
        registry.put(
            std::make_shared<qm::LibraryTutorsService>(std::make_shared<qm::api::LibraryTutorsApi>(transport),
                                                       std::make_shared<qm::api::TutoringApi>(transport)),
            {}, true);
        openAppRoutes();
    }

    // The attention card's count, as it reads.
    QString attentionCount()
    {
        QWidget* card = screen.find("attention-card");
        auto* count = card ? card->findChild<QLabel*>(QStringLiteral("section-count")) : nullptr;
        return count ? count->text() : QString();
    }

    // The object names of the card's entries, in order.
    QStringList attentionEntries()
    {
        QStringList names;
        QWidget* card = screen.find("attention-card");
        if (!card) return names;
        for (QWidget* child : card->findChildren<QWidget*>()) {
            const QString name = child->objectName();
            if (name.startsWith(u"attention-") && name != u"attention-card" && child->isVisibleTo(card))
                names << name;
        }
        return names;
    }
};

} // namespace

TEST_F(HomeAttention, TheCountIsTheSumOfTheQueuesTheCardLists)
{
    const struct
    {
        const char* name;
        std::optional<QJsonArray> served; // none: the staff account's own demo
        QString count;
        QStringList entries;
    } cases[] = {
        // One dispute to rule on over one entry; the 12 to vet are the home's own vetting card.
        {"the staff account's demo",
         std::nullopt,
         QStringLiteral("1"), {QStringLiteral("attention-tutorDisputes")}},
         // Queues count what waits in them, not how many entries show.
         {"queues of several items",
          QJsonArray{queueJson(
              "tutorDisputes", 3,
              QStringLiteral("3 disputes from your classes to rule on"), "/home/tutor/disputes"),
              queueJson("classJoinRequests", 2, QStringLiteral("2 join requests"), "/home/class/c1/requests"),
                        queueJson("vetting", 12,
                                  QStringLiteral("12 questions to vet"), "/home/vetting-courses")},
              QStringLiteral("5"), {QStringLiteral("attention-tutorDisputes"),
                                                   QStringLiteral("attention-classJoinRequests")}},
          };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.served) {
            int total = 0;
            for (const auto& queue : *c.served)
                total += queue.toObject().value("count").toInt();
            screen.service().json("GET", "/api/v1/me/attention", 200,
                                  QJsonDocument(QJsonObject{{"total", total}, {"items", *c.served}}));
        }
        ASSERT_TRUE(screen.open(Routes::homeFeed));
        ASSERT_TRUE(screen.waitUntil([&] { return attentionEntries() == c.entries; }))
            << attentionEntries().join(u", ").toStdString();
        EXPECT_EQ(attentionCount(), c.count);
        ASSERT_TRUE(screen.waitFor("home-vetting")) << "the home shows its own vetting";
        // The tutoring card follows the attention card and is none of its entries.
        QWidget* tutoring = screen.waitFor("home-tutoring");
        ASSERT_TRUE(tutoring);
        EXPECT_FALSE(screen.find("attention-card")->isAncestorOf(tutoring));
    }
}
