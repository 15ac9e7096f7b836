// LoadPicture and DecodePicture: every PNG variant into the bottom-up BGR layout, and refusals.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "artwork/png_decode.h"
#include "tests/artwork/noted_allocations.h"
#include "tests/artwork/png_fixtures.h"
#include "tests/artwork/test_pictures.h"

// Every allocation's size is noted, so that a test can tell that a refused picture never had its
// storage allocated.
namespace {
// The greatest size noted since the last reset. A test sets it to zero just before the call it
// measures, or the building of its own input would count.
size_t largestAllocation = 0;
}  // namespace

// Defined outside the unnamed namespace so that it has external linkage and can be called from
// other source files.
void NoteAllocation(size_t size) {
  largestAllocation = std::max(largestAllocation, size);
}

namespace {

struct DecodeCase {
  std::string name;
  PngFixture fixture;
  // Bits of a stored pixel: 32 when the PNG has alpha or a tRNS chunk, otherwise 24.
  int depth;
  // What the PNG itself had: the bit depth for grey and palette pictures, but 24 for RGB and 32
  // for RGBA, even with 16-bit samples. A tRNS chunk does not change it, so an RGB picture with
  // one is 32 deep with a source depth of 24.
  int sourceDepth;
  std::vector<uint8_t> expected;  // top-down blue, green, red (, alpha) bytes
};

// Samples go row by row from the top, one per channel in PNG order, or one palette index a pixel.
// They are kept as 16-bit values at every bit depth; a 1-bit picture has samples 0 and 1.
PngFixture Fixture(int width, int height, int colourType, int bitDepth,
                   std::vector<uint16_t> samples) {
  PngFixture fixture;
  fixture.width = width;
  fixture.height = height;
  fixture.colourType = colourType;
  fixture.bitDepth = bitDepth;
  fixture.samples = std::move(samples);
  return fixture;
}

// Grey values as blue, green and red bytes.
std::vector<uint8_t> GreyPixels(const std::vector<int>& greys) {
  std::vector<uint8_t> bytes;
  for (int grey : greys) {
    // Three copies of each value, so {0, 85} becomes 0, 0, 0, 85, 85, 85.
    bytes.insert(bytes.end(), 3, static_cast<uint8_t>(grey));
  }
  return bytes;
}

// A 9 x 9 RGB picture for the interlaced case: Adam7 spreads it over all seven passes.
DecodeCase InterlacedRgb() {
  DecodeCase c{"rgb8 interlaced", Fixture(9, 9, PNG_COLOR_TYPE_RGB, 8, {}), 24, 24, {}};
  c.fixture.interlaced = true;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      // The factors keep each channel within a byte: at most 8 * 28 = 224 red, 8 * 31 = 248 green
      // and 8 * 9 + 8 = 80 blue. Red tells the column and green the row, so a pixel put in the
      // wrong place by a pass is seen.
      const uint16_t red = static_cast<uint16_t>(x * 28);
      const uint16_t green = static_cast<uint16_t>(y * 31);
      const uint16_t blue = static_cast<uint16_t>(x * 9 + y);
      // The samples go in as red, green, blue and are expected back as blue, green, red.
      c.fixture.samples.insert(c.fixture.samples.end(), {red, green, blue});
      c.expected.insert(c.expected.end(), {static_cast<uint8_t>(blue), static_cast<uint8_t>(green),
                                           static_cast<uint8_t>(red)});
    }
  }
  return c;
}

// Interlacing with pixels smaller than a byte: each pass packs its own short rows, so the bits
// must be unpacked per pass before they are spread over the picture.
DecodeCase InterlacedGrey1() {
  DecodeCase c{"grey1 interlaced", Fixture(9, 9, PNG_COLOR_TYPE_GRAY, 1, {}), 24, 1, {}};
  c.fixture.interlaced = true;
  std::vector<int> greys;
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) {
      // As 3x and x are both odd or both even, this is a chequerboard, in which neighbours always
      // differ.
      const uint16_t bit = static_cast<uint16_t>((x * 3 + y) % 2);
      c.fixture.samples.push_back(bit);
      // A 1-bit sample is scaled to the full range, so 1 becomes 255.
      greys.push_back(bit * 255);
    }
  }
  c.expected = GreyPixels(greys);
  return c;
}

DecodeCase PaletteWithAlpha() {
  DecodeCase c{"palette2 with tRNS",
               Fixture(4, 1, PNG_COLOR_TYPE_PALETTE, 2, {0, 1, 2, 3}),
               32,
               2,
               {30, 20, 10, 0, 60, 50, 40, 128, 90, 80, 70, 255, 0, 0, 255, 255}};
  c.fixture.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {255, 0, 0}};
  // Two alphas for four colours: PNG lets tRNS be shorter than the palette, and the colours left
  // over are opaque. Index 0 keeps its colour under alpha 0, as the colours are not multiplied by
  // alpha.
  c.fixture.paletteAlpha = {0, 128};
  return c;
}

DecodeCase PaletteOpaque() {
  DecodeCase c{"palette8",
               Fixture(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {2, 0, 1}),
               24,
               8,
               {255, 0, 0, 0, 0, 255, 0, 255, 0}};
  // Indices 2, 0, 1 pick blue, red and green, so the order of both the palette and the stored
  // bytes shows in the result.
  c.fixture.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  return c;
}

DecodeCase GreyWithTransparentColour() {
  DecodeCase c{"grey8 with tRNS",
               Fixture(3, 1, PNG_COLOR_TYPE_GRAY, 8, {5, 9, 200}),
               32,
               8,
               {5, 5, 5, 255, 9, 9, 9, 0, 200, 200, 200, 255}};
  c.fixture.hasTransparentColour = true;
  // Only a sample equal to 9 becomes transparent: the middle pixel gets alpha 0 and keeps its
  // grey, the other two get 255.
  c.fixture.transparentColour.gray = 9;
  return c;
}

DecodeCase RgbWithTransparentColour() {
  DecodeCase c{"rgb8 with tRNS",
               Fixture(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}),
               32,
               24,
               {3, 2, 1, 255, 6, 5, 4, 0}};
  c.fixture.hasTransparentColour = true;
  // All three channels must match. The second pixel, 4, 5, 6, does and gets alpha 0; the first
  // does not and stays opaque.
  c.fixture.transparentColour.red = 4;
  c.fixture.transparentColour.green = 5;
  c.fixture.transparentColour.blue = 6;
  return c;
}

std::vector<DecodeCase> DecodeCases() {
  // Small grey samples are stretched to 0 to 255: 2-bit values by 85, so 2 gives 170, and 4-bit
  // ones by 17, so 7 gives 119. Among the 16-bit samples 0x12FF tells rounding from cutting: its
  // top byte alone is 18, while 4863 / 257 is 18.9 and rounds to 19.
  return {
      {"rgb8",
       Fixture(3, 2, PNG_COLOR_TYPE_RGB, 8,
               {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
       24,
       24,
       {30, 20, 10, 60, 50, 40, 90, 80, 70, 3, 2, 1, 6, 5, 4, 9, 8, 7}},
      {"rgba8",
       Fixture(2, 2, PNG_COLOR_TYPE_RGB_ALPHA, 8,
               {10, 20, 30, 40, 50, 60, 70, 0, 255, 0, 0, 128, 1, 2, 3, 255}),
       32,
       32,
       {30, 20, 10, 40, 70, 60, 50, 0, 0, 0, 255, 128, 3, 2, 1, 255}},
      {"grey1", Fixture(8, 1, PNG_COLOR_TYPE_GRAY, 1, {0, 1, 1, 0, 1, 0, 0, 1}), 24, 1,
       GreyPixels({0, 255, 255, 0, 255, 0, 0, 255})},
      {"grey2", Fixture(4, 1, PNG_COLOR_TYPE_GRAY, 2, {0, 1, 2, 3}), 24, 2,
       GreyPixels({0, 85, 170, 255})},
      {"grey4", Fixture(3, 1, PNG_COLOR_TYPE_GRAY, 4, {0, 7, 15}), 24, 4,
       GreyPixels({0, 119, 255})},
      {"grey8", Fixture(3, 2, PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255, 1, 2, 3}), 24, 8,
       GreyPixels({0, 128, 255, 1, 2, 3})},
      // 16-bit samples go to the nearest 8-bit value, v / 257 rounded: 0x12FF gives 19.
      {"grey16", Fixture(4, 1, PNG_COLOR_TYPE_GRAY, 16, {0x0000, 0xFFFF, 0x12FF, 0x8080}), 24, 16,
       GreyPixels({0, 255, 19, 128})},
      {"grey+alpha8",
       Fixture(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 200, 250, 0}),
       32,
       8,
       {10, 10, 10, 200, 250, 250, 250, 0}},
      {"rgb16",
       Fixture(2, 1, PNG_COLOR_TYPE_RGB, 16, {0x12FF, 0xFFFF, 0x0000, 0x7F80, 0x0101, 0xFE00}),
       24,
       24,
       {0, 255, 19, 253, 1, 127}},
      {"rgba16",
       Fixture(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0xFFFF, 0x0101, 0x12FF, 0x8080}),
       32,
       32,
       {19, 1, 255, 128}},
      PaletteOpaque(),
      PaletteWithAlpha(),
      GreyWithTransparentColour(),
      RgbWithTransparentColour(),
      InterlacedRgb(),
      InterlacedGrey1(),
  };
}

// The image slots are shared by the whole process, so they are emptied before and after each test;
// a picture left behind could otherwise make a later test pass or fail.
class ImageSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override { FreeAllImageSlots(); }
  void TearDown() override { FreeAllImageSlots(); }
};

using DecodeTest = ImageSlotsTest;

TEST_F(DecodeTest, EveryVariantLoadsIntoBottomUpBgrRows) {
  for (const DecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> png = EncodePng(c.fixture);
    ASSERT_FALSE(png.empty());
    // Every case loads into the same slot, so from the second on each load also has to replace a
    // picture of another size or depth.
    ASSERT_TRUE(LoadPicture(7, png.data(), png.size()));
    const SlotPicture* picture = SlotPictureOf(7);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, c.fixture.width);
    EXPECT_EQ(picture->height, c.fixture.height);
    EXPECT_EQ(picture->depth, c.depth);
    EXPECT_EQ(picture->sourceDepth, c.sourceDepth);
    EXPECT_EQ(TopDownBytes(*picture), c.expected);
    // The fill bytes are not among the bytes that TopDownBytes gives, so they need their own
    // check.
    EXPECT_TRUE(RowFillIsZero(*picture));
  }
}

TEST_F(DecodeTest, FirstPngRowIsTheLastStoredRow) {
  const PngFixture fixture = Fixture(1, 3, PNG_COLOR_TYPE_GRAY, 8, {10, 20, 30});
  const std::vector<uint8_t> png = EncodePng(fixture);
  Picture picture;
  ASSERT_TRUE(DecodePicture(png.data(), png.size(), picture));
  // A 1-pixel row is stored in 4 bytes: blue, green, red and one fill byte.
  const std::vector<uint8_t> stored(picture.pixels.get(), picture.pixels.get() + 12);
  // Three rows of 4 bytes make the 12 bytes copied. The PNG's last row, 30, comes first in
  // storage.
  EXPECT_EQ(stored, (std::vector<uint8_t>{30, 30, 30, 0, 20, 20, 20, 0, 10, 10, 10, 0}));
}

TEST_F(DecodeTest, LoadIntoAnOccupiedSlotReplacesThePicture) {
  // The old picture is larger than the new one, so a size or pixels left over from it would show.
  ASSERT_TRUE(CreateSolidImage(3, 40, 30, 1, 2, 3));
  const std::vector<uint8_t> png =
      EncodePng(Fixture(2, 1, PNG_COLOR_TYPE_RGB, 8, {9, 8, 7, 6, 5, 4}));
  ASSERT_TRUE(LoadPicture(3, png.data(), png.size()));
  const SlotPicture* picture = SlotPictureOf(3);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 2);
  EXPECT_EQ(picture->height, 1);
  EXPECT_EQ(TopDownBytes(*picture), (std::vector<uint8_t>{7, 8, 9, 4, 5, 6}));
}

TEST_F(DecodeTest, FailedLoadEmptiesAnOccupiedSlot) {
  ASSERT_TRUE(CreateSolidImage(4, 8, 8, 1, 2, 3));
  // Twelve bytes are more than the 8 of a PNG signature, so the contents and not the length must
  // cause the refusal.
  const std::vector<uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(LoadPicture(4, notPng.data(), notPng.size()));
  // The old picture must not survive a failed load, so a caller cannot draw it in place of the one
  // it asked for.
  EXPECT_EQ(SlotPictureOf(4), nullptr);
}

TEST_F(DecodeTest, NegativeSlotIsRefused) {
  // A sound PNG, so that the slot number is the one reason to refuse.
  const std::vector<uint8_t> png = EncodePng(Fixture(1, 1, PNG_COLOR_TYPE_GRAY, 8, {1}));
  EXPECT_FALSE(LoadPicture(-1, png.data(), png.size()));
}

// The sound base of the damaged PNGs below. It has the pixels of the "rgb8" case, which is known
// to load, so a refusal comes from the damage.
std::vector<uint8_t> SmallRgbPng() {
  return EncodePng(Fixture(3, 2, PNG_COLOR_TYPE_RGB, 8,
                           {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The position counts from the chunk's length field and may be negative. IHDR starts at byte 8, so
// -3 reaches byte 5, inside the signature.
std::vector<uint8_t> WithFlippedByte(std::vector<uint8_t> png, const char* chunk, long at) {
  png[static_cast<size_t>(ChunkOffset(png, chunk) + at)] ^= 0x5A;
  return png;
}

// The CRC follows the 8 bytes of length and type and the data, so this hits its first byte; for
// IEND, which has no data, that is byte 8 of the chunk.
std::vector<uint8_t> WithBadCrc(const std::vector<uint8_t>& png, const char* chunk) {
  return WithFlippedByte(png, chunk,
                         8 + static_cast<long>(ChunkLength(png, ChunkOffset(png, chunk))));
}

// A broken zlib header under a recomputed CRC: only the inflater can tell.
std::vector<uint8_t> WithBrokenZlibHeader() {
  std::vector<uint8_t> png = SmallRgbPng();
  const long idat = ChunkOffset(png, "IDAT");
  // The second byte of the zlib header. The two header bytes, read as one big-endian number, must
  // be a multiple of 31, and changing the lowest bit moves the number by one, so the check cannot
  // hold.
  png[static_cast<size_t>(idat + 8 + 1)] ^= 0x01;
  FixChunkCrc(png, idat);
  return png;
}

// A wrong Adler-32 at the end of the zlib stream under a recomputed CRC: every chunk is sound,
// only the checksum of the inflated rows tells.
std::vector<uint8_t> WithBadAdler32() {
  std::vector<uint8_t> png = SmallRgbPng();
  const long idat = ChunkOffset(png, "IDAT");
  // The last data byte of the IDAT. It belongs to the Adler-32 only because so small a picture has
  // its whole stream in one IDAT.
  png[static_cast<size_t>(idat + 8 + static_cast<long>(ChunkLength(png, idat)) - 1)] ^= 0x01;
  FixChunkCrc(png, idat);
  return png;
}

// Cuts everything from that chunk on. Cutting before IDAT loses IEND as well, which is why the "no
// IDAT" case adds it again.
std::vector<uint8_t> CutBefore(std::vector<uint8_t> png, const char* chunk) {
  png.resize(static_cast<size_t>(ChunkOffset(png, chunk)));
  return png;
}

std::vector<uint8_t> WithEnd(std::vector<uint8_t> png) {
  AppendChunk(png, "IEND", {});
  return png;
}

struct RefusalCase {
  std::string name;
  std::vector<uint8_t> bytes;
};

// The cases go from too few bytes, through other formats and damaged chunks, to headers with
// impossible values. PNG allows sides from 1 to 2147483647, so 0x80000000 is just too large, and
// it is negative when read as a signed number. Bit depth 7 and colour type 5 do not exist in PNG.
std::vector<RefusalCase> RefusalCases() {
  const std::vector<uint8_t> png = SmallRgbPng();
  return {
      {"empty", {}},
      {"seven signature bytes", std::vector<uint8_t>(png.begin(), png.begin() + 7)},
      {"signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
      {"bmp", {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0}},
      {"signature with a wrong byte", WithFlippedByte(png, "IHDR", -3)},
      {"bad IHDR crc", WithBadCrc(png, "IHDR")},
      {"bad IDAT crc", WithBadCrc(png, "IDAT")},
      {"bad IEND crc", WithBadCrc(png, "IEND")},
      {"broken zlib header", WithBrokenZlibHeader()},
      {"bad Adler-32", WithBadAdler32()},
      {"no IEND", CutBefore(png, "IEND")},
      {"no IDAT", WithEnd(CutBefore(png, "IDAT"))},
      {"zero width", WithEnd(HeaderOnlyPng(0, 1, 8, PNG_COLOR_TYPE_RGB))},
      {"zero height", WithEnd(HeaderOnlyPng(1, 0, 8, PNG_COLOR_TYPE_RGB))},
      {"negative width", WithEnd(HeaderOnlyPng(0x80000000u, 1, 8, PNG_COLOR_TYPE_RGB))},
      {"bad bit depth", WithEnd(HeaderOnlyPng(1, 1, 7, PNG_COLOR_TYPE_RGB))},
      {"bad colour type", WithEnd(HeaderOnlyPng(1, 1, 8, 5))},
  };
}

TEST_F(DecodeTest, BadInputIsRefusedAndLeavesTheSlotEmpty) {
  for (const RefusalCase& c : RefusalCases()) {
    SCOPED_TRACE(c.name);
    // The slot is filled anew for each case, so that finding it empty afterwards proves the failed
    // load emptied it.
    ASSERT_TRUE(CreateSolidImage(5, 4, 4, 1, 2, 3));
    // An exact-size heap copy: a read past the end is caught by the address sanitizer.
    const auto bytes = std::make_unique<uint8_t[]>(c.bytes.size());
    // For the "empty" case the copy has no bytes but its pointer is not null, so it checks the
    // length; null has its own test below.
    std::copy(c.bytes.begin(), c.bytes.end(), bytes.get());
    EXPECT_FALSE(LoadPicture(5, bytes.get(), c.bytes.size()));
    EXPECT_EQ(SlotPictureOf(5), nullptr);
  }
}

TEST_F(DecodeTest, NullBytesAreRefused) {
  Picture picture;
  // The length is not zero, so the pointer itself has to be checked before anything is read.
  EXPECT_FALSE(DecodePicture(nullptr, 100, picture));
  EXPECT_FALSE(picture.pixels);
}

TEST_F(DecodeTest, EveryTruncationIsRefused) {
  // One interlaced picture and one with PLTE and tRNS chunks, so that the cuts fall in each of
  // these kinds of chunk and at their edges.
  for (const PngFixture& fixture : {InterlacedRgb().fixture, PaletteWithAlpha().fixture}) {
    const std::vector<uint8_t> png = EncodePng(fixture);
    // The full length is left out. The longest prefix lacks just the last byte of IEND's CRC, and
    // even that is refused.
    for (size_t length = 0; length < png.size(); ++length) {
      SCOPED_TRACE(length);
      const auto prefix = std::make_unique<uint8_t[]>(length);
      std::copy(png.begin(), png.begin() + static_cast<long>(length), prefix.get());
      Picture picture;
      EXPECT_FALSE(DecodePicture(prefix.get(), length, picture));
      // A failed decoding leaves no half-filled picture behind.
      EXPECT_FALSE(picture.pixels);
    }
  }
}

// The smallest picture storage the header would need, for telling that it was never made.
constexpr size_t OneRowOfWidest = size_t{MaxPictureSide + 1} * 3;

struct OversizeCase {
  std::string name;
  std::vector<uint8_t> bytes;
};

// A complete, valid 1-bit grey PNG of that size: its IDAT is small, its picture would not be.
std::vector<uint8_t> BlackGreyPng(int width, int height) {
  // The width is widened before the multiplication, so the count of samples is computed as size_t
  // and not as int.
  return EncodePng(Fixture(width, height, PNG_COLOR_TYPE_GRAY, 1,
                           std::vector<uint16_t>(static_cast<size_t>(width) * height, 0)));
}

// A header that claims a huge picture and a little deflated data behind it.
std::vector<uint8_t> HugeHeaderWithLittleData() {
  // Both sides are within the limit, yet the picture would take 98304 * 32767 bytes, about 3.2 GB,
  // while the 4096 zeros do not fill even the first row.
  std::vector<uint8_t> png = HeaderOnlyPng(MaxPictureSide, MaxPictureSide, 8, PNG_COLOR_TYPE_RGB);
  std::vector<uint8_t> zeros(4096, 0);
  std::vector<uint8_t> deflated(compressBound(zeros.size()));
  // Goes in as the room in the buffer and comes back as the length written, so the buffer is cut
  // to it before it becomes chunk data.
  uLongf deflatedLength = deflated.size();
  compress(deflated.data(), &deflatedLength, zeros.data(), zeros.size());
  deflated.resize(deflatedLength);
  AppendChunk(png, "IDAT", deflated);
  return WithEnd(png);
}

TEST_F(DecodeTest, OversizedPicturesAreRefusedBeforeAnyStorage) {
  const std::vector<OversizeCase> cases = {
      {"32768 wide, header only", HeaderOnlyPng(MaxPictureSide + 1, 1, 8, PNG_COLOR_TYPE_RGB)},
      {"32768 high, header only", HeaderOnlyPng(1, MaxPictureSide + 1, 8, PNG_COLOR_TYPE_RGB)},
      {"32768 wide, complete", BlackGreyPng(MaxPictureSide + 1, 1)},
      {"32768 high, complete", BlackGreyPng(1, MaxPictureSide + 1)},
      {"32767 square, header only",
       HeaderOnlyPng(MaxPictureSide, MaxPictureSide, 8, PNG_COLOR_TYPE_RGB)},
      {"32767 square, little data", HugeHeaderWithLittleData()},
  };
  for (const OversizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Building the cases made allocations of its own, so the record starts again here, right
    // before the decoding.
    largestAllocation = 0;
    Picture picture;
    EXPECT_FALSE(DecodePicture(c.bytes.data(), c.bytes.size(), picture));
    // The bound is 32768 * 3 = 98304 bytes. Each picture here would need at least that: the one
    // 32768 high and one pixel wide takes 4 bytes a row, 131072 in all. A smaller maximum
    // therefore proves that no picture storage was made.
    EXPECT_LT(largestAllocation, OneRowOfWidest);
  }
}

TEST_F(DecodeTest, TheLargestSideLoads) {
  // The other side of the limit above: 32767 is taken where 32768 is refused. Its row is 98301
  // bytes and three fill bytes.
  const std::vector<uint8_t> png = BlackGreyPng(MaxPictureSide, 2);
  Picture picture;
  ASSERT_TRUE(DecodePicture(png.data(), png.size(), picture));
  EXPECT_EQ(picture.width, MaxPictureSide);
  EXPECT_EQ(picture.height, 2);
  EXPECT_TRUE(RowFillIsZero(picture));
}

TEST_F(DecodeTest, TrailingBytesAfterIendAreIgnored) {
  std::vector<uint8_t> png = SmallRgbPng();
  // The PNG is complete at IEND, so what follows is not read as a broken chunk.
  png.insert(png.end(), {1, 2, 3, 4, 5});
  Picture picture;
  EXPECT_TRUE(DecodePicture(png.data(), png.size(), picture));
}

// ---- Decoding in two steps ---------------------------------------------------------------

// Random RGB pixels of the size, encoded.
std::vector<uint8_t> RandomRgbPng(int width, int height, unsigned seed) {
  return EncodePng(RandomFixture(width, height, PNG_COLOR_TYPE_RGB, seed));
}

// DecodePictureInto gives what DecodePicture gives, into storage made from the facts.
TEST_F(DecodeTest, DecodingIntoPreparedStorageMatchesDecodePicture) {
  for (const DecodeCase& c : DecodeCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> png = EncodePng(c.fixture);
    PngFacts facts;
    // The facts must already give the depth to allocate. For the cases with tRNS that is 32, which
    // the IHDR chunk alone cannot tell.
    ASSERT_TRUE(ReadPngFacts(png.data(), png.size(), facts));
    EXPECT_EQ(facts.width, c.fixture.width);
    EXPECT_EQ(facts.height, c.fixture.height);
    EXPECT_EQ(facts.depth, c.depth);
    EXPECT_EQ(facts.sourceDepth, c.sourceDepth);
    EXPECT_EQ(facts.interlaced, c.fixture.interlaced);
    DecodeScratch scratch;
    // Factor 1 asks for the scratch of a whole decoding.
    ASSERT_TRUE(MakeDecodeScratch(scratch, DecodeScratchBytes(facts, 1)));
    Picture picture;
    ASSERT_TRUE(AllocatePicture(picture, facts.width, facts.height, facts.depth));
    ASSERT_TRUE(DecodePictureInto(png.data(), png.size(), scratch, picture));
    EXPECT_EQ(TopDownBytes(picture), c.expected);
    // AllocatePicture is not told the source depth, so the decoding has to set it.
    EXPECT_EQ(picture.sourceDepth, c.sourceDepth);
  }
}

// A scratch that was never made has no room: the decoding fails and touches nothing.
TEST_F(DecodeTest, AScratchNeverMadeDecodesNothing) {
  // Halving 128 x 128 is a reduction that can be made while decoding, so both calls below fail for
  // want of a scratch and not because of the sizes.
  const std::vector<uint8_t> png = RandomRgbPng(128, 128, 4);
  DecodeScratch scratch;
  Picture whole;
  ASSERT_TRUE(AllocatePicture(whole, 128, 128, 24));
  EXPECT_FALSE(DecodePictureInto(png.data(), png.size(), scratch, whole));
  Picture reduced;
  ASSERT_TRUE(AllocatePicture(reduced, 64, 64, 24));
  EXPECT_FALSE(DecodeReducedInto(png.data(), png.size(), scratch, reduced));
  // The decoder does not make a missing scratch itself; that stays with the caller.
  EXPECT_EQ(scratch, nullptr);
}

TEST_F(DecodeTest, PreparedStorageOfAnotherSizeOrDepthIsRefused) {
  const std::vector<uint8_t> png = SmallRgbPng();
  PngFacts facts;
  ASSERT_TRUE(ReadPngFacts(png.data(), png.size(), facts));
  DecodeScratch scratch;
  ASSERT_TRUE(MakeDecodeScratch(scratch, DecodeScratchBytes(facts, 1)));
  // Each differs from the PNG's 3 x 2 at 24 bits in one value. Four 24-bit pixels, three 32-bit
  // ones and the PNG's own row of 9 bytes with its fill all take 12 bytes, so comparing storage
  // sizes would not find the first and the last.
  for (const auto& [width, height, depth] : {std::tuple{4, 2, 24}, {3, 1, 24}, {3, 2, 32}}) {
    Picture picture;
    ASSERT_TRUE(AllocatePicture(picture, width, height, depth));
    EXPECT_FALSE(DecodePictureInto(png.data(), png.size(), scratch, picture));
  }
}

TEST_F(DecodeTest, RefusedInputHasNoFacts) {
  for (const RefusalCase& c : RefusalCases()) {
    SCOPED_TRACE(c.name);
    PngFacts facts;
    const bool known = ReadPngFacts(c.bytes.data(), c.bytes.size(), facts);
    // Some faults are already found here, and then there is nothing to allocate or decode.
    if (!known) {
      continue;
    }
    // A fault behind the header shows only in the decoding itself.
    DecodeScratch scratch;
    ASSERT_TRUE(MakeDecodeScratch(scratch, DecodeScratchBytes(facts, 1)));
    Picture picture;
    ASSERT_TRUE(AllocatePicture(picture, facts.width, facts.height, facts.depth));
    EXPECT_FALSE(DecodePictureInto(c.bytes.data(), c.bytes.size(), scratch, picture));
  }
}

// The size is that of the PNG; the factor divides both sides without a remainder.
struct ReductionCase {
  std::string name;
  int width;
  int height;
  int factor;
};

// Reducing while decoding gives every byte that decoding and then ResizeImageSlot give, and the
// widths include ones whose rows have fill bytes.
TEST_F(DecodeTest, ReducingWhileDecodingMatchesDecodingThenResizing) {
  // Half of 166 is 83 pixels, 249 bytes stored in 252; a quarter of 324 is 81 pixels, 243 bytes
  // stored in 244. The smallest cases lie just above 80, a width that is not reduced while
  // decoding: 82 is the next multiple of 2 and 84 the next of 4.
  const std::vector<ReductionCase> cases = {
      {"by 2", 256, 128, 2},           {"by 4", 256, 192, 4},
      {"by 2, odd width", 166, 82, 2}, {"by 4, fill bytes", 324, 84, 4},
      {"smallest by 2", 82, 82, 2},    {"smallest by 4", 84, 84, 4},
  };
  for (const ReductionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> png = RandomRgbPng(c.width, c.height, 7);
    const int width = c.width / c.factor;
    const int height = c.height / c.factor;
    // Slot 3 holds the reference, decoded whole and then resized; slot 4 takes the picture reduced
    // while decoding.
    ASSERT_TRUE(LoadPicture(3, png.data(), png.size()));
    ASSERT_TRUE(ResizeImageSlot(3, width, height));
    PngFacts facts;
    ASSERT_TRUE(ReadPngFacts(png.data(), png.size(), facts));
    ASSERT_TRUE(CanReduceWhileDecoding(facts, width, height));
    DecodeScratch scratch;
    ASSERT_TRUE(MakeDecodeScratch(scratch, DecodeScratchBytes(facts, c.factor)));
    // The decoder writes straight into the slot's storage, so the slot must have its final size
    // and depth beforehand.
    SlotPicture* reduced = ReserveSlotPicture(4, width, height, 24);
    ASSERT_NE(reduced, nullptr);
    ASSERT_TRUE(DecodeReducedInto(png.data(), png.size(), scratch, *reduced));
    EXPECT_EQ(TopDownBytes(*reduced), TopDownBytes(*SlotPictureOf(3)));
    EXPECT_TRUE(RowFillIsZero(*reduced));
  }
}

struct NoReductionCase {
  std::string name;
  PngFixture fixture;
  int width;
  int height;
};

// The grey is the same everywhere, as this picture is meant to be refused for its interlacing and
// its pixels are not compared.
PngFixture InterlacedGrey(int width, int height) {
  PngFixture fixture = Fixture(width, height, PNG_COLOR_TYPE_GRAY, 8,
                               std::vector<uint16_t>(static_cast<size_t>(width) * height, 99));
  fixture.interlaced = true;
  return fixture;
}

// The cases that take the cubic, an interlaced picture and sizes that are no exact reduction are
// left to decoding and then resizing.
TEST_F(DecodeTest, OnlyExactAreaReductionsOfPlainRowsAreMadeWhileDecoding) {
  // Each case breaks one condition. 80 x 160 to 40 x 80 is an exact half, but 80 is too narrow;
  // 129 to 43 is exact, but by 3; 64 x 128 halves the width alone. Grey with alpha has two samples
  // a pixel, hence the doubled count.
  const std::vector<NoReductionCase> cases = {
      {"80 wide", Fixture(80, 160, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint16_t>(80 * 160, 1)), 40,
       80},
      {"with alpha",
       Fixture(128, 128, PNG_COLOR_TYPE_GRAY_ALPHA, 8, std::vector<uint16_t>(128 * 128 * 2, 1)), 64,
       64},
      {"interlaced", InterlacedGrey(128, 128), 64, 64},
      {"by 3", Fixture(129, 129, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint16_t>(129 * 129, 1)), 43,
       43},
      {"by 2 across only",
       Fixture(128, 128, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint16_t>(128 * 128, 1)), 64, 128},
      {"the same size",
       Fixture(128, 128, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint16_t>(128 * 128, 1)), 128, 128},
  };
  for (const NoReductionCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> png = EncodePng(c.fixture);
    PngFacts facts;
    ASSERT_TRUE(ReadPngFacts(png.data(), png.size(), facts));
    EXPECT_FALSE(CanReduceWhileDecoding(facts, c.width, c.height));
    DecodeScratch scratch;
    // The same factor serves every case, since a size reduced across only has no single factor of
    // its own.
    ASSERT_TRUE(MakeDecodeScratch(scratch, DecodeScratchBytes(facts, 4)));
    Picture reduced;
    ASSERT_TRUE(AllocatePicture(reduced, c.width, c.height, 24));
    // The decoder must refuse by itself as well, so a caller that skips CanReduceWhileDecoding
    // gets a failure and not a wrong picture.
    EXPECT_FALSE(DecodeReducedInto(png.data(), png.size(), scratch, reduced));
  }
}

// The reduced picture has the source depth of its PNG, as a decoded and resized one has: a grey
// PNG gives 24-bit pixels whose source depth is 8.
TEST_F(DecodeTest, AReductionKeepsTheSourceDepthOfThePng) {
  const std::vector<uint8_t> png =
      EncodePng(Fixture(128, 128, PNG_COLOR_TYPE_GRAY, 8, std::vector<uint16_t>(128 * 128, 77)));
  ASSERT_TRUE(LoadPicture(3, png.data(), png.size()));
  ASSERT_TRUE(ResizeImageSlot(3, 64, 64));
  PngFacts facts;
  ASSERT_TRUE(ReadPngFacts(png.data(), png.size(), facts));
  ASSERT_TRUE(CanReduceWhileDecoding(facts, 64, 64));
  DecodeScratch scratch;
  ASSERT_TRUE(MakeDecodeScratch(scratch, DecodeScratchBytes(facts, 2)));
  Picture reduced;
  ASSERT_TRUE(AllocatePicture(reduced, 64, 64, 24));
  ASSERT_TRUE(DecodeReducedInto(png.data(), png.size(), scratch, reduced));
  // Checked as a number too, so that two equal but wrong depths would not pass.
  EXPECT_EQ(reduced.sourceDepth, 8);
  EXPECT_EQ(reduced.sourceDepth, SlotPictureOf(3)->sourceDepth);
  EXPECT_EQ(TopDownBytes(reduced), TopDownBytes(*SlotPictureOf(3)));
}

TEST_F(DecodeTest, ABrokenStreamFailsTheReduction) {
  std::vector<uint8_t> png = RandomRgbPng(128, 128, 3);
  const long idat = ChunkOffset(png, "IDAT");
  // Byte 40 of the IDAT's data lies well past the two-byte zlib header. With the CRC recomputed
  // the chunk looks sound, and the fault comes to light only while the stream is inflated or its
  // checksum compared.
  png[static_cast<size_t>(idat + 8 + 40)] ^= 0x10;
  FixChunkCrc(png, idat);
  PngFacts facts;
  // The damage lies behind the header, so the facts can still be read.
  ASSERT_TRUE(ReadPngFacts(png.data(), png.size(), facts));
  DecodeScratch scratch;
  ASSERT_TRUE(MakeDecodeScratch(scratch, DecodeScratchBytes(facts, 2)));
  Picture reduced;
  ASSERT_TRUE(AllocatePicture(reduced, 64, 64, 24));
  EXPECT_FALSE(DecodeReducedInto(png.data(), png.size(), scratch, reduced));
}

TEST_F(DecodeTest, ReservingStorageReplacesTheSlotsPicture) {
  ASSERT_TRUE(CreateSolidImage(6, 4, 4, 1, 2, 3));
  SlotPicture* reserved = ReserveSlotPicture(6, 10, 3, 32);
  ASSERT_NE(reserved, nullptr);
  // The pointer is to the slot's own picture, not to a copy, so what is decoded into it is in the
  // slot at once.
  EXPECT_EQ(SlotPictureOf(6), reserved);
  EXPECT_EQ(reserved->width, 10);
  EXPECT_EQ(reserved->height, 3);
  EXPECT_EQ(reserved->depth, 32);
  // A size of zero is refused, and the slot is emptied all the same. After this line the earlier
  // pointer is no longer the slot's picture.
  EXPECT_EQ(ReserveSlotPicture(6, 0, 3, 24), nullptr);
  EXPECT_EQ(SlotPictureOf(6), nullptr);
  EXPECT_EQ(ReserveSlotPicture(-1, 4, 4, 24), nullptr);
}

}  // namespace
