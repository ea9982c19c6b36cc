#include "platform/storage/storage_error.h"

#include "platform/storage/storage_log.h"

Q_LOGGING_CATEGORY(qmStorageLog, "qm.storage")

namespace qm {

StorageError::StorageError(QString path, QString message)
    : std::runtime_error(QString(message + QStringLiteral(" (") + path + QStringLiteral(")")).toStdString()),
                         _path(std::move(path)), _message(std::move(message))
{}

} // namespace qm
