// The contact sheet: every picture of the artwork, reduced, on one page for review.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

struct NamedPicture {
  std::string fileName;
  PixelImage image;
};

// Large pictures at a quarter of their size, the 128-pixel ones at half, one row per tile set;
// below them the launcher icons at their own size, in one row.
PixelImage ContactSheet(const std::vector<NamedPicture>& pictures,
                        const std::vector<NamedPicture>& icons);
