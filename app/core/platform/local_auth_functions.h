/* The small function table a platform's local user check is reached through. Plain C, so the
 * platform side (win/windows_hello_local_auth.*) needs nothing but the platform's own headers.
 *
 * checkAvailability(context): a QM_LOCAL_AUTH_AVAILABILITY_* value, or a negative platform
 *   error (an HRESULT on Windows).
 * requestVerification(context, message): a QM_LOCAL_AUTH_VERIFICATION_* value, or a negative
 *   platform error; waits until the user has answered. `message` is UTF-16, zero-terminated.
 * Both may block and are called from worker threads.
 */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

enum {
    QM_LOCAL_AUTH_AVAILABILITY_AVAILABLE = 0,
    QM_LOCAL_AUTH_AVAILABILITY_DEVICE_NOT_PRESENT = 1,
    QM_LOCAL_AUTH_AVAILABILITY_NOT_CONFIGURED_FOR_USER = 2,
    QM_LOCAL_AUTH_AVAILABILITY_DISABLED_BY_POLICY = 3,
    QM_LOCAL_AUTH_AVAILABILITY_DEVICE_BUSY = 4
};

enum {
    QM_LOCAL_AUTH_VERIFICATION_VERIFIED = 0,
    QM_LOCAL_AUTH_VERIFICATION_DEVICE_NOT_PRESENT = 1,
    QM_LOCAL_AUTH_VERIFICATION_NOT_CONFIGURED_FOR_USER = 2,
    QM_LOCAL_AUTH_VERIFICATION_DISABLED_BY_POLICY = 3,
    QM_LOCAL_AUTH_VERIFICATION_DEVICE_BUSY = 4,
    QM_LOCAL_AUTH_VERIFICATION_RETRIES_EXHAUSTED = 5,
    QM_LOCAL_AUTH_VERIFICATION_CANCELED = 6
};

struct QmLocalAuthTable
{
    void* context;
    int (*checkAvailability)(void* context);
    int (*requestVerification)(void* context, const char16_t* message);
};

#ifdef __cplusplus
}
#endif
