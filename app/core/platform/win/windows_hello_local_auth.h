#pragma once
// The Windows Hello function table: thin calls into the user-consent verifier. Everything the
// answers mean is decided by FunctionTableLocalAuthenticator (portable, tested on every platform).
// Windows only; no Qt.
#include "app/core/platform/local_auth_functions.h"

// The table over Windows Hello. Its functions block and must be called from a worker thread
// (they enter the multi-threaded COM apartment for the call).
QmLocalAuthTable qmWindowsHelloTable();
