# Tests of the account/account screens.
