#pragma once
// Failures of the key-value boxes.
//
//   StorageError      a file could not be written (or its folder created); path() names
//                     the file or folder, message() says what went wrong. The change is
//                     still in memory; the next write of the box tries again.
//   BackupWriteError  the main file was written, only its backup copy (`<name>.box.bak`)
//                     was not. Derives from StorageError, so a caller that treats a
//                     missing backup copy as harmless can catch it first and go on:
//
//     try {
//         co_await box.put(QStringLiteral("textScale"), 1.2);
//     } catch (const qm::BackupWriteError&) {
//         // the main file holds the change; the backup catches up on the next write
//     }
//
// Both are thrown by the tasks that KeyValueBox's writes return.
#include <QString>

#include <stdexcept>

namespace qm {

class StorageError : public std::runtime_error
{
public:
    StorageError(QString path, QString message);

    // The file or folder the failure is about.
    const QString& path() const noexcept { return _path; }
    // What went wrong, without the path.
    const QString& message() const noexcept { return _message; }

private:
    QString _path;
    QString _message;
};

class BackupWriteError : public StorageError
{
public:
    using StorageError::StorageError;
};

} // namespace qm
