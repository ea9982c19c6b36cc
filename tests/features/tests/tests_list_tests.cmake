# Tests of the module: The tests list, the test mix and the test scope picker.
