# Tests of the app_lock/app_lock screens.
