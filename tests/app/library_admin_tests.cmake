# Tests of the library_admin services.
