// Text of the artwork tool: fonts opened with FreeType, set as cairo outlines, measured by ink.
#include "text.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

// The library is opened once, on first use, and stays open for the rest of the run, so a face that
// cairo lets go late still has its library. A failed start is kept as null and not tried again.
FT_Library FreeTypeLibrary() {
  static FT_Library library = [] {
    FT_Library opened = nullptr;
    return FT_Init_FreeType(&opened) == 0 ? opened : nullptr;
  }();
  return library;
}

// Cairo tells user data keys apart by address, so the content does not matter.
const cairo_user_data_key_t faceKey{};

// Cairo calls this when the last reference to the font face goes, which can be later than
// CloseFont, as cairo's own font objects hold references too.
void DoneFace(void* face) {
  FT_Done_Face(static_cast<FT_Face>(face));
}

void SelectStyle(cairo_t* cr, const TextStyle& style) {
  cairo_set_font_face(cr, style.font->face);
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, style.size * style.xScale, style.size);
  cairo_set_font_matrix(cr, &matrix);
}

// Adds the glyph outlines of text to the current path; glyphs keep their own advances, and
// tracking spaces them further.
void AddTextPath(cairo_t* cr, const TextStyle& style, const std::string& text, double x, double y) {
  SelectStyle(cr, style);
  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(font, x, y, text.data(), int(text.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
    return;
  }
  for (int i = 0; i < count; ++i) {
    // The shift grows with the index and the first glyph stays put: at size 50 and tracking 0.1
    // the third glyph moves by 10. xScale does not narrow this space.
    glyphs[i].x += i * style.tracking * style.size;
  }
  cairo_glyph_path(cr, glyphs, count);
  cairo_glyph_free(glyphs);
}

}  // namespace

bool OpenFont(const std::string& path, Font& font) {
  FT_Library library = FreeTypeLibrary();
  FT_Face face = nullptr;
  if (!library || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    return false;
  }
  font.face = cairo_ft_font_face_create_for_ft_face(face, 0);
  // From here the cairo face owns the FreeType face and frees it through DoneFace. If attaching
  // fails, the callback is not set, so both are released by hand, the cairo face first because it
  // uses the other.
  if (cairo_font_face_set_user_data(font.face, &faceKey, face, DoneFace) != CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(font.face);
    FT_Done_Face(face);
    font.face = nullptr;
    return false;
  }
  return true;
}

void CloseFont(Font& font) {
  cairo_font_face_destroy(font.face);
  font.face = nullptr;
}

InkBox TextInk(cairo_t* cr, const TextStyle& style, const std::string& text) {
  cairo_save(cr);
  // The path is not part of what cairo_save keeps, so measuring discards any path the caller had
  // begun.
  cairo_new_path(cr);
  AddTextPath(cr, style, text, 0, 0);
  InkBox box;
  cairo_path_extents(cr, &box.x1, &box.y1, &box.x2, &box.y2);
  cairo_new_path(cr);
  cairo_restore(cr);
  // Path extents leave out the stroke, which reaches half its width beyond the outline on each
  // side.
  const double half = style.roundWidth / 2;
  return {box.x1 - half, box.y1 - half, box.x2 + half, box.y2 + half};
}

// The outline scales with the size and the stroke does not, so one probe at a known size gives
// the size for any ink extent.
constexpr double ProbeSize = 100;

InkBox OutlineAtProbeSize(cairo_t* cr, TextStyle style, const std::string& sample) {
  style.size = ProbeSize;
  style.roundWidth = 0;
  return TextInk(cr, style, sample);
}

TextStyle SizedForInkHeight(cairo_t* cr, TextStyle style, const std::string& sample,
                            double inkHeight) {
  const double outline = OutlineAtProbeSize(cr, style, sample).Height();
  // For ink 60 tall, a stroke of 4 and a probe outline of 70, the size is 100 * 56 / 70 = 80: the
  // outline is then 56 and the stroke adds 4. The sample must have ink, since its outline is the
  // divisor.
  style.size = ProbeSize * (inkHeight - style.roundWidth) / outline;
  return style;
}

TextStyle SizedForInkWidth(cairo_t* cr, TextStyle style, const std::string& sample,
                           double inkWidth) {
  const double outline = OutlineAtProbeSize(cr, style, sample).Width();
  // Tracking is in em and grows with the size like the glyphs, so the proportion holds for tracked
  // text too.
  style.size = ProbeSize * (inkWidth - style.roundWidth) / outline;
  return style;
}

double TextAdvance(cairo_t* cr, const TextStyle& style, const std::string& text) {
  cairo_save(cr);
  SelectStyle(cr, style);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_restore(cr);
  return extents.x_advance + style.tracking * style.size * double(text.size());
}

void PaintText(cairo_t* cr, const TextStyle& style, const std::string& text, double x, double y) {
  cairo_save(cr);
  cairo_new_path(cr);
  AddTextPath(cr, style, text, x, y);
  if (style.roundWidth > 0) {
    // The path is kept for the stroke that follows.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, style.roundWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void PaintTextCentred(cairo_t* cr, const TextStyle& style, const std::string& text, double centreX,
                      double centreY) {
  const InkBox ink = TextInk(cr, style, text);
  // The ink was measured from origin (0, 0), so taking away its centre gives the origin to use:
  // ink from x 2 to 42 has centre 22, and for centreX 64 the text starts at 42 and covers 44 to
  // 84.
  PaintText(cr, style, text, centreX - ink.CentreX(), centreY - ink.CentreY());
}
