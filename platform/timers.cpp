// Repeating timers as deadlines: the shell front waits for the earliest and queues the due ticks.
#include <algorithm>

#include "platform/shell_core.h"

namespace {

int IndexOfTimer(const TimerSet& set, int32_t number) {
  for (int index = 0; index < set.count; ++index) {
    if (set.timers[index].number == number) {
      return index;
    }
  }
  return -1;
}

// The running timer with the earliest deadline at or before now, the first started on a tie.
int IndexOfEarliestDue(const TimerSet& set, int64_t nowMs) {
  int earliest = -1;
  for (int index = 0; index < set.count; ++index) {
    const int64_t deadline = set.timers[index].deadlineMs;
    if (deadline <= nowMs && (earliest < 0 || deadline < set.timers[earliest].deadlineMs)) {
      earliest = index;
    }
  }
  return earliest;
}

}  // namespace

bool StartTimerAt(TimerSet& set, int32_t number, int32_t periodMs, int64_t nowMs) {
  // Like Windows timers, a shorter period is raised to the minimum, so no period makes a timer
  // fire without pause.
  const int32_t period = std::max(periodMs, MinTimerPeriodMs);
  int index = IndexOfTimer(set, number);
  if (index < 0) {
    if (set.count == MaxTimers) {
      return false;
    }
    index = set.count++;
  }
  set.timers[index] = RunningTimer{number, period, nowMs + period};
  return true;
}

void StopTimerNumber(TimerSet& set, int32_t number) {
  const int index = IndexOfTimer(set, number);
  if (index < 0) {
    return;
  }
  std::copy(set.timers.begin() + index + 1, set.timers.begin() + set.count,
            set.timers.begin() + index);
  --set.count;
}

std::optional<RunningTimer> FindTimer(const TimerSet& set, int32_t number) {
  const int index = IndexOfTimer(set, number);
  if (index < 0) {
    return std::nullopt;
  }
  return set.timers[index];
}

std::optional<int64_t> NextTimerDeadline(const TimerSet& set) {
  if (set.count == 0) {
    return std::nullopt;
  }
  int64_t earliest = set.timers[0].deadlineMs;
  for (int index = 1; index < set.count; ++index) {
    earliest = std::min(earliest, set.timers[index].deadlineMs);
  }
  return earliest;
}

void QueueDueTicks(TimerSet& set, int64_t nowMs, EventQueue& queue) {
  for (int index = IndexOfEarliestDue(set, nowMs); index >= 0;
       index = IndexOfEarliestDue(set, nowMs)) {
    RunningTimer& timer = set.timers[index];
    queue.push_back(GameEvent{.kind = GameEventKind::TimerTick, .timer = timer.number});
    const int64_t missedPeriods = (nowMs - timer.deadlineMs) / timer.periodMs;
    timer.deadlineMs += (missedPeriods + 1) * timer.periodMs;
  }
}
