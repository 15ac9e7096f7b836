// Drawing surfaces of the artwork tool: cairo canvases, their pixels, and shared path shapes.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

// Tightly packed 8-bit pixels, top row first: 3 channels (RGB) or 4 (RGBA).
struct PixelImage {
  int width = 0;
  int height = 0;
  int channels = 3;
  std::vector<uint8_t> bytes;
};

struct Canvas {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int width = 0;
  int height = 0;
  bool alpha = false;
};

// A canvas in device pixels, with grayscale anti-aliasing and unhinted outlines so that text
// scales linearly with its size.
Canvas CreateCanvas(int width, int height, bool alpha);
// The same drawing as an SVG document, whose bytes are appended to document as cairo writes them;
// the document is complete once the canvas is freed.
Canvas CreateSvgCanvas(int width, int height, std::vector<uint8_t>& document);
void FreeCanvas(Canvas& canvas);
PixelImage CanvasPixels(const Canvas& canvas);

// Colours are 0xRRGGBB.
void SetColour(cairo_t* cr, uint32_t colour);
void FillWith(cairo_t* cr, uint32_t colour);
// A rectangle with circular corners of radius r, as a closed sub-path.
void AddRoundedRect(cairo_t* cr, double x, double y, double width, double height, double r);
