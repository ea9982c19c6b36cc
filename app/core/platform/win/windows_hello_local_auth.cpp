// Windows Hello through the user-consent verifier (C++/WinRT). Thin on purpose: each function
// makes one platform call and hands its answer back as a number.
#include "app/core/platform/win/windows_hello_local_auth.h"

#include <windows.h>

#include <UserConsentVerifierInterop.h>
#include <winrt/Windows.Foundation.h>
#include <winrt/Windows.Security.Credentials.UI.h>

namespace {

using winrt::Windows::Foundation::IAsyncOperation;
using winrt::Windows::Security::Credentials::UI::UserConsentVerificationResult;
using winrt::Windows::Security::Credentials::UI::UserConsentVerifier;

// Enters the multi-threaded apartment for one call on a worker thread.
class ApartmentScope
{
public:
    ApartmentScope() : _hr(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ApartmentScope()
    {
        if (SUCCEEDED(_hr)) CoUninitialize();
    }

private:
    HRESULT _hr;
};

int failureCode(HRESULT hr) { return hr < 0 ? int(hr) : -1; }

// The application's own top-level window the dialog belongs to, when one is in front.
HWND ownWindow()
{
    HWND window = GetForegroundWindow();
    DWORD process = 0;
    if (window) GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId() ? window : nullptr;
}

int checkAvailability(void*)
{
    ApartmentScope apartment;
    try {
        return int(UserConsentVerifier::CheckAvailabilityAsync().get());
    } catch (const winrt::hresult_error& e) {
        return failureCode(e.code());
    } catch (...) {
        return -1;
    }
}

int requestVerification(void*, const char16_t* message)
{
    ApartmentScope apartment;
    try {
        const winrt::hstring text(reinterpret_cast<const wchar_t*>(message));
        if (HWND window = ownWindow()) {
            auto interop = winrt::get_activation_factory<UserConsentVerifier, IUserConsentVerifierInterop>();
            IAsyncOperation<UserConsentVerificationResult> operation{nullptr};
            winrt::check_hresult(interop->RequestVerificationForWindowAsync(
                window, reinterpret_cast<HSTRING>(winrt::get_abi(text)),
                winrt::guid_of<IAsyncOperation<UserConsentVerificationResult>>(), winrt::put_abi(operation)));
            return int(operation.get());
        }
        return int(UserConsentVerifier::RequestVerificationAsync(text).get());
    } catch (const winrt::hresult_error& e) {
        return failureCode(e.code());
    } catch (...) {
        return -1;
    }
}

} // namespace

QmLocalAuthTable qmWindowsHelloTable()
{
    return QmLocalAuthTable{nullptr, &checkAvailability, &requestVerification};
}
