// The memory of Xlib's event queue on a real X server (a private Xvfb display, see
// x_display_test.sh): the entries Xlib kept for reuse are freed once a backlog is worked off, and
// only then.
// GoogleTest comes before Xlib, whose macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlibint.h>

#include "platform/sdl/x11_queue.h"

namespace {

int KeptEntries(const Display* display) {
  int kept = 0;
  for (const _XQEvent* entry = display->qfree; entry != nullptr; entry = entry->next) {
    ++kept;
  }
  return kept;
}

// Puts `queued` events into Xlib's queue and takes `taken` of them out again, which leaves the
// queue entries of the taken ones on Xlib's free list.
void QueueAndTake(Display* display, int queued, int taken) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.format = 8;
  for (int index = 0; index < queued; ++index) {
    XPutBackEvent(display, &event);
  }
  for (int index = 0; index < taken; ++index) {
    XNextEvent(display, &event);
  }
}

struct QueueCase {
  const char* name;
  int queued;
  int taken;
  bool freed;
  int keptAfter;
};

const QueueCase queueCases[] = {
    {"a backlog worked off", 1000, 1000, true, 0},
    {"a few entries, as ordinary input leaves", KeptX11QueueEntries, KeptX11QueueEntries, false,
     KeptX11QueueEntries},
    {"one entry more than a few", KeptX11QueueEntries + 1, KeptX11QueueEntries + 1, true, 0},
    {"a backlog not yet worked off", 1000, 999, false, 999},
};

TEST(X11QueueTest, FreesTheKeptEntriesOnlyOnceTheQueueIsEmpty) {
  for (const QueueCase& queueCase : queueCases) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display; run through x_display_test.sh";
    QueueAndTake(display, queueCase.queued, queueCase.taken);
    EXPECT_EQ(FreeIdleX11QueueEntries(display), queueCase.freed) << queueCase.name;
    EXPECT_EQ(KeptEntries(display), queueCase.keptAfter) << queueCase.name;
    EXPECT_EQ(display->qlen, queueCase.queued - queueCase.taken) << queueCase.name;
    XCloseDisplay(display);
  }
}

}  // namespace
