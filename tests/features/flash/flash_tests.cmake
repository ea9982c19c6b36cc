# Tests of the flash practice widgets and screens.
