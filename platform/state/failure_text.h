#pragma once
// failureText: the text of a caught failure, for log records: what() of a std::exception, else
// "unknown failure". Header only, so every layer (storage too) can use it without linking.
//
//   catch (...) { qCWarning(lcBox) << "write failed:" << qm::failureText(std::current_exception()); }
//
// logFailure: the same record from inside a coroutine, where Qt's logging macros must not stand
// (docs/coroutines.md):
//
//   catch (const std::exception& error) { qm::logFailure(lcChat(), QtWarningMsg, "save failed:", error.what()); }
#include <QDebug>
#include <QLoggingCategory>
#include <QString>

#include <exception>

namespace qm {

inline QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

// Logs `what`, then `detail` when given, in `log` at `level`. A plain function, so a coroutine can
// log through it: the logging macros in a coroutine body put a type of Qt's anonymous namespace into
// the coroutine's frame, which g++ reports (-Wsubobject-linkage).
inline void logFailure(const QLoggingCategory& log, QtMsgType level, const char* what,
                       const char* detail = nullptr)
{
    if (!log.isEnabled(level)) return;
    const QMessageLogger logger(nullptr, 0, nullptr, log.categoryName());
    QDebug line = level == QtDebugMsg      ? logger.debug()
                  : level == QtInfoMsg     ? logger.info()
                  : level == QtCriticalMsg ? logger.critical()
                                           : logger.warning();
    line << what;
    if (detail) line << detail;
}

} // namespace qm
