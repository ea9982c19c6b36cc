#pragma once
// BusyKeys: the actions under way on a screen, each under a key (usually an item's id and the
// action), so a button is off while its request runs and a second click sends nothing.
//
//   if (!busy.begin(id)) co_return;       // already running
//   ... co_await the request ...
//   busy.end(id);
//   qm::bindEnabled(button, [c, id] { return !c->busy.has(id); });
#include "platform/state/job.h"
#include "platform/state/overlays.h"
#include "platform/state/rx.h"

#include <QCoro/QCoroTask>

#include <QSet>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

namespace qm {

class BusyKeys : public Rx<QSet<QString>>
{
public:
    bool has(const QString& key) const { return value().contains(key); }
    bool any() const { return !value().isEmpty(); }
    // False when the key is busy already.
    bool begin(const QString& key)
    {
        if (peek().contains(key)) return false;
        update([&](QSet<QString>& keys) { keys.insert(key); });
        return true;
    }
    void end(const QString& key)
    {
        if (!peek().contains(key)) return;
        update([&](QSet<QString>& keys) { keys.remove(key); });
    }
};

// Ends a key when it goes out of scope (also when the request throws or the job is dropped).
class BusyScope
{
public:
    BusyScope(BusyKeys& keys, QString key) : _keys(&keys), _key(std::move(key)) {}
    ~BusyScope()
    {
        if (_keys) _keys->end(_key);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    BusyKeys* _keys;
    QString _key;
};

// The sentence of a failure, for an error notice.
QString failureSentence(std::exception_ptr failure);
// The error code of a failure the server explained ("ALREADY_RULED"), if any.
std::optional<QString> failureCode(std::exception_ptr failure);
// Whether the failure is a cancellation (nothing to tell).
bool isCancellation(std::exception_ptr failure);
// The HTTP status of a failure, if any.
std::optional<int> failureStatus(std::exception_ptr failure);

namespace detail {
template <class Call>
struct SentValue;
template <class T>
struct SentValue<QCoro::Task<T>>
{
    using type = T;
};
template <>
struct SentValue<QCoro::Task<void>>
{
    using type = std::monostate;
};

template <class Call, class Answer>
Job<std::optional<Answer>> sendOrTellSteps(std::function<Call()> request)
{
    std::exception_ptr failure;
    std::optional<Answer> answer;
    try {
        auto sent = request();
        if constexpr (std::is_same_v<Call, QCoro::Task<void>>) {
            co_await std::move(sent);
            answer.emplace();
        } else {
            answer.emplace(co_await std::move(sent));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!isCancellation(failure)) showNotice(failureSentence(failure), NoticeKind::Error);
        co_return std::nullopt;
    }
    co_return answer;
}
} // namespace detail

// Sends a request from a controller's job: its answer (std::monostate for none), or nothing
// after a failure, which is shown as an error notice (a cancellation says nothing).
//
//   auto sent = sendOrTell([this, id] { return _deps.disputes->take(id); });   // a QCoro::Task
//   if (!co_await std::move(sent)) co_return;
template <class Send>
[[nodiscard]] auto sendOrTell(Send send)
{
    using Call = std::invoke_result_t<Send&>;
    using Answer = typename detail::SentValue<Call>::type;
    // Held as std::function, so the job's frame holds no type local to the caller.
    return detail::sendOrTellSteps<Call, Answer>(std::function<Call()>(std::move(send)));
}

} // namespace qm
