// Tests of the screenshot's parts: date values and their masks, and the BMP file writer.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "persist/bmp_file.h"
#include "persist/date_value.h"
#include "temp_folder.h"
#include "tests/persist/gradient_picture.h"

namespace {

// Checks date values and their text against tables of known dates, and the BMP writer by reading
// its files back as bytes. A date value counts seconds from 1970 to the end of the year 9999; -1
// marks a date that does not exist, and formatting a value outside the range gives empty text. The
// header is decoded here byte by byte from literal offsets, so a wrong layout in the writer cannot
// hide behind shared definitions. The refusal tests also look at what is left on disk.
struct MaskCase {
  std::string mask;
  DateValue value;
  std::string text;
};

TEST(FormatDateValue, ReplacesTokensInAnyCase) {
  const DateValue march = DateValueOf(2026, 3, 7, 9, 5, 3);
  const DateValue newYearsEve = DateValueOf(2026, 12, 31, 23, 59, 59);
  const std::string name = "%dd-%mm-%yyyy %hh-%ii-%ss";
  // A token is a percent sign with two letters, or four for the full year. In %yyy the two-digit
  // year matches and a y is left over, giving 26y; in %%dd the first sign starts no token and
  // stays, giving %07. The dates of 2038 and 2106 are the first seconds that no longer fit a
  // signed and an unsigned 32-bit count.
  const MaskCase cases[] = {
      {name, march, "07-03-2026 09-05-03"},
      {name, newYearsEve, "31-12-2026 23-59-59"},
      {name, DateValueOf(1970, 1, 1, 0, 0, 0), "01-01-1970 00-00-00"},
      {name, DateValueOf(2038, 1, 19, 3, 14, 8), "19-01-2038 03-14-08"},
      {name, DateValueOf(2106, 2, 7, 6, 28, 16), "07-02-2106 06-28-16"},
      {name, DateValueOf(2400, 2, 29, 12, 0, 0), "29-02-2400 12-00-00"},
      {name, DateValueOf(9999, 12, 31, 23, 59, 59), "31-12-9999 23-59-59"},
      {"%yyy", march, "26y"},
      {"%yy/%YY", DateValueOf(2009, 1, 1, 0, 0, 0), "09/09"},
      {"%DD.%Mm.%YYYY %Hh:%iI:%SS", march, "07.03.2026 09:05:03"},
      {"%", march, "%"},
      {"100%", march, "100%"},
      {"%%dd", march, "%07"},
      {"%x%d%", march, "%x%d%"},
      {"%m%mm", march, "%m03"},
      {"plain", march, "plain"},
      {"", march, ""},
      {name, -1, ""},
      {"literal", -1, ""},
  };
  for (const MaskCase& c : cases) {
    // The value -1 empties the whole text, even for a mask without tokens such as literal.
    EXPECT_EQ(FormatDateValue(c.mask, c.value), c.text) << c.mask << " " << c.value;
  }
}

TEST(DateValueOf, CountsSecondsSince1970) {
  EXPECT_EQ(DateValueOf(1970, 1, 1, 0, 0, 0), 0);
  // One day is 86400 seconds, and one second more makes 86401.
  EXPECT_EQ(DateValueOf(1970, 1, 2, 0, 0, 1), 86401);
  EXPECT_EQ(DateValueOf(2038, 1, 19, 3, 14, 7), INT32_MAX);
  EXPECT_EQ(DateValueOf(2026, 3, 7, 9, 5, 3), 1772874303);
  EXPECT_EQ(DateValueOf(2024, 2, 29, 0, 0, 0), 1709164800);
}

TEST(DateValueOf, RefusesDatesThatDoNotExist) {
  // Counted on, this second would be -1 too, the same value that marks a refused date.
  EXPECT_EQ(DateValueOf(1969, 12, 31, 23, 59, 59), -1);
  EXPECT_EQ(DateValueOf(10000, 1, 1, 0, 0, 0), -1);
  EXPECT_EQ(DateValueOf(2026, 2, 29, 0, 0, 0), -1);
  // 2100 divides by 100 but not by 400, so it has no 29 February; 2400 in the mask table has one.
  EXPECT_EQ(DateValueOf(2100, 2, 29, 0, 0, 0), -1);
  EXPECT_EQ(DateValueOf(2026, 13, 1, 0, 0, 0), -1);
  EXPECT_EQ(DateValueOf(2026, 4, 31, 0, 0, 0), -1);
  EXPECT_EQ(DateValueOf(2026, 1, 1, 24, 0, 0), -1);
  EXPECT_EQ(DateValueOf(2026, 1, 1, 0, 60, 0), -1);
  EXPECT_EQ(DateValueOf(2026, 1, 1, 0, 0, 60), -1);
}

TEST(FormatDateValue, GivesNothingOutsideTheCoveredRange) {
  EXPECT_EQ(FormatDateValue("%yyyy", -2), "");
  // One second past the last covered moment, so the upper bound is tested at its edge.
  EXPECT_EQ(FormatDateValue("%yyyy", DateValueOf(9999, 12, 31, 23, 59, 59) + 1), "");
  EXPECT_EQ(FormatDateValue("%yyyy", INT64_MAX), "");
}

// The first byte is the lowest: 36 A4 04 00 in hexadecimal gives 304182. The inner cast to uint8_t
// matters where char is signed, as A4 would otherwise spread ones over the higher bytes. The width
// may be 4 at most, and offset plus width must stay within the bytes.
uint32_t LittleEndianAt(const std::string& bytes, size_t offset, size_t width) {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
  }
  return value;
}

struct BmpSizeCase {
  int width, height;
  uint32_t imageSize, fileSize;
};

TEST(WriteBmpFile, HeaderAndPixelsAtEveryWindowSize) {
  // The image size is width times 3 times height, as these widths need no padding: 1152 * 3 * 1408
  // is 4866048. The file adds 54 header bytes.
  const BmpSizeCase cases[] = {
      {1152, 1408, 4866048, 4866102},
      {576, 704, 1216512, 1216566},
      {288, 352, 304128, 304182},
  };
  TempFolder temp;
  for (const BmpSizeCase& c : cases) {
    Picture picture = GradientPicture(c.width, c.height);
    std::string path = temp.Path() + "shot.bmp";
    ASSERT_TRUE(WriteBmpFile(path, picture));
    std::string bytes = ReadFileBytes(path);
    // This must stop the test on a mismatch, since the reads and the memcmp below rely on the full
    // length.
    ASSERT_EQ(bytes.size(), c.fileSize);
    // Offset, width and expected value of every header field.
    const uint32_t fields[][3] = {
        {0, 1, 'B'},
        {1, 1, 'M'},
        {2, 4, c.fileSize},
        {6, 2, 0},
        {8, 2, 0},
        {10, 4, 54},
        {14, 4, 40},
        {18, 4, uint32_t(c.width)},
        {22, 4, uint32_t(c.height)},
        {26, 2, 1},
        {28, 2, 24},
        {30, 4, 0},
        {34, 4, c.imageSize},
        {38, 4, 0},
        {42, 4, 0},
        {46, 4, 0},
        {50, 4, 0},
    };
    for (const auto& field : fields) {
      EXPECT_EQ(LittleEndianAt(bytes, field[0], field[1]), field[2]) << "offset " << field[0];
    }
    // The first row of the file is the picture's bottom row.
    const uint8_t* bottomLeft = PixelAt(picture, 0, c.height - 1);
    EXPECT_EQ(static_cast<uint8_t>(bytes[BmpHeaderSize]), bottomLeft[0]);
    EXPECT_EQ(static_cast<uint8_t>(bytes[BmpHeaderSize + 1]), bottomLeft[1]);
    EXPECT_EQ(static_cast<uint8_t>(bytes[BmpHeaderSize + 2]), bottomLeft[2]);
    // The gradient's second byte carries the row number cut to 8 bits, so row 1407 shows as 127.
    // This holds the row order to a number that does not come from PixelAt.
    EXPECT_EQ(static_cast<uint8_t>(bytes[BmpHeaderSize + 1]), static_cast<uint8_t>(c.height - 1));
    // The picture keeps its rows in memory in the order of the file, bottom row first, so the
    // pixels can be compared as one block.
    EXPECT_EQ(std::memcmp(bytes.data() + BmpHeaderSize, picture.pixels.get(), c.imageSize), 0);
  }
}

TEST(WriteBmpFile, PadsRowsToFourBytes) {
  TempFolder temp;
  Picture picture = GradientPicture(3, 2);
  ASSERT_TRUE(WriteBmpFile(temp.Path() + "odd.bmp", picture));
  std::string bytes = ReadFileBytes(temp.Path() + "odd.bmp");
  // Three pixels take 9 bytes, padded to 12. Two such rows make 24, and with the headers 78.
  ASSERT_EQ(bytes.size(), 54U + 2 * 12);
  EXPECT_EQ(LittleEndianAt(bytes, 34, 4), 24U);
  EXPECT_EQ(LittleEndianAt(bytes, 2, 4), 78U);
}

TEST(WriteBmpFile, TakesItsDepthFromTheSource) {
  TempFolder temp;
  Picture picture;
  picture.width = 2;
  picture.height = 1;
  picture.depth = 32;
  picture.sourceDepth = 32;
  // Two pixels of 4 bytes fill a row of 8 without padding; make_unique sets them to zero.
  picture.pixels = std::make_unique<uint8_t[]>(8);
  ASSERT_TRUE(WriteBmpFile(temp.Path() + "alpha.bmp", picture));
  std::string bytes = ReadFileBytes(temp.Path() + "alpha.bmp");
  EXPECT_EQ(LittleEndianAt(bytes, 28, 2), 32U);
  EXPECT_EQ(bytes.size(), 54U + 8);
}

TEST(WriteBmpFile, RefusesPicturesItCannotDescribe) {
  TempFolder temp;
  Picture grey = GradientPicture(4, 4);
  // The pixels stay as they were made, so the refusal hangs on the source depth alone.
  grey.sourceDepth = 8;
  EXPECT_FALSE(WriteBmpFile(temp.Path() + "grey.bmp", grey));
  Picture empty;
  EXPECT_FALSE(WriteBmpFile(temp.Path() + "empty.bmp", empty));
  EXPECT_FALSE(std::filesystem::exists(temp.Path() + "grey.bmp"));
  EXPECT_FALSE(std::filesystem::exists(temp.Path() + "empty.bmp"));
}

TEST(WriteBmpFile, ReplacesAnExistingFile) {
  TempFolder temp;
  std::string path = temp.Path() + "shot.bmp";
  // The old file is far longer than the new one of 78 bytes, so a tail left behind would show in
  // the size.
  WriteFileBytes(path, std::string(1000, 'x'));
  ASSERT_TRUE(WriteBmpFile(path, GradientPicture(4, 2)));
  EXPECT_EQ(ReadFileBytes(path).size(), 54U + 2 * 12);
}

// As Windows refuses to open a read-only file for writing, a screenshot never replaces one.
TEST(WriteBmpFile, LeavesAReadOnlyFileOfThatNameAlone) {
  TempFolder temp;
  const std::string path = temp.Path() + "shot.bmp";
  WriteFileBytes(path, "kept");
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(WriteBmpFile(path, GradientPicture(4, 2)));
  // Write access is given back, as Windows does not delete a read-only file.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(ReadFileBytes(path), "kept");
  // The folder listing shows that the refused write left no second file beside the old one.
  EXPECT_EQ(NamesIn(temp.Path()), std::vector<std::string>{"shot.bmp"});
}

TEST(WriteBmpFile, FailsWhenTheFileCannotBeCreated) {
  TempFolder temp;
  // A regular file stands where the path needs a folder; the second path names a folder that does
  // not exist.
  WriteFileBytes(temp.Path() + "file", "");
  EXPECT_FALSE(WriteBmpFile(temp.Path() + "file/shot.bmp", GradientPicture(4, 4)));
  EXPECT_FALSE(WriteBmpFile(temp.Path() + "missing/shot.bmp", GradientPicture(4, 4)));
}

}  // namespace
