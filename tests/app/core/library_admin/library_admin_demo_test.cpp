// The demo service answers the library services' reads with content their models read, and keeps
// what the staff change, so the library pages show real data under ./dev run.
#include "app/core/library_admin/curation_service.h"
#include "app/core/library_admin/discipline_admin_service.h"
#include "app/core/library_admin/library_admin_service.h"
#include "app/core/library_admin/library_tutors_service.h"
#include "app/core/library_admin/sme_disciplines_service.h"

#include "platform/state/failure_text.h"

#include "fake_service.h"
#include "org_fixture.h"

#include "quillmere_api_client/api/questions_api.h"

namespace qm::test {
void installLibraryAdminDemo(FakeService& service);
void installLibraryTutoringDemo(FakeService& service);
void installQuestionBankDemo(FakeService& service);
void installDisputesProgressDemo(FakeService& service);
} // namespace qm::test

namespace {

using qm::testing::finish;

class LibraryDemoTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        qm::test::installLibraryAdminDemo(service());
        // The discipline tree and the library courses themselves.
        qm::test::installLibraryTutoringDemo(service());
        library.emplace(api<qm::api::AdminApi>());
        disciplines.emplace(api<qm::api::AdminApi>());
        curations.emplace(api<qm::api::CurationsApi>());
        smes.emplace(api<qm::api::SmeDisciplinesApi>());
        tutors.emplace(api<qm::api::LibraryTutorsApi>(), api<qm::api::TutoringApi>());
    }

    using OrgServiceTest::succeeded;
    void succeeded(QCoro::Task<> task)
    {
        const auto probe = finish(std::move(task));
        EXPECT_TRUE(probe->succeeded())
            << (probe->error ? qm::failureText(probe->error).toStdString() : "not done");
    }

    // Made in SetUp, once the client exists.
    std::optional<qm::LibraryAdminService> library;
    std::optional<qm::DisciplineAdminService> disciplines;
    std::optional<qm::CurationService> curations;
    std::optional<qm::SmeDisciplinesService> smes;
    std::optional<qm::LibraryTutorsService> tutors;
};

TEST_F(LibraryDemoTest, EveryMainReadHasContent)
{
    const auto courses = succeeded(library->listCourses(50));
    ASSERT_TRUE(courses.items);
    EXPECT_GE(courses.items->size(), 3u);
    const auto mechanics = succeeded(library->listCourses(50, QStringLiteral("mech")));
    ASSERT_TRUE(mechanics.items);
    ASSERT_EQ(mechanics.items->size(), 1u);
    EXPECT_FALSE(succeeded(library->listCurators(*mechanics.items->front().librarySpaceId)).empty());

    EXPECT_GE(succeeded(disciplines->tree()).size(), 4u);
    const auto roots = succeeded(disciplines->list(std::nullopt));
    ASSERT_TRUE(roots.items);
    EXPECT_EQ(roots.items->size(), 2u);
    EXPECT_TRUE(succeeded(disciplines->get("disc-phy")).name);
    EXPECT_FALSE(succeeded(disciplines->libraryCoursesUnder("disc-phy")).items->empty());
    EXPECT_EQ(succeeded(disciplines->programmesUnder("disc-sci")).front().title,
              QStringLiteral("Senior Secondary Sciences"));

    EXPECT_FALSE(succeeded(curations->listOwnedBy("space-phy-ss2")).empty());
    EXPECT_FALSE(succeeded(curations->listListed("lib-mech")).empty());
    EXPECT_TRUE(succeeded(curations->get("cur-phy-mech")).nodes);
    EXPECT_TRUE(succeeded(curations->drift("cur-phy-mech")).items);

    EXPECT_FALSE(succeeded(smes->libraryTree()).empty());
    EXPECT_FALSE(succeeded(smes->libraryCourses(0, 20)).items.empty());
    EXPECT_FALSE(succeeded(smes->tree()).empty());
    EXPECT_FALSE(succeeded(smes->courses(std::nullopt, 0, std::nullopt)).items.empty());
    EXPECT_FALSE(succeeded(smes->requests(0, QStringLiteral("PENDING"))).items.empty());
    EXPECT_EQ(succeeded(smes->smesOn("disc-phy")).items.size(), 2u); // its own and the one from Sciences

    EXPECT_FALSE(succeeded(tutors->pool("lib-mech")).items.empty());
    EXPECT_FALSE(succeeded(tutors->classes("lib-mech")).items.empty());
    EXPECT_EQ(succeeded(tutors->course("lib-mech")).title, QStringLiteral("Mechanics"));
    EXPECT_EQ(succeeded(tutors->tutors(QStringLiteral(" okafor "))).items.size(), 1u);
    EXPECT_TRUE(succeeded(tutors->activityOf("user-tutor")).counts);
    EXPECT_FALSE(succeeded(tutors->gaps(QStringLiteral("ALL"), 20)).items.empty());
    EXPECT_FALSE(succeeded(tutors->myTutoring()).empty());
    EXPECT_TRUE(succeeded(tutors->myActivity()).medianResponseSeconds);
    EXPECT_TRUE(succeeded(tutors->setLibraryTutors("space-phy-ss2", "grp-phy-mech", true)).libraryTutors);
}

TEST_F(LibraryDemoTest, WhatTheStaffChangeIsKept)
{
    succeeded(library->addCuratorById("lib-space-waves", "user-tutor"));
    EXPECT_EQ(succeeded(library->listCurators("lib-space-waves")).size(), 2u);
    succeeded(library->removeCurator("lib-space-waves", "user-tutor"));
    EXPECT_EQ(succeeded(library->listCurators("lib-space-waves")).size(), 1u);

    const auto made = succeeded(disciplines->create(QStringLiteral("Biology"), QStringLiteral("disc-sci")));
    ASSERT_TRUE(made.disciplineId);
    EXPECT_EQ(succeeded(disciplines->list(QStringLiteral("disc-sci"))).items->size(), 3u);
    EXPECT_EQ(succeeded(disciplines->rename(*made.disciplineId, QStringLiteral("Biological sciences"))).name,
                        QStringLiteral("Biological sciences"));
    succeeded(disciplines->delete_(*made.disciplineId));
    EXPECT_EQ(succeeded(disciplines->list(QStringLiteral("disc-sci"))).items->size(), 2u);

    succeeded(tutors->update("lib-mech", "lt-bello", {.available = true}));
    bool available = false;
    const auto pool = succeeded(tutors->pool("lib-mech"));
    for (const auto& tutor : pool.items)
        if (tutor.id == QStringLiteral("lt-bello")) available = tutor.available.value_or(false);
    EXPECT_TRUE(available);

    // A course has one primary: making another tutor primary leaves the first an ordinary tutor.
    succeeded(tutors->update("lib-mech", "lt-sam", {.rank = QStringLiteral("PRIMARY")}));
    std::vector<QString> primaries;
    for (const auto& tutor : succeeded(tutors->pool("lib-mech")).items)
        if (tutor.rank == QStringLiteral("PRIMARY")) primaries.push_back(tutor.id.value_or(QString()));
    EXPECT_EQ(primaries, std::vector<QString>{QStringLiteral("lt-sam")});
    // Handing on their classes leaves them leading none and taking no new ones.
    const auto handedOn = succeeded(tutors->update("lib-mech", "lt-sam", {.reassignLeads = true}));
    EXPECT_EQ(handedOn.classesLed.value_or(-1), 0);
    EXPECT_EQ(handedOn.available, std::optional<bool>(false));
    // A pinned lead is among the group's tutors the answer carries, and the classes show it.
    const auto led =
        succeeded(tutors->setLead("space-phy-ss2-b", "grp-phy-mech-b", QStringLiteral("user-bello")));
    ASSERT_TRUE(led.tutors);
    ASSERT_EQ(led.tutors->size(), 1u);
    EXPECT_EQ(led.tutors->front().tutorUserId, QStringLiteral("user-bello"));
    bool pinned = false;
    for (const auto& row : succeeded(tutors->classes("lib-mech")).items)
        if (row.groupId == QStringLiteral("grp-phy-mech-b")) pinned = row.pinned.value_or(false);
    EXPECT_TRUE(pinned);

    succeeded(smes->approve("smereq-okafor-chm", QStringLiteral("Welcome aboard"), QStringLiteral("SME")));
    EXPECT_EQ(succeeded(smes->requests(0, QStringLiteral("PENDING"))).items.size(), 1u);
    EXPECT_EQ(succeeded(smes->smesOn("disc-chm")).items.size(), 2u); // the new expert and Sciences'

    const auto detail = succeeded(curations->createNode(
        "cur-phy-mech",
        {.nodeType = QStringLiteral("SUBTOPIC"), .parentId = "topic-motion", .title = "Projectiles"}));
    ASSERT_TRUE(detail.nodes);
    EXPECT_EQ(detail.nodes->back().title, QStringLiteral("Projectiles"));
}

// The questions offered to the Library's Mechanics are Physics SS2's own Mechanics questions: each
// offer's stem is the stem its source question opens with.
TEST_F(LibraryDemoTest, OffersToMechanicsQuoteTheirSourceQuestions)
{
    qm::test::installQuestionBankDemo(service());
    qm::test::installDisputesProgressDemo(service());
    const auto questions = api<qm::api::QuestionsApi>();
    for (const char* status : {"PENDING", "ACCEPTED", "DECLINED"}) {
        const auto page = succeeded(
            questions->listQuestionPromotions(QStringLiteral("lib-mech"), QString::fromLatin1(status)));
        ASSERT_TRUE(page.value && page.value->items) << status;
        for (const auto& offer : *page.value->items) {
            SCOPED_TRACE(offer.id.value_or(QString()).toStdString());
            EXPECT_EQ(offer.libraryCourseTitle, std::optional<QString>(QStringLiteral("Mechanics")));
            const auto source =
                succeeded(questions->apiV1QuestionsQuestionIdGet(offer.sourceQuestionId.value_or(QString())));
            ASSERT_TRUE(source.value);
            EXPECT_EQ(offer.sourceStem, source.value->stem);
        }
        EXPECT_FALSE(page.value->items->empty()) << status;
    }
    // Another Library course has none of them.
    const auto waves =
        succeeded(questions->listQuestionPromotions(QStringLiteral("lib-waves"), QStringLiteral("PENDING")));
    ASSERT_TRUE(waves.value && waves.value->items);
    EXPECT_TRUE(waves.value->items->empty());
}

} // namespace
