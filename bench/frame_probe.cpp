// Every frame a player sees of a program's window, sampled off the screen with MIT-SHM about once
// a millisecond (bench/frames-bench.sh runs it under a private Xvfb, with openbox or with no
// window manager):
//
//   frame_probe startup NAME RUNS FIRST_PICTURE PROGRAM [ARG...]
//     from the first moment the window is viewable until 150 ms later: how many of the sampled
//     frames showed the expected first picture (a PPM of the client size), how many were black
//     and how many showed something else, and how often the client area moved after it appeared.
//   frame_probe size-change NAME CYCLES SETTLE_MS PROGRAM [ARG...]
//     the program starts at half size and SETTLE_MS later its size button (the header's second
//     round button, where the bare SDL window takes any click) is clicked CYCLES × 3 times, half
//     -> full -> quarter -> half. Between a click and the settled picture at the new size, each
//     sample of the screen must be the old picture, the resized canvas (the old picture in
//     the top-left corner of the new size, the rest white) or the settled picture; anything else,
//     or an earlier kind after a later one, is a wrong frame.
//
// One Markdown table row per size or change on standard output, NAME in its first column.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "game/layout.h"
#include "process_watch.h"
#include "tests/support/screen_pictures.h"
#include "window_watch.h"

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr auto SampleInterval = std::chrono::microseconds(1000);
constexpr auto WatchAfterMap = std::chrono::milliseconds(150);
constexpr auto ShowLimit = std::chrono::seconds(10);
constexpr auto ExitLimit = std::chrono::milliseconds(5000);
constexpr auto SizeChangeLimit = std::chrono::milliseconds(600);
constexpr auto PointerSettleTime = std::chrono::milliseconds(100);
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t Black = 0x000000;
// The distinct frames kept during one size change; a change shows three when all is well.
constexpr size_t MostDistinctFrames = 64;

// A picture top row first, as 0xRRGGBB values.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  bool operator==(const Frame&) const = default;
};

// One shared-memory segment as large as the screen, and the image that reads into it.
struct ScreenGrabber {
  Display* display = nullptr;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
};

bool OpenGrabber(Display* display, ScreenGrabber& grabber) {
  if (XShmQueryExtension(display) == 0) {
    return false;
  }
  const int screen = DefaultScreen(display);
  grabber.display = display;
  grabber.image = XShmCreateImage(display, DefaultVisual(display, screen),
                                  DefaultDepth(display, screen), ZPixmap, nullptr, &grabber.segment,
                                  DisplayWidth(display, screen), DisplayHeight(display, screen));
  if (grabber.image == nullptr || grabber.image->bits_per_pixel != 32) {
    return false;
  }
  const size_t bytes = static_cast<size_t>(grabber.image->bytes_per_line) * grabber.image->height;
  grabber.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  grabber.segment.shmaddr = grabber.image->data =
      static_cast<char*>(shmat(grabber.segment.shmid, nullptr, 0));
  grabber.segment.readOnly = False;
  const bool attached = XShmAttach(display, &grabber.segment) != 0;
  XSync(display, False);
  shmctl(grabber.segment.shmid, IPC_RMID, nullptr);
  return attached;
}

// The pixels of the last read, top row first as 0xRRGGBB values, in the shared image itself:
// valid until the next read. Comparing them there spares a copy of each sample.
struct PixelView {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  size_t Count() const { return static_cast<size_t>(width) * height; }
};

// The screen's pixels in a rectangle, cut to the screen; empty where nothing could be read. The
// shared image takes the rectangle's size for each read, so that only those pixels are copied.
PixelView GrabScreen(ScreenGrabber& grabber, int x, int y, int width, int height) {
  XImage& image = *grabber.image;
  const Screen* screen = DefaultScreenOfDisplay(grabber.display);
  const int left = std::clamp(x, 0, screen->width);
  const int top = std::clamp(y, 0, screen->height);
  width = std::min(width, screen->width - left);
  height = std::min(height, screen->height - top);
  if (width <= 0 || height <= 0) {
    return PixelView{};
  }
  image.width = width;
  image.height = height;
  image.bytes_per_line = width * 4;
  if (XShmGetImage(grabber.display, DefaultRootWindow(grabber.display), &image, left, top,
                   AllPlanes) == 0) {
    return PixelView{};
  }
  // The depth-24 screen leaves the pad byte of each 32-bit pixel 0.
  return PixelView{reinterpret_cast<const uint32_t*>(image.data), width, height};
}

bool Shows(const PixelView& view, const Frame& frame) {
  return view.width == frame.width && view.height == frame.height &&
         std::equal(view.pixels, view.pixels + view.Count(), frame.pixels.begin());
}

Frame FrameOf(const PixelView& view) {
  return Frame{view.width, view.height, {view.pixels, view.pixels + view.Count()}};
}

// The top-left width × height of a picture, white where the picture is smaller.
Frame CornerOf(const Frame& picture, int width, int height) {
  Frame corner{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, White)};
  for (int row = 0; row < std::min(height, picture.height); ++row) {
    const auto first = picture.pixels.begin() + static_cast<ptrdiff_t>(row) * picture.width;
    std::copy_n(first, std::min(width, picture.width),
                corner.pixels.begin() + static_cast<ptrdiff_t>(row) * width);
  }
  return corner;
}

bool ShowsInCorner(const Frame& sample, const Frame& picture) {
  return sample.width >= picture.width && sample.height >= picture.height &&
         CornerOf(sample, picture.width, picture.height) == picture;
}

std::optional<Frame> ReadFrame(const std::string& path) {
  const std::optional<RgbPicture> ppm = ReadPpm(path);
  if (!ppm) {
    return std::nullopt;
  }
  Frame frame{ppm->width, ppm->height, {}};
  for (size_t at = 0; at < ppm->rgb.size(); at += 3) {
    frame.pixels.push_back(ppm->rgb[at] << 16 | ppm->rgb[at + 1] << 8 | ppm->rgb[at + 2]);
  }
  return frame;
}

// Where the client area is on the screen and how large, and whether it is viewable.
struct ClientPlace {
  bool viewable = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

ClientPlace PlaceOf(Display* display, Window window) {
  XWindowAttributes attributes;
  ClientPlace place;
  Window child = None;
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &place.x, &place.y,
                            &child) == 0) {
    return ClientPlace{};
  }
  place.viewable = attributes.map_state == IsViewable;
  place.width = attributes.width;
  place.height = attributes.height;
  return place;
}

struct Run {
  pid_t pid = -1;
  Window window = 0;
};

std::optional<Run> StartProgramWindow(XWatch& watch, const std::vector<std::string>& argv) {
  ForgetEarlierWindows(watch);
  const pid_t pid = StartProgram(argv);
  const std::optional<Window> window =
      pid == -1 ? std::nullopt : WaitForWindowOf(watch, pid, Clock::now() + ShowLimit);
  if (!window) {
    std::fprintf(stderr, "%s: no window appeared\n", argv[0].c_str());
    if (pid != -1) {
      kill(pid, SIGKILL);
      WaitForExit(pid, ExitLimit);
    }
    return std::nullopt;
  }
  return Run{pid, *window};
}

// ---- Start-up ---------------------------------------------------------------------------------

struct StartupFrames {
  int expected = 0;
  int black = 0;
  int other = 0;
  int runsWithMoves = 0;
  std::vector<std::string> moves;
};

bool IsAll(const PixelView& view, uint32_t colour) {
  return view.Count() > 0 && std::all_of(view.pixels, view.pixels + view.Count(),
                                         [colour](uint32_t pixel) { return pixel == colour; });
}

void CountStartupFrame(const PixelView& sample, const Frame& expected, StartupFrames& frames) {
  if (Shows(sample, expected)) {
    ++frames.expected;
  } else if (IsAll(sample, Black)) {
    ++frames.black;
  } else {
    ++frames.other;
  }
}

// Samples the window from its first viewable moment on; a move is any viewable sample whose
// client corner differs from the first one's.
void WatchStartup(ScreenGrabber& grabber, Window window, const Frame& expected,
                  StartupFrames& frames) {
  const Clock::time_point deadline = Clock::now() + ShowLimit;
  std::optional<ClientPlace> first;
  std::optional<Clock::time_point> end;
  bool moved = false;
  Clock::time_point next = Clock::now();
  while (Clock::now() < (end ? *end : deadline)) {
    const ClientPlace place = PlaceOf(grabber.display, window);
    if (place.viewable) {
      if (!first) {
        first = place;
        end = Clock::now() + WatchAfterMap;
      }
      if (place.x != first->x || place.y != first->y) {
        frames.moves.push_back(std::to_string(place.x - first->x) + "," +
                               std::to_string(place.y - first->y));
        moved = true;
        first = place;
      }
      CountStartupFrame(GrabScreen(grabber, place.x, place.y, place.width, place.height), expected,
                        frames);
    }
    next += SampleInterval;
    std::this_thread::sleep_until(next);
  }
  frames.runsWithMoves += moved ? 1 : 0;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) {
    joined += (joined.empty() ? "" : " ") + text;
  }
  return joined.empty() ? "–" : joined;
}

bool MeasureStartup(XWatch& watch, ScreenGrabber& grabber, const std::string& name, int runs,
                    const Frame& expected, const std::vector<std::string>& argv) {
  StartupFrames frames;
  for (int run = 0; run < runs; ++run) {
    const std::optional<Run> started = StartProgramWindow(watch, argv);
    if (!started) {
      return false;
    }
    WatchStartup(grabber, started->window, expected, frames);
    if (!CloseAndWait(watch, started->pid, started->window)) {
      return false;
    }
  }
  std::printf("| %s | %d × %d | %d | %d | %d | %d | %d | %s |\n", name.c_str(), expected.width,
              expected.height, runs, frames.expected, frames.black, frames.other,
              frames.runsWithMoves, Joined(frames.moves).c_str());
  std::fflush(stdout);
  return true;
}

// ---- Size changes -----------------------------------------------------------------------------

// A frame seen during a size change, with the first and last moments it was sampled.
struct SeenFrame {
  Frame frame;
  Clock::time_point first{};
  Clock::time_point last{};
  int samples = 0;
  // Whether the client area had its new size both just before and just after one of the samples.
  bool atNewSize = false;
};

// What each sample of a size change was, in the order they may come.
enum class FrameKind { Old, ResizedCanvas, Settled, Wrong };

bool Shrinks(const Frame& before, const Frame& settled) {
  return settled.width <= before.width && settled.height <= before.height;
}

// A shrinking window shows its old picture cut to the new size both before and after the resize;
// a growing one shows the old picture in the corner before and as part of the resized canvas.
FrameKind KindOf(const Frame& sample, const Frame& before, const Frame& settled) {
  const Frame newCorner = CornerOf(sample, settled.width, settled.height);
  if (newCorner == settled) {
    return FrameKind::Settled;
  }
  if (Shrinks(before, settled) && ShowsInCorner(sample, before)) {
    return FrameKind::Old;
  }
  if (newCorner == CornerOf(before, settled.width, settled.height)) {
    return FrameKind::ResizedCanvas;
  }
  return ShowsInCorner(sample, before) ? FrameKind::Old : FrameKind::Wrong;
}

bool HasSize(Display* display, Window window, const DisplaySize& size) {
  const ClientPlace place = PlaceOf(display, window);
  return place.width == size.windowWidth && place.height == size.windowHeight;
}

// Samples the union of both sizes at the client corner from the click on, keeping each distinct
// frame once, until the limit.
std::vector<SeenFrame> SampleSizeChange(ScreenGrabber& grabber, Window window,
                                        const ClientPlace& at, const DisplaySize& from,
                                        const DisplaySize& into) {
  std::vector<SeenFrame> seen;
  const int width = std::max(from.windowWidth, into.windowWidth);
  const int height = std::max(from.windowHeight, into.windowHeight);
  const Clock::time_point end = Clock::now() + SizeChangeLimit;
  Clock::time_point next = Clock::now();
  while (Clock::now() < end) {
    const bool sizedBefore = HasSize(grabber.display, window, into);
    const PixelView sample = GrabScreen(grabber, at.x, at.y, width, height);
    const bool atNewSize = sizedBefore && HasSize(grabber.display, window, into);
    const Clock::time_point now = Clock::now();
    if (!seen.empty() && Shows(sample, seen.back().frame)) {
      seen.back().last = now;
      ++seen.back().samples;
      seen.back().atNewSize = seen.back().atNewSize || atNewSize;
    } else if (seen.size() < MostDistinctFrames) {
      seen.push_back(SeenFrame{FrameOf(sample), now, now, 1, atNewSize});
    }
    next += SampleInterval;
    std::this_thread::sleep_until(next);
  }
  return seen;
}

struct ChangeFigures {
  std::vector<double> toSettled;
  std::vector<double> resizedCanvasShown;
  int wrongFrames = 0;
  int wrongSamples = 0;
  std::vector<std::string> wrongKinds;
};

// Names a wrong frame by what it mostly shows.
std::string WrongFrameName(const Frame& frame) {
  const auto count = [&frame](uint32_t colour) {
    return std::count(frame.pixels.begin(), frame.pixels.end(), colour);
  };
  const auto most = static_cast<long>(frame.pixels.size() / 4);
  const std::string size = std::to_string(frame.width) + "×" + std::to_string(frame.height);
  if (count(Black) > most) {
    return "black " + size;
  }
  if (count(0xF0F0F0) > most) {
    return "face " + size;
  }
  return "other " + size;
}

void JudgeSizeChange(const std::vector<SeenFrame>& seen, const Frame& before, const Frame& settled,
                     Clock::time_point clicked, ChangeFigures& figures) {
  FrameKind reached = FrameKind::Old;
  std::optional<Clock::time_point> resizedCanvas;
  for (const SeenFrame& frame : seen) {
    FrameKind kind = KindOf(frame.frame, before, settled);
    // A grown window that shows only its old picture left the rest to whatever was there.
    const bool oldOnly = kind == FrameKind::Old && frame.atNewSize && !Shrinks(before, settled);
    if (oldOnly || kind == FrameKind::Wrong || kind < reached) {
      ++figures.wrongFrames;
      figures.wrongSamples += frame.samples;
      figures.wrongKinds.push_back(oldOnly ? "old picture only" : WrongFrameName(frame.frame));
      continue;
    }
    if (kind == FrameKind::ResizedCanvas && !resizedCanvas) {
      resizedCanvas = frame.first;
    }
    if (kind == FrameKind::Settled && reached != FrameKind::Settled) {
      figures.toSettled.push_back(Milliseconds(frame.first - clicked).count());
      figures.resizedCanvasShown.push_back(
          resizedCanvas ? Milliseconds(frame.first - *resizedCanvas).count() : 0.0);
    }
    reached = kind;
  }
}

// The client area's picture once nothing changes any more.
Frame SettledPicture(ScreenGrabber& grabber, Window window) {
  const ClientPlace place = PlaceOf(grabber.display, window);
  return FrameOf(GrabScreen(grabber, place.x, place.y, place.width, place.height));
}

bool TimeSizeChange(XWatch& watch, ScreenGrabber& grabber, const Run& run, int from,
                    ChangeFigures& figures) {
  const DisplaySize& size = DisplaySizes[from];
  const DisplaySize& next = DisplaySizes[NextSizeMode(from)];
  MovePointerInto(watch, run.window, size.tileSize * 7 / 2, size.tileSize / 2);
  std::this_thread::sleep_for(PointerSettleTime);
  const ClientPlace at = PlaceOf(grabber.display, run.window);
  const Frame before = FrameOf(GrabScreen(grabber, at.x, at.y, at.width, at.height));
  const Clock::time_point clicked = Clock::now();
  ClickLeftButton(watch);
  const std::vector<SeenFrame> seen = SampleSizeChange(grabber, run.window, at, size, next);
  const Frame settled = SettledPicture(grabber, run.window);
  if (settled.width != next.windowWidth || settled.height != next.windowHeight) {
    std::fprintf(stderr, "the window did not take the size %s: %d × %d seen\n", next.name,
                 settled.width, settled.height);
    return false;
  }
  JudgeSizeChange(seen, before, settled, clicked, figures);
  return true;
}

// Whether the window grows to full size within the screen from where it is; otherwise it is
// moved to the top-left corner first (which needs a window manager that keeps the moved corner).
bool FitsFullSize(Display* display, Window window) {
  const ClientPlace place = PlaceOf(display, window);
  const Screen* screen = DefaultScreenOfDisplay(display);
  return place.x + DisplaySizes[0].windowWidth <= screen->width &&
         place.y + DisplaySizes[0].windowHeight <= screen->height;
}

std::string SpreadText(std::vector<double> values) {
  if (values.empty()) {
    return "–";
  }
  std::sort(values.begin(), values.end());
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.1f–%.1f)", values[values.size() / 2], values.front(),
                values.back());
  return text;
}

void PrintSizeChanges(const std::string& name, const ChangeFigures (&figures)[3]) {
  for (const int from : {1, 0, 2}) {
    const ChangeFigures& change = figures[from];
    std::printf("| %s | %s → %s | %s | %s | %d (%d samples) | %s |\n", name.c_str(),
                DisplaySizes[from].name, DisplaySizes[NextSizeMode(from)].name,
                SpreadText(change.toSettled).c_str(), SpreadText(change.resizedCanvasShown).c_str(),
                change.wrongFrames, change.wrongSamples, Joined(change.wrongKinds).c_str());
  }
  std::fflush(stdout);
}

bool MeasureSizeChanges(XWatch& watch, ScreenGrabber& grabber, const std::string& name, int cycles,
                        int settleMs, const std::vector<std::string>& argv) {
  const std::optional<Run> run = StartProgramWindow(watch, argv);
  if (!run) {
    return false;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
  bool measured = FitsFullSize(grabber.display, run->window) ||
                  MoveToTopLeft(watch, run->window, Clock::now() + ShowLimit);
  std::this_thread::sleep_for(PointerSettleTime);
  ChangeFigures figures[3];
  int mode = 1;
  for (int change = 0; measured && change < cycles * 3; ++change) {
    measured = TimeSizeChange(watch, grabber, *run, mode, figures[mode]);
    mode = NextSizeMode(mode);
  }
  if (!CloseAndWait(watch, run->pid, run->window) || !measured) {
    return false;
  }
  PrintSizeChanges(name, figures);
  return true;
}

std::vector<std::string> ProgramArgv(int argc, char** argv, int from) {
  return std::vector<std::string>(argv + from, argv + argc);
}

bool RunCommand(XWatch& watch, ScreenGrabber& grabber, int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "startup" && argc >= 6 && std::atoi(argv[3]) > 0) {
    const std::optional<Frame> expected = ReadFrame(argv[4]);
    return expected && MeasureStartup(watch, grabber, argv[2], std::atoi(argv[3]), *expected,
                                      ProgramArgv(argc, argv, 5));
  }
  if (command == "size-change" && argc >= 6 && std::atoi(argv[3]) > 0 && HasXTest(watch)) {
    return MeasureSizeChanges(watch, grabber, argv[2], std::atoi(argv[3]), std::atoi(argv[4]),
                              ProgramArgv(argc, argv, 5));
  }
  std::fprintf(stderr,
               "usage: %s startup NAME RUNS FIRST_PICTURE PROGRAM [ARG...]\n"
               "       %s size-change NAME CYCLES SETTLE_MS PROGRAM [ARG...]\n",
               argv[0], argv[0]);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<XWatch> watch = OpenXWatch();
  ScreenGrabber grabber;
  if (!watch || !OpenGrabber(watch->display, grabber)) {
    std::fprintf(stderr, "%s: needs an X display of 24-bit TrueColor with MIT-SHM\n", argv[0]);
    return 1;
  }
  const bool measured = RunCommand(*watch, grabber, argc, argv);
  CloseXWatch(*watch);
  return measured ? 0 : 1;
}
