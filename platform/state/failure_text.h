#pragma once
// failureText: the text of a caught failure, for log records: what() of a std::exception, else
// "unknown failure". Header only, so every layer (storage too) can use it without linking.
//
//   catch (...) { qCWarning(lcBox) << "write failed:" << qm::failureText(std::current_exception()); }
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

} // namespace qm
