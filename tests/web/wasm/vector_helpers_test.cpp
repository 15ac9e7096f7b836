// The WebAssembly vector helpers of the artwork and the canvas (artwork/vector_adler32.h,
// artwork/vector_rows.h) against the plain loops they stand in for: lengths around the vector
// width and the Adler-32 modulo step, several starting sums, and rows at odd addresses. Built
// for the page's target with -sSINGLE_FILE=1 and run under node; exit status 1 on any mismatch.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "artwork/vector_adler32.h"
#include "artwork/vector_rows.h"

#if !defined(__wasm_simd128__)
#error "the vector helpers are tested where they are built: WebAssembly with SIMD"
#endif

namespace {

constexpr uint32_t AdlerModulus = 65521;
constexpr size_t GuardBytes = 32;
constexpr uint8_t GuardByte = 0xA5;

int failures = 0;

void Expect(bool condition, const char* what, size_t length, size_t offset) {
  if (!condition) {
    std::printf("FAIL: %s (length %zu, offset %zu)\n", what, length, offset);
    ++failures;
  }
}

// Bytes that vary from place to place; all 0xFF where the sums grow fastest.
std::vector<uint8_t> TestBytes(size_t count, bool allHigh) {
  std::vector<uint8_t> bytes(count);
  uint32_t state = 2463534242U;
  for (uint8_t& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = allHigh ? 0xFF : static_cast<uint8_t>(state >> 24);
  }
  return bytes;
}

uint32_t PlainAdler32(uint32_t adler, const uint8_t* bytes, size_t count) {
  uint32_t sum = adler & 0xFFFF;
  uint32_t weighted = adler >> 16;
  for (size_t i = 0; i < count; ++i) {
    sum = (sum + bytes[i]) % AdlerModulus;
    weighted = (weighted + sum) % AdlerModulus;
  }
  return (weighted << 16) | sum;
}

// The vectors take every whole 16 bytes, and with the plain rest give the plain check.
void CheckAdler32(size_t length, size_t offset, uint32_t start, bool allHigh) {
  const std::vector<uint8_t> buffer = TestBytes(length + offset, allHigh);
  const uint8_t* bytes = buffer.data() + offset;
  uint32_t adler = start;
  const size_t done = AddToAdler32InVectors(adler, bytes, length);
  Expect(done == length / 16 * 16, "Adler-32: the vectors left a whole vector", length, offset);
  adler = PlainAdler32(adler, bytes + done, length - done);
  Expect(adler == PlainAdler32(start, bytes, length), "Adler-32 differs", length, offset);
}

void CheckAdler32Cases() {
  constexpr size_t Step = 5552;
  const size_t lengths[] = {
      0,        1,         15,           16,       17,           31,           32,
      33,       255,       256,          257,      Step - 16,    Step - 1,     Step,
      Step + 1, Step + 16, 2 * Step - 1, 2 * Step, 2 * Step + 1, 3 * Step + 15};
  // The first sum of every check, sums of zero, sums one below the modulus, and sums between.
  const uint32_t starts[] = {1, 0, 0xFFF0FFF0U, 0x12345678U};
  const size_t offsets[] = {0, 1, 3, 7};
  for (const size_t length : lengths) {
    for (const uint32_t start : starts) {
      for (const size_t offset : offsets) {
        CheckAdler32(length, offset, start, false);
        CheckAdler32(length, offset, start, true);
      }
    }
  }
}

// The plain loops, from the first pixel of the row on: the callers' own loops for what the
// vectors leave.
void PlainSwap(const uint8_t* from, uint8_t* to, size_t start, size_t rowBytes, size_t pixelBytes) {
  for (size_t n = start; n < rowBytes; n += pixelBytes) {
    to[n] = from[n + 2];
    to[n + 1] = from[n + 1];
    to[n + 2] = from[n];
    if (pixelBytes == 4) {
      to[n + 3] = from[n + 3];
    }
  }
}

void PlainBgrToRgba(const uint8_t* from, uint8_t* to, size_t start, size_t width) {
  for (size_t x = start; x < width; ++x) {
    to[x * 4] = from[x * 3 + 2];
    to[x * 4 + 1] = from[x * 3 + 1];
    to[x * 4 + 2] = from[x * 3];
    to[x * 4 + 3] = 0xFF;
  }
}

// A destination row at the offset with guard bytes after it, which no helper may touch.
std::vector<uint8_t> GuardedRow(size_t offset, size_t length) {
  return std::vector<uint8_t>(offset + length + GuardBytes, GuardByte);
}

// The vectors leave less than one step of 16 bytes to the plain loop, and with it give the
// plain loop's row, the guard bytes after it untouched.
void CheckSwap(size_t pixels, size_t pixelBytes, size_t offset) {
  const size_t rowBytes = pixels * pixelBytes;
  const std::vector<uint8_t> source = TestBytes(offset + rowBytes, false);
  const uint8_t* from = source.data() + offset;
  std::vector<uint8_t> expected = GuardedRow(offset, rowBytes);
  PlainSwap(from, expected.data() + offset, 0, rowBytes, pixelBytes);
  std::vector<uint8_t> row = GuardedRow(offset, rowBytes);
  const size_t done = SwapRedAndBlueInVectors(from, row.data() + offset, rowBytes, pixelBytes);
  Expect(done % pixelBytes == 0 && done <= rowBytes && rowBytes - done < 16,
         "swap: the vectors did not take the whole steps", rowBytes, offset);
  PlainSwap(from, row.data() + offset, done, rowBytes, pixelBytes);
  Expect(row == expected, "swap: the row differs", rowBytes, offset);
}

void CheckBgrToRgba(size_t width, size_t offset) {
  const std::vector<uint8_t> source = TestBytes(offset + width * 3, false);
  const uint8_t* from = source.data() + offset;
  std::vector<uint8_t> expected = GuardedRow(offset, width * 4);
  PlainBgrToRgba(from, expected.data() + offset, 0, width);
  std::vector<uint8_t> row = GuardedRow(offset, width * 4);
  const int done = CopyBgrToRgbaInVectors(from, row.data() + offset, static_cast<int>(width));
  const size_t pixelsDone = static_cast<size_t>(done);
  Expect(done >= 0 && pixelsDone <= width && (width - pixelsDone) * 3 < 16,
         "BGR to RGBA: the vectors did not take the whole steps", width, offset);
  PlainBgrToRgba(from, row.data() + offset, pixelsDone, width);
  Expect(row == expected, "BGR to RGBA: the row differs", width, offset);
}

// Rows from none to a few vectors wide, and one of the width of a quarter-size canvas.
void CheckRowCases() {
  const size_t offsets[] = {0, 1, 2, 3, 5};
  for (const size_t offset : offsets) {
    for (size_t pixels = 0; pixels <= 21; ++pixels) {
      CheckSwap(pixels, 3, offset);
      CheckSwap(pixels, 4, offset);
      CheckBgrToRgba(pixels, offset);
    }
    CheckSwap(288, 3, offset);
    CheckSwap(288, 4, offset);
    CheckBgrToRgba(288, offset);
  }
}

}  // namespace

int main() {
  CheckAdler32Cases();
  CheckRowCases();
  std::printf(failures == 0 ? "PASS\n" : "%d checks failed\n", failures);
  return failures == 0 ? 0 : 1;
}
