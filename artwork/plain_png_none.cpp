// The fast road of PNG decoding in a build without libdeflate: never taken.
#include "artwork/plain_png.h"

size_t PlainPngScratchBytes(size_t, int, int) {
  return 0;
}

PlainPngInflater* NewPlainPngInflater() {
  return nullptr;
}

void FreePlainPngInflater(PlainPngInflater*) {}

bool DecodePlainPng(const uint8_t*, size_t, PlainPngInflater*, uint8_t*, size_t, Picture&) {
  return false;
}

bool DecodePlainPngReduced(const uint8_t*, size_t, uint8_t*, size_t, Picture&) {
  return false;
}
