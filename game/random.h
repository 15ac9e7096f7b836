// The program's one pseudo-random source: PCG32, seeded once at its first use.
#pragma once

#include <cstdint>

// A uniform integer from 0 to n, both included (n >= 0).
int32_t RandomUpTo(int32_t n);

// Replaces the self-seeding with a fixed seed, so that tests can reproduce a sequence.
void SeedRandomSource(uint64_t seed);
