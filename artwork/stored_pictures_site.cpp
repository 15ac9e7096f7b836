// The stored pictures of the web page. The splash and the icon are embedded: the page shows them
// before anything could have come. Every other picture is a file of the site beside the page,
// fetched once asked for (stored_pictures_site.js) and kept for the whole run, as every size
// change makes the pictures again from their stored bytes. A picture whose fetch fails, or does
// not end within the time limit, stays failed for the run.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "artwork/stored_pictures.h"

extern "C" {
// Fetches the file of the site; it counts as failed once limitMs have passed.
void TiloraAskForSitePicture(const char* fileName, int limitMs);
// Sleeps until the fetch asked for has ended: the length of the file, or -1 when it failed.
int TiloraWaitForSitePicture(const char* fileName);
// Copies the bytes of the file that has come into place, and lets go of the page's copy.
void TiloraTakeSitePicture(const char* fileName, uint8_t* bytes);
}

namespace {

// Long enough for every picture of a run over a slow link; a server that does not answer within
// it must not hold the game.
constexpr int FetchLimitMs = 10000;

enum class Arrival { Coming, Come, Failed };

struct SitePicture {
  std::string fileName;
  Arrival arrival = Arrival::Coming;
  std::unique_ptr<uint8_t[]> bytes;
  size_t length = 0;
};

std::vector<SitePicture> sitePictures;

SitePicture* SitePictureNamed(const char* fileName) {
  for (SitePicture& picture : sitePictures) {
    if (picture.fileName == fileName) {
      return &picture;
    }
  }
  return nullptr;
}

bool IsHeld(const EmbeddedPicture& picture) {
  return picture.bytes != nullptr || picture.fileName == nullptr;
}

void TakeBytes(SitePicture& picture, int length) {
  picture.arrival = Arrival::Failed;
  if (length < 0) {
    return;
  }
  picture.bytes.reset(new (std::nothrow) uint8_t[length > 0 ? length : 1]);
  if (picture.bytes != nullptr) {
    TiloraTakeSitePicture(picture.fileName.c_str(), picture.bytes.get());
    picture.length = static_cast<size_t>(length);
    picture.arrival = Arrival::Come;
  }
}

}  // namespace

EmbeddedPicture PictureNamed(const char* fileName) {
  const EmbeddedPicture embedded = EmbeddedPictureNamed(fileName);
  const SitePicture* picture = SitePictureNamed(fileName);
  if (embedded.bytes == nullptr && picture != nullptr && picture->arrival == Arrival::Come) {
    return {picture->bytes.get(), picture->length, fileName};
  }
  return embedded;
}

void AskForPicture(const EmbeddedPicture& picture) {
  if (IsHeld(picture) || SitePictureNamed(picture.fileName) != nullptr) {
    return;
  }
  sitePictures.push_back(SitePicture{picture.fileName, Arrival::Coming, nullptr, 0});
  TiloraAskForSitePicture(picture.fileName, FetchLimitMs);
}

EmbeddedPicture WaitForPicture(const EmbeddedPicture& picture) {
  if (IsHeld(picture)) {
    return picture;
  }
  AskForPicture(picture);
  SitePicture& asked = *SitePictureNamed(picture.fileName);
  if (asked.arrival == Arrival::Coming) {
    TakeBytes(asked, TiloraWaitForSitePicture(picture.fileName));
  }
  return PictureNamed(picture.fileName);
}
