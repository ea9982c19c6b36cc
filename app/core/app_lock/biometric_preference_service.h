#pragma once
// BiometricPreferenceService: whether the user opens the application with the biometric check
// instead of the password, and whether the user was already asked. Kept in the default box;
// persists across runs and sign-outs.
//
//   qm::BiometricPreferenceService prefs(boxStore.defaultBox());
//   if (!prefs.hasBeenPrompted()) { ...; co_await prefs.markPrompted(); }
//   co_await prefs.setEnabled(true);
//
// Writes go through StorageWrites and complete when on disk. A missing (or non-boolean) value
// reads as false. The box must outlive the service.
#include "platform/storage/key_value_box.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace qm {

class BiometricPreferenceService
{
public:
    static inline const QString enabledKey = QStringLiteral("biometric_unlock_enabled");
    static inline const QString promptedKey = QStringLiteral("biometric_unlock_prompted");

    explicit BiometricPreferenceService(KeyValueBox& defaultBox);
    virtual ~BiometricPreferenceService() = default;

    virtual bool isEnabled() const;
    [[nodiscard]] virtual QCoro::Task<> setEnabled(bool enabled);
    virtual bool hasBeenPrompted() const;
    [[nodiscard]] virtual QCoro::Task<> markPrompted();

private:
    KeyValueBox& _box;
};

} // namespace qm
