// The web backend: the game's window is a canvas element of the page, with the shell's back
// buffer put on it as image data, and the wait for input an asynchronous sleep of the page
// (Asyncify), so that the game's loop stays a loop. The page's side is web_page.js.
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "artwork/catalogue.h"
#include "platform/shell_backend.h"
#include "platform/web/page_input.h"
#include "platform/web/web_page.h"

namespace {

struct WebBackend {
  bool shown = false;
  ClientSize client;
  // The client area as the page's image data: four bytes a pixel, top row first. It is made at
  // the first present of a size and written only by the copies of the canvas and by the face
  // colour where no copy reaches, never cleared or painted whole beforehand.
  std::unique_ptr<uint8_t[]> screen;
  // The part of the screen that no present has written since it was made.
  PictureArea unpainted;
  // The part of it that the canvas element does not show yet. The page paints only once the
  // game sleeps, so what changed meanwhile goes onto the element in one step just before.
  PictureArea due;
};

WebBackend backend;

Pixels32 ScreenPixels() {
  return RgbaPixels(backend.screen.get(), backend.client.width * 4);
}

// A screen of the client size yet to be made, all face colour and all due.
void MakeScreen(const ClientSize& size) {
  backend.client = size;
  backend.screen.reset();
  backend.unpainted = PictureArea{0, 0, size.width, size.height};
  backend.due = backend.unpainted;
}

// The screen's storage, made when first needed; false when the page has no memory for it.
bool AllocateScreen() {
  if (backend.screen == nullptr) {
    const size_t bytes = static_cast<size_t>(backend.client.width) * backend.client.height * 4;
    backend.screen.reset(new (std::nothrow) uint8_t[bytes]);
  }
  return backend.screen != nullptr;
}

// The face colour wherever the screen holds nothing yet, so that a part of it can be written.
bool PaintFaceWhereUnpainted() {
  if (!AllocateScreen()) {
    return false;
  }
  PaintFaceColour(ScreenPixels(), backend.unpainted);
  backend.unpainted = PictureArea{};
  return true;
}

void PutDueArea() {
  if (IsEmptyArea(backend.due) || !PaintFaceWhereUnpainted()) {
    return;
  }
  TiloraPagePutArea(backend.screen.get(), backend.client.width, backend.client.height,
                    backend.due.left, backend.due.top, backend.due.right, backend.due.bottom);
  backend.due = PictureArea{};
}

}  // namespace

bool OpenBackendWindow(int width, int height, const std::string& title) {
  const WindowPosition place =
      CentredWindowPosition(TiloraPageViewWidth(), TiloraPageViewHeight(), width, height);
  const EmbeddedPicture icon = ProgramIcon();
  if (TiloraPageOpenWindow(width, height, place.x, place.y, title.c_str(), icon.bytes,
                           static_cast<int>(icon.length)) == 0) {
    return false;
  }
  backend = WebBackend{};
  DropPageInput();
  MakeScreen(ClientSize{width, height});
  return true;
}

void CloseBackendWindow() {
  TiloraPageCloseWindow();
  backend = WebBackend{};
}

ClientSize BackendClientSize() {
  return backend.client;
}

// The canvas element keeps its top-left corner on the page; its new size is empty until the
// screen goes up, before the page is painted again.
void ResizeBackendWindow(int width, int height) {
  TiloraPageResizeWindow(width, height);
  MakeScreen(ClientSize{width, height});
}

// The picture goes up and the page is let paint it at once: the game goes on with the rest of
// its start-up, which would otherwise keep the page from painting until it waits for input.
void ShowBackendWindow() {
  TiloraPageShowWindow();
  backend.shown = true;
  ReportRepaintRequest();
  LetBackendPaint();
}

// What is due goes onto the canvas element, and the game sleeps until the page has painted it.
void LetBackendPaint() {
  if (!backend.shown) {
    return;
  }
  PutDueArea();
  TiloraPageLetPaint();
}

// Into the screen, which goes onto the canvas element before the game next sleeps: the whole of
// it.
bool PresentBackendCanvas(const Picture& canvas) {
  if (!backend.shown || !AllocateScreen()) {
    return false;
  }
  DrawClientArea(canvas, backend.client, ScreenPixels());
  backend.unpainted = PictureArea{};
  backend.due = PictureArea{0, 0, backend.client.width, backend.client.height};
  return true;
}

bool PresentBackendArea(const Picture& canvas, const PictureArea& area) {
  if (!backend.shown || !PaintFaceWhereUnpainted()) {
    return false;
  }
  const PictureArea shown{area.left, area.top, std::min(area.right, backend.client.width),
                          std::min(area.bottom, backend.client.height)};
  if (!IsEmptyArea(shown)) {
    CopyCanvasAreaToPixels32(canvas, shown, ScreenPixels());
    backend.due = UnionOfAreas(backend.due, shown);
  }
  return true;
}

// The page's events arrive only while the game sleeps here.
bool WaitForBackendInput(int timeoutMs) {
  if (ReportOldestPageInput()) {
    return true;
  }
  if (timeoutMs == 0) {
    return false;
  }
  PutDueArea();
  TiloraPageWaitForInput(timeoutMs);
  return ReportOldestPageInput();
}

bool StartBackendGrab() {
  return TiloraPageCapturePointer() != 0;
}

void EndBackendGrab() {
  TiloraPageReleasePointer();
}

void ShowBackendErrorBox(const std::string& title, const std::string& text) {
  TiloraPageShowErrorBox(title.c_str(), text.c_str());
}

int64_t BackendNowMs() {
  return static_cast<int64_t>(emscripten_get_now());
}
