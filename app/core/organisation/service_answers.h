#pragma once
// How the thin organisation services read their answers:
//
//   qm::api::GroupDetail group = qm::requiredBody(answer, "group");   // no body: ApiException
//   std::vector<ClassSubjectDto> subjects = qm::listBody(answer);      // no body: empty list
//   qm::DecodedPage<MyClassDto> page = qm::typedPage(answer.value);    // a generated page model
//   qm::DecodedPage<GroupSummary> groups = qm::envelopePage<GroupSummary>(answer, "group page");
//
// requiredBody fails an answer without a body with an ApiException of kind Unknown that carries
// the request and the raw answer (ApiErrorMapper words it as its general message).
// ServiceArgumentError is the failure of a text that no request value matches (thrown before
// anything is sent); ServiceStateError carries a sentence for the user.
#include "app/core/http/page_decoding.h"
#include "quillmere_api_client/src/api_exceptions.h"
#include "quillmere_api_client/src/api_request.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <stdexcept>
#include <vector>

namespace qm {

class ServiceArgumentError : public std::invalid_argument
{
public:
    explicit ServiceArgumentError(const QString& message)
        : std::invalid_argument(message.toStdString()), _message(message)
    {}
    const QString& message() const { return _message; }

private:
    QString _message;
};

class ServiceStateError : public std::runtime_error
{
public:
    explicit ServiceStateError(const QString& message)
        : std::runtime_error(message.toStdString()), _message(message)
    {}
    const QString& message() const { return _message; }

private:
    QString _message;
};

template <class T>
T requiredBody(const qm::api::ApiResponse<T>& answer, const char* what)
{
    if (!answer.value) {
        throw qm::api::ApiException(qm::api::ApiExceptionKind::Unknown, answer.request,
                                    QStringLiteral("The answer holds no %1.").arg(QLatin1String(what)),
                                                   answer.raw);
    }
    return *answer.value;
}

template <class T>
std::vector<T> listBody(const qm::api::ApiResponse<std::vector<T>>& answer)
{
    return answer.value ? *answer.value : std::vector<T>{};
}

// The items of a page model (absent: none).
template <class Page>
auto pageItems(const std::optional<Page>& page) -> std::decay_t<decltype(*page->items)>
{
    if (!page || !page->items) return {};
    return *page->items;
}

// A DecodedPage from a typed page model: page number `page` (or `fallbackPage`), total
// `totalElements` (or the item count), pages `totalPages` (or 1 with items, else 0).
template <class Page>
auto typedPage(const std::optional<Page>& page, qint64 fallbackPage = 0)
    -> DecodedPage<typename std::decay_t<decltype(*page->items)>::value_type>
{
    DecodedPage<typename std::decay_t<decltype(*page->items)>::value_type> result;
    result.items = pageItems(page);
    const auto count = qint64(result.items.size());
    result.page = page && page->page ? *page->page : fallbackPage;
    result.total = page && page->totalElements ? *page->totalElements : count;
    result.totalPages = page && page->totalPages ? *page->totalPages : (count > 0 ? 1 : 0);
    return result;
}

// A DecodedPage of a queue: every absent number is 0.
template <class Page>
auto queuePage(const std::optional<Page>& page)
    -> DecodedPage<typename std::decay_t<decltype(*page->items)>::value_type>
{
    DecodedPage<typename std::decay_t<decltype(*page->items)>::value_type> result;
    result.items = pageItems(page);
    if (page) {
        result.page = page->page.value_or(0);
        result.total = page->totalElements.value_or(0);
        result.totalPages = page->totalPages.value_or(0);
    }
    return result;
}

// The untyped page envelope (required) decoded by PageResponseDecoder.
template <class T>
DecodedPage<T> envelopePage(const qm::api::ApiResponse<qm::api::PageResponse>& answer, const char* what)
{
    return PageResponseDecoder::decode<T>(requiredBody(answer, what));
}

} // namespace qm

namespace qm {

// The request value whose wire text is `text` (exact, case-sensitive); a ServiceArgumentError
// naming the text otherwise, before anything is sent.
template <class Enum>
Enum wireValue(const std::optional<QString>& text, const char* what)
{
    Enum value{};
    if (!text || !fromWire(QStringView(*text), value)) {
        throw ServiceArgumentError(QStringLiteral("Not a %1: \"%2\"") .arg(
            QLatin1String(what), text.value_or(QStringLiteral("<none>"))));
    }
    return value;
}

// A text trimmed, or nothing when it is absent or blank.
inline std::optional<QString> trimmedOrNothing(const std::optional<QString>& text)
{
    if (!text) return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

} // namespace qm
