// The program's one pseudo-random source: PCG32 (XSH RR), seeded once at its first use from the
// millisecond tick counter XOR the thread id, so that every run starts from another seed.
#include "game/random.h"

#include <functional>
#include <thread>

#include "persist/tick_count.h"

namespace {

struct RandomSource {
  uint64_t state = 0;
  uint64_t increment = 0;
  bool seeded = false;
};

RandomSource source;

constexpr uint64_t Multiplier = 6364136223846793005ULL;
constexpr uint64_t Stream = 0xda3e39cb94b95bdbULL;

uint32_t NextRandom() {
  uint64_t old = source.state;
  source.state = old * Multiplier + source.increment;
  auto xorShifted = static_cast<uint32_t>(((old >> 18U) ^ old) >> 27U);
  auto rotation = static_cast<uint32_t>(old >> 59U);
  return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

// The running thread's identifier as a number.
uint64_t ThreadNumber() {
  return static_cast<uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

}  // namespace

void SeedRandomSource(uint64_t seed) {
  source.increment = (Stream << 1U) | 1U;
  source.state = 0;
  NextRandom();
  source.state += seed;
  NextRandom();
  source.seeded = true;
}

int32_t RandomUpTo(int32_t n) {
  if (!source.seeded) {
    SeedRandomSource(MillisecondTickCount() ^ ThreadNumber());
  }
  uint64_t product = static_cast<uint64_t>(NextRandom()) * (static_cast<uint64_t>(n) + 1U);
  return static_cast<int32_t>(product >> 32U);
}
