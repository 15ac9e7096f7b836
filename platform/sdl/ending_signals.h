// The signals that end the game from outside on POSIX systems: SIGTERM, SIGINT and SIGHUP (the
// terminal closed). From the first moment of the program (CatchEndingSignals, shell.h; the backend
// hook is here) each of them that the program did not inherit as ignored is recorded rather than
// ending the process; once SDL's video runs, SDL turns SIGINT and SIGTERM into its quit event, and
// SIGHUP is answered by raising SIGTERM. Either way the game ends through its normal shut-down and
// saves.
#pragma once

// Starts SDL's video through `start` (0 on success, as SDL answers) with the signals handed over
// to SDL: they are held back meanwhile, so that none arriving then finds no handler, and taken by
// SDL's handlers afterwards. Where SDL does not start, the signals are recorded again.
int StartVideoWithEndingSignals(int (*start)());

// True when a signal was recorded before SDL took them over: the shell then queues the close
// request that SDL's quit event would have been.
bool EndingSignalRecorded();
