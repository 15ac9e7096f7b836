// The stored pictures of a program that embeds every one of them: each is at hand from the start,
// so there is nothing to ask for or wait for.
#include "artwork/stored_pictures.h"

EmbeddedPicture PictureNamed(const char* fileName) {
  return EmbeddedPictureNamed(fileName);
}

void AskForPicture(const EmbeddedPicture&) {}

EmbeddedPicture WaitForPicture(const EmbeddedPicture& picture) {
  return picture;
}
