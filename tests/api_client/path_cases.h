#pragma once
// Tables of calls and the path and query each must send, run against the fake transport:
//
//     const PathCase cases[] = {
//         {[&] { runTask(chat.apiV1ChatSyncGet(17)); }, "/api/v1/chat/sync?after=17"},
//     };
//     expectPathCases(*fake, cases, respondEachWith(204));
//
// A table that checks more of each request (its scheme, its body, ...) passes a check as well;
// one that needs more per row (its own answer, whether it sends the bearer) uses its own row
// struct with the same two members `call` and `pathAndQuery`.
#include "quillmere_api_client/src/api_request.h"
#include "quillmere_api_client/src/fake_transport.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace qm::api::testing {

struct PathCase
{
    std::function<void()> call;
    const char* pathAndQuery;
};

// Queues the same answer before every call of a table.
inline auto respondEachWith(int statusCode, QByteArray body = {})
{
    return [statusCode, body](FakeTransport& fake, const auto&) { fake.respondWith(statusCode, body); };
}

// Runs each row's call alone: clears `fake`, lets `respond(fake, row)` queue the answer, makes the
// call and checks that exactly one request went out, to the row's path and query; `check(request,
// row)` then checks what else the table is about. Failures name the row by its path and query.
template <class Rows, class Respond, class Check>
void expectPathCases(FakeTransport& fake, const Rows& rows, Respond respond, Check check)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pathAndQuery);
        fake.clear();
        respond(fake, row);
        row.call();
        ASSERT_EQ(fake.requests().size(), 1);
        const ApiRequest& request = fake.requests()[0];
        EXPECT_EQ(request.pathAndQuery(), QString::fromLatin1(row.pathAndQuery));
        check(request, row);
    }
}

template <class Rows, class Respond>
void expectPathCases(FakeTransport& fake, const Rows& rows, Respond respond)
{
    expectPathCases(fake, rows, respond, [](const ApiRequest&, const auto&) {});
}

} // namespace qm::api::testing
