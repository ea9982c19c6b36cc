#pragma once
// Test rig of the notices feature: a transport that answers from a table of (method, path and
// query prefix) answers and can hold chosen requests until the test releases them, and the
// ClassNoticesService over it. Holding shows what a late answer does after a switch.
//
//   qm::test::HeldTransport net;
//   net.on("GET", "/api/v1/notices/n1/replies?page=0", R"({"items":[],"totalPages":1})");
//   net.hold("GET", "/api/v1/admin/alerts/a1");
//   ... // the request waits
//   net.release("GET", "/api/v1/admin/alerts/a1");
#include "app/core/organisation/spaces/class_notices_service.h"
#include "quillmere_api_client/api/notices_api.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/api_request.h"
#include "quillmere_api_client/src/transport.h"
#include "task_probe.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm::test {

class HeldTransport : public qm::api::Transport
{
public:
    using Answer = std::function<qm::api::RawResponse(const qm::api::ApiRequest&)>;

    static qm::api::RawResponse json(int status, const QByteArray& body)
    {
        qm::api::RawResponse r;
        r.statusCode = status;
        r.body = body;
        r.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
        return r;
    }
    static qm::api::RawResponse error(int status, const QByteArray& code = "CONFLICT",
                                      const QByteArray& message = "Not now.")
    {
        return json(status, "{\"code\":\"" + code + "\",\"message\":\"" + message +
                                "\",\"status\":" + QByteArray::number(status) + "}");
    }

    // The answer for requests whose "path?query" starts with `prefix` (last added wins).
    void on(const QByteArray& method, const QString& prefix, Answer answer)
    {
        _answers.push_back({method, prefix, std::move(answer)});
    }
    void on(const QByteArray& method, const QString& prefix, const QByteArray& body, int status = 200)
    {
        on(method, prefix, [body, status](const qm::api::ApiRequest&) { return json(status, body); });
    }
    // Requests that match wait until released.
    void hold(const QByteArray& method, const QString& prefix) { _holds.push_back({method, prefix, {}}); }
    // Answers the held requests that match (with the answer table as it is now); how many.
    int release(const QByteArray& method, const QString& prefix)
    {
        int n = 0;
        for (auto it = _held.begin(); it != _held.end();) {
            if (it->request.method == method && it->request.pathAndQuery().startsWith(prefix)) {
                auto slot = it->slot;
                slot->response = answerFor(it->request);
                slot->done = true;
                if (auto h = std::exchange(slot->waiter, {})) QTimer::singleShot(0, [h] { h.resume(); });
                it = _held.erase(it);
                ++n;
            } else {
                ++it;
            }
        }
        // Stop holding that prefix.
        std::erase_if(_holds, [&](const Rule& r) { return r.method == method && r.prefix == prefix; });
        return n;
    }
    int heldCount() const { return int(_held.size()); }

    QCoro::Task<qm::api::RawResponse> send(qm::api::ApiRequest request) override
    {
        sent.push_back(request);
        for (const Rule& rule : _holds) {
            if (rule.method == request.method && request.pathAndQuery().startsWith(rule.prefix)) {
                auto slot = std::make_shared<Slot>();
                _held.push_back({request, slot});
                Wait wait{slot};
                co_await wait;
                co_return checked(request, slot->response);
            }
        }
        co_return checked(request, answerFor(request));
    }

    // Requests sent whose "path?query" starts with `prefix`.
    int count(const QByteArray& method, const QString& prefix) const
    {
        int n = 0;
        for (const auto& r : sent)
            n += r.method == method && r.pathAndQuery().startsWith(prefix) ? 1 : 0;
        return n;
    }
    std::optional<qm::api::ApiRequest> last(const QByteArray& method, const QString& prefix) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->method == method && it->pathAndQuery().startsWith(prefix)) return *it;
        return std::nullopt;
    }

    std::vector<qm::api::ApiRequest> sent;

private:
    struct Rule
    {
        QByteArray method;
        QString prefix;
        Answer answer;
    };
    struct Slot
    {
        bool done = false;
        qm::api::RawResponse response;
        std::coroutine_handle<> waiter;
    };
    struct Wait
    {
        std::shared_ptr<Slot> slot;
        bool await_ready() const noexcept { return slot->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { slot->waiter = h; }
        void await_resume() const noexcept {}
    };
    struct Held
    {
        qm::api::ApiRequest request;
        std::shared_ptr<Slot> slot;
    };
    // Like the real transport: an answer of 400 or more is thrown.
    static qm::api::RawResponse checked(const qm::api::ApiRequest& request, qm::api::RawResponse raw)
    {
        if (raw.statusCode >= 400)
            throw qm::api::ApiException(qm::api::ApiExceptionKind::BadResponse, request,
                                        QStringLiteral("failed"), raw);
        return raw;
    }
    qm::api::RawResponse answerFor(const qm::api::ApiRequest& request) const
    {
        for (auto it = _answers.rbegin(); it != _answers.rend(); ++it)
            if (it->method == request.method && request.pathAndQuery().startsWith(it->prefix))
                return it->answer(request);
        return error(404, "NOT_FOUND", "No answer in the test.");
    }
    std::vector<Rule> _answers;
    std::vector<Rule> _holds;
    std::vector<Held> _held;
};

inline std::shared_ptr<qm::ClassNoticesService> noticesOver(std::shared_ptr<HeldTransport> transport)
{
    return std::make_shared<qm::ClassNoticesService>(
        std::make_shared<qm::api::NoticesApi>(std::move(transport)));
}

// Runs the event loop until `done` or about five seconds passed (scaled by QM_TEST_WAIT_SCALE);
// whether it became true.
inline bool spinUntil(const std::function<bool()>& done, int limitMs = 5000)
{
    return qm::testing::spinUntil(done, limitMs);
}

// Lets queued work run a few turns.
// Lets the fields' label animations (150 ms, real time) end before a shot.
inline void letAnimationsEnd()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 250)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline void spin(int turns = 20)
{
    for (int i = 0; i < turns; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Messages JSON: ids `from`..`to` (inclusive) as "m<id>", sent a minute apart, in order.
inline QByteArray messagesJson(int from, int to, bool mine = false)
{
    const QDateTime base(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
    QByteArray items;
    for (int i = from; i <= to; ++i) {
        if (!items.isEmpty()) items += ",";
        items += "{\"id\":\"m" + QByteArray::number(i) + "\",\"mine\":" + (mine ? "true" : "false") +
                 ",\"authorName\":\"Quillmere\",\"body\":\"Message " + QByteArray::number(i) +
                 "\",\"sentAt\":\"" + base.addSecs(qint64(i) * 60).toString(Qt::ISODate).toUtf8() + "\"}";
    }
    return "[" + items + "]";
}

// A message page of the ids `from`..`to` with `totalPages` (none: left out) and `canWrite`.
inline QByteArray messagePage(int from, int to, std::optional<int> totalPages, bool canWrite = true,
                              const QByteArray& extra = {})
{
    QByteArray page = "{\"items\":" + (from <= to ? messagesJson(from, to) : QByteArray("[]"));
    if (totalPages) page += ",\"totalPages\":" + QByteArray::number(*totalPages);
    page += QByteArray(",\"canWrite\":") + (canWrite ? "true" : "false");
    if (!extra.isEmpty()) page += "," + extra;
    return page + "}";
}

} // namespace qm::test
