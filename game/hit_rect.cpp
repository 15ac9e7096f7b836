// The hit test of the buttons and the cells.
#include "game/hit_rect.h"

bool HitsRect(const HitRect& rect, int32_t x, int32_t y) {
  return rect.x1 < x && x < rect.x2 && rect.y1 < y && y < rect.y2;
}
