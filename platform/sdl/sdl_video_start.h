// SDL's video started without what SDL sets up for text input, which the game never takes.
#pragma once

// SDL_InitSubSystem of the video, with two variables of the environment changed meanwhile and put
// back afterwards. LC_ALL is C: SDL's X11 video opens an input method in the user's locale, for
// which libX11 reads and parses the whole Compose table of a UTF-8 locale. The D-Bus session bus
// is an address that refuses at once: SDL connects to the session and the system bus only for
// input methods, and where no session bus is named, libdbus would fork the program to start one.
// The game has read the user's locale before.
int StartSdlVideoWithoutTextInput();
