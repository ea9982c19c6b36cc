#pragma once
// The binding of "/home/flash/taught/:spaceId/topic-tests/:topicTestId/review": a
// TopicTestReviewController tagged with the topic test id. The argument map may carry "test"
// (the class topic test, taken only as a FlashClassTopicTestDto) and "courseTitle" (text). The
// taught-topics controller is handed over only when a test came, one is registered for the
// route's space and it shows that space; otherwise the review only reads.
#include "platform/state/binding.h"

namespace qm {

class TopicTestReviewBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
