// The contact sheet: every picture of the artwork, reduced, on one page for review.
#include "contact_sheet.h"

#include <algorithm>

namespace {

constexpr int SheetWidth = 1536;
constexpr int Gap = 16;
constexpr uint32_t SheetBackground = 0x6E7880;

struct Placement {
  const NamedPicture* picture;
  double scale;
  int x;
  int y;
};

double SheetScale(const PixelImage& image) {
  return image.width <= 128 ? 0.5 : 0.25;
}

bool StartsTileSet(const std::string& fileName) {
  return fileName.starts_with("tile-") && fileName.ends_with("-01.png");
}

struct SheetItem {
  const NamedPicture* picture;
  double scale;
  bool startsRow;
};

// The catalogue reduced, each tile set on a row of its own; then the launcher icons at their
// own size, side by side on the last row, where their legibility at each size can be judged.
std::vector<SheetItem> SheetItems(const std::vector<NamedPicture>& pictures,
                                  const std::vector<NamedPicture>& icons) {
  std::vector<SheetItem> items;
  for (const NamedPicture& picture : pictures) {
    items.push_back({&picture, SheetScale(picture.image), StartsTileSet(picture.fileName)});
  }
  for (const NamedPicture& icon : icons) {
    items.push_back({&icon, 1, &icon == &icons.front()});
  }
  return items;
}

// Left to right, wrapping at the sheet's width or where an item starts a row.
std::vector<Placement> PlaceItems(const std::vector<SheetItem>& items, int& height) {
  std::vector<Placement> placements;
  int x = Gap;
  int y = Gap;
  int rowHeight = 0;
  for (const SheetItem& item : items) {
    const int width = int(item.picture->image.width * item.scale);
    if (x > Gap && (x + width + Gap > SheetWidth || item.startsRow)) {
      x = Gap;
      y += rowHeight + Gap;
      rowHeight = 0;
    }
    placements.push_back({item.picture, item.scale, x, y});
    x += width + Gap;
    rowHeight = std::max(rowHeight, int(item.picture->image.height * item.scale));
  }
  height = y + rowHeight + Gap;
  return placements;
}

cairo_surface_t* SurfaceOf(const PixelImage& image) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
  uint8_t* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* pixel = &image.bytes[(size_t(y) * image.width + x) * image.channels];
      row[x] = 0xFF000000u | uint32_t(pixel[0]) << 16 | uint32_t(pixel[1]) << 8 | pixel[2];
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}

void DrawReduced(cairo_t* cr, const Placement& placement) {
  cairo_surface_t* surface = SurfaceOf(placement.picture->image);
  cairo_save(cr);
  cairo_translate(cr, placement.x, placement.y);
  cairo_scale(cr, placement.scale, placement.scale);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

}  // namespace

PixelImage ContactSheet(const std::vector<NamedPicture>& pictures,
                        const std::vector<NamedPicture>& icons) {
  int height = 0;
  const std::vector<Placement> placements = PlaceItems(SheetItems(pictures, icons), height);
  Canvas sheet = CreateCanvas(SheetWidth, height, false);
  FillWith(sheet.cr, SheetBackground);
  for (const Placement& placement : placements) {
    DrawReduced(sheet.cr, placement);
  }
  PixelImage image = CanvasPixels(sheet);
  FreeCanvas(sheet);
  return image;
}
