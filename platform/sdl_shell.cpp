// The SDL shell: the game's window on SDL2, with the shell's own back buffer presented on the
// window surface, input translated by the shared core and timers waited for on the one thread.
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "artwork/catalogue.h"
#include "platform/ending_signals.h"
#include "platform/present_pacing.h"
#include "platform/sdl_keys.h"
#include "platform/shell.h"
#include "platform/shell_core.h"
#include "platform/x11_errors.h"
#include "platform/x11_input.h"
#include "platform/x11_resize.h"

namespace {

// The window face colour #F0F0F0, shown where the canvas does not cover the client area.
constexpr uint8_t FaceLevel = 0xF0;

// Every block of at least this size gets a mapping of its own from malloc (see OpenGameWindow).
constexpr int OwnMappingBytes = 128 * 1024;

struct SdlShell {
  SDL_Window* window = nullptr;
  bool shownOnce = false;
  // The window surface that the last whole present filled: a pass may put up only its changed
  // area where the surface still holds the rest.
  SDL_Surface* filledSurface = nullptr;
  // Whether SDL holds the pointer capture for the click rule's grab.
  bool captured = false;
  // The modifiers that the window system's message of the key press being taken carries.
  std::optional<uint32_t> pressModifiers;
  HeldPasses held;
  // The shell waits in SDL for input, which ends only on an event in SDL's own queue.
  bool waiting = false;
  ShellState core;
};

SdlShell shell;

int64_t NowMs() {
  return static_cast<int64_t>(SDL_GetTicks64());
}

struct FrameBorders {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// The window manager's frame around the client area; none while it reports nothing (a window
// that was never mapped, or no window manager).
FrameBorders BordersOf(SDL_Window* window) {
  FrameBorders borders;
  if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom,
                               &borders.right) != 0) {
    return FrameBorders{};
  }
  return borders;
}

void PlaceCentred(SDL_Window* window) {
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(0, &screen) != 0) {
    return;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const FrameBorders borders = BordersOf(window);
  const WindowPosition frame =
      CentredWindowPosition(screen.w, screen.h, width + borders.left + borders.right,
                            height + borders.top + borders.bottom);
  // SDL places the client area; the frame goes around it.
  const int x = screen.x + frame.x + borders.left;
  const int y = screen.y + frame.y + borders.top;
  int currentX = 0;
  int currentY = 0;
  SDL_GetWindowPosition(window, &currentX, &currentY);
  if (currentX != x || currentY != y) {
    SDL_SetWindowPosition(window, x, y);
  }
}

void SetProgramIcon(SDL_Window* window) {
  const EmbeddedPicture icon = ProgramIcon();
  SlotPicture picture;
  if (icon.bytes == nullptr || !DecodePicture(icon.bytes, icon.length, picture)) {
    return;
  }
  const Uint32 format = picture.depth == 32 ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_BGR24;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, picture.depth, format);
  if (surface == nullptr) {
    return;
  }
  const size_t rowBytes = static_cast<size_t>(picture.width) * (picture.depth / 8);
  for (int y = 0; y < picture.height; ++y) {
    std::copy_n(PixelAt(picture, 0, y), rowBytes,
                static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch);
  }
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

void PaintFaceOutsideCanvas(SDL_Surface* surface, int canvasWidth, int canvasHeight) {
  const Uint32 face = SDL_MapRGB(surface->format, FaceLevel, FaceLevel, FaceLevel);
  const SDL_Rect right = {canvasWidth, 0, surface->w - canvasWidth, surface->h};
  const SDL_Rect below = {0, canvasHeight, std::min(canvasWidth, surface->w),
                          surface->h - canvasHeight};
  if (right.w > 0) {
    SDL_FillRect(surface, &right, face);
  }
  if (below.h > 0 && below.w > 0) {
    SDL_FillRect(surface, &below, face);
  }
}

void CopyCanvasToSurface(SDL_Surface* surface, int width, int height) {
  const SlotPicture& buffer = shell.core.canvas;
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  const SDL_PixelFormat& format = *surface->format;
  if (format.BytesPerPixel == 4) {
    CopyCanvasToPixels32(buffer, width, height, pixels, surface->pitch, format.Rshift,
                         format.Gshift, format.Bshift);
    return;
  }
  // Uncommon surface formats go through SDL's converter, one row at a time to flip the rows.
  for (int y = 0; y < height; ++y) {
    SDL_ConvertPixels(width, 1, SDL_PIXELFORMAT_BGR24, PixelAt(buffer, 0, y),
                      RowPitch(buffer.width, 24), format.format,
                      pixels + static_cast<size_t>(y) * surface->pitch, surface->pitch);
  }
}

// The window surface to present on; nullptr while the window is hidden.
SDL_Surface* ShownSurface() {
  if (shell.window == nullptr || (SDL_GetWindowFlags(shell.window) & SDL_WINDOW_SHOWN) == 0) {
    return nullptr;
  }
  return SDL_GetWindowSurface(shell.window);
}

// Puts the whole back buffer on the screen in one step, the face colour around it.
void PresentCanvas() {
  SDL_Surface* surface = ShownSurface();
  if (surface == nullptr || SDL_LockSurface(surface) != 0) {
    return;
  }
  const int width = std::min<int>(CanvasWidth(), surface->w);
  const int height = std::min<int>(CanvasHeight(), surface->h);
  PaintFaceOutsideCanvas(surface, width, height);
  if (width > 0 && height > 0) {
    CopyCanvasToSurface(surface, width, height);
  }
  SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(shell.window);
  shell.filledSurface = surface;
  shell.core.wholeScreenDue = false;
  TakeHeldPasses(shell.held, PictureArea{}, NowMs());
}

// Puts one area of the back buffer on the screen, onto the surface that holds the rest. The
// uncommon surface formats, which go through SDL's converter, take the whole present.
void PresentArea(SDL_Surface* surface, const PictureArea& area) {
  const PictureArea shown{area.left, area.top, std::min(area.right, surface->w),
                          std::min(area.bottom, surface->h)};
  if (IsEmptyArea(shown) || SDL_LockSurface(surface) != 0) {
    return;
  }
  const SDL_PixelFormat& format = *surface->format;
  CopyCanvasAreaToPixels32(shell.core.canvas, shown, static_cast<uint8_t*>(surface->pixels),
                           surface->pitch, format.Rshift, format.Gshift, format.Bshift);
  SDL_UnlockSurface(surface);
  const SDL_Rect rect = {shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top};
  SDL_UpdateWindowSurfaceRects(shell.window, &rect, 1);
}

// The changed area of the passes where the surface already shows the rest of the buffer, else
// all of it.
void PresentPasses(const PictureArea& changed) {
  SDL_Surface* surface = ShownSurface();
  if (surface == nullptr) {
    shell.core.wholeScreenDue = true;
    return;
  }
  if (shell.core.wholeScreenDue || surface != shell.filledSurface ||
      surface->format->BytesPerPixel != 4) {
    PresentCanvas();
    return;
  }
  PresentArea(surface, TakeHeldPasses(shell.held, changed, NowMs()));
}

bool InputWaits() {
  return !shell.core.events.empty();
}

// A pass goes up at once unless more input waits; then it goes up with the passes after it.
void PresentPass() {
  const PictureArea changed = AreaToPresent(shell.core);
  if (ShowsHeldPasses(shell.held, InputWaits(), NowMs())) {
    PresentPasses(changed);
  } else {
    HoldPass(shell.held, changed);
  }
}

// Before the game takes its next event: the whole buffer where it is due, the held passes once
// no input waits or they have been held long enough.
void BringScreenUpToDate() {
  if (shell.core.wholeScreenDue) {
    PresentCanvas();
  } else if (!IsEmptyArea(shell.held.area) && ShowsHeldPasses(shell.held, InputWaits(), NowMs())) {
    PresentPasses(PictureArea{});
  }
}

bool IsGameWindow(Uint32 windowId) {
  return shell.window != nullptr && windowId == SDL_GetWindowID(shell.window);
}

void TakeWindowEvent(const SDL_WindowEvent& event) {
  if (!IsGameWindow(event.windowID)) {
    return;
  }
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      TakeCloseRequest(shell.core);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      PresentCanvas();
      break;
    default:
      break;
  }
}

bool ButtonOf(Uint8 sdlButton, MouseButton& button) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      button = MouseButton::Left;
      return true;
    case SDL_BUTTON_RIGHT:
      button = MouseButton::Right;
      return true;
    case SDL_BUTTON_MIDDLE:
      button = MouseButton::Middle;
      return true;
    default:
      return false;
  }
}

void TakeButtonEvent(const SDL_MouseButtonEvent& event) {
  MouseButton button = MouseButton::Left;
  if (!IsGameWindow(event.windowID) || !ButtonOf(event.button, button)) {
    return;
  }
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    TakeButtonPress(shell.core, button, event.x, event.y);
  } else {
    TakeButtonRelease(shell.core, button, event.x, event.y);
  }
  if (shell.core.clicks.grabbed && !shell.captured) {
    shell.captured = SDL_CaptureMouse(SDL_TRUE) == 0;
  }
}

// The capture of a grab that has ended is let go only when nothing is left to handle, just
// before the shell waits: letting go waits for the X server, which would delay the picture of
// the click that ended the grab. A grab that ended with no click is let go there too, so that
// the pointer is never held while the shell waits.
void ReleaseEndedCapture() {
  if (shell.captured && !shell.core.clicks.grabbed) {
    SDL_CaptureMouse(SDL_FALSE);
    shell.captured = false;
  }
}

// The modifiers of an X key press come from the press itself, since key releases, which SDL's
// own modifier state follows, are dropped on X (x11_input.h).
void TakeKeyEvent(const SDL_KeyboardEvent& event) {
  const uint32_t modifiers = shell.pressModifiers.value_or(ModifierBitsOfSdlMod(event.keysym.mod));
  shell.pressModifiers.reset();
  const uint32_t keyCode = KeyCodeOfSdlKey(event.keysym.sym);
  if (!IsGameWindow(event.windowID) || keyCode == 0) {
    return;
  }
  TakeKeyPress(shell.core, keyCode | modifiers);
}

// SDL hands each X event to the shell just before the SDL events it makes of it.
void TakeSystemMessage(const SDL_SysWMmsg* message) {
  if (message == nullptr) {
    return;
  }
  shell.pressModifiers = ModifierBitsOfX11KeyPress(*message);
  TakeX11Message(*message);
}

void TakeSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      TakeCloseRequest(shell.core);
      break;
    case SDL_WINDOWEVENT:
      TakeWindowEvent(event.window);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TakeButtonEvent(event.button);
      break;
    case SDL_KEYDOWN:
      TakeKeyEvent(event.key);
      break;
    case SDL_SYSWMEVENT:
      TakeSystemMessage(event.syswm.msg);
      break;
    default:
      break;
  }
}

bool IsRepaintRequest(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) {
    return false;
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return true;
    default:
      return false;
  }
}

// SDL's event filter: every event is taken the moment SDL makes it, in the window system's order,
// and only repaint requests go on into SDL's own queue, to be answered outside SDL's event pump.
// That queue then never fills under a flood of input (SDL drops what does not fit, and keeps the
// memory of its longest queue for good); input is taken at the rate it comes. While the shell
// waits, the first event that leaves a game event pending also goes on, taken already, to end
// the wait.
int TakeEventAsItComes(void*, SDL_Event* event) {
  if (IsRepaintRequest(*event)) {
    return 1;
  }
  TakeSdlEvent(*event);
  if (shell.waiting && !shell.core.events.empty()) {
    shell.waiting = false;
    return 1;
  }
  return 0;
}

// What comes out of SDL's queue: repaint requests to answer, and wake-ups already taken.
void TakeQueuedSdlEvent(const SDL_Event& event) {
  if (IsRepaintRequest(event)) {
    TakeSdlEvent(event);
  }
}

// What the shell takes from SDL, from the window's opening on.
void ListenToWindowSystem() {
  DropX11KeyReleases(shell.window);
  EndOnX11WindowLoss(shell.window, shell.core);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SetEventFilter(TakeEventAsItComes, nullptr);
}

// Milliseconds until the earliest timer deadline; -1 (wait without end) when no timer runs.
int WaitTimeoutMs() {
  const std::optional<int64_t> deadline = NextTimerDeadline(shell.core.timers);
  if (!deadline) {
    return -1;
  }
  return static_cast<int>(std::clamp<int64_t>(*deadline - NowMs(), 0, INT_MAX));
}

// Without a display SDL falls back to drivers that draw into memory only; a game window there
// would be one nobody can see or close, so they count as no window system.
bool ShowsWindows(const char* driver) {
  return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "dummy") != 0;
}

void SetShellHints() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The window's close request is the game's to answer; SDL must not add a quit of its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A puzzle left open must not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

// SDL's X11 video start opens an input method in the user's locale, for which libX11 reads and
// parses the locale's whole Compose table (thousands of lines for a UTF-8 locale). The game takes
// no text, so the video starts in the plain C locale, whose table is short. The environment is
// as it was once SDL has started, and the game has read the user's locale before; the threads
// that may run meanwhile only decode pictures and read no environment.
int StartVideoInPlainLocale() {
  const char* const set = std::getenv("LC_ALL");
  const std::optional<std::string> userLocale =
      set != nullptr ? std::optional<std::string>(set) : std::nullopt;
  setenv("LC_ALL", "C", 1);
  const int status = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (userLocale) {
    setenv("LC_ALL", userLocale->c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  return status;
}

// SDL ends its own wait only on an event in its queue, so the first event that leaves a game
// event pending goes on into it, taken already, to end the wait (see TakeEventAsItComes).
void WaitForInput() {
  if (WaitForX11Input(shell.window, WaitTimeoutMs())) {
    return;
  }
  SDL_Event event;
  shell.waiting = true;
  const int woken = SDL_WaitEventTimeout(&event, WaitTimeoutMs());
  shell.waiting = false;
  if (woken != 0) {
    TakeQueuedSdlEvent(event);
  }
}

}  // namespace

bool OpenGameWindow(int width, int height, const std::string& title) {
  if (shell.window != nullptr) {
    return false;
  }
  // The pictures and the canvas are freed and made anew at every size change. glibc's malloc
  // raises its threshold for giving a large block a mapping of its own each time such a block
  // is freed; the next blocks then come from the heap, whose freed middle it cannot give back,
  // and every size change would leave memory behind. With the threshold fixed, each large block
  // has its own mapping, and freeing it gives its memory back at once.
  mallopt(M_MMAP_THRESHOLD, OwnMappingBytes);
  SetShellHints();
  // Before SDL's video start, which keeps the handler it finds and puts it back for its last
  // closing steps, where the late wake-up's error arrives.
  IgnoreLateWakeUpErrors();
  if (StartVideoWithEndingSignals(StartVideoInPlainLocale) != 0) {
    return false;
  }
  if (!ShowsWindows(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  shell.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  width, height, SDL_WINDOW_HIDDEN);
  if (shell.window == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SetProgramIcon(shell.window);
  PlaceCentred(shell.window);
  shell.shownOnce = false;
  OpenShellWindow(shell.core);
  ListenToWindowSystem();
  if (EndingSignalRecorded()) {
    TakeCloseRequest(shell.core);
  }
  return true;
}

int WindowClientWidth() {
  int width = 0;
  if (shell.window != nullptr) {
    SDL_GetWindowSize(shell.window, &width, nullptr);
  }
  return width;
}

int WindowClientHeight() {
  int height = 0;
  if (shell.window != nullptr) {
    SDL_GetWindowSize(shell.window, nullptr, &height);
  }
  return height;
}

bool CreateCanvas(int width, int height) {
  if (!CreateShellCanvas(shell.core, width, height)) {
    return false;
  }
  PresentCanvas();
  return true;
}

SlotPicture* BeginCanvasDrawing() {
  return BeginShellDrawing(shell.core);
}

void EndCanvasDrawing() {
  if (EndShellDrawing(shell.core)) {
    PresentPass();
  }
}

void AddShortcut(uint32_t key, uint16_t command) {
  AddShellShortcut(shell.core, key, command);
}

void ShowGameWindow() {
  if (shell.window == nullptr) {
    return;
  }
  SDL_ShowWindow(shell.window);
  SDL_RaiseWindow(shell.window);
  PresentCanvas();
  // The window manager reports its frame only once it has framed the window, so the first
  // showing centres the window again with the real outer size, after the picture is up.
  if (!shell.shownOnce) {
    shell.shownOnce = true;
    SDL_PumpEvents();
    PlaceCentred(shell.window);
  }
}

void StartTimer(int32_t number, int32_t periodMs) {
  StartShellTimer(shell.core, number, periodMs, NowMs());
}

void StopTimer(int32_t number) {
  StopShellTimer(shell.core, number);
}

// Window-system input is taken before due timer ticks, as a message loop gives timers the
// lowest priority.
GameEvent WaitEvent() {
  BringScreenUpToDate();
  for (;;) {
    if (std::optional<GameEvent> event = TakePendingEvent(shell.core)) {
      return *event;
    }
    SDL_Event event;
    if (SDL_PollEvent(&event) != 0) {
      TakeQueuedSdlEvent(event);
      continue;
    }
    QueueDueTicks(shell.core.timers, NowMs(), shell.core.events);
    if (!shell.core.events.empty()) {
      continue;
    }
    ReleaseEndedCapture();
    WaitForInput();
  }
}

void ResizeGameWindow(int width, int height) {
  if (shell.window == nullptr) {
    return;
  }
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(shell.window, &x, &y);
  RequestX11WindowSize(shell.window, width, height);
  SDL_SetWindowSize(shell.window, width, height);
  // The frame keeps its top-left corner even where the window manager resizes about another
  // point; its borders stay, so keeping the client corner keeps the frame's.
  int newX = 0;
  int newY = 0;
  SDL_GetWindowPosition(shell.window, &newX, &newY);
  if (newX != x || newY != y) {
    SDL_SetWindowPosition(shell.window, x, y);
  }
  shell.core.wholeScreenDue = true;
}

void ResizeCanvas(int width, int height) {
  ResizeShellCanvas(shell.core, width, height);
}

const ShellState& ActiveShellState() {
  return shell.core;
}

void ShowErrorBox(const std::string& title, const std::string& text) {
  SDL_Window* owner = nullptr;
  if (shell.window != nullptr && (SDL_GetWindowFlags(shell.window) & SDL_WINDOW_INPUT_FOCUS) != 0) {
    owner = shell.window;
  }
  if (SDL_ShowSimpleMessageBox(0, title.c_str(), text.c_str(), owner) != 0) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  }
}

// Where the window was lost from outside, SDL is left as it is (x11_errors.h); the process ends.
void CloseGameWindow() {
  if (shell.window == nullptr) {
    return;
  }
  SDL_SetEventFilter(nullptr, nullptr);
  if (!X11WindowLost()) {
    if (shell.captured) {
      SDL_CaptureMouse(SDL_FALSE);
    }
    SDL_DestroyWindow(shell.window);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    CatchEndingSignals();
  }
  ForgetX11Window();
  shell = SdlShell{};
}
