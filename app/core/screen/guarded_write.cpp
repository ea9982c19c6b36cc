#include "app/core/screen/guarded_write.h"

namespace qm {

Job<> guardedWrite(Rx<bool>* busy, Job<bool> step, std::function<void()> done,
                   std::function<void(std::exception_ptr)> failed)
{
    try {
        const bool sent = co_await std::move(step);
        busy->set(false);
        if (sent && done) done();
        co_return;
    } catch (...) {
        if (failed) failed(std::current_exception());
    }
    busy->set(false);
}

} // namespace qm
