// The description keys that change what the generator emits: raw path values, type names with an
// underscore, the same-object rule of equality, null under a required key as a wrong kind, and the
// nested-field error of the public-site requests' check.
#include "quillmere_api_client/api/admin_api.h"
#include "quillmere_api_client/api/knowledge_points_api.h"
#include "quillmere_api_client/api/outlines_api.h"
#include "quillmere_api_client/model/add_outline_node_request.h"
#include "quillmere_api_client/model/corpus_targets_dto.h"
#include "quillmere_api_client/model/flash_topic_test_state_dto.h"
#include "quillmere_api_client/model/grant_content_entitlement_request.h"
#include "quillmere_api_client/model/grant_content_entitlement_request_source_enum.h"
#include "quillmere_api_client/model/outline_op_dto.h"
#include "quillmere_api_client/model/outline_op_dto_source_enum.h"
#include "quillmere_api_client/model/outline_proposal_dto.h"
#include "quillmere_api_client/model/rename_outline_node_request.h"
#include "quillmere_api_client/model/site_ask_class_request.h"
#include "quillmere_api_client/model/site_ask_node_request.h"
#include "quillmere_api_client/model/site_ask_programme_request.h"
#include "quillmere_api_client/model/site_ask_school_request.h"
#include "quillmere_api_client/model/site_check.h"
#include "quillmere_api_client/model/site_expert_interest_request.h"
#include "quillmere_api_client/model/site_sign_in_request.h"
#include "quillmere_api_client/model/site_sign_up_request.h"
#include "quillmere_api_client/model/submit_outline_request.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"
#include "quillmere_api_client/src/json_codec.h"
#include "quillmere_api_client/src/network_transport.h"

#include "qt_printers.h"
#include "run_task.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>

namespace qm::api {
namespace {

using qm::api::testing::runTask;

// --- path values ----------------------------------------------------------------------------

// Outline paths carry ids that may come from links: each value is one encoded segment, so a
// "/", "?" or "#" inside it can never reach another endpoint or turn into a query.
TEST(PathValues, OutlineOperationsEncodeEachValueAsOneSegment)
{
    struct Case
    {
        QString courseId, type, nodeId;
        std::optional<QString> into;
        const char* pathAndQuery;
    };
    const Case cases[] = {
        {QStringLiteral("c1"), QStringLiteral("MODULE"),
                                  QStringLiteral("m1"), std::nullopt,
                                                 "/api/v1/library-courses/c1/outline/nodes/MODULE/m1"},
            {QStringLiteral("a/b"),
                QStringLiteral("KP"),
                    QStringLiteral("x?y z"),
                        QStringLiteral("i j&k"),
                            "/api/v1/library-courses/a%2Fb/outline/nodes/KP/x%3Fy%20z?into=i%20j%26k"},
                    {QStringLiteral("../admin"),
                        QStringLiteral("SUBTOPIC"),
                            QStringLiteral("k#1"), std::nullopt,
                                           "/api/v1/library-courses/..%2Fadmin/outline/nodes/SUBTOPIC/k%231"},
                    };
    auto fake = std::make_shared<FakeTransport>();
    OutlinesApi outlines(fake);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pathAndQuery);
        fake->clear();
        fake->respondWith(204);
        runTask(outlines.removeLibraryOutlineNode(c.courseId, c.type, c.nodeId, c.into));
        ASSERT_EQ(fake->requests().size(), 1);
        EXPECT_EQ(fake->requests()[0].pathAndQuery(), QString::fromUtf8(c.pathAndQuery));
    }
}

TEST(PathValues, OtherGroupsEncodeEachValueAsOneSegment)
{
    auto fake = std::make_shared<FakeTransport>();
    fake->respondWith(204);
    runTask(AdminApi(fake).apiV1AdminProgrammesProgrammeIdGet(QStringLiteral("a/b c?")));
    EXPECT_EQ(fake->requests()[0].path, QStringLiteral("/api/v1/admin/programmes/a%2Fb%20c%3F"));
}

TEST(PathValues, TheTransportTargetEscapesOnlyWhatAUrlCannotHold)
{
    struct Case
    {
        QString path;
        QList<QPair<QString, QString>> query;
        QByteArray target;
    };
    const Case cases[] = {
        {QStringLiteral("/api/v1/x/a%2Fb%20c"), {}, "/api/v1/x/a%2Fb%20c"}, // escapes of encoded values stay
         {QStringLiteral("/api/v1/x/a b"), {}, "/api/v1/x/a%20b"},
          {QStringLiteral("/api/v1/x/100%"), {}, "/api/v1/x/100%25"},
           {QStringLiteral("/api/v1/x/%zz%4"), {}, "/api/v1/x/%25zz%254"},
            {QStringLiteral("/api/v1/x/\u00e9"), {}, "/api/v1/x/%C3%A9"},
             {QStringLiteral("/api/v1/x/a#b"), {}, "/api/v1/x/a%23b"},
              {QStringLiteral("/api/v1/x/\"<>\\^`{|}"), {}, "/api/v1/x/%22%3C%3E%5C%5E%60%7B%7C%7D"},
               {QStringLiteral("/api/v1/x/a?b&c+d/e"), {{QStringLiteral("k"), QStringLiteral("v w")}},
                                                        "/api/v1/x/a?b&c+d/e?k=v%20w"},
               };
    NetworkTransport transport(nullptr, QUrl(QStringLiteral("http://127.0.0.1:9/")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ApiRequest request;
        request.path = c.path;
        request.query = c.query;
        EXPECT_EQ(request.encodedPathAndQuery(), c.target);
        const QUrl url = transport.urlFor(request);
        EXPECT_TRUE(url.isValid()) << url.errorString().toStdString();
        EXPECT_EQ(url.toEncoded(), QByteArray("http://127.0.0.1:9") + c.target);
    }
}

// --- type names with an underscore ---------------------------------------------------------

TEST(UnderscoredTypeNames, EnumsKeepTheirNamesAndWireTexts)
{
    EXPECT_EQ(valueOfOutlineOpDtoSource_Enum(u"CURATION"), OutlineOpDtoSource_Enum::CURATION);
    EXPECT_STREQ(wireName(OutlineOpDtoSource_Enum::NONE_), "NONE");
    EXPECT_THROW(valueOfOutlineOpDtoSource_Enum(u"exact"), EnumValueError);
    EXPECT_EQ(valueOfGrantContentEntitlementRequestSource_Enum(u"PURCHASE"),
              GrantContentEntitlementRequestSource_Enum::PURCHASE);

    const auto op = fromJson<OutlineOpDto>(QByteArray(R"({"source":"ALIAS"})"));
    EXPECT_EQ(op.source_, OutlineOpDtoSource_Enum::ALIAS);
    EXPECT_EQ(toJson(op), QByteArray(R"({"source":"ALIAS"})"));

    GrantContentEntitlementRequest grant;
    grant.subjectSpaceId = QStringLiteral("s");
    grant.catalogSpaceId = QStringLiteral("c");
    grant.source_ = GrantContentEntitlementRequestSource_Enum::SUBSCRIPTION;
    EXPECT_EQ(toJson(grant),
              QByteArray(R"({"subjectSpaceId":"s","catalogSpaceId":"c","source":"SUBSCRIPTION"})"));
    EXPECT_EQ(fromJson<GrantContentEntitlementRequest>(toJson(grant)), grant);
    EXPECT_NE(toString(grant).indexOf(QStringLiteral("source_=SUBSCRIPTION")), -1);
}

// --- a value equals itself ----------------------------------------------------------------

template <class T>
bool equalsItself(const T& value)
{
    const T* same = &value;
    return value == *same;
}

TEST(SelfEquality, AValueHoldingNaNEqualsItselfButNoCopy)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    OutlineOpDto op;
    op.opId = QStringLiteral("o1");
    op.confidence = Number(nan);
    CorpusTargetsDto targets;
    targets.examShare = Number(nan);
    FlashTopicTestStateDto state;
    state.lastPercentage = nan;
    OutlineProposalDto proposal; // the NaN one level down, in a list
    proposal.ops = std::vector<OutlineOpDto>(1, op);

    struct Case
    {
        const char* name;
        std::function<bool()> selfEqual;
        std::function<bool()> copyEqual;
    };
    const Case cases[] = {
        {"OutlineOpDto", [&] { return equalsItself(op); }, [&] { return OutlineOpDto(op) == op; }},
        {"CorpusTargetsDto", [&] { return equalsItself(targets); },
         [&] { return CorpusTargetsDto(targets) == targets; }},
        {"FlashTopicTestStateDto", [&] { return equalsItself(state); },
         [&] { return FlashTopicTestStateDto(state) == state; }},
        {"OutlineProposalDto", [&] { return equalsItself(proposal); },
         [&] { return OutlineProposalDto(proposal) == proposal; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.selfEqual());
        EXPECT_FALSE(c.copyEqual());
    }

    // Without NaN a copy is equal, and one changed member makes it unequal.
    OutlineOpDto plain;
    plain.opId = QStringLiteral("o1");
    OutlineOpDto other = plain;
    EXPECT_EQ(other, plain);
    other.rationale = QString();
    EXPECT_NE(other, plain);
}

// --- null under a required key ------------------------------------------------------------

enum class ReadOutcome { Reads, MissingField, WrongKind };

template <class T>
ReadOutcome readOutcome(const QByteArray& json, QString* detail)
{
    try {
        (void)fromJson<T>(json);
        return ReadOutcome::Reads;
    } catch (const MissingFieldError& e) {
        *detail = e.className() + QLatin1Char('.') + e.field();
        return ReadOutcome::MissingField;
    } catch (const JsonReadError& e) {
        *detail = e.message();
        return ReadOutcome::WrongKind;
    }
}

TEST(NullForRequired, EditRequestsTellNullFromAMissingKey)
{
    struct Case
    {
        const char* json;
        std::function<ReadOutcome(const QByteArray&, QString*)> read;
        ReadOutcome outcome;
        const char* detail; // the missing field, or the start of the wrong-kind message
    };
    const auto submit = &readOutcome<SubmitOutlineRequest>;
    const auto rename = &readOutcome<RenameOutlineNodeRequest>;
    const auto add = &readOutcome<AddOutlineNodeRequest>;
    const Case cases[] = {
        {R"({"libraryCourseId":"c","text":"t"})", submit, ReadOutcome::MissingField,
         "SubmitOutlineRequest.label"},
        {R"({})", submit, ReadOutcome::MissingField, "SubmitOutlineRequest.libraryCourseId"},
        {R"({"libraryCourseId":"c","label":null,"text":"t"})", submit, ReadOutcome::WrongKind,
         "Deserializing to 'SubmitOutlineRequest' failed due to: label: "},
        {R"({"label":null})", submit, ReadOutcome::WrongKind,
         "Deserializing to 'SubmitOutlineRequest' failed due to: label: "},
        {R"({"libraryCourseId":"c","label":"l","text":"t","forSpaceId":null})", submit, ReadOutcome::Reads,
         ""},
        {R"({"title":null})", rename, ReadOutcome::WrongKind,
         "Deserializing to 'RenameOutlineNodeRequest' failed due to: title: "},
        {R"({"title":""})", rename, ReadOutcome::Reads, ""},
        {R"({})", rename, ReadOutcome::MissingField, "RenameOutlineNodeRequest.title"},
        // Models without the rule keep null as absent.
        {R"({"parentType":null,"title":"t"})", add, ReadOutcome::MissingField,
         "AddOutlineNodeRequest.parentType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        QString detail;
        EXPECT_EQ(c.read(QByteArray(c.json), &detail), c.outcome);
        if (c.outcome != ReadOutcome::Reads) {
            EXPECT_TRUE(detail.startsWith(QLatin1String(c.detail))) << detail.toStdString();
        }
    }

    // An optional member still skips a later null, keeping the earlier value.
    const auto read = fromJson<SubmitOutlineRequest>(
        QByteArray(R"({"libraryCourseId":"c","label":"l","text":"t","forSpaceId":"s","forSpaceId":null})"));
    EXPECT_EQ(read.forSpaceId, QStringLiteral("s"));
    EXPECT_EQ(fromJson<SubmitOutlineRequest>(toJson(read)), read);
}

// --- the nested check of the public-site requests -----------------------------------------

struct CheckCase
{
    const char* model;
    std::function<void(const QByteArray&)> read;
    QJsonObject complete; // every required member but the check
    const char* dropped;  // a required member of the request itself
};

std::vector<CheckCase> checkCases()
{
    const auto s = [](const char* v) { return QJsonValue(QLatin1String(v)); };
    return {
        {"SiteAskSchoolRequest",
         [](const QByteArray& j) { (void)fromJson<SiteAskSchoolRequest>(j); },
         {{"name", s("n")}, {"centreType", s("SECONDARY")}},
         "name"},
        {"SiteAskNodeRequest",
         [](const QByteArray& j) { (void)fromJson<SiteAskNodeRequest>(j); },
         {{"parentType", s("SCHOOL")}, {"parentId", s("p")}, {"nodeType", s("DIVISION")}, {"name", s("n")}},
         "name"},
        {"SiteAskProgrammeRequest",
         [](const QByteArray& j) { (void)fromJson<SiteAskProgrammeRequest>(j); },
         {{"nodeId", s("d")}, {"title", s("t")}},
         "title"},
        {"SiteAskClassRequest",
         [](const QByteArray& j) { (void)fromJson<SiteAskClassRequest>(j); },
         {{"parentId", s("p")}, {"programmeId", s("g")}},
         "programmeId"},
        {"SiteSignInRequest",
         [](const QByteArray& j) { (void)fromJson<SiteSignInRequest>(j); },
         {{"email", s("e")}, {"password", s("")}},
         "password"},
        {"SiteSignUpRequest",
         [](const QByteArray& j) { (void)fromJson<SiteSignUpRequest>(j); },
         {{"email", s("e")}, {"password", s("p")}, {"displayName", s("d")}},
         "displayName"},
        {"SiteExpertInterestRequest",
         [](const QByteArray& j) { (void)fromJson<SiteExpertInterestRequest>(j); },
         {{"wantsTutor", true},
          {"wantsSme", false},
          {"fullName", s("f")},
          {"highestQualification", s("PHD")},
          {"qualifications", s("q")},
          {"consent", true}},
         "fullName"},
    };
}

enum class CheckOutcome { Reads, Nested, Missing, WrongKind };

TEST(NestedCheck, AnIncompleteCheckIsTheRequestsNestedFieldErrorAndWinsOverItsOwnFields)
{
    const QJsonObject fullCheck{{"challengeId", QLatin1String("c")}, {"nonce", QLatin1String("n")}};
    const QJsonObject noNonce{{"challengeId", QLatin1String("c")}, {"website", QLatin1String("")}};
    struct Variant
    {
        const char* what;
        bool dropOwn;
        std::optional<QJsonValue> check; // none: no "check" key
        CheckOutcome outcome;
        const char* inner; // the nested error's inner field, or the missing field ("" = the dropped one)
    };
    const Variant variants[] = {
        {"complete", false, QJsonValue(fullCheck), CheckOutcome::Reads, ""},
        {"check never given", false, std::nullopt, CheckOutcome::Nested, "challengeId"},
        {"check null", false, QJsonValue(QJsonValue::Null), CheckOutcome::Nested, "challengeId"},
        {"check without nonce", false, QJsonValue(noNonce), CheckOutcome::Nested, "nonce"},
        {"own field and check missing", true, std::nullopt, CheckOutcome::Nested, "challengeId"},
        {"own field missing, check without nonce", true, QJsonValue(noNonce), CheckOutcome::Nested, "nonce"},
        {"own field missing, check complete", true, QJsonValue(fullCheck), CheckOutcome::Missing, ""},
        {"check of the wrong kind", false, QJsonValue(QLatin1String("c:n")), CheckOutcome::WrongKind, ""},
    };
    for (const CheckCase& m : checkCases()) {
        for (const Variant& v : variants) {
            SCOPED_TRACE(std::string(m.model) + ": " + v.what);
            QJsonObject object = m.complete;
            if (v.dropOwn) object.remove(QLatin1String(m.dropped));
            if (v.check) object.insert(QLatin1String("check"), *v.check);
            CheckOutcome outcome = CheckOutcome::Reads;
            QString detail;
            try {
                m.read(QJsonDocument(object).toJson(QJsonDocument::Compact));
            } catch (const NestedFieldError& e) {
                outcome = CheckOutcome::Nested;
                EXPECT_EQ(e.className(), QLatin1String(m.model));
                EXPECT_EQ(e.field(), QLatin1String("check"));
                detail = e.inner();
            } catch (const MissingFieldError& e) {
                outcome = CheckOutcome::Missing;
                EXPECT_EQ(e.className(), QLatin1String(m.model));
                detail = e.field();
            } catch (const JsonReadError& e) {
                outcome = CheckOutcome::WrongKind;
                detail = e.message();
            }
            EXPECT_EQ(outcome, v.outcome) << detail.toStdString();
            if (v.outcome == CheckOutcome::Nested) {
                EXPECT_EQ(
                    detail,
                    QStringLiteral("Tried to construct class \"SiteCheck\" with null for non-nullable field "
                                                 "\"%1\".")
                                       .arg(QLatin1String(v.inner)));
            } else if (v.outcome == CheckOutcome::Missing) {
                EXPECT_EQ(detail, QLatin1String(m.dropped));
            } else if (v.outcome == CheckOutcome::WrongKind) {
                EXPECT_TRUE(detail.startsWith(QStringLiteral("Deserializing to '%1' failed due to: check: ") .arg(QLatin1String(m.model))))
                            << detail.toStdString();
            }
        }
    }
}

TEST(NestedCheck, ReadErrorsOfOtherMembersStillFailFirstAndTheMessageNamesBothLevels)
{
    // A wrong kind or an unknown enumeration text fails the read where it stands, check or not.
    try {
        fromJson<SiteAskSchoolRequest>(QByteArray(R"({"name":5})"));
        ADD_FAILURE();
    } catch (const NestedFieldError&) {
        ADD_FAILURE() << "the nested error hid a wrong kind";
    } catch (const JsonReadError& e) {
        EXPECT_TRUE(e.message().startsWith(
            QLatin1String("Deserializing to 'SiteAskSchoolRequest' failed due to: name: ")))
            << e.what();
    }
    try {
        fromJson<SiteAskNodeRequest>(QByteArray(R"({"parentType":"DEPARTMENT"})"));
        ADD_FAILURE();
    } catch (const EnumValueError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("DEPARTMENT"));
    }

    try {
        fromJson<SiteAskSchoolRequest>(QByteArray(R"({"centreType":"SECONDARY"})"));
        ADD_FAILURE();
    } catch (const NestedFieldError& e) {
        EXPECT_STREQ(e.what(),
                     "Deserializing to 'SiteAskSchoolRequest' failed due to: "
                     "Tried to build class \"SiteAskSchoolRequest\" but nested builder for field \"check\" "
                     "threw: Tried to construct class \"SiteCheck\" with null for non-nullable field "
                     "\"challengeId\".");
    }

    // Models without the key keep the plain rule: a missing nested model is read from {} and its
    // missing member is reported with the path.
    try {
        fromJson<SiteCheck>(QByteArray(R"({"challengeId":"c"})"));
        ADD_FAILURE();
    } catch (const MissingFieldError& e) {
        EXPECT_EQ(e.field(), QStringLiteral("nonce"));
        EXPECT_STREQ(e.what(),
                     "Deserializing to 'SiteCheck' failed due to: Tried to construct class \"SiteCheck\" "
                     "with null for non-nullable field \"nonce\".");
    }
}

} // namespace
} // namespace qm::api
