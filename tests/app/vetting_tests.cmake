# Tests of the vetting services.
