// Picture preparation under stress: many preparations in a row on the worker threads, with every
// processor kept busy by other threads, so that a worker's announcement of a finished picture
// and the preparing thread's wait for it meet in every order. A wait that can miss its wake-up
// hangs here, and the test's time limit names it: with the done flag waited for through
// std::atomic's wait, which mingw-w64 notifies without its lock, it hung under wine in 4 of 5 runs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "artwork/picture_preparation.h"
#include "tests/artwork/png_fixtures.h"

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

constexpr int PictureCount = 24;

// Small pictures, so that a round is short and the preparing thread often comes to one that a
// worker is still decoding: most reduced while decoding, every third whole, the last one
// panel-coloured.
std::vector<std::vector<uint8_t>> SmallPngs() {
  std::vector<std::vector<uint8_t>> pngs;
  for (int index = 0; index < PictureCount - 1; ++index) {
    pngs.push_back(EncodePng(RandomFixture(64, 64, PNG_COLOR_TYPE_RGB, index)));
  }
  return pngs;
}

std::vector<PictureOrder> OrdersOf(const std::vector<std::vector<uint8_t>>& pngs) {
  std::vector<PictureOrder> orders(PictureCount);
  for (int index = 0; index < PictureCount; ++index) {
    PictureOrder& order = orders[index];
    order.slot = index + 1;
    if (index == PictureCount - 1) {
      order.panelColour = true;
      order.size = {16, 16};
    } else {
      order.stored = {pngs[index].data(), pngs[index].size(), nullptr};
      const int side = index % 3 == 0 ? 0 : (index % 2 == 0 ? 32 : 16);
      order.size = {side, side};
    }
  }
  return orders;
}

bool EverySlotIsFilled(const std::vector<PictureOrder>& orders) {
  for (const PictureOrder& order : orders) {
    if (SlotPictureOf(order.slot) == nullptr) {
      return false;
    }
  }
  return true;
}

// Each round waits for every picture in turn, as many waits as the round has pictures.
TEST(PicturePreparationStress, ThousandsOfPreparationsOnBusyProcessorsAllComplete) {
  const std::vector<std::vector<uint8_t>> pngs = SmallPngs();
  const std::vector<PictureOrder> orders = OrdersOf(pngs);
  const BusyProcessors busy;
  constexpr int Rounds = 5000;
  for (int round = 0; round < Rounds; ++round) {
    BeginPicturePreparation(orders);
    for (const PictureOrder& order : orders) {
      WaitForPreparedPicture(order.slot);
      ASSERT_NE(SlotPictureOf(order.slot), nullptr) << "round " << round;
    }
    FinishPicturePreparation();
    ASSERT_TRUE(EverySlotIsFilled(orders)) << "round " << round;
  }
  FreeAllImageSlots();
}

}  // namespace
