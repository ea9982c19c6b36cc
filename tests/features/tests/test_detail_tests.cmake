# Tests of the module: The test detail: permissions, lifecycle, archive, daily tests, retakes, starting or resuming.
