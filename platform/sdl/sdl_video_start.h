// SDL's video started without what SDL sets up for text input, which the game never takes.
#pragma once

// SDL_InitSubSystem of the video, two variables of the environment changed meanwhile: LC_ALL is C,
// as libX11 parses a UTF-8 locale's whole Compose table for SDL's input method; the D-Bus session
// bus refuses at once, as SDL reaches D-Bus only for input methods and libdbus forks the program
// to start a bus where none is named. The game has read the user's locale before.
int StartSdlVideoWithoutTextInput();
