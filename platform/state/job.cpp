#include "platform/state/job.h"

#include <algorithm>

namespace qm {

namespace detail {

void destroyJob(const std::shared_ptr<JobRecord>& record)
{
    auto held = record; // the caller's copy may live in the frame destroyed below
    if (held->finished) return;
    held->finished = true;
    held->cancelled = true;
    held->running = false;
    auto root = std::exchange(held->root, {});
    if (auto set = held->set.lock()) set->remove(held.get());
    if (root) root.destroy();
}

void finishJob(const std::shared_ptr<JobRecord>& record, std::exception_ptr failure)
{
    auto held = record;
    if (auto set = held->set.lock()) set->remove(held.get());
    if (failure) reportDetachedFailure(*held->log, held->what, failure);
}

void JobSet::add(std::shared_ptr<JobRecord> record) { _records.push_back(std::move(record)); }

void JobSet::remove(const JobRecord* record)
{
    _records.erase(
        std::remove_if(_records.begin(), _records.end(),
                       [record](const std::shared_ptr<JobRecord>& r) { return r.get() == record; }),
        _records.end());
}

void JobSet::close()
{
    _closed = true;
    // Destroying a job may run destructors that touch this set; work on a copy.
    auto records = std::move(_records);
    _records.clear();
    for (const auto& record : records) {
        if (record->finished) continue;
        if (record->running) {
            record->cancelled = true; // destroyed at its next co_await
        } else {
            destroyJob(record);
        }
    }
}

} // namespace detail

JobScope::JobScope() : _set(std::make_shared<detail::JobSet>()) {}

JobScope::~JobScope() { close(); }

void JobScope::close() { _set->close(); }

bool JobScope::closed() const { return _set->closed(); }

std::size_t JobScope::active() const { return _set->size(); }

} // namespace qm
