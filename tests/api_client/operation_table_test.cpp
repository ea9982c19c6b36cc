// Every operation of the description, from the table the generator writes: method, filled path and
// query, security list, body, and answer handling through the fake transport.
#include "quillmere_api_client/gen_tests/operation_cases.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/fake_transport.h"

#include "run_task.h"
#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace qm::api::testing {

void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.group << "." << c.operation; }

namespace {

class OperationTable : public ::testing::TestWithParam<OperationCase>
{};

TEST_P(OperationTable, SendsItsRequestAndReadsItsAnswer)
{
    const OperationCase& c = GetParam();
    auto fake = std::make_shared<FakeTransport>();
    fake->respondWith(200, c.answer == AnswerKind::None ? QByteArray(R"({"ignored": [1, 2]})")
                                                        : QByteArray(c.sampleAnswer));
    const CaseOutcome outcome = runTask(c.call(fake));

    ASSERT_EQ(fake->requests().size(), 1);
    const ApiRequest& r = fake->requests().front();
    EXPECT_EQ(r.method, QByteArray(c.method));
    EXPECT_EQ(r.pathAndQuery(), QString::fromUtf8(c.pathAndQuery));
    EXPECT_TRUE(r.path.startsWith(QLatin1String("/api/v1/")));
    if (c.bearer) {
        ASSERT_EQ(r.secure.size(), 1u);
        EXPECT_EQ(r.secure[0].type, QLatin1String("http"));
        EXPECT_EQ(r.secure[0].scheme, QLatin1String("bearer"));
        EXPECT_EQ(r.secure[0].name, QLatin1String("SecurityScheme"));
    } else {
        EXPECT_TRUE(r.secure.empty());
    }
    EXPECT_EQ(r.body.has_value(), c.hasBody);
    EXPECT_EQ(r.contentType, c.hasBody ? QByteArray("application/json") : QByteArray());
    ASSERT_EQ(r.headers.size(), static_cast<qsizetype>(c.headers.size()));
    for (std::size_t i = 0; i < c.headers.size(); ++i) {
        EXPECT_EQ(r.headers[static_cast<qsizetype>(i)].first, QByteArray(c.headers[i].first));
        EXPECT_EQ(r.headers[static_cast<qsizetype>(i)].second, QByteArray(c.headers[i].second));
    }
    EXPECT_EQ(outcome.statusCode, 200);
    EXPECT_EQ(outcome.hasValue, c.answer != AnswerKind::None);
}

TEST(OperationAnswers, WithoutDataTheValueIsAbsentAndAWrongShapeFailsWithTheAnswer)
{
    for (const OperationCase& c : allOperationCases()) {
        if (c.answer == AnswerKind::None) continue;
        SCOPED_TRACE(std::string(c.group) + "." + c.operation);
        auto fake = std::make_shared<FakeTransport>();
        fake->respondWith(204);
        const CaseOutcome empty = runTask(c.call(fake));
        EXPECT_FALSE(empty.hasValue);
        EXPECT_EQ(empty.statusCode, 204);

        fake->respondWith(201, c.answer == AnswerKind::List ? QByteArray("{}") : QByteArray("[]"));
        try {
            runTask(c.call(fake));
            ADD_FAILURE() << "a wrongly shaped answer was read";
        } catch (const ApiException& e) {
            EXPECT_EQ(e.kind(), ApiExceptionKind::Unknown);
            ASSERT_TRUE(e.response().has_value());
            EXPECT_EQ(e.response()->statusCode, 201);
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<OperationCase>& info)
{
    return std::string(info.param.group) + "_" + info.param.operation;
}

INSTANTIATE_TEST_SUITE_P(Generated, OperationTable, ::testing::ValuesIn(allOperationCases()), caseName);

} // namespace
} // namespace qm::api::testing
