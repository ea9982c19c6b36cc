# Tests of the test_review services.
