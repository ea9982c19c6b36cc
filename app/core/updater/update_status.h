#pragma once
// UpdateStatus: where an update check or an update stands (UpdateService.status).
//
//   idle -> checking -> upToDate | available | mandatory
//   downloadAndInstall: downloading -> verifying -> installing -> (the process ends) | failed
//
// Screens that check for updates show the update prompt for `available` and `mandatory`.
#include <QString>

namespace qm {

enum class UpdateStatus {
    idle,
    checking,
    upToDate,
    available,
    mandatory,
    downloading,
    verifying,
    installing,
    failed,
};

// "UpdateStatus." followed by the value's name ("UpdateStatus.upToDate").
QString toString(UpdateStatus status);

// Whether a download, its verification or the installer's start is under way.
bool isBusy(UpdateStatus status);

} // namespace qm
