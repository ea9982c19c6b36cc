#pragma once
// Requests a service sends itself through the shared HTTP client's transport (bearer token,
// session epoch, cache, refresh and every other hook apply), with the answer read as a JSON
// object.
//
//   qm::DirectObject roles = co_await qm::sendDirect(transport, "GET",
//       qm::directPath({"admin", "users", userId, "roles"}));
//   std::optional<double> cost = roles.number("totalCostMinor");   // absent: nothing
//
// An answer without a body counts as an empty object; an answer that is not a JSON object, or
// a member of the wrong kind, fails with an ApiException of kind Unknown carrying the answer.
// HTTP failures pass unchanged.
#include "quillmere_api_client/src/api_request.h"
#include "quillmere_api_client/src/json_fwd.h"
#include "quillmere_api_client/src/json_value.h"
#include "quillmere_api_client/src/transport.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class DirectObject
{
public:
    // The member as a number; nothing when absent; a failure when of another kind.
    std::optional<double> number(const char* key) const;
    // The member as a text; nothing when absent or null; a failure when of another kind.
    std::optional<QString> text(const char* key) const;
    // The member "items" as a list of objects; none when absent; a failure when not a list of
    // objects.
    std::vector<qm::api::JsonValue> objects(const char* key) const;
    // The whole object.
    const qm::api::JsonValue& value() const { return _value; }

    qm::api::JsonValue _value;
    qm::api::ApiRequest _request;
    qm::api::RawResponse _raw;
};

// "/api/v1/" + each segment percent-encoded as one path segment, joined with "/".
QString directPath(const QStringList& segments);

// `body`, when given, is sent as JSON; `options` travel with the request (its cache policy).
[[nodiscard]] QCoro::Task<DirectObject> sendDirect(std::shared_ptr<qm::api::Transport> transport,
                                                   QByteArray method, QString path,
                                                   QList<QPair<QString, QString>> query = {},
                                                   std::optional<QByteArray> body = std::nullopt,
                                                   qm::api::CallOptions options = {});

} // namespace qm
