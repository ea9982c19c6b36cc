#include "app/core/navigation/sign_in_redirect.h"

#include "app/core/navigation/routes.h"
#include "platform/state/navigator.h"

namespace qm {

void returnToSignIn(Navigator& navigator)
{
    if (!Routes::isSignedOutRoute(navigator.currentPath())) navigator.replaceAll(Routes::login);
}

void returnToSignIn()
{
    if (Navigator* navigator = Navigator::instance()) returnToSignIn(*navigator);
}

} // namespace qm
