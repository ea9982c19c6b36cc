#include "app/core/session/sign_out_marker.h"

#include "app/core/session/storage_writes.h"

namespace qm {

SignOutMarker::SignOutMarker(KeyValueBox& defaultBox) : _box(defaultBox) {}

bool SignOutMarker::isPending() const { return _box.get(key).toBool(false); }

QCoro::Task<> SignOutMarker::set() { return StorageWrites::write(_box, key, true); }

QCoro::Task<> SignOutMarker::clear() { return StorageWrites::remove(_box, key); }

} // namespace qm
