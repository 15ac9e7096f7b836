// Timer deadlines on a fake clock: the first tick one period after the start, one per period.
#include <gtest/gtest.h>

#include <vector>

#include "platform/shell_core.h"

namespace {

// Drives a TimerSet with invented millisecond times, so that deadlines can be checked exactly.
// NextTimerDeadline gives the earliest deadline, and QueueDueTicks queues a tick for each timer
// due by the given time and moves its deadline on. RunUntil joins the two into a loop that jumps
// from deadline to deadline and collects the ticks.
GameEvent Tick(int32_t number) {
  return GameEvent{.kind = GameEventKind::TimerTick, .timer = number};
}

// Runs the clock forward to each deadline up to endMs, as a shell's wait would.
std::vector<GameEvent> RunUntil(TimerSet& set, int64_t endMs, std::vector<int64_t>* tickTimes) {
  EventQueue queue;
  std::vector<GameEvent> ticks;
  // Ends when no timer runs or the next deadline lies past endMs; one exactly at endMs still
  // ticks. The loop advances only because QueueDueTicks moves each due deadline beyond *next.
  for (std::optional<int64_t> next = NextTimerDeadline(set); next && *next <= endMs;
       next = NextTimerDeadline(set)) {
    QueueDueTicks(set, *next, queue);
    // Emptied in every round so that each tick is recorded with its own deadline.
    while (std::optional<GameEvent> event = PopOldestEvent(queue)) {
      ticks.push_back(*event);
      if (tickTimes != nullptr) {
        tickTimes->push_back(*next);
      }
    }
  }
  return ticks;
}

TEST(Timers, FirstTickAfterOnePeriodThenEachPeriod) {
  TimerSet set;
  ASSERT_TRUE(StartTimerAt(set, 0, 1000, 500));
  EXPECT_EQ(NextTimerDeadline(set), 1500);
  EventQueue queue;
  // One millisecond before the deadline of 500 + 1000 nothing is due, and the early call must not
  // shift the deadline.
  QueueDueTicks(set, 1499, queue);
  EXPECT_TRUE(queue.empty());
  std::vector<int64_t> times;
  EXPECT_EQ(RunUntil(set, 3500, &times), (std::vector<GameEvent>{Tick(0), Tick(0), Tick(0)}));
  EXPECT_EQ(times, (std::vector<int64_t>{1500, 2500, 3500}));
}

TEST(Timers, NoTickAfterStop) {
  TimerSet set;
  StartTimerAt(set, 0, 1000, 0);
  EXPECT_EQ(RunUntil(set, 1000, nullptr).size(), 1U);
  StopTimerNumber(set, 0);
  EXPECT_EQ(NextTimerDeadline(set), std::nullopt);
  EventQueue queue;
  QueueDueTicks(set, 100000, queue);
  EXPECT_TRUE(queue.empty());
}

TEST(Timers, StoppingATimerThatDoesNotRunChangesNothing) {
  TimerSet set;
  StartTimerAt(set, 3, 100, 0);
  StopTimerNumber(set, 4);
  ASSERT_EQ(set.count, 1);
  EXPECT_EQ(set.timers[0].number, 3);
}

TEST(Timers, TwoTimersInDeadlineOrder) {
  TimerSet set;
  StartTimerAt(set, 1, 300, 0);
  StartTimerAt(set, 2, 200, 0);
  std::vector<int64_t> times;
  EXPECT_EQ(RunUntil(set, 600, &times),
            (std::vector<GameEvent>{Tick(2), Tick(1), Tick(2), Tick(1), Tick(2)}));
  // Both timers are due at 600 (2 x 300 and 3 x 200) and share one round, in which timer 1,
  // started first, ticks first.
  EXPECT_EQ(times, (std::vector<int64_t>{200, 300, 400, 600, 600}));
}

TEST(Timers, StoppingOneKeepsTheOther) {
  TimerSet set;
  StartTimerAt(set, 1, 100, 0);
  StartTimerAt(set, 2, 150, 0);
  StopTimerNumber(set, 1);
  EXPECT_EQ(RunUntil(set, 300, nullptr), (std::vector<GameEvent>{Tick(2), Tick(2)}));
}

TEST(Timers, RestartingANumberTakesTheNewPeriodFromNow) {
  TimerSet set;
  StartTimerAt(set, 0, 1000, 0);
  StartTimerAt(set, 0, 250, 600);
  EXPECT_EQ(set.count, 1);
  // 600 + 250; the old deadline of 1000 is gone.
  EXPECT_EQ(NextTimerDeadline(set), 850);
}

TEST(Timers, ALateTimerTicksOnceAndKeepsItsPhase) {
  TimerSet set;
  StartTimerAt(set, 0, 100, 0);
  EventQueue queue;
  QueueDueTicks(set, 350, queue);
  EXPECT_EQ(queue.size(), 1U);
  // The deadlines 100, 200 and 300 had passed by 350 and gave a single tick. The next stays on the
  // grid of the start time, 400 rather than 350 + 100.
  EXPECT_EQ(NextTimerDeadline(set), 400);
}

TEST(Timers, PeriodsBelowTheMinimumAreRaised) {
  TimerSet set;
  StartTimerAt(set, 0, 0, 1000);
  EXPECT_EQ(NextTimerDeadline(set), 1000 + MinTimerPeriodMs);
  StartTimerAt(set, 1, -5, 1000);
  EXPECT_EQ(set.timers[1].periodMs, MinTimerPeriodMs);
}

TEST(Timers, FullSetRefusesANewNumber) {
  TimerSet set;
  for (int32_t number = 0; number < MaxTimers; ++number) {
    ASSERT_TRUE(StartTimerAt(set, number, 100, 0));
  }
  EXPECT_FALSE(StartTimerAt(set, MaxTimers, 100, 0));
  // Number 0 already has a place, so restarting it needs no free one.
  EXPECT_TRUE(StartTimerAt(set, 0, 50, 0));
}

}  // namespace
