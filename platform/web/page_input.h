// The page's input: the browser's events as the page's script forwards them (web_page.js), with
// the browser's own fields, kept in arrival order until the game takes them. The key codes, the
// modifier bits and the button states are decided here, so that the script repeats none of them.
#pragma once

extern "C" {
// A pointer event on the canvas: the button it names (the browser's button field, -1 for a plain
// move), the buttons held after it (its buttons field) and its position in canvas pixels.
void TiloraTakePagePointer(int button, int buttons, int x, int y);
// A key pressed on the page, by the browser's name of it (its key field), with Shift, Ctrl and
// Alt held or not; 1 when the shortcut table takes it, so that the browser does not act on it.
int TiloraTakePageKey(const char* name, int shift, int ctrl, int alt);
// The pointer of the last press lost the grab: it was cancelled or its capture was let go of.
void TiloraTakePageGrabLoss();
void TiloraTakePageLeaving();
// 1 while there is input the game has not taken.
int TiloraHasPageInput();
}

// Reports the oldest input not taken yet to the front; false when there is none.
bool ReportOldestPageInput();
void DropPageInput();
