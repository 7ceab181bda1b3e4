#pragma once

// Starts the program again with the arguments it was started with, and ends this run: settings
// read only at start, or a database restored under it, take effect without the clerk having to
// find the program again.
void RestartProgram();
