// The pictures embedded in the program, from the table that embed_images.cmake writes.
#include <cstring>

#include "artwork/stored_pictures.h"

// Word 0 is the number of pictures; then three words per picture: offset of its NUL-terminated
// file name, offset of its bytes, length in bytes, the offsets counted from the table's first
// byte.
extern "C" const uint32_t tilora_image_table[];

namespace {

const uint8_t* TableByte(uint32_t offset) {
  return reinterpret_cast<const uint8_t*>(tilora_image_table) + offset;
}

}  // namespace

EmbeddedPicture EmbeddedPictureNamed(const char* fileName) {
  const uint32_t count = tilora_image_table[0];
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t* row = &tilora_image_table[1 + 3 * i];
    if (std::strcmp(reinterpret_cast<const char*>(TableByte(row[0])), fileName) == 0) {
      return {TableByte(row[1]), row[2], fileName};
    }
  }
  return {nullptr, 0, fileName};
}
