# Tests of the topic states page, custom Flash and the flash picker.
