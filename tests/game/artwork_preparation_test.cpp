// Artwork preparation under stress: many preparations in a row on the worker threads, with every
// processor kept busy by other threads, so that a worker's announcement of a finished picture
// and the preparing thread's wait for it meet in every order. A wait that can miss its wake-up
// hangs here, and the test's time limit names it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "artwork/image_slots.h"
#include "game/artwork_preparation.h"
#include "game/game.h"
#include "game/slots.h"

namespace {

// Threads that keep every processor busy while they live, yielding now and then so that the
// preparation's threads are taken off and put back at arbitrary points.
class BusyProcessors {
 public:
  BusyProcessors() {
    const unsigned count = 4 * std::max(std::thread::hardware_concurrency(), 2U);
    for (unsigned index = 0; index < count; ++index) {
      threads_.emplace_back([this] { Spin(); });
    }
  }
  ~BusyProcessors() {
    stop_.store(true);
    for (std::thread& thread : threads_) {
      thread.join();
    }
  }
  BusyProcessors(const BusyProcessors&) = delete;
  BusyProcessors& operator=(const BusyProcessors&) = delete;

 private:
  void Spin() {
    unsigned turns = 0;
    while (!stop_.load(std::memory_order_relaxed)) {
      if (++turns % 256 == 0) {
        std::this_thread::yield();
      }
    }
  }

  std::atomic<bool> stop_ = false;
  std::vector<std::thread> threads_;
};

bool EverySlotOfTheSceneIsFilled() {
  for (ImageSlot slot = FirstTileSlot; slot <= TrophySlot; ++slot) {
    if (slot != SplashSlot && slot != TitleSlot && SlotPictureOf(slot) == nullptr) {
      return false;
    }
  }
  return true;
}

TEST(ArtworkPreparationStress, ThousandsOfSizeChangesOnBusyProcessorsAllComplete) {
  GameVariables game;
  game.state = ScreenState::Playing;
  game.sizeMode = QuarterSize;
  const BusyProcessors busy;
  constexpr int Rounds = 2000;
  for (int round = 0; round < Rounds; ++round) {
    BeginArtworkForSize(game);
    WaitForSceneArtwork(game.state);
    ASSERT_NE(SlotPictureOf(EmptyCellSlot), nullptr) << "round " << round;
    FinishArtworkPreparation();
    ASSERT_TRUE(EverySlotOfTheSceneIsFilled()) << "round " << round;
  }
  FreeAllImageSlots();
}

}  // namespace
