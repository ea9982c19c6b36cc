// Name visibility: the name shown under each mode, settings kept only for the profile that
// asked, the hint entry per profile, the name policy, profile reports and the sentences for
// their failures, and the sign-out step.
#include "app/core/organisation/spaces/name_visibility_service.h"
#include "app/core/session/sign_out_steps.h"
#include "platform/storage/key_value_box.h"
#include "quillmere_api_client/src/json_codec.h"

#include "box_settle.h"
#include "org_fixture.h"

#include <QTemporaryDir>

#include <chrono>

namespace {

using qm::NameContext;
using qm::NameVisibilityService;
using qm::testing::finish;

qm::api::NameVisibilityDto namesSettings(const std::string& json)
{
    return qm::api::fromJson<qm::api::NameVisibilityDto>(QByteArray::fromStdString(json));
}

TEST(NameVisibilityRules, TheNameShownUnderEachMode)
{
    struct Case
    {
        const char* name;
        std::string settings;
        NameContext context;
        std::optional<QString> realName;
        std::optional<QString> expected;
    };
    const std::vector<Case> cases{
        {"full with a name", R"({"chatMode":"FULL"})", NameContext::chat,
         QStringLiteral(" Ada Obi "), QStringLiteral("Ada Obi")},
         {"full without a name: the preview", R"({"chatMode":"FULL","preview":{"chat":"Ada O."}})",
          NameContext::chat, QStringLiteral("  "), QStringLiteral("Ada O.")},
          {"full without a name or preview", R"({"chatMode":"FULL"})", NameContext::chat, std::nullopt,
           std::nullopt},
          {"no mode counts as full", R"({})", NameContext::leaderboard,
           QStringLiteral("Ada Obi"), QStringLiteral("Ada Obi")},
           {"first and initial with a preview",
            R"({"classmatesMode":"FIRST_INITIAL","preview":{"classmates":"Ada O."}})",
            NameContext::classmates, QStringLiteral("Ada Obi"), QStringLiteral("Ada O.")},
            {"first and initial without a preview", R"({"classmatesMode":"FIRST_INITIAL"})",
             NameContext::classmates, QStringLiteral("  ada   obi  "), QStringLiteral("ada O.")},
             {"a nickname still shows first and initial",
              R"({"chatMode":"NICKNAME","preview":{"chat":"Owl"}})", NameContext::chat,
              QStringLiteral("Ada Obi"), QStringLiteral("Ada O.")},
              {"hidden without a name", R"({"leaderboardMode":"HIDDEN"})", NameContext::leaderboard,
               QStringLiteral(""), std::nullopt},
               {"each context reads its own mode", R"({"chatMode":"HIDDEN","leaderboardMode":"FULL"})",
                NameContext::leaderboard, QStringLiteral("Ada Obi"), QStringLiteral("Ada Obi")},
               };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameVisibilityService::realNameShown(namesSettings(c.settings), c.context, c.realName),
                  c.expected);
    }
}

TEST(NameVisibilityRules, FirstNameAndInitial)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("Alpha Beta Gamma"), QStringLiteral("Alpha G.")},
         {QStringLiteral("  Solo  "), QStringLiteral("Solo")},
          {QStringLiteral("ada\tobi"), QStringLiteral("ada O.")},
           {QStringLiteral(""), QStringLiteral("")},
          };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(NameVisibilityService::firstNameInitial(name), expected) << name.toStdString();
}

class NameVisibilityServiceTest : public qm::test::OrgServiceTest
{
protected:
    void SetUp() override
    {
        OrgServiceTest::SetUp();
        box = qm::KeyValueBox::open(dir.path(), QStringLiteral("default"));
        names = std::make_shared<NameVisibilityService>(
            api<qm::api::UsersApi>(), api<qm::api::SpacesApi>(), [this] { return profileName; },
            [this] { return profileId; }, [this]() -> qm::KeyValueBox& { return *box; });
    }
    void TearDown() override
    {
        qm::testing::settleBox(*box);
        OrgServiceTest::TearDown();
    }

    void settingsAnswer(const std::string& json)
    {
        answer("GET", "/api/v1/users/me/name-visibility", 200, json);
    }

    QTemporaryDir dir;
    std::unique_ptr<qm::KeyValueBox> box;
    std::optional<QString> profileName = QStringLiteral("Ada Obi");
    std::optional<QString> profileId = QStringLiteral("u1");
    std::shared_ptr<NameVisibilityService> names;
};

TEST_F(NameVisibilityServiceTest, SettingsBelongToTheProfileThatLoadedThem)
{
    settingsAnswer(R"({"chatMode":"NICKNAME","realNamesIn":[{"spaceId":"v1","name":"Physics"}]})");
    ASSERT_TRUE(finish(names->ensureLoaded())->succeeded());
    ASSERT_TRUE(names->mine());
    EXPECT_TRUE(names->isRealNamesVask(QStringLiteral("v1")));
    EXPECT_FALSE(names->isRealNamesVask(QStringLiteral("v2")));
    EXPECT_FALSE(names->isRealNamesVask(std::nullopt));
    EXPECT_EQ(names->realNameIn(QStringLiteral("v1")), QStringLiteral("Ada O."));
    EXPECT_FALSE(names->realNameIn(QStringLiteral("v2")));

    // Another profile signs in: nothing is answered, even before clear ran.
    profileId = QStringLiteral("u2");
    EXPECT_FALSE(names->mine());
    EXPECT_FALSE(names->isRealNamesVask(QStringLiteral("v1")));

    // ensureLoaded reads them again for the new profile.
    settingsAnswer(R"({"chatMode":"FULL"})");
    const auto loaded = finish(names->ensureLoaded());
    ASSERT_TRUE(loaded->succeeded());
    EXPECT_EQ((*loaded->value)->chatMode, QStringLiteral("FULL"));
    EXPECT_EQ(service().requestsTo("GET", "/api/v1/users/me/name-visibility").size(), 2u);
}

TEST_F(NameVisibilityServiceTest, AnAnswerForASignedOutProfileIsNotKept)
{
    qm::test::FakeGate answer;
    service().json("GET", "/api/v1/users/me/name-visibility", 200, std::string(R"({"chatMode":"HIDDEN"})"));
    service().failNext("GET", "/api/v1/users/me/name-visibility", qm::test::Failure::held(answer));
    const auto loading = qm::testing::startTask(names->get());
    ASSERT_TRUE(answer.waitForHeld());
    profileId = QStringLiteral("u2"); // signed out and in as another while the answer is on its way
    answer.open();
    ASSERT_TRUE(qm::testing::spinUntil([&] { return loading->done; }));
    ASSERT_TRUE(loading->succeeded());
    EXPECT_EQ(loading->value->chatMode, QStringLiteral("HIDDEN"));
    EXPECT_FALSE(names->mySettings().peek());

    // Without a profile nothing is kept either.
    profileId.reset();
    settingsAnswer(R"({"chatMode":"FULL"})");
    ASSERT_TRUE(finish(names->get())->succeeded());
    EXPECT_FALSE(names->mySettings().peek());
}

TEST_F(NameVisibilityServiceTest, AFailedLoadGivesNothing)
{
    answer("GET", "/api/v1/users/me/name-visibility", 500, R"({"code":"DOWN","message":"down"})");
    const auto loaded = finish(names->ensureLoaded());
    ASSERT_TRUE(loaded->succeeded());
    EXPECT_FALSE(*loaded->value);
    answer("GET", "/api/v1/users/me/name-visibility", 204);
    EXPECT_TRUE(finish(names->get())->failed());
}

TEST_F(NameVisibilityServiceTest, RequestsCarryOnlyWhatWasGiven)
{
    auto* n = names.get();
    expectShapes({
        {"an update of one mode",
         [n] { return qm::test::dropValue(n->update({.chatMode = QStringLiteral("NICKNAME")})); },
         "PUT",
         "/api/v1/users/me/name-visibility",
         "/api/v1/users/me/name-visibility",
         {},
         {},
         R"({"chatMode":"NICKNAME"})"},
        {"a report about a name, empty fields left out",
         [n] {
             return qm::test::dropValue(
                 n->reportProfile("u9", {.comment = QStringLiteral(""), .reason = QStringLiteral("RUDE")}));
         },
         "POST",
         "/api/v1/users/:id/profile-reports",
         "/api/v1/users/u9/profile-reports",
         {},
         {},
         R"({"aspect":"NAME","reason":"RUDE"})"},
        {"the moderators' queue: pending, page 0",
         [n] { return qm::test::dropValue(n->profileReports(25)); },
         "GET",
         "/api/v1/moderation/profile-reports",
         "/api/v1/moderation/profile-reports",
         {{"status", "PENDING"}, {"page", "0"}, {"size", "25"}},
         {},
         {},
         200,
         R"({"items":[]})"},
        {"a decision",
         [n] {
             return qm::test::dropValue(
                 n->decideProfileReport("r1", {.action = QStringLiteral("LOCK"), .lockDays = 7}));
         },
         "POST",
         "/api/v1/moderation/profile-reports/:id/decision",
         "/api/v1/moderation/profile-reports/r1/decision",
         {},
         {},
         R"({"action":"LOCK","lockDays":7})"},
        {"a space's policy",
         [n] { return qm::test::dropValue(n->setNamePolicy("v1", true)); },
         "PUT",
         "/api/v1/spaces/:id/name-policy",
         "/api/v1/spaces/v1/name-policy",
         {},
         {},
         R"({"realNamesRequired":true})"},
    });
    // The update's answer is kept for the profile.
    EXPECT_FALSE(names->mySettings().peek()); // the policy change emptied it
}

TEST_F(NameVisibilityServiceTest, APolicyChangeEmptiesTheSettingsOnlyWhenAccepted)
{
    settingsAnswer(R"({"chatMode":"FULL"})");
    ASSERT_TRUE(finish(names->get())->succeeded());
    answer("PUT", "/api/v1/spaces/:id/name-policy", 409, R"({"code":"INHERITED","message":"set above"})");
    EXPECT_TRUE(finish(names->setNamePolicy("v1", true))->failed());
    EXPECT_TRUE(names->mine());
    answer("PUT", "/api/v1/spaces/:id/name-policy", 200, R"({"realNamesRequired":true})");
    ASSERT_TRUE(finish(names->setNamePolicy("v1", true))->succeeded());
    EXPECT_FALSE(names->mine());
}

TEST_F(NameVisibilityServiceTest, TheHintIsRememberedPerProfile)
{
    EXPECT_FALSE(names->nudgeSeen());
    ASSERT_TRUE(finish(names->markNudgeSeen())->succeeded());
    EXPECT_TRUE(names->nudgeSeen());
    EXPECT_TRUE(box->get(QStringLiteral("name_visibility_nudge_seen_u1")).toBool());
    profileId.reset();
    EXPECT_FALSE(names->nudgeSeen());
    ASSERT_TRUE(finish(names->markNudgeSeen())->succeeded());
    EXPECT_TRUE(box->contains(QStringLiteral("name_visibility_nudge_seen_")));
}

TEST_F(NameVisibilityServiceTest, FailuresBecomeTheirSentences)
{
    const auto failureOf = [this](int status, const std::string& body) {
        answer("POST", "/api/v1/users/:id/profile-reports", status, body);
        return finish(names->reportProfile("u9", {}))->error;
    };
    struct Case
    {
        const char* name;
        int status;
        std::string body;
        std::function<QString(std::exception_ptr)> explain;
        QString expected;
    };
    const auto report = [](std::exception_ptr e) { return NameVisibilityService::explainReport(e); };
    const auto decision = [](std::exception_ptr e) { return NameVisibilityService::explainDecision(e); };
    const auto update = [](std::exception_ptr e) { return NameVisibilityService::explainUpdate(e); };
    const auto policyAt = [](std::optional<QString> place) {
        return [place](std::exception_ptr e) { return NameVisibilityService::explainPolicy(e, place); };
    };
    const std::vector<Case> cases{
        {"report 404", 404, R"({"code":"X","message":"m"})", report,
         QStringLiteral("You can only report somebody you share a class or group with.")},
         {"report 409", 409, R"({"code":"X","message":"m"})", report,
          QStringLiteral("You have already reported this. Staff will look at it.")},
          {"report 422", 422, R"({"code":"X","message":"m"})", report,
           QStringLiteral("This cannot be reported.")},
           {"report other", 400, R"({"code":"X","message":"Too long."})", report,
            QStringLiteral("Too long.")},
            {"decision 403", 403, R"({"code":"X","message":"m"})", decision,
             QStringLiteral("A report about you is decided by somebody else.")},
             {"decision 409", 409, R"({"code":"X","message":"m"})", decision,
              QStringLiteral("This report has already been decided.")},
              {"policy code first", 409, R"({"code":"NAME_POLICY_NOT_ALLOWED","message":"m"})",
               policyAt(QStringLiteral("North")),
                        QStringLiteral("Only a school's or a provider's class can require real names.")},
               {"policy 409 with a place", 409, R"({"code":"X","message":"m"})",
                policyAt(QStringLiteral("North School")),
                         QStringLiteral("Required by North School \u2014 change it there.")},
                {"policy 409 without", 409, R"({"code":"X","message":"m"})", policyAt(std::nullopt),
                 QStringLiteral("This is set by a class or school above this one \u2014 change it there.")},
                 {"policy 403", 403, R"({"code":"X","message":"m"})", policyAt(std::nullopt),
                  QStringLiteral("Only the school or provider that runs this class can change this.")},
                  {"update rejected nickname", 400,
                   R"({"code":"NICKNAME_REJECTED","message":"Not that one."})", update,
                   QStringLiteral("Not that one.")},
                   {"update rejected, no message", 400, R"({"code":"NICKNAME_REJECTED","message":""})",
                    update, QStringLiteral("That nickname cannot be used.")},
                    {"update locked", 423, R"({"code":"NAME_LOCKED","message":"m"})", update,
                     QStringLiteral("Staff reset your nickname, so your name choices are locked for now.")},
                     {"update 409 without a code", 409, R"({"message":"m"})", update,
                      QStringLiteral("Staff reset your nickname, so your name choices are locked for now.")},
                      {"update 409 without a body", 409, "", update,
                       QStringLiteral("Staff reset your nickname, so your name choices are locked for now.")},
                     };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::exception_ptr failure;
        if (c.body.empty()) {
            service().route("POST", "/api/v1/users/:id/profile-reports",
                            [status = c.status](const qm::test::FakeRequest&) {
                                return qm::test::FakeResponse::text(status, "");
                            });
            failure = finish(names->reportProfile("u9", {}))->error;
        } else {
            failure = failureOf(c.status, c.body);
        }
        ASSERT_TRUE(failure);
        EXPECT_EQ(c.explain(failure), c.expected);
    }
}

TEST_F(NameVisibilityServiceTest, SignOutClearsTheSettings)
{
    registry.put<qm::SignOutStep>(std::make_shared<qm::NameVisibilitySignOutStep>(names),
                                  qm::signOutTag(qm::SignOutSlot::NameVisibility), true);
    settingsAnswer(R"({"chatMode":"FULL"})");
    ASSERT_TRUE(finish(names->get())->succeeded());
    ASSERT_TRUE(names->mine());
    ASSERT_TRUE(finish(qm::runSignOutStep(&registry, qm::SignOutSlot::NameVisibility, std::nullopt, nullptr))
                    ->succeeded());
    EXPECT_FALSE(names->mySettings().peek());
    EXPECT_FALSE(names->mine());
}

} // namespace
