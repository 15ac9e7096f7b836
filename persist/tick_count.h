// The millisecond tick counter that seeds the random source, read from the platform's clock.
#pragma once

#include <cstdint>

// Milliseconds on a clock that gives every run of the program another reading.
uint64_t MillisecondTickCount();
