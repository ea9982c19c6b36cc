#include "app/features/tests/choose/test_created_navigation.h"

#include "app/core/navigation/routes.h"
#include "platform/state/navigator.h"

namespace qm {

namespace {

bool creationPage(const Navigator::PageInfo& page)
{
    return page.pattern == Routes::testCreate || page.pattern == Routes::chooseTestQuestions;
}

} // namespace

void replaceCreationPagesWith(Navigator* navigator, const QString& path)
{
    if (!navigator) return;
    const auto pages = navigator->stack();
    int creationOnTop = 0;
    for (auto it = pages.rbegin(); it != pages.rend() && creationPage(*it); ++it)
        ++creationOnTop;
    if (creationOnTop == 0) {
        navigator->push(path);
        return;
    }
    int toPop = creationOnTop - 1;
    if (toPop > 0) navigator->popUntil([&toPop](const Navigator::PageInfo&) { return toPop-- <= 0; });
    navigator->replace(path);
}

} // namespace qm
