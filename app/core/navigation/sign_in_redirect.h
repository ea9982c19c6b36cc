#pragma once
// The way back to the sign-in page when the session ends without the user asking (the HTTP
// client gets it as its navigation callback and knows no route itself): the whole stack is
// replaced by "/login", unless a page a signed-out user may see is showing (a review session
// opened from a link stays).
namespace qm {

class Navigator;

void returnToSignIn(Navigator& navigator);
// The same on the installed navigator; nothing without one.
void returnToSignIn();

} // namespace qm
