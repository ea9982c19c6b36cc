#pragma once
// SessionCheckAhead: the start's session check, begun as soon as the services exist, so the
// secure store's read runs while the splash is made and first painted instead of after its first
// frame. The splash's decision takes its answer; the store is read once for both.
//
//   registry.put(std::make_shared<qm::SessionCheckAhead>(auth->hasSession()), {}, /*permanent=*/true);
//   const bool signedIn = co_await ahead->take([auth] { return auth->hasSession(); });
//
// take() gives the early check's answer (or rethrows its failure) the first time, waiting for it
// when it has not finished; every later call runs `fresh`, since the session may have changed
// since the start. UI thread only.
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace qm {

namespace detail {
template <class T>
class Outcome;
}

class SessionCheckAhead
{
public:
    // `check` is running already (tasks start at once); its answer is kept until taken.
    explicit SessionCheckAhead(QCoro::Task<bool> check);
    ~SessionCheckAhead();
    SessionCheckAhead(const SessionCheckAhead&) = delete;
    SessionCheckAhead& operator=(const SessionCheckAhead&) = delete;

    [[nodiscard]] QCoro::Task<bool> take(std::function<QCoro::Task<bool>()> fresh);

private:
    std::shared_ptr<detail::Outcome<bool>> _early; // null once taken
};

} // namespace qm
