// Windows only (excluded from other builds): a thin shell over the share sheet of
// Windows.ApplicationModel.DataTransfer for a desktop window (IDataTransferManagerInterop).
#include "app/core/platform/win/windows_share_sheet.h"

#include <windows.h>

#include <shobjidl_core.h>
#include <winrt/Windows.ApplicationModel.DataTransfer.h>
#include <winrt/Windows.Foundation.Collections.h>
#include <winrt/Windows.Foundation.h>
#include <winrt/Windows.Storage.h>

#include <map>
#include <memory>
#include <vector>

namespace qm {

namespace {

using winrt::Windows::ApplicationModel::DataTransfer::DataPackage;
using winrt::Windows::ApplicationModel::DataTransfer::DataRequest;
using winrt::Windows::ApplicationModel::DataTransfer::DataRequestedEventArgs;
using winrt::Windows::ApplicationModel::DataTransfer::DataTransferManager;
using winrt::Windows::Storage::IStorageItem;
using winrt::Windows::Storage::StorageFile;

struct RegisteredWindow
{
    DataTransferManager manager{nullptr};
    winrt::event_token token;
};

struct WindowsShareSheetState
{
    std::map<HWND, RegisteredWindow> windows;
    ShareSheetRequest pending; // what the next DataRequested of any window fills in
};

winrt::hstring toHString(const QString& text)
{
    return winrt::hstring(reinterpret_cast<const wchar_t*>(text.utf16()),
                          winrt::hstring::size_type(text.size()));
}

// Fills the package the sheet asked for; the files are looked up asynchronously under a deferral.
winrt::fire_and_forget fillRequest(DataRequest request, ShareSheetRequest content)
{
    auto deferral = request.GetDeferral();
    try {
        DataPackage data = request.Data();
        data.Properties().Title(toHString(content.title));
        if (!content.text.isEmpty()) data.SetText(toHString(content.text));
        if (!content.filePaths.isEmpty()) {
            std::vector<IStorageItem> items;
            for (const QString& path : content.filePaths)
                items.push_back(co_await StorageFile::GetFileFromPathAsync(toHString(path)));
            data.SetStorageItems(winrt::single_threaded_vector(std::move(items)));
        }
    } catch (...) {
        request.FailWithDisplayText(L"The share could not be prepared.");
    }
    deferral.Complete();
}

} // namespace

ShareSheetFunctions windowsShareSheetFunctions()
{
    auto state = std::make_shared<WindowsShareSheetState>();
    ShareSheetFunctions table;
    table.show = [state](const ShareSheetRequest& request) {
        const HWND window = reinterpret_cast<HWND>(request.window);
        try {
            auto interop = winrt::get_activation_factory<DataTransferManager, IDataTransferManagerInterop>();
            if (state->windows.find(window) == state->windows.end()) {
                RegisteredWindow registered;
                winrt::check_hresult(interop->GetForWindow(window, winrt::guid_of<DataTransferManager>(),
                                                           winrt::put_abi(registered.manager)));
                std::weak_ptr<WindowsShareSheetState> weak = state;
                registered.token = registered.manager.DataRequested(
                    [weak](const DataTransferManager&, const DataRequestedEventArgs& args) {
                        if (const auto held = weak.lock()) fillRequest(args.Request(), held->pending);
                    });
                state->windows.emplace(window, std::move(registered));
            }
            state->pending = request;
            winrt::check_hresult(interop->ShowShareUIForWindow(window));
            return true;
        } catch (...) {
            return false;
        }
    };
    return table;
}

} // namespace qm
