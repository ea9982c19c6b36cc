#pragma once
// NetworkStatusService: the observable offline state that the offline banner shows.
//
//   qm::NetworkStatusService status;
//   status.servingSavedCopy().subscribe(lifetime, [](bool offline) { banner->setVisible(offline); });
//   status.markServedFromStaleCache(std::chrono::minutes(12));   // the cache hook, offline
//   status.markOnline();                                        // the cache hook, next answer
//
// servingSavedCopy is true while the last request that failed for want of a connection was
// answered (or, under the refresh policy, stood in for) by a saved copy; savedCopyAge is that
// copy's age, set before servingSavedCopy turns true so a listener of the flag reads the age.
// The next answer from the server turns both off. Only the cache hook calls the mark methods;
// everybody else reads and subscribes. UI thread only.
#include "platform/state/rx.h"

#include <chrono>
#include <optional>

namespace qm {

class NetworkStatusService
{
public:
    NetworkStatusService() = default;

    Rx<bool>& servingSavedCopy() { return _servingSavedCopy; }
    Rx<std::optional<std::chrono::milliseconds>>& savedCopyAge() { return _savedCopyAge; }

    // Sets the age, then turns servingSavedCopy on.
    void markServedFromStaleCache(std::chrono::milliseconds age);
    // When servingSavedCopy is on: turns it off and forgets the age. Otherwise nothing.
    void markOnline();

private:
    Rx<bool> _servingSavedCopy{false};
    Rx<std::optional<std::chrono::milliseconds>> _savedCopyAge{std::nullopt};
};

} // namespace qm
