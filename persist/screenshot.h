// Screenshot: the canvas picture saved as a 24-bit BMP named after the local date and time.
#pragma once

#include <string>

// Saves the canvas picture as folder + "Tilora dd-mm-yyyy hh-ii-ss.bmp", through image slot 0.
void SaveScreenshot(const std::string& folder);
