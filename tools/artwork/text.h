// Text of the artwork tool: fonts opened with FreeType, set as cairo outlines, measured by ink.
#pragma once

#include <cairo.h>

#include <string>

struct Font {
  cairo_font_face_t* face = nullptr;
};

// How a text is set. The outline is filled and, when roundWidth > 0, also stroked with that
// width and round joins, which rounds every corner of the glyphs and adds roundWidth / 2 of
// weight on each side. tracking is extra space after each glyph in em; xScale condenses.
struct TextStyle {
  const Font* font = nullptr;
  double size = 0;
  double roundWidth = 0;
  double tracking = 0;
  double xScale = 1;
};

// The box covered by the ink of a text, stroke included.
struct InkBox {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  double Width() const { return x2 - x1; }
  double Height() const { return y2 - y1; }
  double CentreX() const { return (x1 + x2) / 2; }
  double CentreY() const { return (y1 + y2) / 2; }
};

// Opens a font file; false when FreeType or cairo cannot use it.
bool OpenFont(const std::string& path, Font& font);
void CloseFont(Font& font);

// The ink box of text set with its baseline origin at (0, 0).
InkBox TextInk(cairo_t* cr, const TextStyle& style, const std::string& text);
// The style scaled so that the ink of sample is inkHeight tall; the stroke does not scale.
TextStyle SizedForInkHeight(cairo_t* cr, TextStyle style, const std::string& sample,
                            double inkHeight);
// The style scaled so that the ink of sample is inkWidth wide.
TextStyle SizedForInkWidth(cairo_t* cr, TextStyle style, const std::string& sample,
                           double inkWidth);
// How far the pen moves over text, tracking included.
double TextAdvance(cairo_t* cr, const TextStyle& style, const std::string& text);
// Fills (and rounds) text in the current source colour, baseline origin at (x, y).
void PaintText(cairo_t* cr, const TextStyle& style, const std::string& text, double x, double y);
// Paints text so that its ink box is centred on (centreX, centreY).
void PaintTextCentred(cairo_t* cr, const TextStyle& style, const std::string& text, double centreX,
                      double centreY);
