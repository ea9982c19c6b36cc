# The progress screens are tested with the dispute screens: tests/features/disputes/
# (dispute_screens_tests, progress_screens_test.cpp), over the same demo service.
