// The fake Quillmere service: a real HTTP server on 127.0.0.1 for tests and for `./dev run`.
//
// Usage in a test (see fake_service_fixture.h for a ready GoogleTest fixture):
//
//     qm::test::FakeService service;            // a free port; or FakeService({.port = 18480})
//     service.start();                          // returns once it listens
//     service.json("GET", "/api/v1/vasks/:vaskId", 200, R"({"id":"v1"})");
//     service.route("POST", "/api/v1/vasks/:vaskId/posts", [](const qm::test::FakeRequest& r) {
//         if (!r.json.isObject()) return qm::test::FakeResponse::error(400, "BAD_REQUEST", "no body");
//         return qm::test::FakeResponse::json(201, R"({"id":")" + r.pathParam("vaskId") + "\"}");
//     });
//     ... point the client at service.baseUrl() ...
//     auto posted = service.waitForRequestTo("POST", "/api/v1/vasks/:vaskId/posts");
//
// Routes: `route(method, pattern, handler)`. A pattern is a whole path whose segments are
// literals or ":name" placeholders (percent-decoded into FakeRequest::pathParams). The query
// string never takes part in matching. The LAST added matching route wins, so a test can
// override a demo route or an earlier answer by adding a new one. Unmatched requests answer
// 404 with the error body and code "NOT_FOUND". Routes may be added while the server runs.
// While a FakeService::UniqueRoutes lives (installDemoData holds one), a second route() for a
// method and path that already have one throws std::logic_error: the demo holds one answer per
// operation. A demo area that answers only its own requests of another's route and hands the rest
// on (FakeResponse::passToEarlier) says so with extend(), which may repeat a route.
//
// Handlers run on the server's worker threads, possibly several at once: anything they share
// with the test must be guarded (or only read). They may call back into the service
// (pushEvent, route, ...). An exception thrown by a handler answers 500 "INTERNAL_ERROR".
//
// Recording: every request (also unmatched and scripted ones) is recorded before it is
// answered: requests(), requestsTo(method, pattern), clearRequests(), waitForRequests(n),
// waitForRequestTo(...). The wait functions keep the calling thread's Qt events flowing
// while they wait, so a QNetworkAccessManager on the same thread keeps sending.
//
// Scripted failures: failNext(method, pattern, failure, times) queues a failure that the next
// `times` matching requests get, in the order queued; afterwards normal answers resume.
// failAlways(...) applies until clearFailures(). Failure::status answers an error body,
// Failure::drop closes the connection without any answer, Failure::answer sends a given
// response, Failure::held answers normally once a gate opens; `.until(gate)` holds any of them.
//
// Gates: a held answer waits until the test opens its gate, so a test sees the busy state it
// checks and decides the order of answers, whatever the machine's load:
//     qm::test::FakeGate gate;
//     service.failNext("GET", "/api/v1/feed", Failure::held(gate));
//     ... the request goes; gate.waitForHeld(1) ... check the loading state ...
//     gate.open();                              // the answer goes now (and any later one)
// A gate never opened holds its answers until the service stops (a client's own time-out
// then ends the request).
// Note: QNetworkAccessManager (Qt 6.4) silently re-sends a request once when its connection
// closes before any byte of an answer: script failNext(method, pattern, Failure::drop(), 2)
// (or failAlways) for one QNetworkReply to end in RemoteHostClosedError.
//
// Server-sent events: a GET on Options::streamPattern (default "/api/v1/chat/stream") opens a
// chunked text/event-stream; any route can open one by answering FakeResponse::eventStream().
// pushEvent(name, data, id) goes to every stream open at that moment (none open: dropped);
// waitForStreamClients(n) waits until exactly n are open; dropStreams() ends them (Graceful: the
// chunked body ends normally; Abort: the connection is cut mid-stream).
//
// Demo data for `./dev run` lives in demo_data.h/.cpp.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qm::test {

// Case-insensitive ordering for header names.
struct HeaderNameLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};
using FakeHeaders = std::multimap<std::string, std::string, HeaderNameLess>;
using FakeQuery = std::multimap<std::string, std::string>;

struct FakeFieldError
{
    std::string field;
    std::string message;
};

// One request as the handler sees it and as it is recorded.
struct FakeRequest
{
    std::string method;                            // "GET", "POST", ...
    std::string path;                              // percent-decoded path, without the query
    std::string rawQuery;                          // text after '?', as sent
    FakeQuery query;                               // decoded query parameters
    std::map<std::string, std::string> pathParams; // ":name" segments of the matched route
    std::string routePattern;                      // the matched route's pattern, empty if none
    FakeHeaders headers;
    std::string body;
    QJsonDocument json; // parsed body when it is JSON, else null
    std::chrono::steady_clock::time_point receivedAt;

    bool hasHeader(const std::string& name) const;
    std::string header(const std::string& name) const; // "" when absent
    bool hasQuery(const std::string& name) const;
    std::string queryValue(const std::string& name) const; // first value, "" when absent
    std::string pathParam(const std::string& name) const;  // "" when absent
    bool isJson() const { return !json.isNull(); }
};

// Holds the scripted answers (and handler answers) that name it until the test opens it (see the
// top of this file).
// Copies share one gate. Thread-safe.
class FakeGate
{
public:
    FakeGate();

    // Lets every held answer go, and every later one at once.
    void open();
    bool isOpen() const;
    // Requests waiting on this gate now.
    std::size_t heldCount() const;
    // Waits (keeping this thread's Qt events flowing) until `count` requests are held at once.
    bool waitForHeld(std::size_t count = 1,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
    // Holds the calling thread, counted in heldCount, until the gate opens: a fake that the code
    // under test calls on a worker thread waits here as a held answer does.
    void pass() const;

    struct State;
    const std::shared_ptr<State>& state() const { return _state; }

private:
    std::shared_ptr<State> _state;
};

// An answer. Build it with the helpers; fields may be changed afterwards.
struct FakeResponse
{
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string contentType;
    std::string body;
    bool isEventStream = false; // answer with an open server-sent-event stream
    bool passed = false;        // not this route's request: the next earlier matching route answers
    std::shared_ptr<FakeGate::State> gate; // sent once it opens (see until)

    static FakeResponse json(int status, std::string text);
    static FakeResponse json(int status, const QJsonDocument& document);
    static FakeResponse json(int status, const QJsonObject& object);
    static FakeResponse json(int status, const QJsonArray& array);
    static FakeResponse text(int status, std::string body, std::string contentType = "text/plain");
    static FakeResponse noContent();
    // The service's error body {"code","message","traceId","fieldErrors":[{"field","message"}]}.
    static FakeResponse error(int status, std::string code, std::string message,
                              std::vector<FakeFieldError> fieldErrors = {});
    // 200 with an open text/event-stream that receives pushEvent().
    static FakeResponse eventStream();
    // Hands the request on to the next earlier route that matches it (a demo area that extends
    // another one's route answers only its own requests); 404 when no earlier route matches.
    static FakeResponse passToEarlier();

    FakeResponse& withHeader(std::string name, std::string value);
    // Sent only once `gate` opens: a handler holds back the answer to one request of several
    // (say, the older of two searches) while the others pass.
    FakeResponse& until(const FakeGate& gate);
};

// The error body text alone (a fresh traceId each call).
std::string fakeErrorBody(const std::string& code, const std::string& message,
                          const std::vector<FakeFieldError>& fieldErrors = {});

using FakeHandler = std::function<FakeResponse(const FakeRequest&)>;


// A scripted misbehaviour for matching requests.
struct Failure
{
    enum class Kind { Normal, Answer, Drop };
    Kind kind = Kind::Normal;
    std::shared_ptr<FakeGate::State> gate; // held until it opens
    FakeResponse response;

    // Answer `status` with the error body; code and message default from the status.
    static Failure status(int status, std::string code = {}, std::string message = {});
    // Answer normally, but only once `gate` opens.
    static Failure held(const FakeGate& gate);
    // Close the connection without sending anything.
    static Failure drop();
    // Answer with this response instead of the route's.
    static Failure answer(FakeResponse response);

    // The same, held until `gate` opens.
    Failure until(const FakeGate& gate) const;
};

enum class StreamEnd { Graceful, Abort };

class FakeService
{
public:
    struct Options
    {
        int port = 0;                                      // 0: any free port
        std::string streamPattern = "/api/v1/chat/stream"; // GET opens an event stream; "" = none
        bool logRequests = false;                          // one line per request on stderr
    };

    FakeService();
    explicit FakeService(Options options);
    ~FakeService();
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;

    // Binds 127.0.0.1 and serves on its own thread; throws std::runtime_error when it cannot bind.
    void start();
    // Ends open streams and pending delays, closes every connection and joins. Idempotent.
    void stop();
    bool isRunning() const;

    int port() const;
    QString baseUrl() const; // "http://127.0.0.1:PORT"
    QUrl url(const std::string& pathAndQuery) const;

    // Routes (last added wins).
    void route(const std::string& method, const std::string& pattern, FakeHandler handler);
    // A route laid over an earlier one of the same method and path: its handler answers the
    // requests it owns and hands the others on with FakeResponse::passToEarlier().
    void extend(const std::string& method, const std::string& pattern, FakeHandler handler);
    void json(const std::string& method, const std::string& pattern, int status, std::string body);
    void json(const std::string& method, const std::string& pattern, int status, const QJsonDocument& body);
    void removeRoutes(const std::string& method, const std::string& pattern);

    // Recording.
    std::vector<FakeRequest> requests() const;
    std::vector<FakeRequest> requestsTo(const std::string& method, const std::string& pattern) const;
    std::size_t requestCount() const;
    void clearRequests();
    // Waits until at least `count` requests were recorded since the last clearRequests().
    bool waitForRequests(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
    // Waits for the `nth` (1-based) request matching method and pattern and returns it.
    std::optional<FakeRequest>
    waitForRequestTo(const std::string& method, const std::string& pattern, std::size_t nth = 1,
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;

    // Scripted failures.
    void failNext(const std::string& method, const std::string& pattern, Failure failure, int times = 1);
    void failAlways(const std::string& method, const std::string& pattern, Failure failure);
    void clearFailures();
    std::size_t pendingFailureCount() const; // scripted answers left in the failNext queue

    // Server-sent events.
    void pushEvent(const std::string& event, const std::string& data, const std::string& id = {});
    void pushRawEvent(const std::string& text); // sent as is, for malformed-stream cases
    void dropStreams(StreamEnd how = StreamEnd::Graceful);
    std::size_t streamClientCount() const;
    // Waits until exactly `count` streams are open (0: until all have closed).
    bool waitForStreamClients(std::size_t count,
                              std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;

    // While one lives, route() and json() throw std::logic_error for a method and path already
    // routed in the scope (placeholders compare by position, so ":id" and ":courseId" are one
    // path), unless the pair is among `stillRepeated`. Scopes nest; routes added before the
    // outermost one opened are not judged.
    class UniqueRoutes
    {
    public:
        explicit UniqueRoutes(FakeService& service,
                              std::vector<std::pair<std::string, std::string>> stillRepeated = {});
        ~UniqueRoutes();
        UniqueRoutes(const UniqueRoutes&) = delete;
        UniqueRoutes& operator=(const UniqueRoutes&) = delete;
        // The pairs of `stillRepeated` that were not registered twice in this scope.
        std::vector<std::pair<std::string, std::string>> unusedAllowances() const;

    private:
        FakeService& _service;
    };

    struct Impl;

private:
    void addRoute(const std::string& method, const std::string& pattern, FakeHandler handler, bool extends);

    std::unique_ptr<Impl> d;
};

} // namespace qm::test
