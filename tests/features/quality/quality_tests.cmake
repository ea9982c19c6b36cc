# The question-quality screens are tested with the dispute screens: tests/features/disputes/
# (dispute_screens_tests, quality_screens_test.cpp), over the same demo service.
