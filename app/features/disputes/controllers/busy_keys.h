#pragma once
// BusyKeys: the actions under way on a screen, each under a key (usually an item's id and the
// action), so a button is off while its request runs and a second click sends nothing.
//
//   if (!busy.begin(id)) co_return;       // already running
//   ... co_await the request ...
//   busy.end(id);
//   qm::bindEnabled(button, [c, id] { return !c->busy.has(id); });
#include "platform/state/rx.h"

#include <QSet>
#include <QString>

#include <exception>
#include <optional>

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

} // namespace qm
