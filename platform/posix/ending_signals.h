// The signals that end a program from outside on POSIX systems, SIGTERM, SIGINT and SIGHUP, for
// any POSIX backend, which takes its two hooks from here: from the program's first moment each of
// them not inherited as ignored is recorded rather than ending the process
// (CatchBackendEndingSignals), and one recorded before the window opened is its close request.
#pragma once

// Starts, through `start` (0 on success), a library that catches SIGINT and SIGTERM itself where
// it finds their defaults (SDL's video: its quit event), the signals held back meanwhile; SIGHUP
// then raises SIGTERM. Where the library does not start, the signals are recorded again.
int StartWithEndingSignalsHandedOver(int (*start)());
