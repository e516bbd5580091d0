// The shell's sources arrive with the main menu.
