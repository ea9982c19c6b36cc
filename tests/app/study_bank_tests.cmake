# Tests of the study_bank services.
