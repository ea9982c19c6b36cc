# Tests of the content services.
