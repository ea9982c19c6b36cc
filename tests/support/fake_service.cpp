#include "fake_service.h"

#include "wait_limit.h"

#include <httplib.h>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::test {

namespace {

// Worker threads of one server: every open event stream and every kept-alive connection holds
// one, and a QNetworkAccessManager opens up to six connections per host.
constexpr std::size_t kFakeSvcWorkerThreads = 32;
constexpr std::chrono::milliseconds kFakeSvcStreamPoll{50};
constexpr std::chrono::milliseconds kFakeSvcWaitSlice{5};
constexpr std::chrono::seconds kFakeSvcStartTimeout{5};
constexpr time_t kFakeSvcKeepAliveSeconds = 2;

std::atomic<unsigned long long> fakeSvcTraceCounter{0};

std::string fakeSvcUpper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int fakeSvcHexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding of one path segment ('+' stays '+').
std::string fakeSvcDecodeSegment(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = fakeSvcHexValue(text[i + 1]);
            const int lo = fakeSvcHexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::vector<std::string> fakeSvcSplitPath(const std::string& path)
{
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        segments.push_back(
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return segments;
}

// Matches decoded request segments against a pattern's segments; fills `params` on success.
bool fakeSvcMatch(const std::vector<std::string>& pattern, const std::vector<std::string>& segments,
                  std::map<std::string, std::string>* params)
{
    if (pattern.size() != segments.size()) return false;
    std::map<std::string, std::string> found;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const std::string& p = pattern[i];
        if (p.size() > 1 && p[0] == ':') {
            if (segments[i].empty()) return false;
            found[p.substr(1)] = segments[i];
        } else if (p != segments[i]) {
            return false;
        }
    }
    if (params) *params = std::move(found);
    return true;
}

bool fakeSvcMethodMatches(const std::string& wanted, const std::string& actual)
{
    return wanted == actual || (actual == "HEAD" && wanted == "GET");
}

std::string fakeSvcDefaultCode(int status)
{
    switch (status) {
    case 400:
        return "BAD_REQUEST";
    case 401:
        return "UNAUTHORIZED";
    case 403:
        return "FORBIDDEN";
    case 404:
        return "NOT_FOUND";
    case 409:
        return "CONFLICT";
    case 413:
        return "PAYLOAD_TOO_LARGE";
    case 422:
        return "VALIDATION_FAILED";
    case 429:
        return "TOO_MANY_REQUESTS";
    case 500:
        return "INTERNAL_ERROR";
    case 502:
        return "BAD_GATEWAY";
    case 503:
        return "SERVICE_UNAVAILABLE";
    case 504:
        return "GATEWAY_TIMEOUT";
    default:
        return "HTTP_" + std::to_string(status);
    }
}

// Port of an IPv4/IPv6 socket address, -1 for anything else.
int fakeSvcPortOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// Calls `visit(fd, peerPort)` for every connected socket of this process whose local port is
// `localPort`. cpp-httplib does not hand the socket to handlers; the kernel knows it. Other
// threads may close descriptors meanwhile: a closed one fails fstat, and a reused number only
// matches again if it is the same kind of connection to this server.
template <typename Visit>
void fakeSvcForEachConnection(int localPort, Visit visit)
{
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return;
    const int ownFd = ::dirfd(dir);
    while (dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == ownFd) continue;
        struct stat info
        {};
        if (::fstat(static_cast<int>(fd), &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
        sockaddr_storage local{};
        socklen_t length = sizeof local;
        if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &length) != 0) continue;
        if (fakeSvcPortOf(local) != localPort) continue;
        sockaddr_storage peer{};
        length = sizeof peer;
        if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &length) != 0) continue;
        if (visit(static_cast<int>(fd), fakeSvcPortOf(peer))) break;
    }
    ::closedir(dir);
}

int fakeSvcFindConnection(int localPort, int remotePort)
{
    int found = -1;
    fakeSvcForEachConnection(localPort, [&](int fd, int peerPort) {
        if (peerPort != remotePort) return false;
        found = fd;
        return true;
    });
    return found;
}

bool fakeSvcPeerClosed(int fd)
{
    char byte = 0;
    const ssize_t got = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return got == 0;
}

// A pattern as the requests it matches see it: every placeholder is one and the same.
std::string fakeSvcShape(const std::string& method, const std::string& pattern)
{
    std::string shape = method + " ";
    for (const std::string& segment : fakeSvcSplitPath(pattern))
        shape += (segment.size() > 1 && segment[0] == ':' ? std::string(":") : segment) + "/";
    return shape;
}

std::string fakeSvcFormatEvent(const std::string& event, const std::string& data, const std::string& id)
{
    std::string text;
    if (!event.empty()) text += "event: " + event + "\n";
    if (!id.empty()) text += "id: " + id + "\n";
    std::size_t start = 0;
    while (true) {
        const std::size_t newline = data.find('\n', start);
        text += "data: " +
                data.substr(start, newline == std::string::npos ? std::string::npos : newline - start) + "\n";
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return text + "\n";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Small value types

bool HeaderNameLess::operator()(const std::string& a, const std::string& b) const
{
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

bool FakeRequest::hasHeader(const std::string& name) const { return headers.count(name) > 0; }

std::string FakeRequest::header(const std::string& name) const
{
    const auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

bool FakeRequest::hasQuery(const std::string& name) const { return query.count(name) > 0; }

std::string FakeRequest::queryValue(const std::string& name) const
{
    const auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
}

std::string FakeRequest::pathParam(const std::string& name) const
{
    const auto it = pathParams.find(name);
    return it == pathParams.end() ? std::string() : it->second;
}

FakeResponse FakeResponse::json(int status, std::string text)
{
    FakeResponse response;
    response.status = status;
    response.contentType = "application/json";
    response.body = std::move(text);
    return response;
}

FakeResponse FakeResponse::json(int status, const QJsonDocument& document)
{
    return json(status, document.toJson(QJsonDocument::Compact).toStdString());
}

FakeResponse FakeResponse::json(int status, const QJsonObject& object)
{
    return json(status, QJsonDocument(object));
}

FakeResponse FakeResponse::json(int status, const QJsonArray& array)
{
    return json(status, QJsonDocument(array));
}

FakeResponse FakeResponse::text(int status, std::string body, std::string contentType)
{
    FakeResponse response;
    response.status = status;
    response.contentType = std::move(contentType);
    response.body = std::move(body);
    return response;
}

FakeResponse FakeResponse::noContent()
{
    FakeResponse response;
    response.status = 204;
    return response;
}

FakeResponse FakeResponse::error(int status, std::string code, std::string message,
                                 std::vector<FakeFieldError> fieldErrors)
{
    return json(status, fakeErrorBody(code, message, fieldErrors));
}

FakeResponse FakeResponse::passToEarlier()
{
    FakeResponse response;
    response.passed = true;
    return response;
}

FakeResponse FakeResponse::eventStream()
{
    FakeResponse response;
    response.status = 200;
    response.contentType = "text/event-stream";
    response.isEventStream = true;
    return response;
}

FakeResponse& FakeResponse::withHeader(std::string name, std::string value)
{
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

FakeResponse& FakeResponse::until(const FakeGate& gate)
{
    this->gate = gate.state();
    return *this;
}

std::string fakeErrorBody(const std::string& code, const std::string& message,
                          const std::vector<FakeFieldError>& fieldErrors)
{
    char trace[32];
    std::snprintf(trace, sizeof trace, "fake-%08llx", ++fakeSvcTraceCounter);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("code");
    writer.String(code.c_str(), static_cast<rapidjson::SizeType>(code.size()));
    writer.Key("message");
    writer.String(message.c_str(), static_cast<rapidjson::SizeType>(message.size()));
    writer.Key("traceId");
    writer.String(trace);
    writer.Key("fieldErrors");
    writer.StartArray();
    for (const FakeFieldError& fieldError : fieldErrors) {
        writer.StartObject();
        writer.Key("field");
        writer.String(fieldError.field.c_str(), static_cast<rapidjson::SizeType>(fieldError.field.size()));
        writer.Key("message");
        writer.String(fieldError.message.c_str(),
                      static_cast<rapidjson::SizeType>(fieldError.message.size()));
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

Failure Failure::status(int status, std::string code, std::string message)
{
    Failure failure;
    failure.kind = Kind::Answer;
    failure.response =
        FakeResponse::error(status, code.empty() ? fakeSvcDefaultCode(status) : std::move(code),
                            message.empty() ? "Scripted failure" : std::move(message));
    return failure;
}

Failure Failure::held(const FakeGate& gate)
{
    Failure failure;
    failure.gate = gate.state();
    return failure;
}

Failure Failure::drop()
{
    Failure failure;
    failure.kind = Kind::Drop;
    return failure;
}

Failure Failure::answer(FakeResponse response)
{
    Failure failure;
    failure.kind = Kind::Answer;
    failure.response = std::move(response);
    return failure;
}

Failure Failure::until(const FakeGate& gate) const
{
    Failure copy = *this;
    copy.gate = gate.state();
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Gates

struct FakeGate::State
{
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool open = false;
    std::size_t held = 0;
};

namespace {

// Runs `pred` under `lock` until it holds or the time is up, keeping this thread's Qt events
// flowing when it has an event loop (a client on this thread must still send and read).
template <typename Pred>
bool fakeSvcWaitPumping(std::unique_lock<std::mutex>& lock, std::condition_variable& changed, Pred pred,
                        std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + qm::testing::scaledWait(timeout);
    const bool pumpEvents = QCoreApplication::instance() && QThread::currentThread()->eventDispatcher();
    while (!pred()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        if (pumpEvents) {
            lock.unlock();
            QCoreApplication::processEvents();
            lock.lock();
            if (pred()) break;
            changed.wait_for(
                lock, std::min<std::chrono::steady_clock::duration>(kFakeSvcWaitSlice, deadline - now));
        } else {
            changed.wait_until(lock, deadline);
        }
    }
    return true;
}

} // namespace

FakeGate::FakeGate() : _state(std::make_shared<State>()) {}

void FakeGate::open()
{
    {
        std::lock_guard lock(_state->mutex);
        _state->open = true;
    }
    _state->changed.notify_all();
}

bool FakeGate::isOpen() const
{
    std::lock_guard lock(_state->mutex);
    return _state->open;
}

std::size_t FakeGate::heldCount() const
{
    std::lock_guard lock(_state->mutex);
    return _state->held;
}

bool FakeGate::waitForHeld(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(_state->mutex);
    return fakeSvcWaitPumping(lock, _state->changed, [&] { return _state->held >= count; }, timeout);
}

void FakeGate::pass() const
{
    std::unique_lock lock(_state->mutex);
    ++_state->held;
    _state->changed.notify_all();
    _state->changed.wait(lock, [&] { return _state->open; });
    --_state->held;
}

// ---------------------------------------------------------------------------------------------
// The server

struct FakeService::Impl
{
    struct Route
    {
        std::string method;
        std::string pattern;
        std::vector<std::string> segments;
        FakeHandler handler;
        std::size_t serial = 0; // in the order of registration
        std::string shape;      // what requests see of it: fakeSvcShape(method, pattern)
    };
    struct Script
    {
        std::string method;
        std::vector<std::string> segments;
        Failure failure;
        int remaining; // < 0: until clearFailures()
    };
    struct StreamClient
    {
        std::deque<std::string> pending;
        std::optional<StreamEnd> end;
        int fd = -1;
    };

    Options options;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::vector<Route> routes;
    // UniqueRoutes scopes: how many are open, the repeats they still let through (by shape) and
    // which of those were used.
    int uniqueScopes = 0;
    std::size_t nextSerial = 0;
    std::size_t uniqueFrom = 0; // the first route of the outermost scope
    // The shapes routed since the outermost scope opened, each with the pattern it was first
    // routed as: the demo registers a few thousand routes, and every test that installs it checks
    // each one against those before it.
    std::unordered_map<std::string, std::string> scopeShapes;
    std::map<std::string, std::pair<std::string, std::string>> stillRepeated;
    std::map<std::string, bool> stillRepeatedUsed;
    std::vector<Script> scripts; // queued ones first-in first-out, then the permanent ones
    std::vector<FakeRequest> recorded;
    std::vector<std::shared_ptr<StreamClient>> streams;
    std::vector<std::shared_ptr<FakeGate::State>> gatesHolding; // woken when the service stops
    std::atomic<bool> releasing{false};
    std::mutex logMutex;

    void dispatch(const httplib::Request& req, httplib::Response& res);
    void startStream(const httplib::Request& req, httplib::Response& res, const FakeResponse& response);
    bool streamStep(StreamClient& client, httplib::DataSink& sink);
    void removeStream(const std::shared_ptr<StreamClient>& client);
    void log(const FakeRequest& request, const std::string& outcome);
    void shutdownConnections();
    // Waits until the gate opens (true) or the service stops (false).
    bool holdOn(const std::shared_ptr<FakeGate::State>& gate);
    void releaseGates();

    template <typename Pred>
    bool waitUntil(Pred pred, std::chrono::milliseconds timeout) const;
};

template <typename Pred>
bool FakeService::Impl::waitUntil(Pred pred, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex);
    return fakeSvcWaitPumping(lock, changed, pred, timeout);
}

void FakeService::Impl::dispatch(const httplib::Request& req, httplib::Response& res)
{
    FakeRequest request;
    request.method = req.method;
    request.path = req.path;
    const std::size_t question = req.target.find('?');
    const std::string rawPath = req.target.substr(0, question);
    if (question != std::string::npos) request.rawQuery = req.target.substr(question + 1);
    request.query.insert(req.params.begin(), req.params.end());
    request.headers.insert(req.headers.begin(), req.headers.end());
    request.body = req.body;
    request.receivedAt = std::chrono::steady_clock::now();
    const std::string contentType = req.get_header_value("Content-Type");
    if (!request.body.empty() && (contentType.empty() || contentType.find("json") != std::string::npos)) {
        QJsonParseError parseError{};
        QJsonDocument document =
            QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &parseError);
        if (parseError.error == QJsonParseError::NoError) request.json = std::move(document);
    }

    std::vector<std::string> segments = fakeSvcSplitPath(rawPath);
    for (std::string& segment : segments)
        segment = fakeSvcDecodeSegment(segment);

    FakeHandler handler;
    // The earlier matching routes, newest first, with their path parameters, for a handler that
    // passes the request on.
    std::vector<std::tuple<FakeHandler, std::string, std::map<std::string, std::string>>> earlier;
    std::optional<Failure> failure;
    {
        std::lock_guard lock(mutex);
        for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
            std::map<std::string, std::string> params;
            if (fakeSvcMethodMatches(it->method, request.method) &&
                fakeSvcMatch(it->segments, segments, &params)) {
                if (!handler) {
                    handler = it->handler;
                    request.routePattern = it->pattern;
                    request.pathParams = params;
                } else {
                    earlier.emplace_back(it->handler, it->pattern, std::move(params));
                }
            }
        }
        for (auto it = scripts.begin(); it != scripts.end(); ++it) {
            if (fakeSvcMethodMatches(it->method, request.method) &&
                fakeSvcMatch(it->segments, segments, nullptr)) {
                failure = it->failure;
                if (it->remaining > 0 && --it->remaining == 0) scripts.erase(it);
                break;
            }
        }
        recorded.push_back(request);
    }
    changed.notify_all();

    if (failure && failure->gate && !holdOn(failure->gate)) {
        // The service stops while the gate is shut: the answer never comes, and no handler runs
        // after the test that scripted it has ended.
        res.status = 503;
        log(request, "held until the service stopped");
        return;
    }

    if (failure && failure->kind == Failure::Kind::Drop) {
        const int fd = fakeSvcFindConnection(req.local_port, req.remote_port);
        if (fd >= 0) {
            ::shutdown(fd, SHUT_RDWR);
        } else {
            // Not found: at least cut the answer short after its headers.
            res.set_content_provider(1, "application/json",
                                     [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
        }
        log(request, "dropped");
        return;
    }

    FakeResponse response;
    if (failure && failure->kind == Failure::Kind::Answer) {
        response = failure->response;
    } else if (handler) {
        try {
            response = handler(request);
            for (auto step = earlier.begin(); response.passed && step != earlier.end(); ++step) {
                FakeRequest handedOn = request;
                handedOn.routePattern = std::get<1>(*step);
                handedOn.pathParams = std::get<2>(*step);
                response = std::get<0>(*step)(handedOn);
            }
            if (response.passed)
                response = FakeResponse::error(404, "NOT_FOUND",
                                               "No route for " + request.method + " " + request.path);
        } catch (const std::exception& e) {
            response = FakeResponse::error(500, "INTERNAL_ERROR", std::string("Handler failed: ") + e.what());
        } catch (...) {
            response = FakeResponse::error(500, "INTERNAL_ERROR", "Handler failed");
        }
    } else {
        response =
            FakeResponse::error(404, "NOT_FOUND", "No route for " + request.method + " " + request.path);
    }

    if (response.gate && !holdOn(response.gate)) {
        res.status = 503;
        log(request, "held until the service stopped");
        return;
    }
    if (response.isEventStream) {
        startStream(req, res, response);
        log(request, std::to_string(response.status) + " (event stream)");
        return;
    }
    res.status = response.status;
    for (const auto& [name, value] : response.headers)
        res.set_header(name, value);
    if (!response.body.empty() || !response.contentType.empty())
        res.set_content(response.body, response.contentType.empty() ? "text/plain" : response.contentType);
    log(request, std::to_string(response.status));
}

bool FakeService::Impl::holdOn(const std::shared_ptr<FakeGate::State>& gate)
{
    {
        std::lock_guard lock(mutex);
        if (stopping) return false;
        gatesHolding.push_back(gate);
    }
    std::unique_lock lock(gate->mutex);
    ++gate->held;
    gate->changed.notify_all();
    gate->changed.wait(lock, [&] { return gate->open || releasing.load(); });
    --gate->held;
    return gate->open;
}

void FakeService::Impl::releaseGates()
{
    std::vector<std::shared_ptr<FakeGate::State>> gates;
    {
        std::lock_guard lock(mutex);
        releasing = true;
        gates.swap(gatesHolding);
    }
    for (const auto& gate : gates) {
        std::lock_guard lock(gate->mutex);
        gate->changed.notify_all();
    }
}

void FakeService::Impl::startStream(const httplib::Request& req, httplib::Response& res,
                                    const FakeResponse& response)
{
    auto client = std::make_shared<StreamClient>();
    client->fd = fakeSvcFindConnection(req.local_port, req.remote_port);
    {
        std::lock_guard lock(mutex);
        streams.push_back(client);
    }
    changed.notify_all();
    res.status = response.status;
    res.set_header("Cache-Control", "no-cache");
    for (const auto& [name, value] : response.headers)
        res.set_header(name, value);
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, client](std::size_t, httplib::DataSink& sink) { return streamStep(*client, sink); },
        [this, client](bool) { removeStream(client); });
}

bool FakeService::Impl::streamStep(StreamClient& client, httplib::DataSink& sink)
{
    std::unique_lock lock(mutex);
    changed.wait_for(lock, kFakeSvcStreamPoll,
                     [&] { return !client.pending.empty() || client.end || stopping; });
    std::deque<std::string> chunks;
    chunks.swap(client.pending);
    const std::optional<StreamEnd> end = client.end;
    const bool serverStopping = stopping;
    lock.unlock();

    for (const std::string& chunk : chunks) {
        // An empty chunk would end the chunked body; pushEvent never queues one.
        if (!sink.write(chunk.data(), chunk.size())) return false;
    }
    if (end == StreamEnd::Abort) {
        if (client.fd >= 0) ::shutdown(client.fd, SHUT_RDWR);
        return false;
    }
    if (end == StreamEnd::Graceful || serverStopping) {
        sink.done();
        return true;
    }
    if (client.fd >= 0 && fakeSvcPeerClosed(client.fd)) return false;
    return true;
}

void FakeService::Impl::removeStream(const std::shared_ptr<StreamClient>& client)
{
    {
        std::lock_guard lock(mutex);
        streams.erase(std::remove(streams.begin(), streams.end(), client), streams.end());
    }
    changed.notify_all();
}

void FakeService::Impl::log(const FakeRequest& request, const std::string& outcome)
{
    if (!options.logRequests) return;
    // Path only: query strings and headers may carry tokens.
    std::lock_guard lock(logMutex);
    std::fprintf(stderr, "[fake_service] %s %s -> %s\n", request.method.c_str(), request.path.c_str(),
                 outcome.c_str());
    std::fflush(stderr);
}

void FakeService::Impl::shutdownConnections()
{
    fakeSvcForEachConnection(port, [](int fd, int) {
        ::shutdown(fd, SHUT_RDWR);
        return false;
    });
}

FakeService::FakeService() : FakeService(Options{}) {}

FakeService::FakeService(Options options) : d(std::make_unique<Impl>())
{
    d->options = std::move(options);
    if (!d->options.streamPattern.empty())
        route("GET", d->options.streamPattern,
              [](const FakeRequest&) { return FakeResponse::eventStream(); });
}

FakeService::~FakeService() { stop(); }

void FakeService::start()
{
    if (d->server) return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = false;
        d->releasing = false;
    }
    auto server = std::make_unique<httplib::Server>();
    server->new_task_queue = [] { return new httplib::ThreadPool(kFakeSvcWorkerThreads); };
    // Plain SO_REUSEADDR: the library default (SO_REUSEPORT) would let two services share a port.
    server->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server->set_keep_alive_timeout(kFakeSvcKeepAliveSeconds);
    // Headers and body go out in separate writes; without this, delayed ACKs add ~40 ms each.
    server->set_tcp_nodelay(true);
    Impl* impl = d.get();
    const auto handler = [impl](const httplib::Request& req, httplib::Response& res) {
        impl->dispatch(req, res);
    };
    server->Get(".*", handler);
    server->Post(".*", handler);
    server->Put(".*", handler);
    server->Patch(".*", handler);
    server->Delete(".*", handler);
    server->Options(".*", handler);

    int port = d->options.port;
    if (port == 0) {
        port = server->bind_to_any_port("127.0.0.1");
    } else if (!server->bind_to_port("127.0.0.1", port)) {
        port = -1;
    }
    if (port <= 0)
        throw std::runtime_error("fake service: cannot listen on 127.0.0.1:" +
                                 std::to_string(d->options.port));
    d->port = port;

    httplib::Server* raw = server.get();
    d->server = std::move(server);
    d->thread = std::thread([raw] { raw->listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + kFakeSvcStartTimeout;
    while (!raw->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!raw->is_running()) {
        stop();
        throw std::runtime_error("fake service: the server did not start");
    }
}

void FakeService::stop()
{
    if (!d->server) return;
    {
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->changed.notify_all();
    d->releaseGates();
    d->server->stop();
    // Kept-alive and streaming connections would otherwise hold their workers until timeouts.
    d->shutdownConnections();
    if (d->thread.joinable()) d->thread.join();
    d->server.reset();
    std::lock_guard lock(d->mutex);
    d->streams.clear();
}

bool FakeService::isRunning() const { return d->server && d->server->is_running(); }

int FakeService::port() const { return d->port; }

QString FakeService::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(d->port); }

QUrl FakeService::url(const std::string& pathAndQuery) const
{
    return QUrl(baseUrl() + QString::fromStdString(pathAndQuery));
}

void FakeService::route(const std::string& method, const std::string& pattern, FakeHandler handler)
{
    addRoute(method, pattern, std::move(handler), false);
}

void FakeService::extend(const std::string& method, const std::string& pattern, FakeHandler handler)
{
    addRoute(method, pattern, std::move(handler), true);
}

void FakeService::addRoute(const std::string& method, const std::string& pattern, FakeHandler handler,
                           bool extends)
{
    std::lock_guard lock(d->mutex);
    const std::string upper = fakeSvcUpper(method);
    Impl::Route entry{upper, pattern, fakeSvcSplitPath(pattern), std::move(handler), d->nextSerial++,
                      fakeSvcShape(upper, pattern)};
    if (d->uniqueScopes > 0 && !extends) {
        // Routes from before the scope (a test's own) are not the scope's to judge.
        const std::string& shape = entry.shape;
        const auto earlier = d->scopeShapes.find(shape);
        if (earlier != d->scopeShapes.end()) {
            const auto allowed = d->stillRepeated.find(shape);
            if (allowed == d->stillRepeated.end())
                throw std::logic_error("fake service: " + entry.method + " " + pattern +
                                       " is routed twice (first as " + earlier->second +
                                       "); keep one, or extend() the earlier one");
            d->stillRepeatedUsed[shape] = true;
        }
    }
    if (d->uniqueScopes > 0) d->scopeShapes.emplace(entry.shape, entry.pattern);
    d->routes.push_back(std::move(entry));
}

FakeService::UniqueRoutes::UniqueRoutes(FakeService& service,
                                        std::vector<std::pair<std::string, std::string>> stillRepeated)
    : _service(service)
{
    std::lock_guard lock(_service.d->mutex);
    if (_service.d->uniqueScopes++ == 0) {
        _service.d->uniqueFrom = _service.d->nextSerial;
        _service.d->scopeShapes.clear();
    }
    for (auto& [method, pattern] : stillRepeated) {
        const std::string shape = fakeSvcShape(fakeSvcUpper(method), pattern);
        _service.d->stillRepeatedUsed.emplace(shape, false);
        _service.d->stillRepeated.emplace(shape, std::make_pair(std::move(method), std::move(pattern)));
    }
}

FakeService::UniqueRoutes::~UniqueRoutes()
{
    std::lock_guard lock(_service.d->mutex);
    if (--_service.d->uniqueScopes > 0) return;
    _service.d->scopeShapes.clear();
    _service.d->stillRepeated.clear();
    _service.d->stillRepeatedUsed.clear();
}

std::vector<std::pair<std::string, std::string>> FakeService::UniqueRoutes::unusedAllowances() const
{
    std::lock_guard lock(_service.d->mutex);
    std::vector<std::pair<std::string, std::string>> unused;
    for (const auto& [shape, used] : _service.d->stillRepeatedUsed)
        if (!used) unused.push_back(_service.d->stillRepeated.at(shape));
    return unused;
}

void FakeService::json(const std::string& method, const std::string& pattern, int status, std::string body)
{
    route(method, pattern,
          [status, body = std::move(body)](const FakeRequest&) { return FakeResponse::json(status, body); });
}

void FakeService::json(const std::string& method, const std::string& pattern, int status,
                       const QJsonDocument& body)
{
    json(method, pattern, status, body.toJson(QJsonDocument::Compact).toStdString());
}

void FakeService::removeRoutes(const std::string& method, const std::string& pattern)
{
    const std::string wanted = fakeSvcUpper(method);
    std::lock_guard lock(d->mutex);
    std::erase_if(d->routes,
                  [&](const Impl::Route& r) { return r.method == wanted && r.pattern == pattern; });
    if (d->uniqueScopes == 0) return;
    // A shape removed may be routed again; the scope's other routes keep theirs.
    d->scopeShapes.clear();
    for (const Impl::Route& r : d->routes)
        if (r.serial >= d->uniqueFrom) d->scopeShapes.emplace(r.shape, r.pattern);
}

std::vector<FakeRequest> FakeService::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->recorded;
}

std::vector<FakeRequest> FakeService::requestsTo(const std::string& method, const std::string& pattern) const
{
    const std::string wanted = fakeSvcUpper(method);
    const std::vector<std::string> segments = fakeSvcSplitPath(pattern);
    std::vector<FakeRequest> out;
    std::lock_guard lock(d->mutex);
    for (const FakeRequest& r : d->recorded) {
        if (r.method == wanted && fakeSvcMatch(segments, fakeSvcSplitPath(r.path), nullptr)) out.push_back(r);
    }
    return out;
}

std::size_t FakeService::requestCount() const
{
    std::lock_guard lock(d->mutex);
    return d->recorded.size();
}

void FakeService::clearRequests()
{
    std::lock_guard lock(d->mutex);
    d->recorded.clear();
}

bool FakeService::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    return d->waitUntil([&] { return d->recorded.size() >= count; }, timeout);
}

std::optional<FakeRequest> FakeService::waitForRequestTo(const std::string& method,
                                                         const std::string& pattern, std::size_t nth,
                                                         std::chrono::milliseconds timeout) const
{
    const std::string wanted = fakeSvcUpper(method);
    const std::vector<std::string> segments = fakeSvcSplitPath(pattern);
    std::optional<FakeRequest> found;
    d->waitUntil(
        [&] {
            std::size_t seen = 0;
            for (const FakeRequest& r : d->recorded) {
                if (r.method == wanted && fakeSvcMatch(segments, fakeSvcSplitPath(r.path), nullptr) &&
                    ++seen == nth) {
                    found = r;
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

void FakeService::failNext(const std::string& method, const std::string& pattern, Failure failure, int times)
{
    if (times <= 0) return;
    Impl::Script script{fakeSvcUpper(method), fakeSvcSplitPath(pattern), std::move(failure), times};
    std::lock_guard lock(d->mutex);
    // Queued scripts go before the permanent ones, in the order they were queued.
    auto firstPermanent = std::find_if(d->scripts.begin(), d->scripts.end(),
                                       [](const Impl::Script& s) { return s.remaining < 0; });
    d->scripts.insert(firstPermanent, std::move(script));
}

void FakeService::failAlways(const std::string& method, const std::string& pattern, Failure failure)
{
    Impl::Script script{fakeSvcUpper(method), fakeSvcSplitPath(pattern), std::move(failure), -1};
    std::lock_guard lock(d->mutex);
    d->scripts.push_back(std::move(script));
}

void FakeService::clearFailures()
{
    std::lock_guard lock(d->mutex);
    d->scripts.clear();
}

std::size_t FakeService::pendingFailureCount() const
{
    std::lock_guard lock(d->mutex);
    std::size_t count = 0;
    for (const Impl::Script& s : d->scripts) {
        if (s.remaining > 0) count += static_cast<std::size_t>(s.remaining);
    }
    return count;
}

void FakeService::pushEvent(const std::string& event, const std::string& data, const std::string& id)
{
    pushRawEvent(fakeSvcFormatEvent(event, data, id));
}

void FakeService::pushRawEvent(const std::string& text)
{
    if (text.empty()) return;
    {
        std::lock_guard lock(d->mutex);
        for (const auto& client : d->streams) {
            if (!client->end) client->pending.push_back(text);
        }
    }
    d->changed.notify_all();
}

void FakeService::dropStreams(StreamEnd how)
{
    {
        std::lock_guard lock(d->mutex);
        for (const auto& client : d->streams) {
            if (!client->end) client->end = how;
        }
    }
    d->changed.notify_all();
}

std::size_t FakeService::streamClientCount() const
{
    std::lock_guard lock(d->mutex);
    std::size_t count = 0;
    for (const auto& client : d->streams) {
        if (!client->end) ++count;
    }
    return count;
}

bool FakeService::waitForStreamClients(std::size_t count, std::chrono::milliseconds timeout) const
{
    return d->waitUntil(
        [&] {
            std::size_t open = 0;
            for (const auto& client : d->streams) {
                if (!client->end) ++open;
            }
            return open == count;
        },
        timeout);
}

} // namespace qm::test
