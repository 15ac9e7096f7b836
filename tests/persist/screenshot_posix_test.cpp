// Tests of the screenshot against what only POSIX systems have: the C library's local time,
// pipes and links at the file's name, and a file-size limit that stands for a full disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <functional>

#include "persist/bmp_file.h"
#include "persist/data_folder.h"
#include "restricted_files.h"
#include "tests/persist/gradient_picture.h"
#include "tests/persist/screenshot_canvas.h"

namespace {

// Holds the clock and the BMP writer to what the C library and the file system report. LocalNow is
// bracketed by two readings of time(), so a second that ticks over during the call does no harm.
// The file tests put something at the target name or limit the size of written files, then judge
// the writer by its answer together with what is left in the folder.
TEST(LocalNow, IsTheLocalWallClock) {
  std::time_t before = std::time(nullptr);
  DateValue now = LocalNow();
  std::time_t after = std::time(nullptr);
  std::tm local{};
  localtime_r(&before, &local);
  DateValue expected = DateValueOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min, local.tm_sec);
  EXPECT_GE(now, expected);
  EXPECT_LE(now, expected + (after - before));
}

struct ForeignNameCase {
  std::string what;
  std::function<void(const std::string&)> make;
  // True opens the read end before the write, which makes sense for a pipe only.
  bool withReader;
};

// lstat does not follow links, so a link is reported as a link and not as what it points to. 0
// means that the name could not be looked up.
mode_t KindOf(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

TEST(WriteBmpFile, RefusesANameThatIsNoRegularFileAndLeavesIt) {
  TempFolder temp;
  const std::string outside = temp.Path() + "outside";
  const std::string nowhere = temp.Path() + "nowhere";
  WriteFileBytes(outside, "kept");
  auto pipe = [](const std::string& path) { mkfifo(path.c_str(), 0600); };
  const ForeignNameCase cases[] = {
      {"a pipe without reader", pipe, false},
      {"a pipe with a reader", pipe, true},
      {"a link to a file", [&](const std::string& path) { symlink(outside.c_str(), path.c_str()); },
       false},
      {"a link to nothing",
       [&](const std::string& path) { symlink(nowhere.c_str(), path.c_str()); }, false},
      {"a folder", [](const std::string& path) { mkdir(path.c_str(), 0700); }, false},
  };
  for (const ForeignNameCase& c : cases) {
    const std::string path = temp.Path() + "Tilora " + c.what + ".bmp";
    c.make(path);
    // O_NONBLOCK lets the read end open at once although nobody writes yet. With a reader present,
    // opening the pipe for writing can succeed, so a refusal cannot rest on that open failing.
    int reader = c.withReader ? open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    const mode_t kind = KindOf(path);
    EXPECT_FALSE(WriteBmpFile(path, GradientPicture(288, 352))) << c.what;
    EXPECT_EQ(KindOf(path), kind) << c.what;
    if (reader >= 0) {
      close(reader);
    }
  }
  // Both link targets are checked after the loop: writing through a link would have changed the
  // first or created the second.
  EXPECT_EQ(ReadFileBytes(outside), "kept");
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST(WriteBmpFile, LeavesNoPartialFileOnAFullDisk) {
  TempFolder temp;
  std::string path = temp.Path() + "shot.bmp";
  Picture picture = GradientPicture(288, 352);
  // Room for the headers but not for the pixels, then not even for the second header.
  for (rlim_t room : {rlim_t{100000}, rlim_t{20}}) {
    // With a limit of 20 the 14-byte file header still fits, but the 40-byte header after it does
    // not.
    ChildAnswer answer = RunWithFileSizeLimit(room, [&] { return WriteBmpFile(path, picture); });
    EXPECT_EQ(answer, ChildAnswer::False) << room;
    EXPECT_FALSE(std::filesystem::exists(path)) << room;
  }
  // The exact size must be enough: 288 pixels of 3 bytes make rows of 864 bytes, 352 rows make
  // 304128, and 54 header bytes bring it to 304182.
  EXPECT_EQ(RunWithFileSizeLimit(304182, [&] { return WriteBmpFile(path, picture); }),
            ChildAnswer::True);
  EXPECT_EQ(PathSize(path), 304182);
}

TEST(WriteBmpFile, ReplacesAFileOfThatNameWithoutWritingThroughIt) {
  TempFolder temp;
  const std::string path = temp.Path() + "shot.bmp";
  const std::string other = temp.Path() + "other name";
  WriteFileBytes(other, "kept");
  // A hard link gives one file two names, so writing in place would change what the other name
  // shows as well.
  ASSERT_EQ(link(other.c_str(), path.c_str()), 0);
  const mode_t oldMask = umask(022);
  const bool written = WriteBmpFile(path, GradientPicture(288, 352));
  // The mask belongs to the whole process, so it is restored before an assertion can leave the
  // test. Under 022, a mode of 0666 becomes 0644.
  umask(oldMask);
  ASSERT_TRUE(written);
  EXPECT_EQ(ReadFileBytes(other), "kept");
  EXPECT_EQ(PathSize(path), 304182);
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  // One link means that the name now belongs to a new file and no longer shares the old one.
  EXPECT_EQ(status.st_nlink, 1U);
  EXPECT_EQ(status.st_mode & 07777, 0644U);
  EXPECT_EQ(NamesIn(temp.Path()), (std::vector<std::string>{"other name", "shot.bmp"}));
}

TEST(WriteBmpFile, AFailedWriteLeavesTheFileOfThatNameAsItWas) {
  TempFolder temp;
  const std::string path = temp.Path() + "shot.bmp";
  WriteFileBytes(path, "kept");
  SlotPicture picture = GradientPicture(288, 352);
  EXPECT_EQ(RunWithFileSizeLimit(100000, [&] { return WriteBmpFile(path, picture); }),
            ChildAnswer::False);
  EXPECT_EQ(ReadFileBytes(path), "kept");
  EXPECT_EQ(NamesIn(temp.Path()), std::vector<std::string>{"shot.bmp"});
}

TEST_F(ScreenshotOfCanvas, FullDiskLeavesNoPartialFile) {
  OpenDrawnCanvas(288, 352);
  // The callback reports whether slot 0 holds no picture after the save, so True is the expected
  // answer although the screenshot fails.
  ChildAnswer answer = RunWithFileSizeLimit(100000, [this] {
    SaveScreenshot(temp.Path(), CanvasPicture());
    return SlotPictureOf(0) == nullptr;
  });
  EXPECT_EQ(answer, ChildAnswer::True);
  EXPECT_TRUE(NamesIn(temp.Path()).empty());
}

}  // namespace
