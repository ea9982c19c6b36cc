#pragma once
// ApiErrorMapper: turns any failure of a call into an ApiError whose message is a sentence for
// the user: its own sentence for the codes it knows, else the server's message, else a generic
// one. Screens show error.message.
//
//   try { co_await users.apiV1UsersMeGet(); }
//   catch (...) { _error.set(qm::ApiErrorMapper::map(std::current_exception()).message); }
//
// chatPolicyRequired tells the HTTP client when a 409 asks for chat-policy agreement.
#include "quillmere_api_client/src/api_exceptions.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVariant>

#include <exception>
#include <optional>

namespace qm {

class ApiError
{
public:
    static inline const QString genericMessage = QStringLiteral("Something went wrong. Please try again.");
    static inline const QString networkMessage =
        QStringLiteral("Network error. Check your connection and try again.");

    QString message;
    std::optional<QString> code;
    std::optional<QString> requestId;
    std::optional<int> status;          // only when the server sent an error body
    QMap<QString, QString> fieldErrors; // field -> message
    QMap<QString, QVariant> details;    // the error body's details as plain values

    static ApiError generic();

    // details "until" / "retryAt" when a text that parses as a date-time.
    std::optional<QDateTime> until() const;
    std::optional<QDateTime> retryAt() const;
    // details "retryAfterSeconds" (a number or a numeric text): below 1 gives 1, else rounded up.
    std::optional<qint64> retryAfterSeconds() const;
};

// A 409 "CHAT_POLICY_REQUIRED": the policy version asked for (absent when the body gives none
// readable).
struct ChatPolicyDemand
{
    std::optional<int> version;
};

class ApiErrorMapper
{
public:
    // Never fails. `now` (default: the clock's present time) words relative times.
    static ApiError map(std::exception_ptr failure, std::optional<QDateTime> now = std::nullopt);
    static ApiError map(const std::exception& failure, std::optional<QDateTime> now = std::nullopt);

    static std::optional<ChatPolicyDemand> chatPolicyRequired(const std::exception& failure);

    // The HTTP status of a failed call (with or without an error body), or nothing for a failure
    // that is not an HTTP answer.
    static std::optional<int> httpStatusOf(std::exception_ptr failure);

    // What a failure was, for log records, without anything the server or the user sent: an
    // HTTP failure by its kind and status ("badResponse (status 401)"), anything else by its
    // text (failureText).
    static QString logSummary(const qm::api::ApiException& failure);
    static QString logSummary(std::exception_ptr failure);

    // The sentence the client words itself for `code`, or nothing for other codes.
    static std::optional<QString> sentenceFor(const QString& code, const QMap<QString, QVariant>& details,
                                              const QDateTime& now);
};

} // namespace qm
