// The Win32 backend of the shell: the game's window on user32 and gdi32 with wide-character calls.
// The canvas is a child window that shows the back buffer as a device-independent bitmap; the
// grab of the click rule is the mouse capture, the shortcut table is the window's accelerator
// table, and the timers are window timers.
#include <windows.h>
#include <windowsx.h>

#include <array>
#include <vector>

#include "common/windows/wide_text.h"
#include "platform/shell_backend.h"
#include "platform/windows/canvas_present.h"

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

struct Win32Backend {
  HWND window = nullptr;
  HWND canvas = nullptr;
  HACCEL accelerators = nullptr;
};

Win32Backend backend;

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

void PaintCanvas(HWND canvas) {
  PAINTSTRUCT paint{};
  if (BeginPaint(canvas, &paint) != nullptr) {
    ReportRepaintRequest();
    EndPaint(canvas, &paint);
  }
}

// The accelerator table of the shortcut table, made anew after every change.
void RebuildAccelerators(const ShortcutTable& table) {
  std::array<ACCEL, MaxShortcuts> entries{};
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
  if (backend.accelerators != nullptr) {
    DestroyAcceleratorTable(backend.accelerators);
  }
  backend.accelerators = fresh;
}

// The next or the previous child that is a tab stop, enabled and visible, wrapping around.
void MoveFocus(bool backwards) {
  HWND focus = GetFocus();
  HWND from = IsChild(backend.window, focus) ? focus : nullptr;
  if (HWND next = GetNextDlgTabItem(backend.window, from, backwards ? TRUE : FALSE)) {
    SetFocus(next);
  }
}

void ReportAcceleratorCommand(WORD number) {
  const ShortcutTable& table = FrontShellState().shortcuts;
  const int index = number - FirstAcceleratorNumber;
  if (index < 0 || index >= table.count) {
    return;
  }
  const uint16_t command = table.entries[index].command;
  if (IsFocusCommand(command)) {
    MoveFocus(command == PreviousFocusCommand);
  }
  ReportShortcutCommand(command);
}

// Key presses meet the shortcut table before any window sees them, while the game window is
// the active one.
bool TranslateShortcut(MSG& message) {
  return backend.window != nullptr && backend.accelerators != nullptr &&
         GetActiveWindow() == backend.window &&
         TranslateAcceleratorW(backend.window, backend.accelerators, &message) != 0;
}

// The click rule sees every button as the system does, pressed on the canvas or elsewhere.
void ReportButtonStates() {
  std::array<bool, 3> down{};
  down[static_cast<int>(MouseButton::Left)] = GetKeyState(VK_LBUTTON) < 0;
  down[static_cast<int>(MouseButton::Right)] = GetKeyState(VK_RBUTTON) < 0;
  down[static_cast<int>(MouseButton::Middle)] = GetKeyState(VK_MBUTTON) < 0;
  ReportButtonsDown(down);
}

// The pointer where the message happened, in canvas pixels.
POINT MessagePointOnCanvas() {
  const DWORD position = GetMessagePos();
  POINT point = {GET_X_LPARAM(position), GET_Y_LPARAM(position)};
  ScreenToClient(backend.canvas, &point);
  return point;
}

void ReportMouseMessage(MouseButton button, bool pressed) {
  const POINT point = MessagePointOnCanvas();
  ReportButtonStates();
  if (pressed) {
    ReportButtonPress(button, point.x, point.y);
  } else {
    ReportButtonRelease(button, point.x, point.y);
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
      ReportMouseMessage(MouseButton::Left, message == WM_LBUTTONDOWN);
      return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      ReportMouseMessage(MouseButton::Right, message == WM_RBUTTONDOWN);
      return 0;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      ReportMouseMessage(MouseButton::Middle, message == WM_MBUTTONDOWN);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != canvas) {
        ReportGrabLoss();
      }
      return 0;
    default:
      return DefWindowProcW(canvas, message, wParam, lParam);
  }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window == backend.window) {
    switch (message) {
      case WM_CLOSE:
        // The window stays until the game closes it.
        ReportCloseRequest();
        return 0;
      case WM_TIMER:
        ReportTimerTick(static_cast<int32_t>(static_cast<uint32_t>(wParam)));
        return 0;
      case WM_COMMAND:
        if (HIWORD(wParam) == AcceleratorSource) {
          ReportAcceleratorCommand(LOWORD(wParam));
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

bool OpenBackendWindow(int width, int height, const std::string& title) {
  if (!RegisterShellClasses()) {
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
  backend.window = window;
  return true;
}

// Destroying the window destroys the canvas and the window's timers with it.
void CloseBackendWindow() {
  DestroyWindow(backend.window);
  if (backend.accelerators != nullptr) {
    DestroyAcceleratorTable(backend.accelerators);
  }
  UnregisterShellClasses();
  backend = Win32Backend{};
}

ClientSize BackendClientSize() {
  RECT client{};
  if (!GetClientRect(backend.window, &client)) {
    return ClientSize{};
  }
  return ClientSize{client.right, client.bottom};
}

// The background of the area a larger window uncovers is erased with the next repaint rather
// than at once, by when the canvas has grown over it: no face-coloured frame comes between.
void ResizeBackendWindow(int width, int height) {
  const SIZE outer = OuterSize(width, height);
  SetWindowPos(backend.window, nullptr, 0, 0, outer.cx, outer.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_DEFERERASE);
}

void ShowBackendWindow() {
  ShowWindow(backend.window, SW_SHOWNORMAL);
  UpdateWindow(backend.window);
}

bool PlaceBackendCanvas(int width, int height) {
  if (backend.canvas == nullptr) {
    backend.canvas = CreateWindowExW(0, CanvasClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0,
                                     0, 0, 0, backend.window, nullptr, ProgramInstance(), nullptr);
  }
  return backend.canvas != nullptr && MoveWindow(backend.canvas, 0, 0, width, height, TRUE);
}

// The face colour beside the canvas is the background of the window's class.
bool PresentBackendCanvas(const Picture& canvas) {
  return PresentBackendArea(canvas, PictureArea{0, 0, canvas.width, canvas.height});
}

bool PresentBackendArea(const Picture& canvas, const PictureArea& area) {
  // Without a canvas window GetDC would hand out the whole screen's.
  HDC dc = backend.canvas != nullptr ? GetDC(backend.canvas) : nullptr;
  if (dc == nullptr) {
    return false;
  }
  PresentCanvasArea(dc, canvas, RECT{area.left, area.top, area.right, area.bottom});
  ReleaseDC(backend.canvas, dc);
  return true;
}

// A quit message ends the message loop of a Windows program, and so the game.
void DeliverMessage(MSG& message) {
  if (message.message == WM_QUIT) {
    ReportCloseRequest();
  } else if (!TranslateShortcut(message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool WaitForBackendInput(int timeoutMs) {
  MSG message{};
  if (timeoutMs != 0) {
    const DWORD limit = timeoutMs < 0 ? INFINITE : static_cast<DWORD>(timeoutMs);
    MsgWaitForMultipleObjectsEx(0, nullptr, limit, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) == 0) {
    return false;
  }
  DeliverMessage(message);
  return true;
}

bool StartBackendGrab() {
  SetCapture(backend.canvas);
  return true;
}

void EndBackendGrab() {
  ReleaseCapture();
}

void ShowBackendErrorBox(const std::string& title, const std::string& text) {
  HWND owner = OwnForegroundWindow();
  const std::vector<HWND> disabled = DisableWindowsBesides(owner);
  MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(title).c_str(), MB_OK);
  for (HWND window : disabled) {
    EnableWindow(window, TRUE);
  }
}

int64_t BackendNowMs() {
  return static_cast<int64_t>(GetTickCount64());
}

bool BackendKeepsTimers() {
  return true;
}

bool StartBackendTimer(int32_t number, int32_t periodMs) {
  return SetTimer(backend.window, static_cast<UINT_PTR>(static_cast<uint32_t>(number)),
                  static_cast<UINT>(periodMs), nullptr) != 0;
}

void StopBackendTimer(int32_t number) {
  KillTimer(backend.window, static_cast<UINT_PTR>(static_cast<uint32_t>(number)));
}

void UpdateBackendShortcuts(const ShortcutTable& table) {
  RebuildAccelerators(table);
}
