// The screen machinery arrives with the first screen.
