#include "platform/state/lifetime.h"

namespace qm {

Lifetime::Lifetime() : _alive(std::make_shared<bool>(true)) {}

Lifetime::~Lifetime() { end(); }

void Lifetime::add(Disposer disposer)
{
    if (!disposer) return;
    if (!*_alive) {
        disposer();
        return;
    }
    _disposers.push_back(std::move(disposer));
}

void Lifetime::end()
{
    if (!*_alive) return;
    *_alive = false;
    auto disposers = std::move(_disposers);
    _disposers.clear();
    for (auto it = disposers.rbegin(); it != disposers.rend(); ++it)
        (*it)();
}

} // namespace qm
