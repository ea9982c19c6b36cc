# Tests of the shared pieces of screens (app/core/shared_ui/). A piece drawn inside a feature's
# page is also driven by that page's screen tests; a test here checks the piece on its own.
