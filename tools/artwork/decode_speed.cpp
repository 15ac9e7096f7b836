// The measuring mode: how fast the game's start-up decodes the pictures under each PNG setting.
#include "decode_speed.h"

#include <chrono>
#include <cstdio>

#include "png_file.h"

namespace {

constexpr int DecodeRounds = 40;

// Start-up loads one tile set and one credits panel besides every other picture.
bool LoadedAtStartUp(const std::string& fileName) {
  if (fileName.starts_with("tile-")) {
    return fileName.starts_with("tile-blue-");
  }
  return fileName != "credits-hu.png" && fileName != "icon.png";
}

struct Measurement {
  size_t allFileBytes = 0;
  size_t startUpFileBytes = 0;
  size_t decodedBytesPerRound = 0;
  double seconds = 0;
};

Measurement Measure(const std::vector<NamedPicture>& pictures, const PngSettings& settings) {
  Measurement result;
  std::vector<std::vector<uint8_t>> startUpFiles;
  for (const NamedPicture& picture : pictures) {
    std::vector<uint8_t> file = EncodePng(picture.image, settings);
    result.allFileBytes += file.size();
    if (LoadedAtStartUp(picture.fileName)) {
      result.startUpFileBytes += file.size();
      result.decodedBytesPerRound += picture.image.bytes.size();
      startUpFiles.push_back(std::move(file));
    }
  }
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < DecodeRounds; ++round) {
    for (const std::vector<uint8_t>& file : startUpFiles) {
      DecodePng(file);
    }
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

}  // namespace

void PrintDecodeSpeed(const std::vector<NamedPicture>& pictures) {
  std::printf("%-28s %12s %14s %14s %10s\n", "settings", "all files", "start-up files",
              "start-up pixels", "MB/s");
  for (const PngSettings& settings : {LibpngDefaultSettings(), FastDecodeSettings()}) {
    const Measurement m = Measure(pictures, settings);
    const double megabytes = double(m.decodedBytesPerRound) * DecodeRounds / 1e6;
    std::printf("%-28s %12zu %14zu %14zu %10.0f\n", settings.label, m.allFileBytes,
                m.startUpFileBytes, m.decodedBytesPerRound, megabytes / m.seconds);
  }
}
