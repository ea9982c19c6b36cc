#include "host/win/text_utils.h"
#include "host/win/win32_headers.h"

#include <shellapi.h>

#include <cwchar>

namespace qm::host {

std::string WideToUtf8(const wchar_t* text)
{
    if (!text) return {};
    // The size including the terminator; zero when the text holds invalid UTF-16.
    const int size =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    const int length = size - 1;
    if (size == 0 || length <= 0) return {};
    std::string converted(static_cast<std::size_t>(length), '\0');
    const int written =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(std::wcslen(text)),
                            converted.data(), length, nullptr, nullptr);
    if (written == 0) return {};
    converted.resize(static_cast<std::size_t>(written));
    return converted;
}

std::vector<std::string> CollectCommandLineArguments(const wchar_t* commandLine)
{
    int count = 0;
    wchar_t** split = commandLine ? CommandLineToArgvW(commandLine, &count) : nullptr;
    if (!split) return {};
    std::vector<std::string> arguments;
    arguments.reserve(count > 1 ? static_cast<std::size_t>(count - 1) : 0);
    // Every argument keeps its position, even one that converts to empty text.
    for (int i = 1; i < count; ++i)
        arguments.push_back(WideToUtf8(split[i]));
    LocalFree(split);
    return arguments;
}

std::vector<std::string> CollectCommandLineArguments()
{
    return CollectCommandLineArguments(GetCommandLineW());
}

} // namespace qm::host
