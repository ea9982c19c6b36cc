#include "app/core/local_db/sql_worker.h"

#include "platform/state/thread_start.h"

namespace qm {

SqlWorker::SqlWorker(Opener opener) : _opener(std::move(opener)), _context(std::make_unique<QObject>()) {}

SqlWorker::~SqlWorker()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void SqlWorker::post(Job job, std::function<void()> done)
{
    {
        std::lock_guard lock(_mutex);
        _jobs.emplace_back(std::move(job), std::move(done));
        // The thread starts with the first job: a database nothing asks for costs no thread.
        if (!_thread.joinable()) _thread = std::thread([this] { loop(); });
    }
    _wake.notify_one();
}

void SqlWorker::loop()
{
    ThreadStart::run();
    for (;;) {
        std::pair<Job, std::function<void()>> next;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            if (_jobs.empty()) break;
            next = std::move(_jobs.front());
            _jobs.pop_front();
        }
        std::exception_ptr openFailure;
        if (!_opened) {
            try {
                _opener(_connection);
                _opened = true;
            } catch (...) {
                _connection.close();
                openFailure = std::current_exception();
            }
        }
        next.first(_connection, openFailure);
        if (next.second)
            QMetaObject::invokeMethod(_context.get(), std::move(next.second), Qt::QueuedConnection);
    }
    _connection.close();
}

} // namespace qm
