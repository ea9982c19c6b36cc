#pragma once
// Text conversions of the host: the command line to the UTF-8 arguments that the application
// receives.
#include <string>
#include <vector>

namespace qm::host {

// UTF-16 text (or none) as UTF-8. Never fails: no text, invalid UTF-16 (an unpaired surrogate)
// and a failed conversion all give empty text.
std::string WideToUtf8(const wchar_t* text);

// The process's command-line arguments after the program's name, as UTF-8, in order. An
// argument that cannot be converted is empty text in its place; a command line that cannot be
// split gives no arguments.
std::vector<std::string> CollectCommandLineArguments();

// The same for a given command line (the first argument is the program's name).
std::vector<std::string> CollectCommandLineArguments(const wchar_t* commandLine);

} // namespace qm::host
