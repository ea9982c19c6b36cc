#include "platform/state/async.h"

namespace qm {

namespace {
Q_LOGGING_CATEGORY(asyncHelpersLog, "qm.async")

DetachedFailureListener& detachedFailureListener()
{
    static DetachedFailureListener listener;
    return listener;
}

bool g_tellingDetachedFailure = false;

void tellDetachedFailure(std::exception_ptr error)
{
    DetachedFailureListener& listener = detachedFailureListener();
    if (!listener || g_tellingDetachedFailure) return;
    g_tellingDetachedFailure = true;
    try {
        listener(error);
    } catch (...) {
        qCWarning(asyncHelpersLog) << "the listener of failed tasks failed itself";
    }
    g_tellingDetachedFailure = false;
}
} // namespace

void setDetachedFailureListener(DetachedFailureListener listener)
{
    detachedFailureListener() = std::move(listener);
}

TimeoutError::TimeoutError() : std::runtime_error("the operation timed out") {}

TimeoutError::TimeoutError(const std::string& what) : std::runtime_error(what) {}

Cancelled::Cancelled() : std::runtime_error("the owner has gone") {}

void ensureAlive(const Lifetime::Token& token)
{
    if (!token.alive()) throw Cancelled();
}

const QLoggingCategory& asyncLog() { return asyncHelpersLog(); }

namespace detail {

void reportDetachedFailure(const QLoggingCategory& log, const QString& what, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        // The owner went away; stopping is the expected end.
    } catch (const std::exception& failure) {
        qCWarning(log).noquote() << what << "failed:" << QString::fromUtf8(failure.what());
        tellDetachedFailure(error);
    } catch (...) {
        qCWarning(log).noquote() << what << "failed with an unknown error";
        tellDetachedFailure(error);
    }
}

} // namespace detail

} // namespace qm
