// The hang-up signal, which SDL leaves alone, made to end the game as SIGTERM does.
#pragma once

// SIGHUP (the terminal closed) is then answered by SIGTERM, which SDL turns into a quit event, so
// that the game ends normally and saves. Call after SDL's video start, which installs SDL's own
// handlers; a SIGHUP already caught or ignored (nohup) is left as it is.
void EndOnHangUpAsOnTerminate();
