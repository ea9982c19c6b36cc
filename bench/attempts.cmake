# Saving answers on the device against raw sqlite3 inserts of the same rows.
