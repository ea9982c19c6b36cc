# Tests of the attempts services.
