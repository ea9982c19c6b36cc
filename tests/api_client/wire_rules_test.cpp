// The reading and writing rules of the wire JSON, on the models of the core and identity groups and
// on those whose lists and nested models take a null each by their own rule.
#include "quillmere_api_client/model/add_curation_nodes_request.h"
#include "quillmere_api_client/model/admin_credit_prices_dto.h"
#include "quillmere_api_client/model/bank_status_coverage.h"
#include "quillmere_api_client/model/checkout_init_request.h"
#include "quillmere_api_client/model/checkout_init_response.h"
#include "quillmere_api_client/model/create_invite_request.h"
#include "quillmere_api_client/model/create_poll_request.h"
#include "quillmere_api_client/model/difficulty_bands_dto.h"
#include "quillmere_api_client/model/email_code_request.h"
#include "quillmere_api_client/model/enrol_programme_request.h"
#include "quillmere_api_client/model/error_response.h"
#include "quillmere_api_client/model/expert_interest_dto.h"
#include "quillmere_api_client/model/expert_interest_item_dto.h"
#include "quillmere_api_client/model/inbox_about_request.h"
#include "quillmere_api_client/model/institution_site_dto.h"
#include "quillmere_api_client/model/job_handle.h"
#include "quillmere_api_client/model/job_status.h"
#include "quillmere_api_client/model/login_request.h"
#include "quillmere_api_client/model/page_response.h"
#include "quillmere_api_client/model/password_reset_code_request.h"
#include "quillmere_api_client/model/person_ref.h"
#include "quillmere_api_client/model/poll_vote_request.h"
#include "quillmere_api_client/model/propose_question_fix_request.h"
#include "quillmere_api_client/model/question_detail.h"
#include "quillmere_api_client/model/question_fix_revision_request.h"
#include "quillmere_api_client/model/replace_gate_questions_request.h"
#include "quillmere_api_client/model/request_person_dto.h"
#include "quillmere_api_client/model/resource_group_node.h"
#include "quillmere_api_client/model/site_browse_programme_detail_dto.h"
#include "quillmere_api_client/model/site_browse_stage_dto.h"
#include "quillmere_api_client/model/site_school_dto.h"
#include "quillmere_api_client/model/stage_spec.h"
#include "quillmere_api_client/model/subscription_dto.h"
#include "quillmere_api_client/model/token_pair.h"
#include "quillmere_api_client/model/top_up_request.h"
#include "quillmere_api_client/model/tutor_assignment_dto.h"
#include "quillmere_api_client/model/user_profile.h"
#include "quillmere_api_client/src/json_codec.h"

#include "qt_printers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace qm::api {
namespace {

template <class T>
QByteArray roundTrip(const QByteArray& json)
{
    return toJson(fromJson<T>(json));
}

TEST(WireRead, MissingOrNullRequiredScalarIsTheMissingFieldError)
{
    struct Case
    {
        const char* json;
        const char* className;
        const char* field;
    };
    const Case cases[] = {
        {R"({"email":"a@b.c"})", "LoginRequest", "password"},
        {R"({"email":"a@b.c","password":null})", "LoginRequest", "password"},
        {R"({"password":"x"})", "LoginRequest", "email"},
    };
    for (const auto& c : cases) {
        try {
            fromJson<LoginRequest>(QByteArray(c.json));
            ADD_FAILURE() << c.json;
        } catch (const MissingFieldError& e) {
            EXPECT_EQ(e.className(), QLatin1String(c.className)) << c.json;
            EXPECT_EQ(e.field(), QLatin1String(c.field)) << c.json;
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos);
        }
    }
    EXPECT_THROW(fromJson<CheckoutInitRequest>(QByteArray(R"({"planCode":null,"provider":"STRIPE"})")),
                 MissingFieldError);
}

TEST(WireRead, NullCountsAsAbsentAndUnknownKeysAreDropped)
{
    const auto withNulls =
        fromJson<PersonRef>(QByteArray(R"({"userId":null,"displayName":"Ada","avatar":null,"extra":[1,2]})"));
    const auto plain = fromJson<PersonRef>(QByteArray(R"({"displayName":"Ada"})"));
    EXPECT_EQ(withNulls, plain);
    EXPECT_FALSE(withNulls.userId.has_value());
    EXPECT_FALSE(withNulls.avatar.has_value());
    EXPECT_EQ(toJson(withNulls), QByteArray(R"({"displayName":"Ada"})"));

    // An empty nested object is a value with every field unset, not an absent one.
    const auto emptyAvatar = fromJson<PersonRef>(QByteArray(R"({"avatar":{}})"));
    ASSERT_TRUE(emptyAvatar.avatar.has_value());
    EXPECT_EQ(toJson(emptyAvatar), QByteArray(R"({"avatar":{}})"));
}

// What a text reads as, written back ("missing Model.field" for the missing-field error, "failed
// …" for any other). It is read three ways that must agree: by fromJson, by the document reader
// alone, and by the quick reader alone, which either gives that same value or leaves the text to
// the document reader; `quick` says which it does.
template <class T>
QString readsAs(const QByteArray& json, bool quick)
{
    const auto outcome = [](const std::function<T()>& read) -> QString {
        try {
            return QString::fromUtf8(toJson(read()));
        } catch (const MissingFieldError& e) {
            return QStringLiteral("missing ") + e.className() + QLatin1Char('.') + e.field();
        } catch (const JsonReadError& e) {
            return QStringLiteral("failed ") + e.message();
        }
    };
    const QString read = outcome([&] { return fromJson<T>(json); });
    const QString document = outcome([&] {
        auto parsed = parseJsonDocument(json);
        const JsonIn& root = *parsed;
        return fromJson<T>(root, parsed);
    });
    EXPECT_EQ(read, document) << json.constData();
    T pulled{};
    const bool took = readJsonQuickly(json, pulled);
    EXPECT_EQ(took, quick) << json.constData();
    if (took) {
        EXPECT_EQ(QString::fromUtf8(toJson(pulled)), document) << json.constData();
    }
    return document;
}

TEST(WireRead, NullUnderAKeyIsTheKeyAbsentUnlessTheModelRefusesIt)
{
    struct Case
    {
        const char* what;
        QString (*read)(const QByteArray&, bool);
        const char* json;
        const char* outcome;
        bool quick; // whether the quick reader takes the text itself
    };
    const Case cases[] = {
        // A required scalar that is null is missing, under every model's rule.
        {"required integer", &readsAs<TopUpRequest>, R"({"amountMinor":null})",
         "missing TopUpRequest.amountMinor", false},
        {"required string", &readsAs<EmailCodeRequest>, R"({"email":null,"code":"123456"})",
         "missing EmailCodeRequest.email", false},
        {"required enum", &readsAs<InboxAboutRequest>, R"({"targetType":null,"targetId":"t1"})",
         "missing InboxAboutRequest.targetType", false},
        {"school kind", &readsAs<SiteSchoolDto>, R"({"kind":null,"name":"Hill School","classes":[]})",
         "missing SiteSchoolDto.kind", false},
        // A required list that is null reads as empty, as an absent one does, and is written back.
        {"programme detail stages", &readsAs<SiteBrowseProgrammeDetailDto>,
         R"({"id":"p1","title":"BSc","stages":null})", R"({"id":"p1","title":"BSc","stages":[]})", true},
        {"programme detail without stages", &readsAs<SiteBrowseProgrammeDetailDto>,
         R"({"id":"p1","title":"BSc"})", R"({"id":"p1","title":"BSc","stages":[]})", true},
        {"stage classes", &readsAs<SiteBrowseStageDto>, R"({"title":"Year 1","classes":null})",
         R"({"title":"Year 1","classes":[]})", true},
        {"school classes, with null optionals", &readsAs<SiteSchoolDto>,
         R"({"institutionId":null,"kind":"SCHOOL","name":"Hill School","place":null,"classes":null})",
         R"({"kind":"SCHOOL","name":"Hill School","classes":[]})", true},
        {"resource tree, at every depth", &readsAs<ResourceGroupNode>,
         R"({"nodeType":"COURSE","nodeId":"c1","nodeTitle":"Biology","resources":null,"children":[)"
         R"({"nodeType":"MODULE","nodeId":"m1","nodeTitle":"Cells","resources":null,"children":null}]})",
         R"({"nodeType":"COURSE","nodeId":"c1","nodeTitle":"Biology","resources":[],"children":[)"
         R"({"nodeType":"MODULE","nodeId":"m1","nodeTitle":"Cells","resources":[],"children":[]}]})",
         true},
        {"institution site classes", &readsAs<InstitutionSiteDto>,
         R"({"institutionId":"i1","name":"Hill School","shown":true,"classes":null})",
         R"({"institutionId":"i1","name":"Hill School","shown":true,"classes":[]})", true},
        {"poll options", &readsAs<CreatePollRequest>, R"({"question":"Lunch?","options":null})",
         R"({"question":"Lunch?","options":[]})", true},
        {"poll vote", &readsAs<PollVoteRequest>, R"({"optionIds":null})", R"({"optionIds":[]})", true},
        {"enrolment subjects", &readsAs<EnrolProgrammeRequest>,
         R"({"subjectCourseIds":null,"inviteToken":null})", R"({"subjectCourseIds":[]})", true},
        {"enrolment without subjects", &readsAs<EnrolProgrammeRequest>, R"({"inviteToken":null})",
         R"({"subjectCourseIds":[]})", true},
        {"a later null keeps the list before it", &readsAs<SiteBrowseStageDto>,
         R"({"title":"Y","classes":[{"spaceId":"s","title":"T","joinable":true,"approvalRequired":false}],"classes":null})",
         R"({"title":"Y","classes":[{"spaceId":"s","title":"T","joinable":true,"approvalRequired":false}]})",
         true},
        // Models that refuse a null under a required list or model: the missing-field error, while
        // an absent key still reads as empty and a null after a value keeps the value.
        {"question fix proposal change", &readsAs<ProposeQuestionFixRequest>,
         R"({"questionId":"q","spaceId":"s","change":null})", "missing ProposeQuestionFixRequest.change",
         false},
        {"question fix proposal without change", &readsAs<ProposeQuestionFixRequest>,
         R"({"questionId":"q","spaceId":"s"})", R"({"questionId":"q","spaceId":"s","change":{}})", true},
        {"question fix revision change", &readsAs<QuestionFixRevisionRequest>,
         R"({"change":null,"note":"n"})", "missing QuestionFixRevisionRequest.change", false},
        // The model's own missing members come first, in declaration order.
        {"question fix proposal, a scalar missing too", &readsAs<ProposeQuestionFixRequest>,
         R"({"change":null})", "missing ProposeQuestionFixRequest.questionId", false},
        {"programme stage subjects", &readsAs<StageSpec>, R"({"title":"Year 1","subjects":null})",
         "missing StageSpec.subjects", false},
        {"programme stage without subjects", &readsAs<StageSpec>, R"({"title":"Year 1"})",
         R"({"title":"Year 1","subjects":[]})", true},
        {"programme stage, null after a value", &readsAs<StageSpec>,
         R"({"title":"Y","subjects":[],"subjects":null})", R"({"title":"Y","subjects":[]})", false},
        {"gate questions", &readsAs<ReplaceGateQuestionsRequest>, R"({"questionIds":null})",
         "missing ReplaceGateQuestionsRequest.questionIds", false},
        {"curation nodes", &readsAs<AddCurationNodesRequest>, R"({"nodes":null})",
         "missing AddCurationNodesRequest.nodes", false},
        // Models that refuse a null under any required key as a wrong kind where it stands, while
        // an absent list still reads as empty and a null optional stays unset.
        {"expert interest courses", &readsAs<ExpertInterestDto>,
         R"({"id":"e1","status":"NEW","wantsTutor":true,"wantsSme":false,"fullName":"Ada","email":null,)"
         R"("highestQualification":"PHD","qualifications":"","courses":null,"disciplines":[],)"
         R"("createdAt":"2024-03-05T14:07:09.120Z"})",
         "failed Deserializing to 'ExpertInterestDto' failed due to: courses: expected an array, found null", false},
        {"expert interest scalar", &readsAs<ExpertInterestDto>,
         R"({"id":"e1","status":"NEW","wantsTutor":null,"wantsSme":false,"fullName":"Ada",)"
         R"("highestQualification":"PHD","qualifications":"","createdAt":"2024-03-05T14:07:09.120Z"})",
         "failed Deserializing to 'ExpertInterestDto' failed due to: wantsTutor: expected a boolean, found null", false},
        {"expert interest without lists", &readsAs<ExpertInterestDto>,
         R"({"id":"e1","status":"NEW","wantsTutor":true,"wantsSme":false,"fullName":"Ada","email":null,)"
         R"("highestQualification":"PHD","qualifications":"","createdAt":"2024-03-05T14:07:09.120Z"})",
         R"({"id":"e1","status":"NEW","wantsTutor":true,"wantsSme":false,"fullName":"Ada",)"
         R"("highestQualification":"PHD","qualifications":"","courses":[],"disciplines":[],)"
         R"("createdAt":"2024-03-05T14:07:09.120Z"})",
         true},
        {"expert interest item name, inside its entry", &readsAs<ExpertInterestDto>,
         R"({"id":"e1","status":"NEW","wantsTutor":true,"wantsSme":false,"fullName":"Ada",)"
         R"("highestQualification":"PHD","qualifications":"","courses":[{"id":"c","name":null,"open":true}],)"
         R"("createdAt":"2024-03-05T14:07:09.120Z"})",
         "failed Deserializing to 'ExpertInterestDto' failed due to: courses: [0]: Deserializing to "
         "'ExpertInterestItemDto' failed due to: name: expected a string, found null", false},
        {"expert interest item, a null optional", &readsAs<ExpertInterestItemDto>,
         R"({"id":"c","code":null,"name":"Biology","open":false})", R"({"id":"c","name":"Biology","open":false})",
         true},
        // An optional member that is null stays unset, whatever its kind.
        {"optional integer", &readsAs<DifficultyBandsDto>, R"({"easy":null,"medium":2})", R"({"medium":2})",
         true},
        {"optional string", &readsAs<CheckoutInitRequest>, R"({"planCode":"p","spaceId":null})",
         R"({"planCode":"p","provider":"PAYSTACK"})", true},
        {"optional enum and date-time", &readsAs<RequestPersonDto>, R"({"relation":null,"relatedAt":null})",
         "{}", true},
        {"optional list and model", &readsAs<AdminCreditPricesDto>, R"({"current":null,"history":null})",
         "{}", true},
        {"optional map", &readsAs<BankStatusCoverage>, R"({"byDifficulty":null,"knowledgePointsCovered":3})",
         R"({"knowledgePointsCovered":3})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read(QByteArray(c.json), c.quick), QString::fromUtf8(c.outcome)) << c.json;
    }
}

TEST(WireRead, ARepeatedKeyKeepsItsLastNonNullValue)
{
    EXPECT_EQ(fromJson<PersonRef>(QByteArray(R"({"alias":"a","alias":"b"})")).alias, QStringLiteral("b"));
    EXPECT_EQ(fromJson<PersonRef>(QByteArray(R"({"alias":"a","alias":null})")).alias, QStringLiteral("a"));
}

TEST(WireRead, DefaultsHoldWhenTheKeyIsAbsentOrNull)
{
    EXPECT_EQ(fromJson<CheckoutInitRequest>(QByteArray(R"({"planCode":"pro"})")).provider,
              CheckoutInitRequestProviderEnum::PAYSTACK);
    EXPECT_EQ(fromJson<CheckoutInitRequest>(QByteArray(R"({"planCode":"pro","provider":null})")).provider,
              CheckoutInitRequestProviderEnum::PAYSTACK);
    EXPECT_EQ(fromJson<CheckoutInitRequest>(QByteArray(R"({"planCode":"pro","provider":"STRIPE"})")).provider,
              CheckoutInitRequestProviderEnum::STRIPE);
    EXPECT_EQ(fromJson<CreateInviteRequest>(QByteArray("{}")).roleOnJoin,
              CreateInviteRequestRoleOnJoinEnum::MEMBER);

    // Built in code: the default is there, and a caller may unset it.
    CheckoutInitRequest request;
    request.planCode = QStringLiteral("pro");
    EXPECT_EQ(toJson(request), QByteArray(R"({"planCode":"pro","provider":"PAYSTACK"})"));
    request.provider.reset();
    EXPECT_EQ(toJson(request), QByteArray(R"({"planCode":"pro"})"));
}

TEST(WireWrite, KeysFollowDeclarationOrderWhateverTheInputOrder)
{
    EXPECT_EQ(roundTrip<PasswordResetCodeRequest>(R"({"newPassword":"n","code":"123456","email":"e"})"),
              QByteArray(R"({"email":"e","code":"123456","newPassword":"n"})"));
    // Required fields are always written, even when empty.
    EXPECT_EQ(toJson(LoginRequest{}), QByteArray(R"({"email":"","password":""})"));
}


// Texts go out as UTF-8 with JSON's escapes, whether they are ASCII or not, short or long.
TEST(WireWrite, TextsAreWrittenAsEscapedUtf8)
{
    const QString longAscii(300, QLatin1Char('a'));
    const QString longAccented = longAscii + QStringLiteral("\u00e9");
    const struct
    {
        QString text;
        QByteArray json;
    } cases[] = {
        {QString(), R"("")"},
        {QStringLiteral("q-1"), R"("q-1")"},
        {QStringLiteral("a \"quote\"\\ and\nline\t\x01"), R"("a \"quote\"\\ and\nline\t\u0001")"},
        {QStringLiteral("caf\u00e9 \u20ac"), "\"caf\xc3\xa9 \xe2\x82\xac\""},
        {QString::fromUtf8("x \xf0\x9f\x99\x82"), "\"x \xf0\x9f\x99\x82\""},
        {longAscii, '"' + longAscii.toLatin1() + '"'},
        {longAccented, '"' + longAccented.toUtf8() + '"'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toJson(c.text), c.json) << c.text.toStdString();
        EXPECT_EQ(fromJson<QString>(c.json), c.text);
    }
}
TEST(WireRead, TrailingUnderscoreMemberKeepsItsKey)
{
    const auto t = fromJson<TutorAssignmentDto>(QByteArray(R"({"source":"LIBRARY"})"));
    EXPECT_EQ(t.source_, QStringLiteral("LIBRARY"));
    EXPECT_EQ(toJson(t), QByteArray(R"({"source":"LIBRARY"})"));
    EXPECT_TRUE(toString(t).contains(QLatin1String("source_=LIBRARY,")));
}

TEST(WireRead, WrongKindsFailTheWholeRead)
{
    const char* bad[] = {
        R"({"displayName":3})",               // number for a text
        R"({"hidden":"true"})",               // text for a boolean
        R"({"avatar":[]})",                   // array for a model
        R"({"avatar":{"colour":"red"}})",     // text for an integer, one level down
        R"({"avatar":{"spec":{"top":1.5}}})", // a fraction for an integer, two levels down
        R"([])",                              // not an object at all
    };
    for (const char* json : bad)
        EXPECT_THROW(fromJson<PersonRef>(QByteArray(json)), JsonReadError) << json;
    // Each model read wraps the failure inside it, with the field it was in.
    try {
        fromJson<PersonRef>(QByteArray(R"({"avatar":{"spec":{"top":1.5}}})"));
        ADD_FAILURE() << "read";
    } catch (const JsonReadError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Deserializing to 'PersonRef' failed due to: avatar: "
                                              "Deserializing to 'AvatarDto' failed due to: spec: "
                                              "Deserializing to 'AvatarSpecDto' failed due to: top: "
                                              "expected an integer, found a number with a fraction"));
    }
}

TEST(WireRead, IntegersAreExactAndRejectFractions)
{
    const auto big = fromJson<TokenPair>(QByteArray(R"({"expiresIn":9007199254740993})"));
    EXPECT_EQ(big.expiresIn, qint64(9007199254740993LL));
    EXPECT_EQ(toJson(big), QByteArray(R"({"expiresIn":9007199254740993})"));
    for (const char* json : {R"({"expiresIn":3.5})", R"({"expiresIn":3.0})", R"({"expiresIn":1e3})",
                             R"({"expiresIn":"3"})", R"({"expiresIn":18446744073709551615})"})
        EXPECT_THROW(fromJson<TokenPair>(QByteArray(json)), JsonReadError) << json;
}

TEST(WireRead, DoublesCarryNaNAndInfinitiesAsTexts)
{
    EXPECT_EQ(toJson(std::numeric_limits<double>::quiet_NaN()), QByteArray(R"("NaN")"));
    EXPECT_EQ(toJson(std::numeric_limits<double>::infinity()), QByteArray(R"("INF")"));
    EXPECT_EQ(toJson(-std::numeric_limits<double>::infinity()), QByteArray(R"("-INF")"));
    EXPECT_TRUE(std::isnan(fromJson<double>(QByteArray(R"("NaN")"))));
    EXPECT_EQ(fromJson<double>(QByteArray(R"("-INF")")), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(fromJson<double>(QByteArray("3")), 3.0);
    EXPECT_THROW(fromJson<double>(QByteArray(R"("nan")")), JsonReadError);
    // A number keeps its kind: an integer stays an integer, beyond 2^53 too.
    EXPECT_TRUE(fromJson<Number>(QByteArray("9007199254740993")).isInteger());
    EXPECT_EQ(toJson(fromJson<Number>(QByteArray("9007199254740993"))), QByteArray("9007199254740993"));
    EXPECT_FALSE(fromJson<Number>(QByteArray("2.5")).isInteger());
    EXPECT_EQ(toJson(Number(std::numeric_limits<double>::infinity())), QByteArray(R"("INF")"));
}

TEST(WireRead, EnumerationsMatchExactlyWithoutFallback)
{
    struct Case
    {
        const char* json;
        const char* text; // carried by the error
    };
    const Case bad[] = {
        {R"({"status":"CANCELLED"})", "CANCELLED"},
        {R"({"status":"active"})", "active"},
        {R"({"status":3})", ""},
        {R"({"provider":true})", ""},
    };
    for (const auto& c : bad) {
        try {
            fromJson<SubscriptionDto>(QByteArray(c.json));
            ADD_FAILURE() << c.json;
        } catch (const EnumValueError& e) {
            EXPECT_EQ(e.text(), QLatin1String(c.text)) << c.json;
        }
    }
    EXPECT_EQ(fromJson<SubscriptionDto>(QByteArray(R"({"status":"PAST_DUE"})")).status,
              SubscriptionDtoStatusEnum::PAST_DUE);
    // Same wire value, different classes.
    EXPECT_NO_THROW(fromJson<JobHandle>(QByteArray(R"({"status":"PENDING_APPROVAL"})")));
    EXPECT_THROW(fromJson<JobStatus>(QByteArray(R"({"status":"PENDING_APPROVAL"})")), EnumValueError);
    EXPECT_THROW(fromJson<CheckoutInitResponse>(QByteArray(R"({"provider":"PAYPAL"})")), EnumValueError);
}

TEST(WireRead, AnyJsonCollectionsKeepTheirNulls)
{
    const auto page =
        fromJson<PageResponse>(QByteArray(R"({"items":[{"a":1},null,[true],"x",2.5],"page":0})"));
    ASSERT_TRUE(page.items.has_value());
    ASSERT_EQ(page.items->size(), 5u);
    EXPECT_FALSE((*page.items)[1].has_value());
    EXPECT_EQ((*page.items)[0]->toQJsonValue(), QJsonValue(QJsonObject{{"a", 1}}));
    EXPECT_EQ((*page.items)[2]->toQJsonValue(), QJsonValue(QJsonArray{true}));
    EXPECT_FALSE(page.totalPages.has_value());
    EXPECT_EQ(toJson(page), QByteArray(R"({"items":[{"a":1},null,[true],"x",2.5],"page":0})"));
    // An item reads as a model later; a bad item fails only that step.
    EXPECT_EQ(fromJson<PersonRef>(*(*page.items)[0]), PersonRef{});
    EXPECT_THROW(fromJson<PersonRef>(*(*page.items)[3]), JsonReadError);

    const auto error =
        fromJson<ErrorResponse>(QByteArray(R"({"code":"CHAT_MUTED","details":{"until":null,"n":3},"x":1})"));
    ASSERT_TRUE(error.details.has_value());
    ASSERT_EQ(error.details->count(QStringLiteral("until")), 1u);
    EXPECT_FALSE(error.details->at(QStringLiteral("until")).has_value());
    EXPECT_FALSE(error.fieldErrors.has_value());
    EXPECT_EQ(toJson(error), QByteArray(R"({"code":"CHAT_MUTED","details":{"n":3,"until":null}})"));
    EXPECT_THROW(fromJson<ErrorResponse>(QByteArray(R"({"fieldErrors":[{"field":"a"},null]})")),
                 JsonReadError);
    EXPECT_THROW(fromJson<ErrorResponse>(QByteArray(R"({"details":[]})")), JsonReadError);
}

TEST(WireRead, ListsStayInOrderAndUnsetDiffersFromEmpty)
{
    const auto a = fromJson<QuestionDetail>(
        QByteArray(R"({"options":[{"label":"B"},{"label":"A"}],"stimulusPosition":0})"));
    EXPECT_EQ(toJson(a), QByteArray(R"({"stimulusPosition":0,"options":[{"label":"B"},{"label":"A"}]})"));
    const auto unset = fromJson<QuestionDetail>(QByteArray(R"({"options":null})"));
    const auto empty = fromJson<QuestionDetail>(QByteArray(R"({"options":[]})"));
    EXPECT_NE(unset, empty);
    EXPECT_EQ(toJson(unset), QByteArray("{}"));
    EXPECT_EQ(toJson(empty), QByteArray(R"({"options":[]})"));
    EXPECT_THROW(fromJson<QuestionDetail>(QByteArray(R"({"questionType":"short_answer"})")), EnumValueError);
}

TEST(WireRead, NestedModelsAndListsOfTextsRoundTrip)
{
    const QByteArray json = R"({"id":"u1","roles":["ADMIN","SME"],"entitlements":{"unlimitedCourses":true},)"
                            R"("avatar":{"kind":"BUILT","spec":{"v":2,"skin":9,"top":-1}}})";
    const auto profile = fromJson<UserProfile>(json);
    EXPECT_EQ(profile.roles, (std::vector<QString>{QStringLiteral("ADMIN"), QStringLiteral("SME")}));
    EXPECT_EQ(profile.avatar->spec->skin, 9);
    EXPECT_EQ(toJson(profile), json);
    EXPECT_EQ(fromJson<UserProfile>(toJson(profile)), profile);
}

TEST(WireRead, GenericEntryReadsListsAndOptionalValues)
{
    const auto list = fromJson<std::vector<TokenPair>>(QByteArray(R"([{"accessToken":"a"},{}])"));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].accessToken, QStringLiteral("a"));
    EXPECT_FALSE(fromJson<std::optional<TokenPair>>(QByteArray("null")).has_value());
    EXPECT_THROW(fromJson<TokenPair>(QByteArray("null")), JsonReadError);
    EXPECT_THROW(fromJson<TokenPair>(QByteArray("{")), JsonFormatError);
}

} // namespace
} // namespace qm::api
