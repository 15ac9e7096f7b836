// The memory of Xlib's event queue: the entries kept for reuse freed once the queue is empty.
#include "platform/sdl/x11_queue.h"

#include <X11/Xlibint.h>

#include <cstdlib>

namespace {

bool KeepsMoreQueueEntriesThan(const Display* display, int limit) {
  int kept = 0;
  for (const _XQEvent* entry = display->qfree; entry != nullptr && kept <= limit;
       entry = entry->next) {
    ++kept;
  }
  return kept > limit;
}

void FreeKeptQueueEntries(Display* display) {
  while (_XQEvent* entry = display->qfree) {
    display->qfree = entry->next;
    std::free(entry);
  }
}

}  // namespace

// The display's lock keeps Xlib's other users off the queue meanwhile.
bool FreeIdleX11QueueEntries(Display* display) {
  LockDisplay(display);
  const bool freed = display->qlen == 0 && KeepsMoreQueueEntriesThan(display, KeptX11QueueEntries);
  if (freed) {
    FreeKeptQueueEntries(display);
  }
  UnlockDisplay(display);
  return freed;
}
