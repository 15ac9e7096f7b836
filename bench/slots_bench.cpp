// Benchmarks of the image slots: decoding the start-up pictures, their 2x and 4x reductions and a
// full-canvas draw, each beside a memcpy of the bytes it writes, so that the rates compare.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "artwork/catalogue.h"
#include "artwork/picture_storage.h"
#include "artwork/png_decode_internal.h"
#include "artwork/resample.h"
#include "artwork/slot_table.h"

namespace {

constexpr int CanvasWidth = 1152;
constexpr int CanvasHeight = 1408;

// The pictures start-up loads: board, header, three buttons, splash, title, trophy, one credits
// panel and the fifteen tiles of one theme.
std::vector<EmbeddedPicture> StartupPictures() {
  std::vector<EmbeddedPicture> pictures = {
      BoardPicture(),  HeaderPicture(),        InfoButtonPicture(),
      SplashPicture(), ShuffleButtonPicture(), SizeButtonPicture(),
      TitlePicture(),  TrophyPicture(),        CreditsPictureEn()};
  for (int number = 1; number <= 15; ++number) {
    pictures.push_back(TilePicture(1, number));
  }
  return pictures;
}

int64_t StorageBytes(const Picture& picture) {
  return int64_t{RowPitch(picture.width, picture.depth)} * picture.height;
}

std::vector<Picture> DecodedStartupPictures() {
  std::vector<Picture> decoded;
  for (const EmbeddedPicture& embedded : StartupPictures()) {
    decoded.emplace_back();
    DecodePicture(embedded.bytes, embedded.length, decoded.back());
  }
  return decoded;
}

int64_t DecodedBytes() {
  int64_t bytes = 0;
  for (const Picture& picture : DecodedStartupPictures()) {
    bytes += StorageBytes(picture);
  }
  return bytes;
}

int64_t ReducedBytes(int factor) {
  int64_t bytes = 0;
  for (const Picture& picture : DecodedStartupPictures()) {
    bytes += int64_t{RowPitch(picture.width / factor, 24)} * (picture.height / factor);
  }
  return bytes;
}

// A memcpy of `bytes` bytes, the yardstick of the benchmark it stands beside.
void RunMemcpy(benchmark::State& state, int64_t bytes) {
  const auto size = static_cast<size_t>(bytes);
  const auto from = std::make_unique<uint8_t[]>(size);
  const auto to = std::make_unique<uint8_t[]>(size);
  std::memset(from.get(), 0x5A, size);
  for (auto _ : state) {
    std::memcpy(to.get(), from.get(), size);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_DecodeStartupSet(benchmark::State& state) {
  const std::vector<EmbeddedPicture> pictures = StartupPictures();
  std::vector<Picture> decoded(pictures.size());
  for (auto _ : state) {
    for (size_t n = 0; n < pictures.size(); ++n) {
      benchmark::DoNotOptimize(DecodePicture(pictures[n].bytes, pictures[n].length, decoded[n]));
    }
  }
  state.SetBytesProcessed(state.iterations() * DecodedBytes());
}
BENCHMARK(BM_DecodeStartupSet)->Unit(benchmark::kMillisecond);

// The decodings the preparation runs: storage and scratch made once, as the preparing thread
// makes them, and each picture decoded into them, whole or reduced while decoding.
struct PreparedDecodings {
  std::vector<EmbeddedPicture> pictures = StartupPictures();
  std::vector<Picture> storage;
  DecodeScratch scratch;
};

PreparedDecodings PrepareDecodings(int factor) {
  PreparedDecodings prepared;
  size_t scratchBytes = 0;
  for (const EmbeddedPicture& picture : prepared.pictures) {
    PngFacts facts;
    ReadPngFacts(picture.bytes, picture.length, facts);
    prepared.storage.emplace_back();
    AllocatePicture(prepared.storage.back(), facts.width / factor, facts.height / factor,
                    facts.depth);
    scratchBytes = std::max(scratchBytes, DecodeScratchBytes(facts, factor));
  }
  MakeDecodeScratch(prepared.scratch, scratchBytes);
  return prepared;
}

// What decoding was before libdeflate, with the Adler-32 check on: libpng and zlib alone.
void BM_DecodeStartupSetWithLibpng(benchmark::State& state) {
  PreparedDecodings prepared = PrepareDecodings(1);
  for (auto _ : state) {
    for (size_t n = 0; n < prepared.pictures.size(); ++n) {
      benchmark::DoNotOptimize(DecodeWithLibpng(prepared.pictures[n].bytes,
                                                prepared.pictures[n].length, prepared.scratch,
                                                prepared.storage[n]));
    }
  }
  state.SetBytesProcessed(state.iterations() * DecodedBytes());
}
BENCHMARK(BM_DecodeStartupSetWithLibpng)->Unit(benchmark::kMillisecond);

// Decoding into storage made beforehand, the preparation's road at full size.
void BM_DecodeStartupSetIntoStorage(benchmark::State& state) {
  PreparedDecodings prepared = PrepareDecodings(1);
  for (auto _ : state) {
    for (size_t n = 0; n < prepared.pictures.size(); ++n) {
      benchmark::DoNotOptimize(DecodePictureInto(prepared.pictures[n].bytes,
                                                 prepared.pictures[n].length, prepared.scratch,
                                                 prepared.storage[n]));
    }
  }
  state.SetBytesProcessed(state.iterations() * DecodedBytes());
}
BENCHMARK(BM_DecodeStartupSetIntoStorage)->Unit(benchmark::kMillisecond);

// Decoding and reducing by 2 or 4 in one pass, the preparation's road at half and quarter size;
// the bytes counted are those decoded.
void BM_DecodeReducedStartupSet(benchmark::State& state) {
  PreparedDecodings prepared = PrepareDecodings(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (size_t n = 0; n < prepared.pictures.size(); ++n) {
      benchmark::DoNotOptimize(DecodeReducedInto(prepared.pictures[n].bytes,
                                                 prepared.pictures[n].length, prepared.scratch,
                                                 prepared.storage[n]));
    }
  }
  state.SetBytesProcessed(state.iterations() * DecodedBytes());
}
BENCHMARK(BM_DecodeReducedStartupSet)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_MemcpyDecodedBytes(benchmark::State& state) {
  RunMemcpy(state, DecodedBytes());
}
BENCHMARK(BM_MemcpyDecodedBytes)->Unit(benchmark::kMillisecond);

// Reduces every start-up picture by the factor, as the game does for the half (2) and quarter (4)
// sizes; the bytes counted are those written.
void BM_ReduceStartupSet(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  const std::vector<Picture> pictures = DecodedStartupPictures();
  std::vector<Picture> reduced(pictures.size());
  for (auto _ : state) {
    for (size_t n = 0; n < pictures.size(); ++n) {
      benchmark::DoNotOptimize(ResamplePicture(pictures[n], pictures[n].width / factor,
                                               pictures[n].height / factor, reduced[n]));
    }
  }
  state.SetBytesProcessed(state.iterations() * ReducedBytes(factor));
}
BENCHMARK(BM_ReduceStartupSet)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_MemcpyReducedBytes(benchmark::State& state) {
  RunMemcpy(state, ReducedBytes(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MemcpyReducedBytes)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The whole scene at full size: a 1152 x 1408 picture drawn onto a canvas of the same size.
void BM_DrawFullCanvas(benchmark::State& state) {
  Picture canvas;
  AllocatePicture(canvas, CanvasWidth, CanvasHeight, 24);
  std::memset(canvas.pixels.get(), 0, static_cast<size_t>(StorageBytes(canvas)));
  const EmbeddedPicture splash = SplashPicture();
  LoadPicture(20, splash.bytes, splash.length);
  for (auto _ : state) {
    // As if the canvas showed something else: a copy it still shows would be passed over.
    canvas.drawn = DrawnRecord{};
    benchmark::DoNotOptimize(DrawImageSlot(canvas, 20, 0, 0));
    benchmark::ClobberMemory();
  }
  FreeAllImageSlots();
  state.SetBytesProcessed(state.iterations() * StorageBytes(canvas));
}
BENCHMARK(BM_DrawFullCanvas)->Unit(benchmark::kMicrosecond);

void BM_MemcpyCanvasBytes(benchmark::State& state) {
  RunMemcpy(state, int64_t{RowPitch(CanvasWidth, 24)} * CanvasHeight);
}
BENCHMARK(BM_MemcpyCanvasBytes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
