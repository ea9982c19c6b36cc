#include "platform/storage/box_store.h"

#include <utility>
#include <vector>

namespace qm {

BoxStore::BoxStore(QString folder) : _folder(std::move(folder)) {}

BoxStore::~BoxStore() = default;

KeyValueBox& BoxStore::open(const QString& name)
{
    if (KeyValueBox* box = find(name)) return *box;
    auto box = KeyValueBox::open(_folder, name);
    if (_reporter) box->setFailureReporter(_reporter);
    KeyValueBox& result = *box;
    _boxes.emplace(name, std::move(box));
    return result;
}

KeyValueBox* BoxStore::find(const QString& name) const
{
    const auto it = _boxes.find(name);
    return it == _boxes.end() ? nullptr : it->second.get();
}

QStringList BoxStore::openNames() const
{
    QStringList names;
    for (const auto& entry : _boxes)
        names.append(entry.first);
    return names;
}

void BoxStore::setFailureReporter(KeyValueBox::FailureReporter reporter)
{
    _reporter = std::move(reporter);
    for (auto& entry : _boxes)
        entry.second->setFailureReporter(_reporter);
}

QCoro::Task<> BoxStore::flushAll()
{
    std::vector<QCoro::Task<>> flushes;
    for (auto& entry : _boxes)
        flushes.push_back(entry.second->flush());
    for (auto& flush : flushes)
        co_await flush;
}

} // namespace qm
