// The fast road of decoding, for plain PNGs: the same pixels as libpng alone for every filter,
// and every other PNG, and every fault, left to libpng.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artwork/catalogue.h"
#include "artwork/png_decode_internal.h"
#include "tests/artwork/png_fixtures.h"
#include "tests/artwork/test_pictures.h"

namespace {

// Decodes on the fast road alone; nothing when the road is not taken.
std::optional<std::vector<uint8_t>> PlainRoadBytes(const std::vector<uint8_t>& png) {
  // The steps run in this order because each needs the one before: the facts size both the scratch
  // and the picture, and the decoder writes into both. The first step that fails ends the chain,
  // so an empty result does not tell a refused header from a refused stream.
  PngFacts facts;
  DecodeScratch scratch;
  Picture picture;
  if (!ReadPngFacts(png.data(), png.size(), facts) ||
      !MakeDecodeScratch(scratch, DecodeScratchBytes(facts, 1)) ||
      !AllocatePicture(picture, facts.width, facts.height, facts.depth) ||
      !DecodePlainPng(png.data(), png.size(), scratch->inflater.get(), scratch->bytes.get(),
                      scratch->size, picture)) {
    return std::nullopt;
  }
  return TopDownBytes(picture);
}

// The reference for the whole decodings, with no fallback between roads. Its checks are EXPECT and
// not ASSERT because ASSERT returns without a value, which a function that gives back bytes cannot
// do.
std::vector<uint8_t> LibpngBytes(const std::vector<uint8_t>& png) {
  PngFacts facts;
  DecodeScratch scratch;
  Picture picture;
  EXPECT_TRUE(ReadPngFacts(png.data(), png.size(), facts));
  EXPECT_TRUE(MakeDecodeScratch(scratch, DecodeScratchBytes(facts, 1)));
  EXPECT_TRUE(AllocatePicture(picture, facts.width, facts.height, facts.depth));
  EXPECT_TRUE(DecodeWithLibpng(png.data(), png.size(), scratch, picture));
  return TopDownBytes(picture);
}

struct PlainCase {
  std::string name;
  PngFixture fixture;
};

std::vector<PlainCase> PlainCases() {
  std::vector<PlainCase> cases;
  // Each value is a mask of the filters the encoder may use. The first five hold one filter, so
  // every row has to go through that one; the last holds all five and leaves the choice to the
  // encoder.
  const std::pair<const char*, int> filters[] = {
      {"none", PNG_FILTER_NONE},   {"sub", PNG_FILTER_SUB},     {"up", PNG_FILTER_UP},
      {"average", PNG_FILTER_AVG}, {"paeth", PNG_FILTER_PAETH}, {"any", PNG_ALL_FILTERS}};
  for (const auto& [name, filter] : filters) {
    // Three and four bytes a pixel: Sub, Average and Paeth look back by one pixel, so each
    // distance needs its own pass through the filters.
    for (const int colourType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA}) {
      // Twelve RGB pixels make 36 bytes, a multiple of 4, so the stored row needs no fill bytes. A
      // width such as 5 would give 15 bytes, and such a picture is not taken by the fast road.
      PngFixture fixture = RandomFixture(12, 9, colourType, 17);
      fixture.rowFilters = filter;
      cases.push_back(
          {std::string(name) + (colourType == PNG_COLOR_TYPE_RGB ? " rgb" : " rgba"), fixture});
    }
  }
  // The filtered rows are 40 * (1 + 64 * 3) = 7720 bytes of random pixels, far more than 700, so
  // the stream has to be gathered from several chunks.
  PngFixture split = RandomFixture(64, 40, PNG_COLOR_TYPE_RGB, 5);
  split.idatBytes = 700;
  cases.push_back({"many IDAT chunks", split});
  // With one row, Up, Average and Paeth have no row above to read; with one column, in the next
  // case, no pixel has a left neighbour. Both count as zero.
  cases.push_back({"one row", RandomFixture(8, 1, PNG_COLOR_TYPE_RGB, 6)});
  cases.push_back({"one column", RandomFixture(1, 7, PNG_COLOR_TYPE_RGB_ALPHA, 7)});
  return cases;
}

// A build without libdeflate has no fast road: every PNG is left to libpng.
bool HasFastRoad() {
  // The inflater is made just to learn whether this build can make one, and is given back at once.
  // Null is the answer for a build without libdeflate.
  PlainPngInflater* inflater = NewPlainPngInflater();
  FreePlainPngInflater(inflater);
  return inflater != nullptr;
}

TEST(PlainPng, EveryFilterGivesWhatLibpngGives) {
  if (!HasFastRoad()) {
    GTEST_SKIP() << "built without libdeflate";
  }
  for (const PlainCase& c : PlainCases()) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> png = EncodePng(c.fixture);
    const std::optional<std::vector<uint8_t>> plain = PlainRoadBytes(png);
    // This must stop the test, since the next line reads the optional's value.
    ASSERT_TRUE(plain.has_value()) << "a plain PNG takes the fast road";
    EXPECT_EQ(*plain, LibpngBytes(png));
  }
}

std::vector<EmbeddedPicture> ArtworkPictures() {
  std::vector<EmbeddedPicture> pictures = {
      BoardPicture(),         HeaderPicture(),     InfoButtonPicture(), SplashPicture(),
      ShuffleButtonPicture(), SizeButtonPicture(), TitlePicture(),      CreditsPictureHu(),
      CreditsPictureEn(),     TrophyPicture()};
  // Tiles are numbered from one, so the count itself is the last number.
  for (int number = 1; number <= TileNumberCount; ++number) {
    pictures.push_back(TilePicture(2, number));
  }
  return pictures;
}

TEST(PlainPng, TheArtworkTakesTheFastRoad) {
  if (!HasFastRoad()) {
    GTEST_SKIP() << "built without libdeflate";
  }
  for (const EmbeddedPicture& picture : ArtworkPictures()) {
    // The helpers take vectors, so the embedded bytes are copied; the length comes from the
    // picture, as PNG bytes have no terminator.
    const std::vector<uint8_t> png(picture.bytes, picture.bytes + picture.length);
    const std::optional<std::vector<uint8_t>> plain = PlainRoadBytes(png);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, LibpngBytes(png));
  }
}

std::vector<uint8_t> WithChunkBeforeIdat(std::vector<uint8_t> png, const char* type) {
  // The offset is that of the chunk's length field, so the insertion falls between two whole
  // chunks. It is taken before the insertion, which moves IDAT along by the new chunk's 16 bytes:
  // length, type, four data bytes and CRC.
  const auto idat = static_cast<size_t>(ChunkOffset(png, "IDAT"));
  std::vector<uint8_t> chunk;
  AppendChunk(chunk, type, {1, 2, 3, 4});
  png.insert(png.begin() + static_cast<long>(idat), chunk.begin(), chunk.end());
  return png;
}

// Flips one bit at an offset from the start of the file. With fixCrc the first IDAT's CRC is made
// to match again, so the fault shows only in the zlib stream; without it the CRC itself gives the
// fault away. The repair helps only when the byte lies in that first IDAT.
std::vector<uint8_t> WithFlippedByte(std::vector<uint8_t> png, size_t at, bool fixCrc) {
  const long idat = ChunkOffset(png, "IDAT");
  png[at] ^= 0x04;
  if (fixCrc) {
    FixChunkCrc(png, idat);
  }
  return png;
}

struct LeftToLibpngCase {
  std::string name;
  std::vector<uint8_t> png;
};

// Every PNG that is not plain, or not sound, is left to libpng, which gives the verdict: the
// decoding then gives what libpng alone gives, or fails as it fails.
TEST(PlainPng, EverythingElseIsLeftToLibpng) {
  const std::vector<uint8_t> plain = EncodePng(RandomFixture(16, 8, PNG_COLOR_TYPE_RGB, 9));
  const long idat = ChunkOffset(plain, "IDAT");
  // Eight bytes on from the chunk's start: four of length and four of type.
  const size_t idatData = static_cast<size_t>(idat) + 8;
  PngFixture interlaced = RandomFixture(16, 8, PNG_COLOR_TYPE_RGB, 9);
  interlaced.interlaced = true;
  PngFixture transparent = RandomFixture(16, 8, PNG_COLOR_TYPE_RGB, 9);
  transparent.hasTransparentColour = true;
  std::vector<uint8_t> trailingData = plain;
  trailingData.insert(trailingData.end(), {0, 0, 0, 0});
  // The byte 5 before IEND is the last data byte of the chunk before it, as four CRC bytes lie
  // between, and so the last byte of the Adler-32. Five RGB pixels make 15 bytes, stored in 16,
  // which is what gives that case its fill byte.
  const std::vector<LeftToLibpngCase> cases = {
      {"interlaced", EncodePng(interlaced)},
      {"transparent colour", EncodePng(transparent)},
      {"grey", EncodePng(RandomFixture(16, 8, PNG_COLOR_TYPE_GRAY, 9))},
      {"rows with fill bytes", EncodePng(RandomFixture(5, 3, PNG_COLOR_TYPE_RGB, 9))},
      {"an ancillary chunk", WithChunkBeforeIdat(plain, "tEXt")},
      {"a private chunk", WithChunkBeforeIdat(plain, "prVt")},
      {"bad IDAT crc", WithFlippedByte(plain, idatData + 3, false)},
      {"broken stream", WithFlippedByte(plain, idatData + 5, true)},
      {"bad Adler-32",
       WithFlippedByte(plain, static_cast<size_t>(ChunkOffset(plain, "IEND")) - 5, true)},
      {"no IEND", std::vector<uint8_t>(plain.begin(), plain.begin() + ChunkOffset(plain, "IEND"))},
      {"data after IEND", trailingData},
  };
  for (const LeftToLibpngCase& c : cases) {
    SCOPED_TRACE(c.name);
    PngFacts facts;
    const bool known = ReadPngFacts(c.png.data(), c.png.size(), facts);
    // The one case here that stays plain. Comparing with HasFastRoad lets the test run in a build
    // without libdeflate too, where even this PNG must come back empty.
    if (c.name == "data after IEND") {
      EXPECT_EQ(PlainRoadBytes(c.png).has_value(), HasFastRoad())
          << "bytes after IEND are no chunk";
      continue;
    }
    EXPECT_FALSE(PlainRoadBytes(c.png).has_value());
    // Without facts there is no size to allocate for, so the refusal above is all that can be
    // checked.
    if (!known) {
      continue;
    }
    // One scratch serves both decodings in turn, so neither may rely on what the other left in it.
    DecodeScratch scratch;
    ASSERT_TRUE(MakeDecodeScratch(scratch, DecodeScratchBytes(facts, 1)));
    Picture viaDecoding;
    Picture viaLibpng;
    ASSERT_TRUE(AllocatePicture(viaDecoding, facts.width, facts.height, facts.depth));
    ASSERT_TRUE(AllocatePicture(viaLibpng, facts.width, facts.height, facts.depth));
    const bool decoded = DecodePictureInto(c.png.data(), c.png.size(), scratch, viaDecoding);
    EXPECT_EQ(decoded, DecodeWithLibpng(c.png.data(), c.png.size(), scratch, viaLibpng));
    // Pixels are compared only after a success; a failed decoding promises none.
    if (decoded) {
      EXPECT_EQ(TopDownBytes(viaDecoding), TopDownBytes(viaLibpng));
    }
  }
}

// Reduces on the fast road alone; nothing when the road is not taken.
std::optional<std::vector<uint8_t>> PlainReductionBytes(const std::vector<uint8_t>& png,
                                                        int factor) {
  // The scratch depends on the factor, and the reduced picture is always 24 bits deep, whatever
  // the PNG's colour type. The division drops a remainder, so callers should pass sizes the factor
  // divides.
  PngFacts facts;
  DecodeScratch scratch;
  Picture reduced;
  if (!ReadPngFacts(png.data(), png.size(), facts) ||
      !MakeDecodeScratch(scratch, DecodeScratchBytes(facts, factor)) ||
      !AllocatePicture(reduced, facts.width / factor, facts.height / factor, 24) ||
      !DecodePlainPngReduced(png.data(), png.size(), scratch->bytes.get(), scratch->size,
                             reduced)) {
    return std::nullopt;
  }
  return TopDownBytes(reduced);
}

// The slow reference: the whole picture is decoded by the usual entry point and then resampled to
// the same size. It trusts the whole decoding, which the tests above compare with libpng.
std::vector<uint8_t> DecodedThenReduced(const std::vector<uint8_t>& png, int factor) {
  Picture whole;
  Picture reduced;
  EXPECT_TRUE(DecodePicture(png.data(), png.size(), whole));
  EXPECT_TRUE(ResamplePicture(whole, whole.width / factor, whole.height / factor, reduced));
  return TopDownBytes(reduced);
}

// Every filter, in blocks of rows that start anywhere in the stream's chunks, reduced by 2 and
// by 4 on the fast road, gives what decoding whole and then reducing gives.
TEST(PlainPng, EveryFilterReducesAsDecodingThenResizing) {
  if (!HasFastRoad()) {
    GTEST_SKIP() << "built without libdeflate";
  }
  for (const int filter : {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG,
                           PNG_FILTER_PAETH, PNG_ALL_FILTERS}) {
    for (const int factor : {2, 4}) {
      SCOPED_TRACE(std::to_string(filter) + " by " + std::to_string(factor));
      // Both factors divide 168 x 96. By 2 the reduced row is 84 * 3 = 252 bytes and needs no
      // fill; by 4 it is 42 * 3 = 126 bytes, stored in 128, so reduced rows with fill bytes are
      // covered too.
      PngFixture fixture = RandomFixture(168, 96, PNG_COLOR_TYPE_RGB, 23);
      fixture.rowFilters = filter;
      fixture.idatBytes = 1000;
      const std::vector<uint8_t> png = EncodePng(fixture);
      const std::optional<std::vector<uint8_t>> plain = PlainReductionBytes(png, factor);
      ASSERT_TRUE(plain.has_value());
      EXPECT_EQ(*plain, DecodedThenReduced(png, factor));
    }
  }
}

TEST(PlainPng, TheArtworkIsReducedOnTheFastRoad) {
  if (!HasFastRoad()) {
    GTEST_SKIP() << "built without libdeflate";
  }
  for (const EmbeddedPicture& picture : ArtworkPictures()) {
    const std::vector<uint8_t> png(picture.bytes, picture.bytes + picture.length);
    for (const int factor : {2, 4}) {
      const std::optional<std::vector<uint8_t>> plain = PlainReductionBytes(png, factor);
      ASSERT_TRUE(plain.has_value());
      EXPECT_EQ(*plain, DecodedThenReduced(png, factor));
    }
  }
}

// A reduction leaves to libpng what is not plain RGB and every fault of the stream.
TEST(PlainPng, AReductionLeavesEverythingElseToLibpng) {
  // The stream in one IDAT, so that the byte before IEND is the Adler-32's and the stream ends
  // where that IDAT's data does.
  PngFixture fixture = RandomFixture(96, 96, PNG_COLOR_TYPE_RGB, 3);
  // The filtered rows are 96 * (1 + 288) = 27744 bytes, far below this limit of 1048576.
  fixture.idatBytes = 1 << 20;
  const std::vector<uint8_t> plain = EncodePng(fixture);
  const long idat = ChunkOffset(plain, "IDAT");
  const long iend = ChunkOffset(plain, "IEND");
  // A chunk takes 12 bytes besides its data: length, type and CRC. If IEND does not start right
  // there, the offsets below point into the wrong chunk.
  ASSERT_EQ(idat + 12 + static_cast<long>(ChunkLength(plain, idat)), iend) << "one IDAT, then IEND";
  const size_t idatData = static_cast<size_t>(idat) + 8;
  // Two bytes more in the IDAT, after the zlib stream's end.
  std::vector<uint8_t> extraData = plain;
  // Four bytes before IEND is where the IDAT's CRC starts, so the zeros become the last data
  // bytes. The length must grow before the CRC is recomputed, or the CRC would not cover them.
  extraData.insert(extraData.begin() + iend - 4, {0, 0});
  SetChunkLength(extraData, idat, ChunkLength(plain, idat) + 2);
  FixChunkCrc(extraData, idat);
  // The two cases at idatData + 9 damage the same byte: with the CRC repaired only inflating can
  // tell, without it the chunk's CRC can.
  const std::vector<LeftToLibpngCase> cases = {
      {"rgba", EncodePng(RandomFixture(96, 96, PNG_COLOR_TYPE_RGB_ALPHA, 3))},
      {"grey", EncodePng(RandomFixture(96, 96, PNG_COLOR_TYPE_GRAY, 3))},
      {"bad Adler-32", WithFlippedByte(plain, static_cast<size_t>(iend) - 5, true)},
      {"broken stream", WithFlippedByte(plain, idatData + 9, true)},
      {"bad IDAT crc", WithFlippedByte(plain, idatData + 9, false)},
      {"data after the stream", extraData},
      {"an ancillary chunk", WithChunkBeforeIdat(plain, "tEXt")},
  };
  for (const LeftToLibpngCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An even size divides by 2 exactly, so the size is no reason for these refusals. They hold
    // without libdeflate as well, hence no skip.
    EXPECT_FALSE(PlainReductionBytes(c.png, 2).has_value());
  }
}

}  // namespace
