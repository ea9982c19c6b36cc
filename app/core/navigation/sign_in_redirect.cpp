#include "app/core/navigation/sign_in_redirect.h"

#include "app/core/navigation/routes.h"
#include "platform/state/navigator.h"

namespace qm {

void returnToSignIn(Navigator& navigator)
{
    // The session has ended: no page can stay signed in, so none is asked.
    if (!Routes::isSignedOutRoute(navigator.currentPath()))
        navigator.replaceAll(Routes::login, QVariant(), LeaveChecks::skip);
}

void returnToSignIn()
{
    if (Navigator* navigator = Navigator::instance()) returnToSignIn(*navigator);
}

} // namespace qm
