#pragma once
// Logging category of the storage layer: "qm.storage".
//
// Everything in platform/storage logs through qmStorageLog(): file problems of the
// key-value boxes (always with the file's path) and secure-store failures (with the
// entry's key, never its value).
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(qmStorageLog)
