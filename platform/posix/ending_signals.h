// The signals that end a program from outside on POSIX systems: SIGTERM, SIGINT and SIGHUP (the
// terminal closed), for any POSIX backend. From the program's first moment
// (CatchBackendEndingSignals) each of them that the program did not inherit as ignored is recorded
// rather than ending the process, and the front answers one recorded before the window opened with
// CloseRequest (EndingSignalCameBeforeWindow). The backend links this file for those two hooks.
#pragma once

// Starts a library that catches SIGINT and SIGTERM itself where it finds their defaults (SDL's
// video, which turns them into its quit event) through `start` (0 on success), with the signals
// handed over to it: they are held back meanwhile, so that none arriving then finds no handler,
// and taken by its handlers afterwards; SIGHUP is then answered by raising SIGTERM. Where the
// library does not start, the signals are recorded again.
int StartWithEndingSignalsHandedOver(int (*start)());
