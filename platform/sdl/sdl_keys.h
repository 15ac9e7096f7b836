// The SDL keys and modifiers as the shell's platform-neutral key codes and modifier bits.
#pragma once

#include <SDL.h>

#include <cstdint>

// The Windows virtual-key number of a key; 0 for a key the shell has no code for.
uint32_t KeyCodeOfSdlKey(SDL_Keycode key);
// ShiftKey, CtrlKey and AltKey for the held modifiers; NumLock, CapsLock and the logo keys are
// not part of a shortcut.
uint32_t ModifierBitsOfSdlMod(uint16_t mod);
