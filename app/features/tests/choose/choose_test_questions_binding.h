#pragma once
// The binding of "/home/choose-test-questions": lazily, a ChooseTestQuestionsController over the
// route's argument, which must be a CuratedTestDraft (anything else is a programming error: the
// binding throws and the unknown-link page opens), and the registered test service.
#include "platform/state/binding.h"

namespace qm {

class ChooseTestQuestionsBinding : public Binding
{
public:
    void dependencies(const RouteContext& route) override;
};

} // namespace qm
