# Tests of the flash services.
