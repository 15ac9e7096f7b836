// The memory of Xlib's event queue: Xlib keeps every queue entry it ever made on a free list for
// reuse, so a backlog of input read at once would stay the program's memory for good.
#pragma once

#include <X11/Xlib.h>

// The queue entries Xlib may keep for reuse: a few, as ordinary input needs, without a free and a
// new allocation at every event.
constexpr int KeptX11QueueEntries = 64;

// Frees the entries Xlib keeps for reuse, as its own closing of the display does, when its queue is
// empty and it keeps more than KeptX11QueueEntries; true when it freed them.
bool FreeIdleX11QueueEntries(Display* display);
