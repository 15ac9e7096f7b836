// Benchmarks of the persistence subsystem: the preferences parse over growing inputs (it must
// stay linear in the file size), the game's load and save, and a full-size BMP write.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "persist/bmp_file.h"
#include "persist/preferences.h"

namespace {

// A file of typical lines repeated to about the given size.
std::string PrefsTextOfSize(size_t size) {
  const std::string block = "; comment line\r\n[Group]\r\nKey = value ; note\r\nNoEquals\r\n";
  std::string text;
  // The length is checked before each append, so the text ends on a whole block and may overshoot:
  // a size of 64 takes two 55-byte blocks, 110 bytes.
  while (text.size() < size) {
    text += block;
  }
  return text;
}

void BM_ParsePrefsText(benchmark::State& state) {
  std::string text = PrefsTextOfSize(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParsePrefsText(DecodePrefsBytes(text)));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  // The fit uses the real length, not the requested one, because rounding up to whole blocks
  // matters at the small sizes.
  state.SetComplexityN(static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParsePrefsText)->RangeMultiplier(8)->Range(64, 1 << 24)->Complexity(benchmark::oN);

// One long line without any line break.
void BM_ParseOneLongLine(benchmark::State& state) {
  std::string text = "Key = " + std::string(static_cast<size_t>(state.range(0)), 'v');
  for (auto _ : state) {
    // The text goes straight to the parser without DecodePrefsBytes, so the fit covers the parse
    // alone.
    benchmark::DoNotOptimize(ParsePrefsText(text));
  }
  state.SetComplexityN(static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseOneLongLine)->RangeMultiplier(8)->Range(64, 1 << 24)->Complexity(benchmark::oN);

std::string BenchFolder() {
  std::string folder = (std::filesystem::temp_directory_path() / "tilora-bench-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in place, hence the mutable data(). The trailing
  // slash lets callers append a bare file name; a failure gives an empty string.
  return mkdtemp(folder.data()) == nullptr ? std::string() : folder + "/";
}

void BM_SaveAndLoadPreferences(benchmark::State& state) {
  std::string folder = BenchFolder();
  int8_t size = 1;
  for (auto _ : state) {
    // Saving first means the load has a file to read from the first iteration on; the time
    // reported covers the pair.
    SavePreferences(folder, 2);
    LoadPreferences(folder, size);
  }
  benchmark::DoNotOptimize(size);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveAndLoadPreferences);

void BM_WriteFullSizeBmp(benchmark::State& state) {
  std::string folder = BenchFolder();
  Picture picture;
  picture.width = 1152;
  picture.height = 1408;
  picture.depth = 24;
  picture.sourceDepth = 24;
  size_t imageSize = static_cast<size_t>(RowPitch(1152, 24)) * 1408;
  picture.pixels = std::make_unique<uint8_t[]>(imageSize);
  for (auto _ : state) {
    // Every iteration writes the same name, so the folder does not fill up with pictures.
    benchmark::DoNotOptimize(WriteBmpFile(folder + "shot.bmp", picture));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (imageSize + BmpHeaderSize)));
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteFullSizeBmp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
