// The Win32 shell: the game's window on user32 and gdi32 with wide-character calls, on the shared
// core. The canvas is a child window that shows the core's back buffer as a device-independent
// bitmap; the click rule runs on the mouse capture, the shortcut table is the window's
// accelerator table, and the timers are window timers.
#include <windows.h>
#include <windowsx.h>

#include <array>
#include <vector>

#include "platform/shell.h"
#include "platform/shell_core.h"
#include "platform/windows/canvas_present.h"
#include "platform/windows/wide_text.h"

namespace {

constexpr wchar_t WindowClassName[] = L"Tilora window";
constexpr wchar_t CanvasClassName[] = L"Tilora canvas";
// A caption with the window menu and the minimise button: no sizing border, no maximising.
constexpr DWORD FrameStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr WORD ProgramIconResource = 1;
// TranslateAcceleratorW marks the commands it sends with 1 in the high word.
constexpr WORD AcceleratorSource = 1;
// An accelerator sends the number of its shortcut entry from 1 on, not the entry's command:
// TranslateAcceleratorW sends no command that equals the number of a disabled item of the
// window menu, and the menu's separators have the number 0, which is the command of F2.
constexpr WORD FirstAcceleratorNumber = 1;

struct Win32Shell {
  HWND window = nullptr;
  HWND canvas = nullptr;
  HACCEL accelerators = nullptr;
  ShellState core;
};

Win32Shell shell;

HINSTANCE ProgramInstance() {
  return GetModuleHandleW(nullptr);
}

// The outer size of a window whose client area has that size.
SIZE OuterSize(int width, int height) {
  RECT frame = {0, 0, width, height};
  AdjustWindowRectEx(&frame, FrameStyle, FALSE, 0);
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

// On the whole primary screen, not the work area that the task bar leaves.
void PlaceCentred(HWND window) {
  RECT frame{};
  GetWindowRect(window, &frame);
  const WindowPosition position =
      CentredWindowPosition(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                            frame.right - frame.left, frame.bottom - frame.top);
  SetWindowPos(window, nullptr, position.x, position.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT WholeCanvas() {
  return RECT{0, 0, shell.core.canvas.width, shell.core.canvas.height};
}

// The whole back buffer, as every drawing pass puts it up.
void PresentCanvas() {
  if (shell.canvas == nullptr) {
    return;
  }
  HDC dc = GetDC(shell.canvas);
  if (dc != nullptr) {
    PresentCanvasArea(dc, shell.core.canvas, WholeCanvas());
    ReleaseDC(shell.canvas, dc);
  }
}

// Repaints come from the back buffer alone; the game is not asked.
void PaintCanvas(HWND canvas) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(canvas, &paint);
  if (dc == nullptr) {
    return;
  }
  PresentCanvasArea(dc, shell.core.canvas, paint.rcPaint);
  EndPaint(canvas, &paint);
}

// The accelerator table of the shortcut table, made anew after every change.
void RebuildAccelerators() {
  std::array<ACCEL, MaxShortcuts> entries{};
  const ShortcutTable& table = shell.core.shortcuts;
  for (int index = 0; index < table.count; ++index) {
    const ShortcutEntry& entry = table.entries[index];
    BYTE flags = FVIRTKEY;
    flags |= (entry.modifiers & ShiftKey) != 0 ? FSHIFT : 0;
    flags |= (entry.modifiers & CtrlKey) != 0 ? FCONTROL : 0;
    flags |= (entry.modifiers & AltKey) != 0 ? FALT : 0;
    entries[index] = ACCEL{flags, entry.key, static_cast<WORD>(FirstAcceleratorNumber + index)};
  }
  HACCEL fresh = CreateAcceleratorTableW(entries.data(), table.count);
  if (fresh == nullptr) {
    return;
  }
  if (shell.accelerators != nullptr) {
    DestroyAcceleratorTable(shell.accelerators);
  }
  shell.accelerators = fresh;
}

// The next or the previous child that is a tab stop, enabled and visible, wrapping around.
void MoveFocus(bool backwards) {
  HWND focus = GetFocus();
  HWND from = IsChild(shell.window, focus) ? focus : nullptr;
  if (HWND next = GetNextDlgTabItem(shell.window, from, backwards ? TRUE : FALSE)) {
    SetFocus(next);
  }
}

void TakeAccelerator(WORD number) {
  const ShortcutTable& table = shell.core.shortcuts;
  const int index = number - FirstAcceleratorNumber;
  if (index < 0 || index >= table.count) {
    return;
  }
  const uint16_t command = table.entries[index].command;
  if (IsFocusCommand(command)) {
    MoveFocus(command == PreviousFocusCommand);
  }
  TakeShortcutCommand(shell.core, command);
}

// Key presses meet the shortcut table before any window sees them, while the game window is
// the active one.
bool TranslateShortcut(MSG& message) {
  return shell.window != nullptr && shell.accelerators != nullptr &&
         GetActiveWindow() == shell.window &&
         TranslateAcceleratorW(shell.window, shell.accelerators, &message) != 0;
}

// The click rule sees every button as the system does, pressed on the canvas or elsewhere.
void ReadButtonStates(ClickRule& rule) {
  rule.down[static_cast<int>(MouseButton::Left)] = GetKeyState(VK_LBUTTON) < 0;
  rule.down[static_cast<int>(MouseButton::Right)] = GetKeyState(VK_RBUTTON) < 0;
  rule.down[static_cast<int>(MouseButton::Middle)] = GetKeyState(VK_MBUTTON) < 0;
}

// The pointer where the message happened, in canvas pixels.
POINT MessagePointOnCanvas() {
  const DWORD position = GetMessagePos();
  POINT point = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  ScreenToClient(shell.canvas, &point);
  return point;
}

void TakeMouseButton(MouseButton button, bool pressed) {
  const POINT point = MessagePointOnCanvas();
  ReadButtonStates(shell.core.clicks);
  const bool wasGrabbed = shell.core.clicks.grabbed;
  if (pressed) {
    TakeButtonPress(shell.core, button, point.x, point.y);
  } else {
    TakeButtonRelease(shell.core, button, point.x, point.y);
  }
  if (shell.core.clicks.grabbed && !wasGrabbed) {
    SetCapture(shell.canvas);
  } else if (!shell.core.clicks.grabbed && wasGrabbed) {
    ReleaseCapture();
  }
}

LRESULT CALLBACK CanvasProcedure(HWND canvas, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintCanvas(canvas);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the back buffer covers the whole canvas
    case WM_MOUSEACTIVATE:
      SetFocus(canvas);
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      TakeMouseButton(MouseButton::Left, message == WM_LBUTTONDOWN);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      TakeMouseButton(MouseButton::Right, message == WM_RBUTTONDOWN);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      TakeMouseButton(MouseButton::Middle, message == WM_MBUTTONDOWN);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != canvas) {
        TakeGrabLoss(shell.core);
      }
      return 0;
    default:
      return DefWindowProcW(canvas, message, wParam, lParam);
  }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == shell.window) {
    switch (message) {
      case WM_CLOSE:
        // The window stays until the game closes it.
        TakeCloseRequest(shell.core);
        return 0;
      case WM_TIMER:
        TakeTimerTick(shell.core, static_cast<int32_t>(static_cast<uint32_t>(wParam)));
        return 0;
      case WM_COMMAND:
        if (HIWORD(wParam) == AcceleratorSource) {
          TakeAccelerator(LOWORD(wParam));
          return 0;
        }
        break;
      default:
        break;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void UnregisterShellClasses() {
  UnregisterClassW(WindowClassName, ProgramInstance());
  UnregisterClassW(CanvasClassName, ProgramInstance());
}

// The window's class with the face colour behind the canvas, the arrow pointer and the program
// icon; the canvas's class with the arrow pointer and no background of its own.
bool RegisterShellClasses() {
  WNDCLASSW window{};
  window.lpfnWndProc = WindowProcedure;
  window.hInstance = ProgramInstance();
  window.hIcon = LoadIconW(ProgramInstance(), MAKEINTRESOURCEW(ProgramIconResource));
  window.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window.lpszClassName = WindowClassName;
  WNDCLASSW canvas{};
  canvas.lpfnWndProc = CanvasProcedure;
  canvas.hInstance = ProgramInstance();
  canvas.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  canvas.lpszClassName = CanvasClassName;
  if (RegisterClassW(&window) == 0 || RegisterClassW(&canvas) == 0) {
    UnregisterShellClasses();
    return false;
  }
  return true;
}

// The foreground window when it is one of this program's.
HWND OwnForegroundWindow() {
  HWND foreground = GetForegroundWindow();
  DWORD process = 0;
  GetWindowThreadProcessId(foreground, &process);
  return foreground != nullptr && process == GetCurrentProcessId() ? foreground : nullptr;
}

// Disables the visible, enabled windows of the thread other than the box's owner, which the box
// disables itself, and lists them for enabling again.
std::vector<HWND> DisableWindowsBesides(HWND owner) {
  struct Search {
    HWND owner;
    std::vector<HWND> disabled;
  } search{owner, {}};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM context) -> BOOL {
        auto& found = *reinterpret_cast<Search*>(context);
        if (window != found.owner && IsWindowVisible(window) && IsWindowEnabled(window)) {
          EnableWindow(window, FALSE);
          found.disabled.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.disabled;
}

}  // namespace

// Windows ends a program by messages to its window, which the window procedure answers.
void CatchEndingSignals() {}

bool OpenGameWindow(int width, int height, const std::string& title) {
  if (shell.window != nullptr || !RegisterShellClasses()) {
    return false;
  }
  const SIZE outer = OuterSize(width, height);
  // Hidden until ShowGameWindow; the children are left out of the background.
  HWND window = CreateWindowExW(0, WindowClassName, WideFromUtf8(title).c_str(),
                                FrameStyle | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                                outer.cx, outer.cy, nullptr, nullptr, ProgramInstance(), nullptr);
  if (window == nullptr) {
    UnregisterShellClasses();
    return false;
  }
  PlaceCentred(window);
  shell.window = window;
  OpenShellWindow(shell.core);
  RebuildAccelerators();
  return true;
}

int WindowClientWidth() {
  RECT client{};
  return shell.window != nullptr && GetClientRect(shell.window, &client) ? client.right : 0;
}

int WindowClientHeight() {
  RECT client{};
  return shell.window != nullptr && GetClientRect(shell.window, &client) ? client.bottom : 0;
}

bool CreateCanvas(int width, int height) {
  HWND canvas = CreateWindowExW(0, CanvasClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0,
                                0, 0, shell.window, nullptr, ProgramInstance(), nullptr);
  if (canvas == nullptr) {
    return false;
  }
  if (!CreateShellCanvas(shell.core, width, height)) {
    DestroyWindow(canvas);
    return false;
  }
  shell.canvas = canvas;
  MoveWindow(canvas, 0, 0, shell.core.canvas.width, shell.core.canvas.height, TRUE);
  return true;
}

SlotPicture* BeginCanvasDrawing() {
  return BeginShellDrawing(shell.core);
}

void EndCanvasDrawing() {
  if (EndShellDrawing(shell.core)) {
    PresentCanvas();
  }
}

void AddShortcut(uint32_t key, uint16_t command) {
  AddShellShortcut(shell.core, key, command);
  if (shell.window != nullptr) {
    RebuildAccelerators();
  }
}

void ShowGameWindow() {
  if (shell.window != nullptr) {
    ShowWindow(shell.window, SW_SHOWNORMAL);
    UpdateWindow(shell.window);
  }
}

void StartTimer(int32_t number, int32_t periodMs) {
  const std::optional<RunningTimer> timer =
      StartShellTimer(shell.core, number, periodMs, static_cast<int64_t>(GetTickCount64()));
  if (timer && SetTimer(shell.window, static_cast<UINT_PTR>(static_cast<uint32_t>(number)),
                        static_cast<UINT>(timer->periodMs), nullptr) == 0) {
    StopShellTimer(shell.core, number);
  }
}

void StopTimer(int32_t number) {
  StopShellTimer(shell.core, number);
  if (shell.window != nullptr) {
    KillTimer(shell.window, static_cast<UINT_PTR>(static_cast<uint32_t>(number)));
  }
}

GameEvent WaitEvent() {
  for (;;) {
    if (std::optional<GameEvent> event = TakePendingEvent(shell.core)) {
      return *event;
    }
    MSG message{};
    // A quit message ends the message loop of a Windows program, and so the game.
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      TakeCloseRequest(shell.core);
      continue;
    }
    if (!TranslateShortcut(message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

void ResizeGameWindow(int width, int height) {
  if (shell.window == nullptr) {
    return;
  }
  const SIZE outer = OuterSize(width, height);
  SetWindowPos(shell.window, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ResizeCanvas(int width, int height) {
  if (ResizeShellCanvas(shell.core, width, height)) {
    // No present of its own: the next pass puts up the whole buffer, and where none comes
    // first, the canvas area the move uncovered is painted from the buffer at the next wait.
    MoveWindow(shell.canvas, 0, 0, shell.core.canvas.width, shell.core.canvas.height, TRUE);
  }
}

const ShellState& ActiveShellState() {
  return shell.core;
}

void ShowErrorBox(const std::string& title, const std::string& text) {
  HWND owner = OwnForegroundWindow();
  const std::vector<HWND> disabled = DisableWindowsBesides(owner);
  MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(title).c_str(), MB_OK);
  for (HWND window : disabled) {
    EnableWindow(window, TRUE);
  }
}

void CloseGameWindow() {
  if (shell.window == nullptr) {
    return;
  }
  if (shell.core.clicks.grabbed) {
    ReleaseCapture();
  }
  // Destroying the window destroys the canvas and the window's timers with it.
  DestroyWindow(shell.window);
  if (shell.accelerators != nullptr) {
    DestroyAcceleratorTable(shell.accelerators);
  }
  UnregisterShellClasses();
  shell = Win32Shell{};
}
