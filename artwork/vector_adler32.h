// The Adler-32 check of inflated bytes in whole 128-bit vectors where the build targets
// WebAssembly's SIMD, for which libdeflate has only its plain loop: sixteen bytes a step, their
// sum and their sum weighted by place added lane by lane. The call takes a leading part of the
// bytes into the check and returns how many it took; the caller's plain check does the rest,
// and on every other target all of it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#if defined(__wasm_simd128__)
// Steps of 16 bytes before the sums are taken modulo: no 32-bit lane can overflow in them.
constexpr size_t Adler32StepsAtMost = 5552 / 16;

inline uint64_t SumOfLanes(v128_t sums) {
  return uint64_t{wasm_u32x4_extract_lane(sums, 0)} + wasm_u32x4_extract_lane(sums, 1) +
         wasm_u32x4_extract_lane(sums, 2) + wasm_u32x4_extract_lane(sums, 3);
}

// Takes steps x 16 bytes into the two sums of the check, each left below the modulus.
inline void AddStepsToAdler32(uint32_t& sum, uint32_t& weighted, const uint8_t* bytes,
                              size_t steps) {
  constexpr uint32_t Modulus = 65521;
  const v128_t weightsLow = wasm_i16x8_make(16, 15, 14, 13, 12, 11, 10, 9);
  const v128_t weightsHigh = wasm_i16x8_make(8, 7, 6, 5, 4, 3, 2, 1);
  v128_t byteSums = wasm_i32x4_splat(0);
  v128_t earlierSums = wasm_i32x4_splat(0);  // the byte sums before each step, summed
  v128_t placeSums = wasm_i32x4_splat(0);
  for (size_t step = 0; step < steps; ++step) {
    const v128_t block = wasm_v128_load(bytes + step * 16);
    earlierSums = wasm_i32x4_add(earlierSums, byteSums);
    byteSums = wasm_i32x4_add(
        byteSums, wasm_u32x4_extadd_pairwise_u16x8(wasm_u16x8_extadd_pairwise_u8x16(block)));
    placeSums = wasm_i32x4_add(
        placeSums,
        wasm_i32x4_add(wasm_i32x4_dot_i16x8(wasm_u16x8_extend_low_u8x16(block), weightsLow),
                       wasm_i32x4_dot_i16x8(wasm_u16x8_extend_high_u8x16(block), weightsHigh)));
  }
  weighted = static_cast<uint32_t>((weighted + uint64_t{sum} * steps * 16 +
                                    16 * SumOfLanes(earlierSums) + SumOfLanes(placeSums)) %
                                   Modulus);
  sum = static_cast<uint32_t>((sum + SumOfLanes(byteSums)) % Modulus);
}
#endif

inline size_t AddToAdler32InVectors(uint32_t& adler, const uint8_t* bytes, size_t count) {
  size_t done = 0;
#if defined(__wasm_simd128__)
  uint32_t sum = adler & 0xFFFF;
  uint32_t weighted = adler >> 16;
  while (count - done >= 16) {
    const size_t steps = std::min((count - done) / 16, Adler32StepsAtMost);
    AddStepsToAdler32(sum, weighted, bytes + done, steps);
    done += steps * 16;
  }
  adler = (weighted << 16) | sum;
#else
  (void)adler;
  (void)bytes;
  (void)count;
#endif
  return done;
}
