// The artwork tool: draws every picture of the game and writes its PNG file, the launcher icons
// of the desktop, and a contact sheet; with --measure it compares PNG settings by decoding speed
// instead.
#include <cstdio>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "decode_speed.h"
#include "pictures.h"
#include "png_file.h"

namespace {

// Renders the whole artwork into memory first, then either measures the pictures or writes them
// out. The fonts are needed only for the rendering, so they are closed before the first file is
// written. The write functions build on one another, from a list of pictures down to a single
// file, and hand a bool back up. The first failure ends the run with status 1, and files written
// before it stay on disk.
struct NamedDocument {
  std::string fileName;
  std::vector<uint8_t> bytes;
};

struct Artwork {
  std::vector<NamedPicture> pictures;
  std::vector<NamedPicture> icons;
  NamedDocument scalableIcon;
};

std::vector<NamedPicture> RenderAll(const std::vector<PictureJob>& jobs) {
  std::vector<NamedPicture> pictures;
  for (const PictureJob& job : jobs) {
    pictures.push_back({job.fileName, RenderPicture(job)});
  }
  return pictures;
}

// The jobs draw through references to the fonts, so the fonts must stay open until this returns.
// The result holds pixels and bytes only.
Artwork RenderArtwork(const ArtworkFonts& fonts) {
  const PictureJob scalableIcon = ScalableLauncherIcon(fonts);
  return {RenderAll(ArtworkPictures(fonts)),
          RenderAll(LauncherIcons(fonts)),
          {scalableIcon.fileName, RenderSvg(scalableIcon)}};
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // The encoder reports failure as an empty vector, so empty bytes count as a failed write and no
  // file is created for them.
  if (bytes.empty() || !WriteFileBytes(path, bytes)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool WritePicture(const std::string& path, const PixelImage& image) {
  return WriteFile(path, EncodePng(image, FastDecodeSettings()));
}

bool WritePictures(const std::vector<NamedPicture>& pictures, const std::string& folder) {
  for (const NamedPicture& picture : pictures) {
    if (!WritePicture(folder + "/" + picture.fileName, picture.image)) {
      return false;
    }
  }
  return true;
}

// The window icon's size is the catalogue's icon.png, which the package installs as it is; the
// icon folder holds the other sizes only.
bool WriteIcons(const Artwork& artwork, const std::string& folder) {
  std::vector<NamedPicture> others;
  for (const NamedPicture& icon : artwork.icons) {
    // Of the seven icon sizes, 128 is left out and six are written; the contact sheet still shows
    // all seven.
    if (icon.image.width != WindowIconSize) {
      others.push_back(icon);
    }
  }
  return WritePictures(others, folder) &&
         WriteFile(folder + "/" + artwork.scalableIcon.fileName, artwork.scalableIcon.bytes);
}

bool WriteAll(const Artwork& artwork, const std::string& imageFolder, const std::string& iconFolder,
              const std::string& sheetPath) {
  // The && chain fixes the order: the sheet is composed only after the pictures and icons have
  // been written.
  return WritePictures(artwork.pictures, imageFolder) && WriteIcons(artwork, iconFolder) &&
         WritePicture(sheetPath, ContactSheet(artwork.pictures, artwork.icons));
}

int PrintUsage() {
  std::fprintf(stderr,
               "usage: tilora-artwork IMAGE_FOLDER ICON_FOLDER CONTACT_SHEET.png\n"
               "       tilora-artwork --measure\n");
  // Status 2 marks wrong arguments, apart from the 1 used for failed fonts or files.
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const bool measuring = args.size() == 1 && args[0] == "--measure";
  if (!measuring && args.size() != 3) {
    return PrintUsage();
  }
  ArtworkFonts fonts;
  if (!OpenArtworkFonts(fonts)) {
    std::fprintf(stderr, "cannot open the fonts (scripts/install-deps.sh artwork)\n");
    return 1;
  }
  const Artwork artwork = RenderArtwork(fonts);
  CloseArtworkFonts(fonts);
  if (measuring) {
    PrintDecodeSpeed(artwork.pictures);
    return 0;
  }
  return WriteAll(artwork, args[0], args[1], args[2]) ? 0 : 1;
}
