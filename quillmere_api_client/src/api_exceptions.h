#pragma once
// Failures of the REST client.
//
//   JsonReadError       a value could not be read (wrong kind, bad text); what() names the path
//   ├ MissingFieldError a required scalar absent or null (a null member where refused): className(), field()
//   ├ NestedFieldError  a nested value of the model was incomplete: className(), field(), inner()
//   ├ EnumValueError    an enumeration text named no member: text() (empty for a non-string)
//   └ JsonFormatError   unparsable JSON or an unparsable date(-time) text
//   ApiException        what every operation throws: transport and status failures with their kind,
//                       and kind Unknown for a body that cannot be written or an answer that cannot
//                       be read (cause() holds the reader's message, response() the raw answer).
#include "quillmere_api_client/src/api_request.h"

#include <QString>

#include <optional>
#include <stdexcept>
#include <string>

namespace qm::api {

class JsonReadError : public std::exception
{
public:
    explicit JsonReadError(const QString& message);
    const char* what() const noexcept override { return text_.c_str(); }
    QString message() const { return QString::fromStdString(text_); }
    // Puts where the failure happened in front of the message ("PersonRef.avatar: ").
    void prependPath(const QString& path);

private:
    std::string text_;
};

class JsonFormatError : public JsonReadError
{
public:
    using JsonReadError::JsonReadError;
};

class MissingFieldError : public JsonReadError
{
public:
    MissingFieldError(const char* className, const char* field);
    QString className() const { return className_; }
    QString field() const { return field_; }

private:
    QString className_;
    QString field_;
};

// Text: Tried to build class "<className>" but nested builder for field "<field>" threw: <inner>
class NestedFieldError : public JsonReadError
{
public:
    NestedFieldError(const char* className, const char* field, const QString& inner);
    QString className() const { return className_; }
    QString field() const { return field_; }
    QString inner() const { return inner_; }

private:
    QString className_;
    QString field_;
    QString inner_;
};

class EnumValueError : public JsonReadError
{
public:
    EnumValueError(const char* enumName, const QString& text);
    QString text() const { return text_; }

private:
    QString text_;
};

enum class ApiExceptionKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse, // a status that the transport treats as a failure; response() holds it
    Cancel,
    ConnectionError,
    Unknown, // the client's own write and read failures, and anything else
};

const char* toString(ApiExceptionKind kind);

class ApiException : public std::runtime_error
{
public:
    ApiException(ApiExceptionKind kind, ApiRequest request, QString message,
                 std::optional<RawResponse> response = std::nullopt, QString cause = {});

    ApiExceptionKind kind() const { return kind_; }
    const ApiRequest& request() const { return request_; }
    const std::optional<RawResponse>& response() const { return response_; }
    std::optional<int> statusCode() const;
    QString message() const { return message_; }
    QString cause() const { return cause_; }

private:
    ApiExceptionKind kind_;
    ApiRequest request_;
    QString message_;
    std::optional<RawResponse> response_;
    QString cause_;
};

} // namespace qm::api
