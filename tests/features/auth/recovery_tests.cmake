# Tests of the auth/recovery screens.
