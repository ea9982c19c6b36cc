# Tests of the auth/sign_in screens.
