#include "quillmere_api_client/src/api_request.h"

#include "quillmere_api_client/src/api_call.h"

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

namespace qm::api {

struct CancelToken::State
{
    std::mutex mutex;
    bool cancelled = false;
    int nextId = 1;
    std::map<int, std::function<void()>> callbacks;
};

CancelToken::CancelToken() : state_(std::make_shared<State>()) {}

void CancelToken::cancel()
{
    std::map<int, std::function<void()>> callbacks;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled) return;
        state_->cancelled = true;
        callbacks.swap(state_->callbacks);
    }
    for (auto& [id, callback] : callbacks)
        callback();
}

bool CancelToken::isCancelled() const
{
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

int CancelToken::onCancel(std::function<void()> callback) const
{
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->cancelled) {
            const int id = state_->nextId++;
            state_->callbacks.emplace(id, std::move(callback));
            return id;
        }
    }
    callback();
    return 0;
}

void CancelToken::removeCallback(int id) const
{
    std::lock_guard lock(state_->mutex);
    state_->callbacks.erase(id);
}

QString ApiRequest::pathAndQuery() const
{
    if (query.isEmpty()) return path;
    return path + QLatin1Char('?') + encodeQuery(query);
}

QByteArray ApiRequest::encodedPathAndQuery() const
{
    static const char hex[] = "0123456789ABCDEF";
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    const QByteArray text = pathAndQuery().toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        const bool escape =
            (c == '%' && !(i + 2 < text.size() && isHex(text[i + 1]) && isHex(text[i + 2]))) || u <= 0x20 ||
            u >= 0x7f || std::strchr("\"<>\\^`{|}#", c) != nullptr;
        if (escape) {
            out.append('%');
            out.append(hex[u >> 4]);
            out.append(hex[u & 0xf]);
        } else {
            out.append(c);
        }
    }
    return out;
}

QByteArray RawResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    return {};
}

} // namespace qm::api
