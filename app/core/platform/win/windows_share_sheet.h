#pragma once
// The system share sheet on Windows: the table of SystemShareSheetBackend filled with
// DataTransferManager's calls for a window (C++/WinRT). Built only on Windows; the logic (the
// files written, the window, the fallback to the share dialog) sits in the portable backend.
#include "app/core/platform/system_share_sheet.h"

namespace qm {

ShareSheetFunctions windowsShareSheetFunctions();

} // namespace qm
