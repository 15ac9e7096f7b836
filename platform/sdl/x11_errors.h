// One of the SDL backend's reaches into Xlib, kept apart so that Xlib's macros stay out of it.
#pragma once

// Makes Xlib pass over the harmless error of SDL's late wake-up (see x11_errors.cpp); every other
// X error still goes to the handler installed before. Call before SDL starts its video.
void IgnoreLateWakeUpErrors();
