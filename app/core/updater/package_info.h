#pragma once
// PackageInfo: the installed build's version name and build number, fixed when the build was
// configured (QM_VERSION_NAME, QM_BUILD_NUMBER), and the names made from them.
//
//   auto info = co_await qm::PackageInfo::read();          // throws PackageInfoError
//   QString release = co_await qm::releaseName();          // "quillmere@1.4.0+57"
//   QString text = qm::installedVersionText(info);         // "1.4.0 (57)"
//
// A reader is injectable (PackageInfoReader) so services and tests decide what is installed.
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <stdexcept>

namespace qm {

class PackageInfoError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct PackageInfo
{
    QString versionName;
    QString buildNumber;

    // The values of this build; throws PackageInfoError when either is empty.
    static PackageInfo ofThisBuild();
    // ofThisBuild() as a task.
    [[nodiscard]] static QCoro::Task<PackageInfo> read();
};

using PackageInfoReader = std::function<QCoro::Task<PackageInfo>()>;

// version name, " (", build number, ")".
QString installedVersionText(const PackageInfo& info);

// The release name that crash reports carry: "quillmere@" version name "+" build number, or
// "quillmere@unknown" when the reader fails in any way. Never fails.
[[nodiscard]] QCoro::Task<QString> releaseName(PackageInfoReader reader);
[[nodiscard]] QCoro::Task<QString> releaseName();

} // namespace qm
