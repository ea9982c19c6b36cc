#include "app/core/updater/package_info.h"

#include "app/app_config.h"

#include <exception>

namespace qm {

PackageInfo PackageInfo::ofThisBuild()
{
    PackageInfo info{QString::fromUtf8(config::versionName).trimmed(),
                     QString::fromUtf8(config::buildNumber).trimmed()};
    if (info.versionName.isEmpty() || info.buildNumber.isEmpty())
        throw PackageInfoError("This build carries no version name or build number.");
    return info;
}

QCoro::Task<PackageInfo> PackageInfo::read() { co_return ofThisBuild(); }

QString installedVersionText(const PackageInfo& info)
{
    return info.versionName + QStringLiteral(" (") + info.buildNumber + QStringLiteral(")");
}

QCoro::Task<QString> releaseName(PackageInfoReader reader)
{
    QString name = QStringLiteral("quillmere@unknown");
    try {
        if (reader) {
            const PackageInfo info = co_await reader();
            name = QStringLiteral("quillmere@") + info.versionName + QStringLiteral("+") + info.buildNumber;
        }
    } catch (...) {
        // Unreadable package information names the release "unknown".
    }
    co_return name;
}

QCoro::Task<QString> releaseName() { return releaseName(PackageInfoReader(&PackageInfo::read)); }

} // namespace qm
