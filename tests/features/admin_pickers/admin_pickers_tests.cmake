# The admin id pickers are tested with the vetting queue: tests/features/vetting/
# (vetting_screens_tests, id_pickers_test.cpp), over the same harness.
