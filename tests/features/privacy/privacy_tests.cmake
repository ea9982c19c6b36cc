# Tests of the privacy/privacy screens.
