// Starting the program under measurement and reading what the kernel knows of it: processor time,
// wake-ups and memory, from /proc.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Starts the program (argv[0] is its path) with this process's environment and the extra
// NAME=VALUE entries; -1 when it cannot.
pid_t StartProgram(const std::vector<std::string>& argv,
                   const std::vector<std::string>& extraEnvironment = {});

// Waits for the program to end and gives its exit code; after the time limit it is killed and the
// answer is empty, as it is for a program ended by a signal.
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds limit);

struct ProcessorUse {
  // utime + stime of every thread, in clock ticks.
  int64_t clockTicks = 0;
  // Time on a processor of every thread, in nanoseconds (the scheduler's own account).
  int64_t runNs = 0;
  // Times any thread was switched out, willingly or not: each one follows a wake-up.
  int64_t contextSwitches = 0;
};

std::optional<ProcessorUse> ReadProcessorUse(pid_t pid);

struct MemoryUse {
  int64_t peakKb = 0;      // VmHWM: the most resident memory the process has had
  int64_t residentKb = 0;  // VmRSS: resident memory now
};

std::optional<MemoryUse> ReadMemoryUse(pid_t pid);
