// The processor's vector instructions for the few hot loops that are also built for AVX2: on an
// x86 processor the AVX2 build of a loop is taken where the processor has it; elsewhere (the web
// page's WebAssembly among them) the attribute is empty and only the baseline build is taken.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#define TILORA_TARGET_AVX2 [[gnu::target("avx2")]]
inline bool ProcessorHasAvx2() {
  return __builtin_cpu_supports("avx2");
}
#else
#define TILORA_TARGET_AVX2
inline bool ProcessorHasAvx2() {
  return false;
}
#endif
