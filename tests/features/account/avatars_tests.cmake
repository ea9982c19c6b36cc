# Tests of the account/avatars screens.
