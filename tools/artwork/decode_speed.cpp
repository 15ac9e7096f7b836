// The measuring mode: how fast the game's start-up decodes the pictures under each PNG setting.
#include "decode_speed.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "png_file.h"

namespace {

// The best of several trials, each decoding the whole set a few times, so that other work on the
// machine does not count against a setting.
constexpr int Trials = 7;
constexpr int RoundsPerTrial = 8;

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

double SecondsToDecode(const std::vector<std::vector<uint8_t>>& files) {
  const auto start = std::chrono::steady_clock::now();
  for (int round = 0; round < RoundsPerTrial; ++round) {
    for (const std::vector<uint8_t>& file : files) {
      DecodePng(file);
    }
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
  for (int trial = 0; trial < Trials; ++trial) {
    const double seconds = SecondsToDecode(startUpFiles);
    result.seconds = trial == 0 ? seconds : std::min(result.seconds, seconds);
  }
  return result;
}

}  // namespace

void PrintDecodeSpeed(const std::vector<NamedPicture>& pictures) {
  std::printf("%-28s %12s %14s %14s %10s\n", "settings", "all files", "start-up files",
              "start-up pixels", "MB/s");
  for (const PngSettings& settings : {LibpngDefaultSettings(), FastDecodeSettings()}) {
    const Measurement m = Measure(pictures, settings);
    const double megabytes = double(m.decodedBytesPerRound) * RoundsPerTrial / 1e6;
    std::printf("%-28s %12zu %14zu %14zu %10.0f\n", settings.label, m.allFileBytes,
                m.startUpFileBytes, m.decodedBytesPerRound, megabytes / m.seconds);
  }
}
