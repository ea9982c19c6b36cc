#include "platform/storage/secure_store.h"

namespace qm {

SecureStoreError::SecureStoreError(Kind kind, QString message)
    : std::runtime_error(message.toStdString()), _kind(kind), _message(std::move(message))
{}

QString secureStoreErrorKindName(SecureStoreError::Kind kind)
{
    switch (kind) {
    case SecureStoreError::Kind::Unavailable:
        return QStringLiteral("unavailable");
    case SecureStoreError::Kind::AccessDenied:
        return QStringLiteral("access denied");
    case SecureStoreError::Kind::Corrupt:
        return QStringLiteral("corrupt");
    case SecureStoreError::Kind::TooLarge:
        return QStringLiteral("too large");
    case SecureStoreError::Kind::Failed:
        return QStringLiteral("failed");
    }
    return QStringLiteral("failed");
}

void SecureStore::setPrompting(bool prompting)
{
    if (_prompting == prompting) return;
    _prompting = prompting;
    if (_promptWatcher) _promptWatcher(prompting);
}

} // namespace qm
