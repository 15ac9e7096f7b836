// The canvas's back buffer drawn onto an SDL window surface (see surface_present.h).
#include "platform/sdl/surface_present.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "platform/shell_core.h"

namespace {

// Describes the surface's memory for the 32-bit drawing routines, so it fits only surfaces of 4
// bytes a pixel, and only while the surface is locked.
Pixels32 SurfacePixels(SDL_Surface* surface) {
  const SDL_PixelFormat& format = *surface->format;
  return Pixels32{.first = static_cast<uint8_t*>(surface->pixels),
                  .pitch = surface->pitch,
                  .redShift = format.Rshift,
                  .greenShift = format.Gshift,
                  .blueShift = format.Bshift};
}

// Uncommon surface formats go through SDL: the face colour by its fill, the canvas by its
// converter, one row at a time to flip the rows.
void DrawClientAreaThroughSdl(const Picture& canvas, SDL_Surface* surface) {
  const AreasBesideCanvas beside =
      AreasBeside(ClientSize{surface->w, surface->h}, canvas.width, canvas.height);
  const Uint32 face = SDL_MapRGB(surface->format, FaceLevel, FaceLevel, FaceLevel);
  for (const PictureArea& area : {beside.right, beside.below}) {
    const SDL_Rect rect = {area.left, area.top, area.right - area.left, area.bottom - area.top};
    if (!IsEmptyArea(area)) {
      SDL_FillRect(surface, &rect, face);
    }
  }
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  // The strips' inner edges, beside.right.left and beside.below.top, bound the canvas part that is
  // converted. A canvas without pixels gets the strips alone. The source is read as 24-bit BGR.
  for (int y = 0; y < beside.below.top && canvas.pixels != nullptr; ++y) {
    SDL_ConvertPixels(beside.right.left, 1, SDL_PIXELFORMAT_BGR24, PixelAt(canvas, 0, y),
                      RowPitch(canvas.width, 24), surface->format->format,
                      pixels + static_cast<size_t>(y) * surface->pitch, surface->pitch);
  }
}

// Has the kernel map all the surface's pages writable in one call, rather than by a fault at the
// first write to each. The result is ignored because a refusal costs only those faults. madvise
// needs a start on a page boundary, hence the rounding down: with 4096-byte pages, address 10000
// becomes 8192.
void MakePages(SDL_Surface* surface) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<uintptr_t>(surface->pixels) / page * page;
  const auto end = reinterpret_cast<uintptr_t>(surface->pixels) +
                   static_cast<uintptr_t>(surface->pitch) * static_cast<uintptr_t>(surface->h);
  madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
}

}  // namespace

// On false nothing was drawn, and PresentWholeCanvas returns before it records the surface as
// filled, so a later present still goes up whole.
bool DrawCanvasOnSurface(const Picture& canvas, SDL_Surface* surface, bool newSurface) {
  if (SDL_LockSurface(surface) != 0) {
    return false;
  }
  if (newSurface) {
    MakePages(surface);
  }
  if (surface->format->BytesPerPixel == 4) {
    DrawClientArea(canvas, ClientSize{surface->w, surface->h}, SurfacePixels(surface));
  } else {
    DrawClientAreaThroughSdl(canvas, surface);
  }
  SDL_UnlockSurface(surface);
  return true;
}

SDL_Rect DrawCanvasAreaOnSurface(const Picture& canvas, SDL_Surface* surface,
                                 const PictureArea& area) {
  // Only the far edges are clipped: on a surface 640 wide, an area from 600 to 700 ends at 640 and
  // is 40 wide.
  const PictureArea shown{area.left, area.top, std::min(area.right, surface->w),
                          std::min(area.bottom, surface->h)};
  // Emptiness is tested before the lock, so this early return never leaves the surface locked. The
  // zero-sized rectangle tells PresentAreaOnly to skip the window update.
  if (IsEmptyArea(shown) || SDL_LockSurface(surface) != 0) {
    return SDL_Rect{};
  }
  // Needs 4 bytes a pixel; PresentBackendArea sends other formats to the whole present.
  CopyCanvasAreaToPixels32(canvas, shown, SurfacePixels(surface));
  SDL_UnlockSurface(surface);
  return SDL_Rect{shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top};
}
