// Replaced by the key-value boxes and the secure store.
