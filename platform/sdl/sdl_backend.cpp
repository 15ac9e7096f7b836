// The SDL backend of the shell: the game's window on SDL2, the canvas presented on the window
// surface, and SDL's input reported to the shell front, which keeps the timers on the one thread.
// Where the window is on X, its X11 side (sdl_x11.h) takes the input as it comes, waits on the X
// connection and shows the canvas from the window's first frame on.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "artwork/catalogue.h"
#include "artwork/png_decode.h"
#include "platform/posix/ending_signals.h"
#include "platform/posix/large_blocks.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_video_start.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/sdl/surface_present.h"
#include "platform/shell_backend.h"

namespace {

struct SdlBackend {
  SDL_Window* window = nullptr;
  bool shownOnce = false;
  // The window surface that the last whole present filled: an area alone goes up only where the
  // surface still holds the rest.
  SDL_Surface* filledSurface = nullptr;
  // On X the input is taken as SDL makes it (TranslateEventBeforeQueue), and the backend waits on
  // the X connection itself.
  bool onX11 = false;
  // The modifiers that the X message of the key press being taken carries.
  std::optional<uint32_t> pressModifiers;
  // The grab now held is the X server's implicit one of its press (StartBackendGrab).
  bool captureSkipped = false;
  // Whether the last whole present covered the window with the canvas alone, no face colour
  // beside it; and whether the X server keeps that picture through a size change, on white: the
  // resized canvas then needs no present of its own (ServerShowsCanvas).
  bool canvasCoversWindow = false;
  bool serverShowsResizedCanvas = false;
};

SdlBackend backend;

// The window manager's frame around the client area; none while it reports nothing (a window
// that was never mapped, or no window manager).
WindowFrame BordersOf(SDL_Window* window) {
  WindowFrame borders;
  if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom,
                               &borders.right) != 0) {
    return WindowFrame{};
  }
  return borders;
}

// Where the centring rule puts the frame's top-left corner, on the screen.
std::optional<WindowPosition> CentredFramePosition(SDL_Window* window, const WindowFrame& borders) {
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(0, &screen) != 0) {
    return std::nullopt;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const WindowPosition frame =
      CentredWindowPosition(screen.w, screen.h, width + borders.left + borders.right,
                            height + borders.top + borders.bottom);
  return WindowPosition{screen.x + frame.x, screen.y + frame.y};
}

void PlaceCentred(SDL_Window* window) {
  const WindowFrame borders = BordersOf(window);
  const std::optional<WindowPosition> frame = CentredFramePosition(window, borders);
  if (!frame) {
    return;
  }
  // SDL places the client area; the frame goes around it.
  const int x = frame->x + borders.left;
  const int y = frame->y + borders.top;
  int currentX = 0;
  int currentY = 0;
  SDL_GetWindowPosition(window, &currentX, &currentY);
  if (currentX != x || currentY != y) {
    SDL_SetWindowPosition(window, x, y);
  }
}

void SetProgramIcon(SDL_Window* window) {
  const EmbeddedPicture icon = ProgramIcon();
  Picture picture;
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

bool IsShown() {
  return backend.window != nullptr && (SDL_GetWindowFlags(backend.window) & SDL_WINDOW_SHOWN) != 0;
}

// The window surface to present on; nullptr while the window is hidden.
SDL_Surface* ShownSurface() {
  return IsShown() ? SDL_GetWindowSurface(backend.window) : nullptr;
}

// Puts the whole canvas on the surface in one step, the face colour around it; the picture that a
// size change kept ends there.
void PresentWholeCanvas(const Picture& canvas, SDL_Surface* surface) {
  if (!DrawCanvasOnSurface(canvas, surface, surface != backend.filledSurface)) {
    return;
  }
  SDL_UpdateWindowSurface(backend.window);
  backend.filledSurface = surface;
  backend.canvasCoversWindow = canvas.width >= surface->w && canvas.height >= surface->h;
  backend.serverShowsResizedCanvas = false;
  EndX11ResizeFrame(backend.window);
}

// Puts one area of the canvas onto the surface that holds the rest.
void PresentAreaOnly(const Picture& canvas, SDL_Surface* surface, const PictureArea& area) {
  const SDL_Rect changed = DrawCanvasAreaOnSurface(canvas, surface, area);
  if (changed.w > 0 && changed.h > 0) {
    SDL_UpdateWindowSurfaceRects(backend.window, &changed, 1);
  }
}

bool IsGameWindow(Uint32 windowId) {
  return backend.window != nullptr && windowId == SDL_GetWindowID(backend.window);
}

// The window events that ask for the canvas again: the window shown, uncovered, restored or
// given its new size.
bool IsRepaintKind(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      return true;
    default:
      return false;
  }
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
  if (!IsGameWindow(event.windowID)) {
    return;
  }
  if (event.event == SDL_WINDOWEVENT_CLOSE) {
    ReportCloseRequest();
  } else if (IsRepaintKind(event.event)) {
    ReportRepaintRequest();
    if (event.event == SDL_WINDOWEVENT_EXPOSED) {
      EndX11FirstFrame(backend.window);
    }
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

void TranslateButtonEvent(const SDL_MouseButtonEvent& event) {
  MouseButton button = MouseButton::Left;
  if (!IsGameWindow(event.windowID) || !ButtonOf(event.button, button)) {
    return;
  }
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    ReportButtonPress(button, event.x, event.y);
  } else {
    ReportButtonRelease(button, event.x, event.y);
  }
}

// The modifiers of an X key press come from the press itself, since key releases, which SDL's
// own modifier state follows, are dropped on X (StartX11Window).
void TranslateKeyEvent(const SDL_KeyboardEvent& event) {
  const uint32_t modifiers =
      backend.pressModifiers.value_or(ModifierBitsOfSdlMod(event.keysym.mod));
  backend.pressModifiers.reset();
  const uint32_t keyCode = KeyCodeOfSdlKey(event.keysym.sym);
  if (!IsGameWindow(event.windowID) || keyCode == 0) {
    return;
  }
  ReportKeyPress(keyCode | modifiers);
}

// SDL hands each X event to the backend just before the SDL events it makes of it.
void TranslateSystemMessage(const SDL_SysWMmsg* message) {
  if (message == nullptr) {
    return;
  }
  backend.pressModifiers = ModifierBitsOfX11KeyPress(*message);
  NoticeX11WindowLoss(*message);
}

void TranslateSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      ReportCloseRequest();
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      TranslateButtonEvent(event.button);
      break;
    case SDL_KEYDOWN:
      TranslateKeyEvent(event.key);
      break;
    case SDL_SYSWMEVENT:
      TranslateSystemMessage(event.syswm.msg);
      break;
    default:
      break;
  }
}

bool IsRepaintRequest(const SDL_Event& event) {
  return event.type == SDL_WINDOWEVENT && IsRepaintKind(event.window.event);
}

// SDL's event filter on X: each event is translated as SDL makes it, and only repaint requests go
// on into SDL's queue, to be answered outside its event pump; under a flood of input that queue
// never fills (SDL drops what does not fit, and keeps the memory of its longest queue).
int TranslateEventBeforeQueue(void*, SDL_Event* event) {
  if (IsRepaintRequest(*event)) {
    return 1;
  }
  TranslateSdlEvent(*event);
  return 0;
}

// What the backend takes from SDL from the window's opening on, where the window is on X.
void ListenToX11() {
  backend.onX11 = StartX11Window(backend.window);
  if (backend.onX11) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_SetEventFilter(TranslateEventBeforeQueue, nullptr);
  }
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
  // SDL's own capture at every press and release would wait for the X server twice per click,
  // reading all the input the server holds into Xlib's queue each time; the pointer is captured
  // by the shell front's grab instead (StartBackendGrab).
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  // The window's close request is the game's to answer; SDL must not add a quit of its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A puzzle left open must not keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

// Where the client area is now, from the X server where it can tell, else from SDL's record.
WindowPosition CurrentClientPosition() {
  WindowPosition position;
  if (!ReadX11ClientPosition(backend.window, position)) {
    SDL_GetWindowPosition(backend.window, &position.x, &position.y);
  }
  return position;
}

// Moves the client area there unless it is there already; SDL's record of the position is then
// the server's.
void KeepClientAt(const WindowPosition& position) {
  WindowPosition recorded;
  SDL_GetWindowPosition(backend.window, &recorded.x, &recorded.y);
  if (!(recorded == position)) {
    SDL_SetWindowPosition(backend.window, position.x, position.y);
  }
}

// Centres the hidden window with the frame the window manager announced, so that it is mapped
// where it stays; false when no frame was announced.
bool PlaceCentredWithAnnouncedFrame() {
  WindowFrame frame;
  if (!ReadX11WindowFrame(backend.window, frame)) {
    return false;
  }
  const std::optional<WindowPosition> position = CentredFramePosition(backend.window, frame);
  if (position) {
    MoveX11HiddenWindowFrame(backend.window, position->x, position->y);
  }
  return position.has_value();
}

// The first showing maps the window centred with its frame, the canvas as its first frame. The
// frame is read after the canvas has gone to the server, which gives the window manager that long
// to announce it; the backend's own present waits for the first wait for input, so that the server
// works only on the map while the window comes up.
void ShowFirstTime() {
  backend.shownOnce = true;
  const bool firstFrameHeld = HoldX11FirstFrame(backend.window, FrontShellState().canvas);
  const bool placed = PlaceCentredWithAnnouncedFrame();
  SDL_ShowWindow(backend.window);
  SDL_RaiseWindow(backend.window);
  if (!firstFrameHeld) {
    ReportRepaintRequest();
  }
  // Without an announced frame the window manager reports it only once it has framed the window,
  // so the window is centred again with the real outer size, after the picture is up.
  if (!placed) {
    SDL_PumpEvents();
    PlaceCentred(backend.window);
  }
}

// After a size change the X server shows the old picture in the corner on white: the resized
// canvas itself, where the old picture was the canvas alone and the canvas covers the window. Its
// present, which would touch every page of the new surface, is then left out for the new scene's.
bool ServerShowsCanvas(const Picture& canvas) {
  if (!backend.serverShowsResizedCanvas) {
    return false;
  }
  const ClientSize client = BackendClientSize();
  return canvas.width == client.width && canvas.height == client.height;
}

}  // namespace

bool OpenBackendWindow(int width, int height, const std::string& title) {
  GiveLargeBlocksOwnMappings();
  SetShellHints();
  // Before SDL's video start, which keeps the handler it finds and puts it back for its last
  // closing steps, where the late wake-up's error arrives.
  IgnoreLateWakeUpErrors();
  if (StartWithEndingSignalsHandedOver(StartSdlVideoWithoutTextInput) != 0) {
    return false;
  }
  if (!ShowsWindows(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  backend.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                    width, height, SDL_WINDOW_HIDDEN);
  if (backend.window == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SetProgramIcon(backend.window);
  PlaceCentred(backend.window);
  backend.shownOnce = false;
  // The window manager announces its frame while the canvas is made and the splash drawn.
  ListenToX11();
  return true;
}

// Where the window was lost from outside, SDL is left as it is (X11WindowLost); the process ends.
void CloseBackendWindow() {
  SDL_SetEventFilter(nullptr, nullptr);
  if (!X11WindowLost()) {
    SDL_DestroyWindow(backend.window);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    CatchBackendEndingSignals();
  }
  ForgetX11Window();
  backend = SdlBackend{};
}

ClientSize BackendClientSize() {
  ClientSize size;
  SDL_GetWindowSize(backend.window, &size.width, &size.height);
  return size;
}

// SDL's resize also moves the window to the position on its record, which lags behind a move by
// another program; the record is made the server's first. Keeping the client corner keeps the
// frame's, also where the window manager resizes about another point.
void ResizeBackendWindow(int width, int height) {
  const WindowPosition corner = CurrentClientPosition();
  KeepClientAt(corner);
  const bool pictureKept = backend.canvasCoversWindow && backend.filledSurface != nullptr &&
                           IsEmptyArea(FrontShellState().held.area);
  backend.serverShowsResizedCanvas = ResizeX11Window(backend.window, width, height) && pictureKept;
  SDL_SetWindowSize(backend.window, width, height);
  if (!(CurrentClientPosition() == corner)) {
    SDL_SetWindowPosition(backend.window, corner.x, corner.y);
  }
}

void ShowBackendWindow() {
  if (!backend.shownOnce) {
    ShowFirstTime();
  } else {
    SDL_ShowWindow(backend.window);
    SDL_RaiseWindow(backend.window);
    ReportRepaintRequest();
  }
}

bool PresentBackendCanvas(const Picture& canvas) {
  if (ServerShowsCanvas(canvas)) {
    // The next present goes up whole, onto the new surface.
    backend.serverShowsResizedCanvas = false;
    backend.filledSurface = nullptr;
    return IsShown();
  }
  SDL_Surface* surface = ShownSurface();
  if (surface == nullptr) {
    return false;
  }
  PresentWholeCanvas(canvas, surface);
  return true;
}

// The whole canvas goes up where the surface is new or has an uncommon format, which goes through
// SDL's converter.
bool PresentBackendArea(const Picture& canvas, const PictureArea& area) {
  SDL_Surface* surface = ShownSurface();
  if (surface == nullptr) {
    return false;
  }
  if (surface != backend.filledSurface || surface->format->BytesPerPixel != 4) {
    PresentWholeCanvas(canvas, surface);
  } else {
    PresentAreaOnly(canvas, surface, area);
  }
  return true;
}

bool BackendInputWaits() {
  return X11InputWaits(backend.window);
}

// On X the backend waits on the connection itself: SDL's own wait ends only on an event in its
// queue, which the filter keeps empty, and goes on for ever on a lost connection.
bool WaitForBackendInput(int timeoutMs) {
  SDL_Event event;
  int arrived = 0;
  if (backend.onX11) {
    if (timeoutMs != 0) {
      WaitForX11Input(backend.window, timeoutMs);
    }
    arrived = SDL_PollEvent(&event);
  } else {
    arrived = timeoutMs == 0 ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
  }
  if (arrived != 0) {
    TranslateSdlEvent(event);
  }
  return arrived != 0;
}

// Taking and letting go of the capture each wait for the X server, while Xlib reads a flood's
// backlog into its queue. A press taken while more input waits needs no capture: the server's
// implicit grab of the press holds the pointer until the release, which waits already.
bool StartBackendGrab() {
  backend.captureSkipped = X11InputWaits(backend.window);
  return backend.captureSkipped || SDL_CaptureMouse(SDL_TRUE) == 0;
}

void EndBackendGrab() {
  if (!backend.captureSkipped) {
    SDL_CaptureMouse(SDL_FALSE);
  }
  backend.captureSkipped = false;
}

void ShowBackendErrorBox(const std::string& title, const std::string& text) {
  SDL_Window* owner = nullptr;
  if (backend.window != nullptr &&
      (SDL_GetWindowFlags(backend.window) & SDL_WINDOW_INPUT_FOCUS) != 0) {
    owner = backend.window;
  }
  if (SDL_ShowSimpleMessageBox(0, title.c_str(), text.c_str(), owner) != 0) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  }
}

int64_t BackendNowMs() {
  return static_cast<int64_t>(SDL_GetTicks64());
}
