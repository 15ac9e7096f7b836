// Screenshot: the canvas picture saved as a 24-bit BMP named after the local date and time.
#pragma once

#include <string>

#include "artwork/picture.h"

// Saves the canvas picture (nullptr when there is no canvas: nothing is written) as folder +
// "Tilora dd-mm-yyyy hh-ii-ss.bmp", through image slot 0, which is empty afterwards.
void SaveScreenshot(const std::string& folder, const Picture* canvas);
// Removes what screenshots that never ended (the program was killed while writing one) left in
// the folder, once it is stale.
void RemoveScreenshotLeftovers(const std::string& folder);
