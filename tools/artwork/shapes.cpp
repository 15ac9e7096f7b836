// Vector pictures of the artwork tool: the push-button body shared by the three round buttons,
// their white symbols (info, shuffle, size) and the trophy silhouette, all drawn with cairo.
//
// Coordinates are cairo's: a pixel with index i covers [i, i + 1], so a shape said to cover
// pixels 5 to 122 spans 5 to 123 here and a centre at pixel 63.5 lies at 64.
#include "shapes.h"

#include <cmath>

namespace {

struct Colour {
  double red;
  double green;
  double blue;
};

constexpr Colour ColourFromHex(unsigned hex) {
  return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}

constexpr Colour PanelLightBlue = ColourFromHex(0xD9EDF0);
constexpr Colour LogoPink = ColourFromHex(0xEC6581);
constexpr Colour White = ColourFromHex(0xFFFFFF);
constexpr Colour ButtonFace = ColourFromHex(0x86C1E0);
constexpr Colour ButtonRim = ColourFromHex(0x6FA5DA);
constexpr Colour ButtonShadow = ColourFromHex(0xDBC7C5);

constexpr double Pi = 3.14159265358979323846;

struct Point {
  double x;
  double y;
};

void SetColour(cairo_t* cr, Colour colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

void FillBackground(cairo_t* cr) {
  SetColour(cr, PanelLightBlue);
  cairo_paint(cr);
}

void FillEllipse(cairo_t* cr, Point centre, double radius_x, double radius_y, Colour colour) {
  cairo_save(cr);
  cairo_translate(cr, centre.x, centre.y);
  cairo_scale(cr, radius_x, radius_y);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * Pi);
  cairo_restore(cr);
  SetColour(cr, colour);
  cairo_fill(cr);
}

void FillCircle(cairo_t* cr, Point centre, double radius, Colour colour) {
  FillEllipse(cr, centre, radius, radius, colour);
}

Point Towards(Point from, Point to, double distance) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  return {from.x + dx / length * distance, from.y + dy / length * distance};
}

// Adds one rounded corner at `corner` between the edges from `previous` and to `next`: an arc of
// `radius` tangent to both edges, shrunk where the edges are too short to hold it. Concave corners
// get a fillet the same way; the turn direction decides which way the arc runs.
void AddRoundedCorner(cairo_t* cr, Point previous, Point corner, Point next, double radius) {
  const double in_x = corner.x - previous.x;
  const double in_y = corner.y - previous.y;
  const double out_x = next.x - corner.x;
  const double out_y = next.y - corner.y;
  const double in_length = std::hypot(in_x, in_y);
  const double out_length = std::hypot(out_x, out_y);
  const double turn = std::atan2(in_x * out_y - in_y * out_x, in_x * out_x + in_y * out_y);
  // How far the arc's ends lie from the corner, per unit of radius.
  const double cut_per_radius = std::abs(std::tan(turn / 2));
  if (cut_per_radius < 1e-9) {
    cairo_line_to(cr, corner.x, corner.y);
    return;
  }
  const double fitted_radius =
      std::fmin(radius, std::fmin(in_length, out_length) / 2 / cut_per_radius);
  const Point start = Towards(corner, previous, fitted_radius * cut_per_radius);
  const Point end = Towards(corner, next, fitted_radius * cut_per_radius);
  // The centre lies one radius from the start point, on the inner side of the turn.
  const double side = turn > 0 ? 1.0 : -1.0;
  const Point centre = {start.x - side * in_y / in_length * fitted_radius,
                        start.y + side * in_x / in_length * fitted_radius};
  const double start_angle = std::atan2(start.y - centre.y, start.x - centre.x);
  const double end_angle = std::atan2(end.y - centre.y, end.x - centre.x);
  if (turn > 0) {
    cairo_arc(cr, centre.x, centre.y, fitted_radius, start_angle, end_angle);
  } else {
    cairo_arc_negative(cr, centre.x, centre.y, fitted_radius, start_angle, end_angle);
  }
}

void FillRoundedPolygon(cairo_t* cr, const Point* points, int count, double radius, Colour colour) {
  cairo_new_path(cr);
  for (int i = 0; i < count; ++i) {
    AddRoundedCorner(cr, points[(i + count - 1) % count], points[i], points[(i + 1) % count],
                     radius);
  }
  cairo_close_path(cr);
  SetColour(cr, colour);
  cairo_fill(cr);
}

// The squat push-button seen slightly from above: a flat shadow, the rim (the face repeated
// lower, showing as a band along its lower half) and the face ellipse.
constexpr Point FaceCentre = {64, 56};
constexpr double FaceRadiusX = 59;
constexpr double FaceRadiusY = 51;
constexpr double RimDrop = 10;

void DrawButtonBody(cairo_t* cr) {
  FillBackground(cr);
  // Kept one pixel clear of the left and right borders, which must stay the header's colour.
  FillEllipse(cr, {64, 70}, 63, 52, ButtonShadow);
  FillEllipse(cr, {FaceCentre.x, FaceCentre.y + RimDrop}, FaceRadiusX, FaceRadiusY, ButtonRim);
  FillEllipse(cr, FaceCentre, FaceRadiusX, FaceRadiusY, ButtonFace);
}

// A white disc with a lower-case i cut out of it in the face colour.
void DrawInfoSymbol(cairo_t* cr) {
  FillCircle(cr, {63.5, 58.5}, 36.5, White);
  FillCircle(cr, {64.5, 41.5}, 7.5, ButtonFace);
  const Point stem_and_foot[] = {{53, 55}, {72, 55}, {72, 76}, {76, 76},   {76, 82},
                                 {53, 82}, {53, 76}, {58, 76}, {58, 61.5}, {53, 60}};
  FillRoundedPolygon(cr, stem_and_foot, sizeof stem_and_foot / sizeof stem_and_foot[0], 1.5,
                     ButtonFace);
}

// The shuffle ring: two arrows turning counter-clockwise, the lower one being the upper one
// turned half a turn about the ring's centre.
constexpr Point RingCentre = {64, 58};
constexpr double RingRadius = 28;
constexpr double ArrowStroke = 8;
constexpr Point ArrowTail = {86.5, 41.5};
constexpr double ArrowHeadBaseY = 48.5;
constexpr double ArrowHeadHalfWidth = 13;
constexpr double ArrowHeadLength = 16.5;

void DrawShuffleArrow(cairo_t* cr) {
  const double tail_angle = std::atan2(ArrowTail.y - RingCentre.y, ArrowTail.x - RingCentre.x);
  // The arc meets the head's base on the ring's left side; its round end cap hides in the head.
  const double head_angle = -Pi + std::asin((RingCentre.y - ArrowHeadBaseY) / RingRadius);
  cairo_new_path(cr);
  cairo_arc_negative(cr, RingCentre.x, RingCentre.y, RingRadius, tail_angle, head_angle);
  cairo_set_line_width(cr, ArrowStroke);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColour(cr, White);
  cairo_stroke(cr);

  const double head_x = RingCentre.x + RingRadius * std::cos(head_angle);
  const Point head[] = {{head_x - ArrowHeadHalfWidth, ArrowHeadBaseY},
                        {head_x + ArrowHeadHalfWidth, ArrowHeadBaseY},
                        {head_x, ArrowHeadBaseY + ArrowHeadLength}};
  FillRoundedPolygon(cr, head, 3, 0.75, White);
}

void DrawShuffleSymbol(cairo_t* cr) {
  DrawShuffleArrow(cr);
  cairo_save(cr);
  cairo_translate(cr, RingCentre.x, RingCentre.y);
  cairo_rotate(cr, Pi);
  cairo_translate(cr, -RingCentre.x, -RingCentre.y);
  DrawShuffleArrow(cr);
  cairo_restore(cr);
}

// A gear with eight short teeth that narrow slightly towards their tips, and a hole in the face
// colour. `first_tooth_angle` turns the gear so that its teeth fall between its neighbour's.
struct GearShape {
  Point centre;
  double tip_radius;
  double root_radius;
  double hole_radius;
  double first_tooth_angle;
};

constexpr int GearTeeth = 8;
// Half the angle a tooth covers at its root and at its tip, as fractions of the tooth pitch.
constexpr double ToothRootHalfWidth = 0.28;
constexpr double ToothTipHalfWidth = 0.18;

Point PointAtAngle(Point centre, double radius, double angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

void DrawGear(cairo_t* cr, const GearShape& gear) {
  constexpr double pitch = 2 * Pi / GearTeeth;
  // Per tooth: root, tip, tip, root, and a point midway along the root circle to the next tooth.
  constexpr int points_per_tooth = 5;
  Point outline[GearTeeth * points_per_tooth];
  for (int tooth = 0; tooth < GearTeeth; ++tooth) {
    const double middle = gear.first_tooth_angle + tooth * pitch;
    Point* points = outline + tooth * points_per_tooth;
    points[0] = PointAtAngle(gear.centre, gear.root_radius, middle - ToothRootHalfWidth * pitch);
    points[1] = PointAtAngle(gear.centre, gear.tip_radius, middle - ToothTipHalfWidth * pitch);
    points[2] = PointAtAngle(gear.centre, gear.tip_radius, middle + ToothTipHalfWidth * pitch);
    points[3] = PointAtAngle(gear.centre, gear.root_radius, middle + ToothRootHalfWidth * pitch);
    points[4] = PointAtAngle(gear.centre, gear.root_radius, middle + pitch / 2);
  }
  FillRoundedPolygon(cr, outline, GearTeeth * points_per_tooth, 1.5, White);
  FillCircle(cr, gear.centre, gear.hole_radius, ButtonFace);
}

void DrawSizeSymbol(cairo_t* cr) {
  constexpr Point large_centre = {49, 73};
  constexpr Point small_centre = {82.5, 49};
  const double towards_small =
      std::atan2(small_centre.y - large_centre.y, small_centre.x - large_centre.x);
  constexpr double half_pitch = Pi / GearTeeth;
  // The large gear shows a gap towards the small one, the small one a tooth into that gap.
  DrawGear(cr, {large_centre, 22, 16, 8, towards_small + half_pitch});
  DrawGear(cr, {small_centre, 17.5, 12.5, 6.5, towards_small + Pi});
}

// The trophy: cup with a straight-sided body and a rounded bowl, ring handles, stem and foot.
constexpr double TrophyCentreX = 128;
constexpr double CupHalfWidth = 46;
constexpr double CupTop = 53;
constexpr double CupCornerRadius = 4;
constexpr double BowlTop = 118;
constexpr double BowlDepth = 36;

void FillTrophyCup(cairo_t* cr) {
  const double left = TrophyCentreX - CupHalfWidth;
  const double right = TrophyCentreX + CupHalfWidth;
  cairo_new_path(cr);
  cairo_arc(cr, left + CupCornerRadius, CupTop + CupCornerRadius, CupCornerRadius, Pi, 1.5 * Pi);
  cairo_arc(cr, right - CupCornerRadius, CupTop + CupCornerRadius, CupCornerRadius, 1.5 * Pi,
            2 * Pi);
  cairo_save(cr);
  cairo_translate(cr, TrophyCentreX, BowlTop);
  cairo_scale(cr, CupHalfWidth, BowlDepth);
  cairo_arc(cr, 0, 0, 1, 0, Pi);
  cairo_restore(cr);
  cairo_close_path(cr);
  SetColour(cr, LogoPink);
  cairo_fill(cr);
}

// A ring whose inner half is covered by the cup, leaving an ear-shaped loop beside it.
void StrokeTrophyHandle(cairo_t* cr, double centre_x) {
  constexpr double ring_radius = 21.5;
  cairo_new_path(cr);
  cairo_arc(cr, centre_x, 98, ring_radius, 0, 2 * Pi);
  cairo_set_line_width(cr, 9);
  SetColour(cr, LogoPink);
  cairo_stroke(cr);
}

// The stem's top follows the bowl above it, so its edge dips slightly in the middle.
void FillTrophyStem(cairo_t* cr) {
  constexpr double half_width = 9;
  constexpr double top = 159.5;
  constexpr double bottom = 180;  // runs into the foot, so that no seam shows
  cairo_new_path(cr);
  cairo_move_to(cr, TrophyCentreX - half_width, top);
  cairo_curve_to(cr, TrophyCentreX - half_width / 2, top + 1.5, TrophyCentreX + half_width / 2,
                 top + 1.5, TrophyCentreX + half_width, top);
  cairo_line_to(cr, TrophyCentreX + half_width, bottom);
  cairo_line_to(cr, TrophyCentreX - half_width, bottom);
  cairo_close_path(cr);
  SetColour(cr, LogoPink);
  cairo_fill(cr);
}

void FillTrophyFoot(cairo_t* cr) {
  const Point foot[] = {{TrophyCentreX - 19, 178},
                        {TrophyCentreX + 19, 178},
                        {TrophyCentreX + 28, 203},
                        {TrophyCentreX - 28, 203}};
  FillRoundedPolygon(cr, foot, 4, 3.5, LogoPink);
}

}  // namespace

void DrawInfoButton(cairo_t* cr) {
  DrawButtonBody(cr);
  DrawInfoSymbol(cr);
}

void DrawShuffleButton(cairo_t* cr) {
  DrawButtonBody(cr);
  DrawShuffleSymbol(cr);
}

void DrawSizeButton(cairo_t* cr) {
  DrawButtonBody(cr);
  DrawSizeSymbol(cr);
}

void DrawTrophy(cairo_t* cr) {
  FillBackground(cr);
  StrokeTrophyHandle(cr, TrophyCentreX - 41);
  StrokeTrophyHandle(cr, TrophyCentreX + 41);
  FillTrophyCup(cr);
  FillTrophyStem(cr);
  FillTrophyFoot(cr);
}
