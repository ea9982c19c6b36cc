# Tests of the resources services.
