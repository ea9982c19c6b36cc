# Tests of the lock/lock screens.
