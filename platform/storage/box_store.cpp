#include "platform/storage/box_store.h"

#include <utility>
#include <vector>

namespace qm {

BoxStore::BoxStore(QString folder)
    : m_folder(std::move(folder))
{
}

BoxStore::~BoxStore() = default;

KeyValueBox& BoxStore::open(const QString& name)
{
    if (KeyValueBox* box = find(name)) return *box;
    auto box = KeyValueBox::open(m_folder, name);
    if (m_reporter) box->setFailureReporter(m_reporter);
    KeyValueBox& result = *box;
    m_boxes.emplace(name, std::move(box));
    return result;
}

KeyValueBox* BoxStore::find(const QString& name) const
{
    const auto it = m_boxes.find(name);
    return it == m_boxes.end() ? nullptr : it->second.get();
}

QStringList BoxStore::openNames() const
{
    QStringList names;
    for (const auto& entry : m_boxes) names.append(entry.first);
    return names;
}

void BoxStore::setFailureReporter(KeyValueBox::FailureReporter reporter)
{
    m_reporter = std::move(reporter);
    for (auto& entry : m_boxes) entry.second->setFailureReporter(m_reporter);
}

QCoro::Task<> BoxStore::flushAll()
{
    std::vector<QCoro::Task<>> flushes;
    for (auto& entry : m_boxes) flushes.push_back(entry.second->flush());
    for (auto& flush : flushes) co_await flush;
}

} // namespace qm
