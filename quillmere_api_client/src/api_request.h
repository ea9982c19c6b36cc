#pragma once
// What an operation hands to the transport, what comes back, and the per-call options.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm::api {

// Cancels the calls that carry it. Copies share one state; cancel() is idempotent.
class CancelToken
{
public:
    CancelToken();
    void cancel();
    bool isCancelled() const;
    // Runs `callback` on cancel (at once when already cancelled); returns an id for removeCallback.
    int onCancel(std::function<void()> callback) const;
    void removeCallback(int id) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// Per-call values: hooks above the transport read `extra` (for example "qmCachePolicy").
struct CallOptions
{
    QVariantMap extra;
    std::optional<std::chrono::milliseconds> timeout; // whole-transfer limit; none: the transport's
    std::optional<CancelToken> cancel;
    QList<QPair<QByteArray, QByteArray>> headers; // extra request headers, added after the operation's
};

// One entry of an operation's "secure" list: {"type": "http", "scheme": "bearer", "name": "SecurityScheme"}.
struct SecurityScheme
{
    QString type = QStringLiteral("http");
    QString scheme = QStringLiteral("bearer");
    QString name = QStringLiteral("SecurityScheme");
    friend bool operator==(const SecurityScheme&, const SecurityScheme&) = default;
};

struct ApiRequest
{
    QByteArray method;                            // "GET", "POST", ...
    QString path;                                 // filled, begins "/api/v1/"; values percent-encoded or raw
    QList<QPair<QString, QString>> query;         // in declared order; a list repeats its key
    QList<QPair<QByteArray, QByteArray>> headers; // header parameters
    QByteArray contentType;                       // "application/json" with a body
    std::optional<QByteArray> body;               // JSON text
    std::vector<SecurityScheme> secure;           // one entry for a bearer operation, else empty
    CallOptions options;

    QString pathAndQuery() const; // path, then "?" and the encoded query when there is one
    // pathAndQuery() as the bytes of a URL target: what a URL cannot hold as it is (spaces, controls,
    // non-ASCII as UTF-8, " < > \\ ^ ` { | } #, a "%" without two hex digits) is percent-encoded;
    // everything else, percent escapes and a "?" of a raw path value included, stays as it is.
    QByteArray encodedPathAndQuery() const;
};

struct RawResponse
{
    int statusCode = 0;
    QString statusMessage;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body; // empty: no data
    bool redirected = false;
    QList<QString> redirects;
    QVariantMap extra;

    QByteArray header(const QByteArray& name) const; // case-insensitive; first match
};

// The typed answer: the value read (absent when the answer had no data) with the raw answer's facts.
template <class T>
struct ApiResponse
{
    std::optional<T> value;
    RawResponse raw;
    ApiRequest request; // as the operation handed it to the transport

    int statusCode() const { return raw.statusCode; }
    const QList<QPair<QByteArray, QByteArray>>& headers() const { return raw.headers; }
};

} // namespace qm::api
