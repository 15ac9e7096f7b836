// BMP file: a slot picture written out as an uncompressed bottom-up Windows bitmap.
#pragma once

#include <cstdint>
#include <string>

#include "artwork/picture.h"

// The 14-byte file header and the 40-byte info header before the pixel rows.
constexpr uint32_t BmpHeaderSize = 54;

// Writes the 54 header bytes and the picture's pixel block unchanged, the bits per pixel being
// its source depth, as a new file that replaces any regular file of that name, written beside it
// first under a name made from the stem (the path itself unless told). False, with the name left
// as it was, when the file cannot be created or any write fails or falls short, and when the
// picture has no pixels or its source depth differs from its storage depth (the header would then
// misdescribe the pixel block). A link, pipe, device or folder of that name is refused and left as
// it was.
bool WriteBmpFile(const std::string& path, const Picture& picture);
bool WriteBmpFile(const std::string& path, const Picture& picture,
                  const std::string& temporaryStem);
