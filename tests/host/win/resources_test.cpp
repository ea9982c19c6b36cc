// The program's resources read back from the built app.exe.
#include "tests/host/win/test_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::host {
namespace {

std::wstring StringValue(std::vector<char>& block, const wchar_t* name)
{
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) return {};
    return std::wstring(static_cast<const wchar_t*>(value));
}

TEST(Resources, VersionBlock)
{
    const std::wstring program = testing::BuiltProgramFolder() + L"\\app.exe";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, block.data()));

    EXPECT_EQ(StringValue(block, L"FileVersion"), L"2.3.1+113");
    EXPECT_EQ(StringValue(block, L"ProductVersion"), L"2.3.1+113");
    EXPECT_EQ(StringValue(block, L"ProductName"), L"app");
    EXPECT_EQ(StringValue(block, L"InternalName"), L"app");
    EXPECT_EQ(StringValue(block, L"FileDescription"), L"app");
    EXPECT_EQ(StringValue(block, L"OriginalFilename"), L"app.exe");

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, (2u << 16) | 3u);
    EXPECT_EQ(fixed->dwFileVersionLS, (1u << 16) | 113u);
    EXPECT_EQ(fixed->dwProductVersionMS, (2u << 16) | 3u);
    EXPECT_EQ(fixed->dwProductVersionLS, (1u << 16) | 113u);

    struct Translation
    {
        WORD language;
        WORD codePage;
    }* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_GE(length, sizeof(Translation));
    EXPECT_EQ(translation->language, 0x0409);
    EXPECT_EQ(translation->codePage, 1252);
}

TEST(Resources, ManifestAndIcon)
{
    const std::wstring program = testing::BuiltProgramFolder() + L"\\app.exe";
    HMODULE module =
        LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);

    HRSRC manifestResource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
    ASSERT_NE(manifestResource, nullptr);
    const DWORD manifestSize = SizeofResource(module, manifestResource);
    const char* manifestData = static_cast<const char*>(LockResource(LoadResource(module, manifestResource)));
    ASSERT_NE(manifestData, nullptr);
    const std::string manifest(manifestData, manifestSize);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("uiAccess=\"false\""), std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2<"), std::string::npos);
    for (const char* os :
         {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
          "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        EXPECT_NE(manifest.find(os), std::string::npos) << os;

    // Icon group 101 with its seven sizes.
    HRSRC iconGroup = FindResourceW(module, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(iconGroup, nullptr);
    const auto* group = static_cast<const WORD*>(LockResource(LoadResource(module, iconGroup)));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group[1], 1); // icons
    EXPECT_EQ(group[2], 7); // entries
    FreeLibrary(module);
}

} // namespace
} // namespace qm::host
