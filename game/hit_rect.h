// The hit test of the buttons and the cells: a rectangle with exclusive bounds.
#pragma once

#include <cstdint>

// A point hits the rectangle when x1 < x < x2 and y1 < y < y2: all four bounds are exclusive, so
// a pixel line shared by two neighbouring rectangles belongs to neither.
struct HitRect {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
  bool operator==(const HitRect&) const = default;
};

bool HitsRect(const HitRect& rect, int32_t x, int32_t y);
