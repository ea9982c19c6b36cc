#include "platform/state/async.h"

namespace qm {

namespace {
Q_LOGGING_CATEGORY(asyncHelpersLog, "qm.async")
} // namespace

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
    } catch (...) {
        qCWarning(log).noquote() << what << "failed with an unknown error";
    }
}

} // namespace detail

} // namespace qm
