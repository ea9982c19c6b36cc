// Demo data: avatars, avatar pictures and their moderation queue.
#include "demo_data.h"
#include "fake_service.h"

namespace qm::test {

void installAvatarsDemo(FakeService& service) { (void)service; }

} // namespace qm::test
