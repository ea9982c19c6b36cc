#include "app/core/updater/update_status.h"

namespace qm {

QString toString(UpdateStatus status)
{
    const char* name = "idle";
    switch (status) {
    case UpdateStatus::idle:
        name = "idle";
        break;
    case UpdateStatus::checking:
        name = "checking";
        break;
    case UpdateStatus::upToDate:
        name = "upToDate";
        break;
    case UpdateStatus::available:
        name = "available";
        break;
    case UpdateStatus::mandatory:
        name = "mandatory";
        break;
    case UpdateStatus::downloading:
        name = "downloading";
        break;
    case UpdateStatus::verifying:
        name = "verifying";
        break;
    case UpdateStatus::installing:
        name = "installing";
        break;
    case UpdateStatus::failed:
        name = "failed";
        break;
    }
    return QStringLiteral("UpdateStatus.") + QLatin1String(name);
}

bool isBusy(UpdateStatus status)
{
    return status == UpdateStatus::downloading || status == UpdateStatus::verifying ||
           status == UpdateStatus::installing;
}

} // namespace qm
