# Tests of the flash home page (today's Flash, subjects, the ready banner, the reminder) and the practice mascot preview.
