// SIGTERM and SIGHUP end the desktop program with its unsaved work kept for recovery.
#pragma once

// From now on SIGTERM and SIGHUP, once the event loop sees them, write the unsaved drawing to its
// recovery file (AutoSaveForExit) and end the program with status 128 + the signal's number. The
// signal handler only writes the signal's number to a socket; the work runs in the event loop.
void CatchExitSignals();
