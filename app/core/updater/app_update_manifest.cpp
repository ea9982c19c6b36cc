#include "app/core/updater/app_update_manifest.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <limits>

namespace qm {

namespace {

using Value = rapidjson::Value;

const Value* member(const Value& object, const char* key)
{
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// Text rule: a string, trimmed; anything else gives "".
QString asString(const Value* value)
{
    if (!value || !value->IsString()) return {};
    return QString::fromUtf8(value->GetString(), static_cast<qsizetype>(value->GetStringLength())).trimmed();
}

qint64 clampedInteger(double number)
{
    const double cut = std::trunc(number);
    if (!std::isfinite(cut)) return 0;
    if (cut >= static_cast<double>(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (cut <= static_cast<double>(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(cut);
}

// Integer rule: integers as they are, other numbers cut, anything else read from its text.
qint64 asInt(const Value* value)
{
    if (!value) return 0;
    if (value->IsInt64()) return value->GetInt64();
    if (value->IsUint64()) return std::numeric_limits<qint64>::max();
    if (value->IsNumber()) return clampedInteger(value->GetDouble());
    QString text;
    if (value->IsString())
        text = QString::fromUtf8(value->GetString(), static_cast<qsizetype>(value->GetStringLength()));
    else if (value->IsBool())
        text = value->GetBool() ? QStringLiteral("true") : QStringLiteral("false");
    else
        return 0; // null, arrays and objects have no decimal text
    bool ok = false;
    const qint64 read = text.trimmed().toLongLong(&ok, 10);
    return ok ? read : 0;
}

// A platform value: an object is a release; anything else counts as an empty object.
std::optional<PlatformRelease> asRelease(const Value* value, const QString& targetName, qint64 targetCode)
{
    if (!value || !value->IsObject()) return std::nullopt;
    PlatformRelease release;
    release.downloadUrl = asString(member(*value, "downloadUrl"));
    if (release.downloadUrl.isEmpty()) return std::nullopt;
    release.versionName = asString(member(*value, "versionName"));
    if (release.versionName.isEmpty()) release.versionName = targetName;
    release.versionCode = asInt(member(*value, "versionCode"));
    if (release.versionCode == 0) release.versionCode = targetCode;
    release.sha256 = asString(member(*value, "sha256"));
    return release;
}

} // namespace

AppUpdateManifest AppUpdateManifest::fromJson(const QByteArray& json)
{
    rapidjson::Document document;
    document.Parse(json.constData(), static_cast<std::size_t>(json.size()));
    if (document.HasParseError())
        throw ManifestFormatError(std::string("The update manifest is not JSON: ") +
                                  rapidjson::GetParseError_En(document.GetParseError()));
    if (!document.IsObject()) throw ManifestFormatError("The update manifest is not a JSON object.");

    AppUpdateManifest manifest;
    manifest.targetVersionName = asString(member(document, "targetVersionName"));
    const qint64 targetCode = asInt(member(document, "targetVersionCode"));
    manifest.minSupportedVersionCode = asInt(member(document, "minSupportedVersionCode"));
    const Value* mandatory = member(document, "isMandatory");
    manifest.isMandatory = mandatory && mandatory->IsBool() && mandatory->GetBool();
    manifest.releaseNotes = asString(member(document, "releaseNotes"));
    manifest.android = asRelease(member(document, "android"), manifest.targetVersionName, targetCode);
    manifest.windows = asRelease(member(document, "windows"), manifest.targetVersionName, targetCode);
    return manifest;
}

} // namespace qm
