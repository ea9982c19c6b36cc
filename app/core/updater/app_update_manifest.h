#pragma once
// The update manifest the service publishes at "/api/v1/app/update-manifest": per platform the
// newest installer (address, version, SHA-256 digest) and the oldest build still allowed to run.
//
//   qm::AppUpdateManifest manifest = qm::AppUpdateManifest::fromJson(body);   // throws when not
//   if (manifest.windows && installedBuild < manifest.windows->versionCode) ...  // a JSON object
//
// The manifest is read leniently, key by key:
//   text      a JSON string, trimmed at both ends; anything else (or a missing key) is "".
//   integer   an integer as it is; another number cut to its integer part; any other value
//             written as text and read as a decimal integer; 0 when that fails or is missing.
//   flag      "isMandatory" is true only for the JSON boolean true.
//   platform  "android" / "windows": an object read as a release; any other value counts as an
//             empty object. A release whose "downloadUrl" is empty (or a missing key) is none.
//             An empty "versionName" takes the manifest's "targetVersionName", a "versionCode"
//             of 0 takes "targetVersionCode" (which is used for nothing else).
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <stdexcept>

namespace qm {

struct PlatformRelease
{
    QString versionName;
    qint64 versionCode = 0;
    QString downloadUrl; // never empty
    QString sha256;      // hexadecimal, any letter case; may be empty

    friend bool operator==(const PlatformRelease&, const PlatformRelease&) = default;
};

struct AppUpdateManifest
{
    QString targetVersionName;
    qint64 minSupportedVersionCode = 0;
    bool isMandatory = false;
    QString releaseNotes;
    std::optional<PlatformRelease> android;
    std::optional<PlatformRelease> windows;

    friend bool operator==(const AppUpdateManifest&, const AppUpdateManifest&) = default;

    // Reads the JSON text of a manifest; throws ManifestFormatError when it is not a JSON object.
    static AppUpdateManifest fromJson(const QByteArray& json);
};

class ManifestFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace qm
