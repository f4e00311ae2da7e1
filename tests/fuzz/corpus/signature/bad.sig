version 1.x
