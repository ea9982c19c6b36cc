# Tests of the module: The test player: its controller, navigation, flash play and the player screen.
