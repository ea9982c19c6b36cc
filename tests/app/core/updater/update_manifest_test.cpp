// Reading the update manifest: the lenient text, integer and platform rules.
#include "app/core/updater/app_update_manifest.h"
#include "app/core/updater/update_status.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

namespace {

using qm::AppUpdateManifest;

struct VersionCodeCase
{
    const char* json; // the "versionCode" value as JSON text, or nullptr for a missing key
    qint64 expected;
};

class ManifestVersionCodeTest : public ::testing::TestWithParam<VersionCodeCase>
{};

TEST_P(ManifestVersionCodeTest, ReadsTheIntegerRule)
{
    const VersionCodeCase& c = GetParam();
    QByteArray windows = R"({"downloadUrl":"https://dl.example/q.exe")";
    if (c.json) windows += QByteArray(R"(,"versionCode":)") + c.json;
    windows += "}";
    // targetVersionCode 7 is the fallback of a release whose code reads as 0.
    const auto manifest = AppUpdateManifest::fromJson(R"({"targetVersionCode":7,"windows":)" + windows + "}");
    ASSERT_TRUE(manifest.windows);
    EXPECT_EQ(manifest.windows->versionCode, c.expected) << (c.json ? c.json : "(missing)");
}

INSTANTIATE_TEST_SUITE_P(Values, ManifestVersionCodeTest,
                         ::testing::Values(VersionCodeCase{"42", 42}, VersionCodeCase{"42.0", 42},
                                           VersionCodeCase{"42.9", 42}, VersionCodeCase{R"("42")", 42},
                                           VersionCodeCase{R"(" 42 ")", 42}, VersionCodeCase{R"("4x2")", 7},
                                           VersionCodeCase{R"("42.0")", 7}, VersionCodeCase{"true", 7},
                                           VersionCodeCase{"null", 7}, VersionCodeCase{"[42]", 7},
                                           VersionCodeCase{"0", 7}, VersionCodeCase{nullptr, 7},
                                           VersionCodeCase{"-3", -3},
                                           VersionCodeCase{"1e30", 9223372036854775807LL}));

TEST(UpdateManifestTest, ReadsEveryFieldWithTheTextRule)
{
    const auto manifest = AppUpdateManifest::fromJson(R"({
        "targetVersionName": "  2.1.0 ", "targetVersionCode": 210, "minSupportedVersionCode": "200",
        "isMandatory": true, "releaseNotes": " Faster sync. \n", "extra": {"ignored": 1},
        "windows": {"downloadUrl": " https://dl.example/q.exe ", "versionName": "2.1.0-win",
                    "versionCode": 211, "sha256": " ABCDEF "},
        "android": {"downloadUrl": "https://dl.example/q.apk"}})");
    EXPECT_EQ(manifest.targetVersionName, "2.1.0");
    EXPECT_EQ(manifest.minSupportedVersionCode, 200);
    EXPECT_TRUE(manifest.isMandatory);
    EXPECT_EQ(manifest.releaseNotes, "Faster sync.");
    ASSERT_TRUE(manifest.windows);
    EXPECT_EQ(*manifest.windows,
              (qm::PlatformRelease{"2.1.0-win", 211, "https://dl.example/q.exe", "ABCDEF"}));
    // Missing name and code come from the manifest's target values.
    ASSERT_TRUE(manifest.android);
    EXPECT_EQ(*manifest.android, (qm::PlatformRelease{"2.1.0", 210, "https://dl.example/q.apk", ""}));
}

TEST(UpdateManifestTest, OnlyTheBooleanTrueIsMandatory)
{
    for (const char* value : {R"("true")", "1", "null", "false"}) {
        const auto manifest = AppUpdateManifest::fromJson(QByteArray(R"({"isMandatory":)") + value + "}");
        EXPECT_FALSE(manifest.isMandatory) << value;
    }
}

TEST(UpdateManifestTest, APlatformWithoutADownloadAddressHasNoRelease)
{
    for (const char* windows : {R"({"downloadUrl":""})", R"({"downloadUrl":"   "})", R"({"versionCode":5})",
                                R"({"downloadUrl":42})", R"("https://dl.example/q.exe")", "[1]", "null"}) {
        const auto manifest =
            AppUpdateManifest::fromJson(QByteArray(R"({"targetVersionName":"2","windows":)") + windows + "}");
        EXPECT_FALSE(manifest.windows) << windows;
    }
    EXPECT_FALSE(AppUpdateManifest::fromJson("{}").windows);
    EXPECT_FALSE(AppUpdateManifest::fromJson("{}").android);
}

TEST(UpdateManifestTest, WrongTypesReadAsEmptyText)
{
    const auto manifest = AppUpdateManifest::fromJson(R"({"targetVersionName":2,"releaseNotes":["a"]})");
    EXPECT_EQ(manifest.targetVersionName, "");
    EXPECT_EQ(manifest.releaseNotes, "");
}

TEST(UpdateManifestTest, RefusesWhatIsNotAJsonObject)
{
    for (const char* body : {"[]", "\"text\"", "42", "<html></html>", "{\"a\":"}) {
        EXPECT_THROW(AppUpdateManifest::fromJson(body), qm::ManifestFormatError) << body;
    }
}

TEST(UpdateStatusTest, TextFormNamesTheValue)
{
    EXPECT_EQ(qm::toString(qm::UpdateStatus::upToDate), "UpdateStatus.upToDate");
    EXPECT_EQ(qm::toString(qm::UpdateStatus::failed), "UpdateStatus.failed");
    EXPECT_EQ(qm::toString(qm::UpdateStatus::idle), "UpdateStatus.idle");
}

} // namespace
