// Drawing surfaces of the artwork tool: cairo canvases, their pixels, and shared path shapes.
#include "canvas.h"

#include <cairo-svg.h>

#include <cstddef>
#include <numbers>

namespace {

// Cairo calls this for each piece of the SVG; closure is the vector given to CreateSvgCanvas,
// which must outlive the canvas because the last pieces come when the surface is destroyed.
cairo_status_t AppendToBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

// Takes over the caller's reference to the surface; cairo_create adds its own, so FreeCanvas has
// to release both.
Canvas CreateCanvasOn(cairo_surface_t* surface, int width, int height, bool alpha) {
  Canvas canvas;
  canvas.width = width;
  canvas.height = height;
  canvas.alpha = alpha;
  canvas.surface = surface;
  canvas.cr = cairo_create(canvas.surface);
  cairo_set_antialias(canvas.cr, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(canvas.cr, options);
  cairo_font_options_destroy(options);
  return canvas;
}

}  // namespace

Canvas CreateCanvas(int width, int height, bool alpha) {
  return CreateCanvasOn(
      cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height),
      width, height, alpha);
}

// Sizes in CSS pixels, so that the document's width and height match its user units.
Canvas CreateSvgCanvas(int width, int height, std::vector<uint8_t>& document) {
  cairo_surface_t* surface =
      cairo_svg_surface_create_for_stream(AppendToBytes, &document, width, height);
  // The version has to be set before anything is drawn on the surface.
  cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  return CreateCanvasOn(surface, width, height, true);
}

void FreeCanvas(Canvas& canvas) {
  cairo_destroy(canvas.cr);
  cairo_surface_destroy(canvas.surface);
  // Clearing the pointers makes a second call harmless, since cairo's destroy functions accept
  // null.
  canvas = Canvas{};
}

// cairo stores each pixel as one native-endian 32-bit word 0xAARRGGBB, premultiplied; the
// pictures are opaque, so the colour bytes are taken as they are.
PixelImage CanvasPixels(const Canvas& canvas) {
  // Pending drawing must reach memory before the pixels are read directly. This needs an image
  // surface, so a canvas from CreateSvgCanvas does not qualify.
  cairo_surface_flush(canvas.surface);
  PixelImage image;
  image.width = canvas.width;
  image.height = canvas.height;
  image.channels = canvas.alpha ? 4 : 3;
  image.bytes.reserve(size_t(image.width) * image.height * image.channels);
  const uint8_t* data = cairo_image_surface_get_data(canvas.surface);
  const int stride = cairo_image_surface_get_stride(canvas.surface);
  for (int y = 0; y < canvas.height; ++y) {
    // Rows are stepped by cairo's stride, and size_t keeps the offset of a large picture from
    // overflowing int.
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < canvas.width; ++x) {
      const uint32_t pixel = row[x];
      // Shifting the word gives the same order on any endianness: 0xFF336699 becomes 0x33, 0x66,
      // 0x99, then 0xFF if there is alpha.
      image.bytes.push_back(uint8_t(pixel >> 16));
      image.bytes.push_back(uint8_t(pixel >> 8));
      image.bytes.push_back(uint8_t(pixel));
      if (canvas.alpha) {
        image.bytes.push_back(uint8_t(pixel >> 24));
      }
    }
  }
  return image;
}

void SetColour(cairo_t* cr, uint32_t colour) {
  // 0xFF8000 gives 1.0, about 0.502 and 0; bits above the low 24 are ignored.
  cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                       (colour & 0xFF) / 255.0);
}

void FillWith(cairo_t* cr, uint32_t colour) {
  SetColour(cr, colour);
  cairo_paint(cr);
}

void AddRoundedRect(cairo_t* cr, double x, double y, double width, double height, double r) {
  constexpr double quarter = std::numbers::pi / 2;
  // Without a new sub-path, a line would join the current point to the first arc.
  cairo_new_sub_path(cr);
  // Angles run clockwise as y points down, and cairo_arc draws a line from the previous end, which
  // makes the straight sides. With x and y 0, width 100 and r 10, this arc goes from (90, 0) to
  // (100, 10). The radius should not exceed half the shorter side.
  cairo_arc(cr, x + width - r, y + r, r, -quarter, 0);
  cairo_arc(cr, x + width - r, y + height - r, r, 0, quarter);
  cairo_arc(cr, x + r, y + height - r, r, quarter, 2 * quarter);
  cairo_arc(cr, x + r, y + r, r, 2 * quarter, 3 * quarter);
  cairo_close_path(cr);
}
