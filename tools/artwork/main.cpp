// The artwork tool: draws every picture of the game and writes its PNG file, plus a contact
// sheet; with --measure it compares PNG settings by decoding speed instead.
#include <cstdio>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "decode_speed.h"
#include "pictures.h"
#include "png_file.h"

namespace {

std::vector<NamedPicture> RenderAll(const ArtworkFonts& fonts) {
  std::vector<NamedPicture> pictures;
  for (const PictureJob& job : ArtworkPictures(fonts)) {
    pictures.push_back({job.fileName, RenderPicture(job)});
  }
  return pictures;
}

bool WritePicture(const std::string& path, const PixelImage& image) {
  const std::vector<uint8_t> file = EncodePng(image, FastDecodeSettings());
  if (file.empty() || !WriteFileBytes(path, file)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool WriteAll(const std::vector<NamedPicture>& pictures, const std::string& folder,
              const std::string& sheetPath) {
  for (const NamedPicture& picture : pictures) {
    if (!WritePicture(folder + "/" + picture.fileName, picture.image)) {
      return false;
    }
  }
  return WritePicture(sheetPath, ContactSheet(pictures));
}

int PrintUsage() {
  std::fprintf(stderr,
               "usage: tilora-artwork IMAGE_FOLDER CONTACT_SHEET.png\n"
               "       tilora-artwork --measure\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool measuring = args.size() == 1 && args[0] == "--measure";
  if (!measuring && args.size() != 2) {
    return PrintUsage();
  }
  ArtworkFonts fonts;
  if (!OpenArtworkFonts(fonts)) {
    std::fprintf(stderr, "cannot open the fonts (scripts/install-deps.sh artwork)\n");
    return 1;
  }
  const std::vector<NamedPicture> pictures = RenderAll(fonts);
  CloseArtworkFonts(fonts);
  if (measuring) {
    PrintDecodeSpeed(pictures);
    return 0;
  }
  return WriteAll(pictures, args[0], args[1]) ? 0 : 1;
}
