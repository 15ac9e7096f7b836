// Row conversions in whole 128-bit vectors where the build targets WebAssembly's SIMD, which the
// compiler does not find by itself for 3-byte pixels: there the byte moves of a row are one
// shuffle per four pixels. Each call converts a leading part of the row and returns how many of
// its bytes it did; the caller's plain loop does the rest, and on every other target all of it.
// Every load and store stays inside the row.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

// From red, green, blue (, alpha) into blue, green, red (, alpha); `from` and `to` do not
// overlap.
inline size_t SwapRedAndBlueInVectors(const uint8_t* from, uint8_t* to, size_t rowBytes,
                                      size_t pixelBytes) {
  size_t n = 0;
#if defined(__wasm_simd128__)
  if (pixelBytes == 4) {
    for (; n + 16 <= rowBytes; n += 16) {
      const v128_t pixels = wasm_v128_load(from + n);
      wasm_v128_store(to + n, wasm_i8x16_shuffle(pixels, pixels, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8,
                                                 11, 14, 13, 12, 15));
    }
    return n;
  }
  // Twelve bytes are four pixels; the four stored after them are done again by the next step.
  for (; n + 16 <= rowBytes; n += 12) {
    const v128_t pixels = wasm_v128_load(from + n);
    wasm_v128_store(to + n, wasm_i8x16_shuffle(pixels, pixels, 2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9,
                                               12, 13, 14, 15));
  }
#else
  (void)from;
  (void)to;
  (void)rowBytes;
  (void)pixelBytes;
#endif
  return n;
}

// 24-bit pixels (blue, green, red) of a row into red, green, blue and an opaque alpha, four
// bytes a pixel; returns the pixels done.
inline int CopyBgrToRgbaInVectors(const uint8_t* from, uint8_t* to, int width) {
  int x = 0;
#if defined(__wasm_simd128__)
  const v128_t opaque = wasm_i8x16_splat(static_cast<int8_t>(0xFF));
  // Sixteen bytes are read for four pixels' twelve, so the last pixels are left to the caller.
  for (; static_cast<size_t>(x) * 3 + 16 <= static_cast<size_t>(width) * 3; x += 4) {
    const v128_t pixels = wasm_v128_load(from + static_cast<size_t>(x) * 3);
    wasm_v128_store(
        to + static_cast<size_t>(x) * 4,
        wasm_i8x16_shuffle(pixels, opaque, 2, 1, 0, 16, 5, 4, 3, 16, 8, 7, 6, 16, 11, 10, 9, 16));
  }
#else
  (void)from;
  (void)to;
  (void)width;
#endif
  return x;
}
