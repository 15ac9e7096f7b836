// Watching another program's window from outside, on the X server that shows it: finding the
// top-level window of a process, reading a few rows of its pixels off the screen, clicking into
// it and asking it to close, the way a window manager would.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

using Clock = std::chrono::steady_clock;

// One row of pixels that the window must show, in client coordinates, as 0xRRGGBB values.
struct PixelRow {
  int x = 0;
  int y = 0;
  std::vector<uint32_t> pixels;
};

// A picture as it must appear in the window: the client size and some of its rows. The first row
// is the one polled; the others, and the size, only confirm a match of the first.
struct PictureProbe {
  int width = 0;
  int height = 0;
  std::vector<PixelRow> rows{};
};

struct XWatch {
  Display* display = nullptr;
  Window root = 0;
  Atom netWmPid = 0;
  Atom wmProtocols = 0;
  Atom wmDeleteWindow = 0;
};

// Connects to $DISPLAY and starts listening for new top-level windows.
std::optional<XWatch> OpenXWatch();
void CloseXWatch(XWatch& watch);

// Forgets every window event so far, so that the next wait sees only windows created after it.
void ForgetEarlierWindows(XWatch& watch);

// The first top-level window created since ForgetEarlierWindows whose _NET_WM_PID is the process.
std::optional<Window> WaitForWindowOf(XWatch& watch, pid_t pid, Clock::time_point deadline);

// Polls the window until it shows the picture; the answer is the moment the polled row was first
// read back matching (confirmed by the other rows and the client size).
std::optional<Clock::time_point> WaitForPicture(XWatch& watch, Window window,
                                                const PictureProbe& picture,
                                                Clock::time_point deadline);

// The first moments at which the window had the picture's client size and showed the picture.
struct PictureTimes {
  Clock::time_point sized{};
  Clock::time_point shown{};
};

// As WaitForPicture, and also when the client size first matched: from then until the picture,
// the window showed a stale frame at its new size.
std::optional<PictureTimes> WaitForPictureTimes(XWatch& watch, Window window,
                                                const PictureProbe& picture,
                                                Clock::time_point deadline);

// Polls the client area's middle row until it holds every one of the colours (0xRRGGBB), as a
// program that draws a picture of its own first does; the moment it first did.
std::optional<Clock::time_point> WaitForColoursInMiddleRow(XWatch& watch, Window window,
                                                           const std::vector<uint32_t>& colours,
                                                           Clock::time_point deadline);

// A rectangle of the client area as 0xRRGGBB values, top row first; empty when it cannot be read.
std::vector<uint32_t> ReadClientArea(XWatch& watch, Window window, int x, int y, int width,
                                     int height);

// Asks the window manager to put the window's frame in the screen's top-left corner, so that
// the window stays wholly on the screen as it grows; false when it did not move in time.
bool MoveToTopLeft(XWatch& watch, Window window, Clock::time_point deadline);

// Moves the pointer to a point of the client area.
void MovePointerInto(XWatch& watch, Window window, int x, int y);
// A left button press and release where the pointer is, through the XTEST extension.
void ClickLeftButton(XWatch& watch);
// The two halves of a click, for a probe that waits between them as a hand does.
void PressLeftButton(XWatch& watch);
void ReleaseLeftButton(XWatch& watch);

// The window manager's close request (WM_DELETE_WINDOW).
void RequestClose(XWatch& watch, Window window);
// The close request, then the program's end within five seconds; false, with a line on standard
// error, unless it ended with exit code 0.
bool CloseAndWait(XWatch& watch, pid_t pid, Window window);

bool HasXTest(XWatch& watch);
