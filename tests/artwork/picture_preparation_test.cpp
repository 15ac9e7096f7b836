// Picture preparation: each ordered picture made in its slot as loading and resizing it would
// make it, the wait for one slot, and where and when the storage is made.
#include "artwork/picture_preparation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/artwork/noted_allocations.h"
#include "tests/artwork/png_fixtures.h"
#include "tests/artwork/test_pictures.h"

// While a test watches, every allocation is noted by the thread that makes it; at the first one
// on the preparing thread, which old pictures are still held.
namespace {

struct OldPicture {
  ImageSlot slot;
  uint64_t version;
};

std::atomic<bool> watching = false;
std::thread::id preparingThread;
std::atomic<int> allocationsOnOtherThreads = 0;
bool preparingThreadAllocated = false;
std::vector<OldPicture> oldPictures;
int oldPicturesHeldAtFirstAllocation = 0;

int OldPicturesHeld() {
  int held = 0;
  for (const OldPicture& old : oldPictures) {
    const SlotPicture* picture = SlotPictureOf(old.slot);
    held += picture != nullptr && picture->version == old.version;
  }
  return held;
}

}  // namespace

void NoteAllocation(size_t) {
  if (!watching.load()) {
    return;
  }
  if (std::this_thread::get_id() != preparingThread) {
    ++allocationsOnOtherThreads;
  } else if (!preparingThreadAllocated) {
    preparingThreadAllocated = true;
    oldPicturesHeldAtFirstAllocation = OldPicturesHeld();
  }
}

namespace {

constexpr ImageSlot FirstSlot = 1;

struct OrderCase {
  std::string name;
  std::vector<uint8_t> png;  // none for a panel-coloured picture
  PictureSize size;
  bool panelColour = false;
};

std::vector<uint8_t> RandomPng(int width, int height, int colourType, unsigned seed) {
  return EncodePng(RandomFixture(width, height, colourType, seed));
}

std::vector<uint8_t> InterlacedPng(int width, int height) {
  PngFixture fixture = RandomFixture(width, height, PNG_COLOR_TYPE_RGB, 5);
  fixture.interlaced = true;
  return EncodePng(fixture);
}

// A PNG whose header is sound and whose pixel data is not: it fails only in the decoding.
std::vector<uint8_t> BrokenStreamPng(int width, int height) {
  std::vector<uint8_t> png = RandomPng(width, height, PNG_COLOR_TYPE_RGB, 6);
  const long idat = ChunkOffset(png, "IDAT");
  png[static_cast<size_t>(idat + 8 + 40)] ^= 0x10;
  FixChunkCrc(png, idat);
  return png;
}

// Every road a picture can take: decoded whole or reduced while decoding on any thread, decoded
// and then resized on the preparing thread, made in the panel colour, or failing.
std::vector<OrderCase> OrderCases() {
  return {
      {"at its stored size", RandomPng(48, 40, PNG_COLOR_TYPE_RGB, 1), {0, 0}},
      {"at its own size, given", RandomPng(40, 24, PNG_COLOR_TYPE_RGB, 2), {40, 24}},
      {"grey at its stored size", RandomPng(30, 20, PNG_COLOR_TYPE_GRAY, 3), {0, 0}},
      {"reduced by 2 while decoding", RandomPng(128, 96, PNG_COLOR_TYPE_RGB, 4), {64, 48}},
      {"reduced by 4 while decoding", RandomPng(128, 128, PNG_COLOR_TYPE_RGB, 5), {32, 32}},
      {"reduced by 3 after decoding", RandomPng(96, 96, PNG_COLOR_TYPE_RGB, 6), {32, 32}},
      {"with alpha, reduced after decoding",
       RandomPng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 7),
       {32, 32}},
      {"interlaced, reduced after decoding", InterlacedPng(128, 128), {64, 64}},
      {"panel colour", {}, {24, 16}, true},
      {"a broken stream at its stored size", BrokenStreamPng(96, 64), {0, 0}},
      {"a broken stream reduced while decoding", BrokenStreamPng(128, 128), {64, 64}},
      {"not a PNG", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0}},
  };
}

std::vector<PictureOrder> OrdersOf(const std::vector<OrderCase>& cases) {
  std::vector<PictureOrder> orders;
  for (const OrderCase& c : cases) {
    PictureOrder order;
    order.slot = FirstSlot + static_cast<ImageSlot>(orders.size());
    order.stored = {c.png.data(), c.png.size(), nullptr};
    order.panelColour = c.panelColour;
    order.size = c.size;
    orders.push_back(order);
  }
  return orders;
}

// Each slot of the orders holds a picture beforehand, which the preparation must replace.
void FillSlotsOf(const std::vector<PictureOrder>& orders) {
  for (const PictureOrder& order : orders) {
    ASSERT_TRUE(CreateSolidImage(order.slot, 8, 8, 1, 2, 3));
  }
}

// What loading the stored picture and resizing it give, in a spare slot; nullptr when it fails.
const SlotPicture* LoadedAndResized(const OrderCase& c) {
  constexpr ImageSlot spare = 60;
  if (c.panelColour) {
    CreateSolidImage(spare, c.size.width, c.size.height, PanelRed, PanelGreen, PanelBlue);
  } else if (LoadPicture(spare, c.png.data(), c.png.size()) && c.size.width != 0) {
    ResizeImageSlot(spare, c.size.width, c.size.height);
  }
  return SlotPictureOf(spare);
}

void ExpectMadeAsLoadingAndResizingMakeIt(const OrderCase& c, ImageSlot slot) {
  SCOPED_TRACE(c.name);
  const SlotPicture* expected = LoadedAndResized(c);
  const SlotPicture* made = SlotPictureOf(slot);
  if (expected == nullptr) {
    EXPECT_EQ(made, nullptr) << "a picture that cannot be made leaves its slot empty";
    return;
  }
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->width, expected->width);
  EXPECT_EQ(made->height, expected->height);
  EXPECT_EQ(made->depth, expected->depth);
  EXPECT_EQ(made->sourceDepth, expected->sourceDepth);
  EXPECT_EQ(TopDownBytes(*made), TopDownBytes(*expected));
  EXPECT_TRUE(RowFillIsZero(*made));
}

class PicturePreparationTest : public testing::Test {
 protected:
  void TearDown() override { FreeAllImageSlots(); }
};

TEST_F(PicturePreparationTest, EveryOrderIsMadeAsLoadingAndResizingMakeIt) {
  const std::vector<OrderCase> cases = OrderCases();
  const std::vector<PictureOrder> orders = OrdersOf(cases);
  FillSlotsOf(orders);
  BeginPicturePreparation(orders);
  FinishPicturePreparation();
  for (size_t index = 0; index < cases.size(); ++index) {
    ExpectMadeAsLoadingAndResizingMakeIt(cases[index], orders[index].slot);
  }
}

// The pictures before the one waited for are complete too, whatever the workers have done with
// those after it; a slot without an order is not waited for.
TEST_F(PicturePreparationTest, AWaitForOneSlotCompletesItAndEveryOneOrderedBeforeIt) {
  const std::vector<OrderCase> cases = OrderCases();
  const std::vector<PictureOrder> orders = OrdersOf(cases);
  for (size_t waited = 0; waited < cases.size(); ++waited) {
    SCOPED_TRACE(cases[waited].name);
    FillSlotsOf(orders);
    BeginPicturePreparation(orders);
    WaitForPreparedPicture(orders.back().slot + 1);
    WaitForPreparedPicture(orders[waited].slot);
    for (size_t index = 0; index <= waited; ++index) {
      ExpectMadeAsLoadingAndResizingMakeIt(cases[index], orders[index].slot);
    }
    FinishPicturePreparation();
  }
}

// All storage is made on the preparing thread, after every old picture of the ordered slots is
// released, and the workers only write into it: what a preparation leaves in memory does not
// depend on the order in which the threads finish.
TEST_F(PicturePreparationTest, StorageIsMadeOnThePreparingThreadOnceEveryOldPictureIsFreed) {
  const std::vector<OrderCase> cases = OrderCases();
  const std::vector<PictureOrder> orders = OrdersOf(cases);
  FillSlotsOf(orders);
  oldPictures.clear();
  for (const PictureOrder& order : orders) {
    oldPictures.push_back({order.slot, SlotPictureOf(order.slot)->version});
  }
  preparingThread = std::this_thread::get_id();
  preparingThreadAllocated = false;
  allocationsOnOtherThreads = 0;
  watching = true;
  BeginPicturePreparation(orders);
  FinishPicturePreparation();
  watching = false;
  ASSERT_TRUE(preparingThreadAllocated);
  EXPECT_EQ(oldPicturesHeldAtFirstAllocation, 0);
  EXPECT_EQ(allocationsOnOtherThreads.load(), 0);
}

// A stored picture not held yet is asked for at the end and made when it is waited for; where
// the program holds every picture it has, one that it lacks never comes, and its slot stays empty
// while every other picture is made.
TEST_F(PicturePreparationTest, APictureThatNeverComesLeavesOnlyItsSlotEmpty) {
  std::vector<OrderCase> cases = OrderCases();
  std::vector<PictureOrder> orders = OrdersOf(cases);
  const size_t missing = 2;
  orders[missing].stored = {nullptr, 0, "missing.png"};
  cases[missing].png.clear();
  FillSlotsOf(orders);
  BeginPicturePreparation(orders);
  FinishPicturePreparation();
  for (size_t index = 0; index < cases.size(); ++index) {
    ExpectMadeAsLoadingAndResizingMakeIt(cases[index], orders[index].slot);
  }
  WaitForPreparedPicture(orders[missing].slot);
  WaitForAllPreparedPictures();
  EXPECT_EQ(SlotPictureOf(orders[missing].slot), nullptr);
}

TEST_F(PicturePreparationTest, OrdersBeyondTheMostAreNotMade) {
  std::vector<PictureOrder> orders(MaxPictureOrders + 1);
  for (size_t index = 0; index < orders.size(); ++index) {
    orders[index].slot = FirstSlot + static_cast<ImageSlot>(index);
    orders[index].panelColour = true;
    orders[index].size = {4, 4};
  }
  BeginPicturePreparation(orders);
  FinishPicturePreparation();
  EXPECT_NE(SlotPictureOf(orders[MaxPictureOrders - 1].slot), nullptr);
  EXPECT_EQ(SlotPictureOf(orders[MaxPictureOrders].slot), nullptr);
}

}  // namespace
