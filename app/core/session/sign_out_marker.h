#pragma once
// SignOutMarker: the key-value flag that marks a sign-out begun and not yet finished.
//
//     qm::SignOutMarker marker(boxStore.defaultBox());
//     co_await marker.set();            // at the start of a sign-out
//     ... delete the tokens ...
//     co_await marker.clear();          // once the tokens are confirmed deleted
//     if (marker.isPending()) ...       // at start-up: an interrupted sign-out to finish
//
// The flag lives under "auth_sign_out_pending" in the default box, written through
// StorageWrites, so it survives a restart between set() and clear(). The box must outlive the
// marker.
#include "platform/storage/key_value_box.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace qm {

class SignOutMarker
{
public:
    static inline const QString key = QStringLiteral("auth_sign_out_pending");

    explicit SignOutMarker(KeyValueBox& defaultBox);

    // The stored boolean; false when absent (or not a boolean).
    bool isPending() const;
    // Stores true.
    [[nodiscard]] QCoro::Task<> set();
    // Removes the flag.
    [[nodiscard]] QCoro::Task<> clear();

private:
    KeyValueBox& _box;
};

} // namespace qm
