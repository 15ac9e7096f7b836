// The measuring mode: how fast the game's start-up decodes the pictures under each PNG setting.
#pragma once

#include <vector>

#include "contact_sheet.h"

// Encodes the pictures with libpng's defaults and with the chosen settings, decodes the start-up
// set many times with each (best of several trials), and prints file sizes and decoding speed in
// MB/s of pixels.
void PrintDecodeSpeed(const std::vector<NamedPicture>& pictures);
