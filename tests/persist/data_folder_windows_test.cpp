// Tests of the data folder on Windows: the shell folders, the program folder, and the path
// queries and folder creation on the real file system, with names in any letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "persist/data_folder.h"
#include "persist/data_folder_windows.h"
#include "temp_folder.h"

namespace {

// Names with letters outside ASCII, one of them outside the 16-bit range (a surrogate pair).
const std::string Hungarian = "Árvíztűrő tükörfúrógép";
const std::string Chinese = "遊戲";
// The die is U+1F3B2: four bytes in UTF-8 and the two units D83C DFB2 in UTF-16.
const std::string Dice = "🎲 kocka";

// Returns an empty string for a variable that is not set, since a std::string must not be made
// from a null pointer. The tests check for empty before they use the value.
std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Asked of GetFileAttributesW, which takes paths of any length, unlike the C runtime's calls
// behind std::filesystem.
bool IsFolder(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  // The failure value has every bit set, the directory bit included, so it has to be ruled out
  // first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Exists(const std::string& path) {
  return AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

TEST(FolderOfPath, KeepsEverythingUpToTheLastSeparatorOfEitherKind) {
  // Both kinds of slash count, also mixed in one path, and the folder keeps them as written. The
  // colon in "D:puzzle.exe" is no separator, so that path has no folder part.
  const struct {
    std::string path, folder;
  } cases[] = {
      {"D:\\Games\\Puzzle\\puzzle.exe", "D:\\Games\\Puzzle\\"},
      {"D:/Games/Puzzle/puzzle.exe", "D:/Games/Puzzle/"},
      {"D:\\Games/Puzzle\\puzzle.exe", "D:\\Games/Puzzle\\"},
      {"D:\\" + Hungarian + "\\tilora.exe", "D:\\" + Hungarian + "\\"},
      {"D:puzzle.exe", ""},
      {"puzzle.exe", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderOfPath(c.path), c.folder) << c.path;
  }
}

TEST(WithoutLongPathMarker, RemovesTheMarkerAtTheStartOnly) {
  const std::string program = "D:\\Games\\Puzzle\\puzzle.exe";
  // The marker is the four characters before the drive letter; the rest comes back unchanged.
  EXPECT_EQ(WithoutLongPathMarker("\\\\?\\" + program), program);
  EXPECT_EQ(FolderOfPath(WithoutLongPathMarker("\\\\?\\" + program)), "D:\\Games\\Puzzle\\");
  EXPECT_EQ(WithoutLongPathMarker(program), program);
  // The device prefix has a dot in place of the question mark and must stay.
  EXPECT_EQ(WithoutLongPathMarker("\\\\.\\C:\\x"), "\\\\.\\C:\\x");
  // Three of the four characters are not yet a marker, so the text is kept.
  EXPECT_EQ(WithoutLongPathMarker("\\\\?"), "\\\\?");
  EXPECT_EQ(WithoutLongPathMarker(""), "");
}

TEST(ProgramFolder, HoldsTheRunningTestProgram) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  EXPECT_EQ(PathSize(folder), -2);
  // Finds the test program itself, so the name has to match the one the test program is built
  // under.
  EXPECT_GT(PathSize(folder + "persist_tests.exe"), 0);
}

TEST(UserDataFolder, IsTheSubpathInTheRoamingApplicationData) {
  const std::string appData = EnvironmentValue("APPDATA");
  // Without this stop an unset variable would give a confusing mismatch in the comparison below.
  ASSERT_FALSE(appData.empty());
  EXPECT_EQ(UserDataFolder("fernwick game studio\\Tilora"),
            appData + "\\fernwick game studio\\Tilora\\");
}

TEST(UserHomeFolder, IsTheProfileFolderWithOneSeparator) {
  const std::string profile = EnvironmentValue("USERPROFILE");
  ASSERT_FALSE(profile.empty());
  EXPECT_EQ(UserHomeFolder(), profile + "\\");
}

class FolderTree : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running. With an empty temporary path the names
  // would become relative and land in the working directory.
  void SetUp() override { ASSERT_FALSE(temp.Path().empty()); }
  std::string Path(const std::string& relative) const { return temp.Path() + relative; }
  TempFolder temp;
};

TEST_F(FolderTree, PathSizeTellsFoldersFilesAndNothingApart) {
  WriteFileBytes(Path("empty"), "");
  WriteFileBytes(Path("five"), "12345");
  WriteFileBytes(Path(Dice), "123");
  // Made through the wide form, so the name reaches the file system as UTF-16 whatever the code
  // page is.
  std::filesystem::create_directory(WidePath(Path(Hungarian)));
  // The temporary path ends in a separator, which is cut off so that the cases can add their own.
  const std::string folder = temp.Path().substr(0, temp.Path().size() - 1);
  // The sizes are -2 for a folder, -1 for nothing there, and otherwise the file's length in bytes.
  // Slashes at the end change no answer, not even for a file.
  const struct {
    std::string path;
    int64_t size;
  } cases[] = {
      {folder, -2},
      {folder + "\\", -2},
      {folder + "/", -2},
      {folder + "\\/\\", -2},
      {Path(Hungarian), -2},
      {Path(Hungarian + "\\"), -2},
      {Path("empty"), 0},
      {Path("five"), 5},
      {Path("five\\"), 5},
      {Path(Dice), 3},
      {Path("missing"), -1},
      {Path("five\\below"), -1},
      {Path(Chinese), -1},
      {".", -2},
      {"..", -2},
      {"", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathSize(c.path), c.size) << c.path;
  }
}

TEST_F(FolderTree, PathSizeOfAFileBeyondFourGibibytes) {
  const std::string name = Path("large");
  // CREATE_NEW fails if the name is taken, so an old file cannot be measured by mistake.
  HANDLE file = CreateFileW(WideFromUtf8(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Five gibibytes and three bytes, without writing them: the size needs both size words.
  LARGE_INTEGER size{};
  // 5368709123 bytes, a high word of 1 and a low word of 1073741827. Code that read the low word
  // alone would report the latter.
  size.QuadPart = (int64_t{5} << 30) + 3;
  // Moving the pointer does not change the length; SetEndOfFile sets it to where the pointer
  // stands.
  const bool sized = SetFilePointerEx(file, size, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  // Closed before the check, so the handle is released even when the check ends the test, and the
  // file, opened without sharing, is free for PathSize.
  CloseHandle(file);
  ASSERT_TRUE(sized);
  EXPECT_EQ(PathSize(name), size.QuadPart);
}

// A drive letter that names no drive, found by GetLogicalDrives.
std::string UnusedDriveName() {
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'Y'; letter >= 'D'; --letter) {
    // Bit 0 stands for A, so D is bit 3 and Y is bit 24; a clear bit means there is no such drive.
    if ((drives & (1U << (letter - 'A'))) == 0) {
      return std::string(1, letter) + ":";
    }
  }
  // Empty when all letters from D to Y are taken; the caller checks for that.
  return std::string();
}

TEST(PathSize, TellsDrivesThatExistByTheirName) {
  EXPECT_EQ(PathSize("C:"), -2);
  EXPECT_EQ(PathSize("C:\\"), -2);
  EXPECT_EQ(PathSize("C:/"), -2);
  // The case of the drive letter makes no difference.
  EXPECT_EQ(PathSize("c:"), -2);
  EXPECT_EQ(PathSize("C:|"), -1) << "a letter, a colon and a name is that name, not the drive";
  const std::string unused = UnusedDriveName();
  ASSERT_FALSE(unused.empty());
  // A well-formed drive name is not enough: the drive has to exist.
  EXPECT_EQ(PathSize(unused), -1);
  EXPECT_EQ(PathSize(unused + "\\"), -1);
}

TEST_F(FolderTree, MakeFolderDropsTrailingSpacesAndSeparators) {
  // Both kinds of slash and the spaces between them are dropped from the end, which leaves "made".
  EXPECT_TRUE(MakeFolder(Path("made \\ / ")));
  EXPECT_TRUE(IsFolder(Path("made")));
  EXPECT_FALSE(MakeFolder(Path("made")));  // exists already
  EXPECT_FALSE(MakeFolder(Path("missing\\child")));
  // The failed call has not made the missing parent either.
  EXPECT_FALSE(Exists(Path("missing")));
  EXPECT_TRUE(MakeFolder(Path(Dice)));
  EXPECT_TRUE(IsFolder(Path(Dice)));
}

TEST_F(FolderTree, CreateFolderPathMakesEveryMissingLevelInAnyLetters) {
  EXPECT_TRUE(CreateFolderPath(Path("fernwick game studio\\Tilora")));
  EXPECT_TRUE(IsFolder(Path("fernwick game studio\\Tilora")));
  // Three levels, each in another script, so the path has to be split without damaging any
  // multi-byte letter.
  const std::string deep = Hungarian + "\\" + Chinese + "\\" + Dice;
  EXPECT_TRUE(CreateFolderPath(Path(deep + "\\")));
  EXPECT_TRUE(IsFolder(Path(deep)));
  EXPECT_EQ(PathSize(Path(deep)), -2);
}

TEST_F(FolderTree, CreateFolderPathOfWhatExistsChangesNothing) {
  MakeFolder(Path("here"));
  WriteFileBytes(Path("here\\file"), "x");
  WriteFileBytes(Path("plain"), "file");
  EXPECT_TRUE(CreateFolderPath(Path("here")));
  EXPECT_TRUE(CreateFolderPath(Path("here\\")));
  // A file at the path counts as existing, so the call succeeds and, as the next line shows,
  // leaves its four bytes alone.
  EXPECT_TRUE(CreateFolderPath(Path("plain")));
  EXPECT_EQ(PathSize(Path("plain")), 4);
  // The folder still holds just the one file written above.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(WidePath(Path("here"))),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_TRUE(CreateFolderPath("C:\\"));
}

TEST_F(FolderTree, CreateFolderPathStopsAtAFileInTheMiddle) {
  WriteFileBytes(Path("blocker"), "file");
  // Two levels are missing below a file; the first of them cannot be made, so the call fails.
  EXPECT_FALSE(CreateFolderPath(Path("blocker\\inner\\deeper")));
  EXPECT_EQ(PathSize(Path("blocker")), 4);
}

TEST(CreateFolderPath, OfAnEmptyTextFails) {
  EXPECT_FALSE(CreateFolderPath(""));
}

// A path is never cut to the classic 260 characters: a longer one is either handled whole or
// refused, but never answered for, or created under, a shorter name.
TEST_F(FolderTree, LongPathsAreTakenWhole) {
  std::string folder = Path("");
  // Adds names of at most 100 letters, as a single name may not be too long either. Starting from
  // 60 characters, the length goes to 161 and then to 261.
  while (folder.size() < 260) {
    folder += std::string(std::min<size_t>(260 - folder.size(), 100), 'a') + "\\";
  }
  // Drops the last backslash, which takes the 261 of the example to the wanted 260.
  folder.pop_back();
  // Counted in UTF-16 units, the measure of the Windows limit, not in UTF-8 bytes.
  ASSERT_EQ(WideFromUtf8(folder).size(), 260U);
  std::error_code error;
  // With an error code the call reports a refusal without throwing, so a system that takes no such
  // path skips the test.
  std::filesystem::create_directories(WidePath(folder), error);
  if (error) {
    GTEST_SKIP() << "the system takes no folder path of 260 characters";
  }
  // A name cut to 260 characters would be the existing folder itself and give -2 in place of -1.
  EXPECT_EQ(PathSize(folder + "\\missing"), -1);
  const bool made = MakeFolder(folder + "\\new");
  // Success and refusal are both accepted, but the answer has to agree with what is on the disk
  // under the full name.
  EXPECT_EQ(made, IsFolder(folder + "\\new"));
  const bool created = CreateFolderPath(folder + "\\deeper\\still");
  EXPECT_EQ(created, IsFolder(folder + "\\deeper\\still"));
}

}  // namespace
