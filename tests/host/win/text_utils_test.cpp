// The command line as the application receives it.
#include "host/win/text_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::host {
namespace {

TEST(WideToUtf8, ConvertsOrGivesEmptyText)
{
    const wchar_t unpaired[] = {L'a', 0xD800, L'b', 0};
    const wchar_t lowAlone[] = {0xDC00, 0};
    const wchar_t pair[] = {0xD83D, 0xDE00, 0}; // U+1F600
    struct Case
    {
        const wchar_t* text;
        std::string expected;
    } cases[] = {
        {nullptr, ""},
        {L"", ""},
        {L"plain", "plain"},
        {L"\u00e4", "\xC3\xA4"},
        {pair, "\xF0\x9F\x98\x80"},
        {unpaired, ""},
        {lowAlone, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WideToUtf8(c.text), c.expected) << (c.text ? c.expected : "null");
}

TEST(CollectCommandLineArguments, GivesTheArgumentsAfterTheProgramName)
{
    const wchar_t withSurrogate[] = {L'a',   L'p', L'p', L' ', L'o', L'n', L'e', L' ',
                                     0xD800, L' ', L't', L'h', L'r', L'e', L'e', 0};
    struct Case
    {
        const wchar_t* commandLine;
        std::vector<std::string> expected;
    } cases[] = {
        {L"app.exe", {}},
        {L"\"C:\\Program Files\\app\\app.exe\"", {}},
        {L"app.exe first \"second with blank\"", {"first", "second with blank"}},
        {L"app.exe \u00e4", {"\xC3\xA4"}},
        {L"app.exe quillmere://join/abc", {"quillmere://join/abc"}},
        // The unconvertible argument stays in its place as empty text.
        {withSurrogate, {"one", "", "three"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollectCommandLineArguments(c.commandLine), c.expected);
}

TEST(CollectCommandLineArguments, ReadsTheProcessCommandLine)
{
    // The test program itself runs with its own arguments; the first one is never the program.
    const std::vector<std::string> arguments = CollectCommandLineArguments();
    for (const std::string& argument : arguments)
        EXPECT_EQ(argument.find("host_win_tests.exe"), std::string::npos);
}

} // namespace
} // namespace qm::host
