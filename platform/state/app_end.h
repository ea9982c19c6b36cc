#pragma once
// The application's end, and what may be freed only after the turn that lets it go.
//
// Nothing is freed at the end through a queued call or a deferred delete: an event still
// queued when the application object goes is deleted by Qt under its lock of the thread's
// queue, so an object freed there that posts in its turn (a deleteLater, a queued call, a timer
// stopped) waits on that lock forever and the process never ends. So:
//
//   - an object that may not be freed where it is let go (inside one of its own callbacks) goes
//     to releaseLater(), which holds it here and frees it on the loop's next turn; the queued
//     call that frees it owns nothing;
//   - once the event loop has ended and the window's content is gone, endServices() closes
//     every service of the registry while the application object is still whole, then
//     delivers every event posted on the way, deferred deletes included, until none is left.
//
//   qm::releaseLater(std::move(stream));   // inside the stream's own callback
//
//   const int code = QApplication::exec();
//   delete content;                        // the pages go first
//   qm::endServices();                     // then the services, before the application object
#include <memory>

namespace qm {

// Holds `object` until the event loop's next turn (or the application's end) and frees it then.
void releaseLater(std::shared_ptr<void> object);

// Frees at once what releaseLater() holds. What the freed objects post is delivered later.
void releaseHeldNow();

// Delivers every event posted to this thread, deferred deletes included, turn after turn until a
// turn delivers none (at most a bounded number of turns). Returns the number of events delivered.
int deliverPostedEvents();

// The application's end, after its event loop and before its application object: the
// registry's services closed (last made, first closed), what releaseLater() holds freed, and
// every posted event delivered. Safe to call more than once; the application object's own end
// runs the same steps for a process that never called it.
void endServices();

} // namespace qm
