// Tests of the data folder: folder names from the environment, path queries, folder creation.
#include "persist/data_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>

#include "environment.h"
#include "temp_folder.h"

namespace {

// Checks the folder functions in two ways: name functions by changing the environment, and path
// functions on real files in a temporary folder. PathSize is the common measure, with a size from
// 0 up for a file, -1 for nothing there and -2 for a folder. CreateFolderPath is tested for what
// it returns and for what it leaves on disk, because a failed call may have made some levels
// already.
std::string PasswordHome() {
  passwd* entry = getpwuid(getuid());
  return entry == nullptr || entry->pw_dir == nullptr ? std::string() : entry->pw_dir;
}

// Asks the standard library, so that folder creation is not judged by PathSize, which is under
// test here as well.
bool IsFolder(const std::string& path) {
  return std::filesystem::is_directory(path);
}

TEST(FolderOfPath, KeepsEverythingUpToTheLastSeparator) {
  EXPECT_EQ(FolderOfPath("/usr/games/tilora"), "/usr/games/");
  EXPECT_EQ(FolderOfPath("/tilora"), "/");
  EXPECT_EQ(FolderOfPath("games/tilora"), "games/");
  // Without a separator there is no folder part, and the answer is empty, not ".".
  EXPECT_EQ(FolderOfPath("tilora"), "");
  EXPECT_EQ(FolderOfPath(""), "");
}

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
  // On Linux this link leads to the running program; canonical resolves it to the real path.
  std::string expected = std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(ProgramFolder(), expected);
  EXPECT_EQ(PathSize(ProgramFolder()), -2);
}

// nullopt stands for a variable that is not set, and an empty string for one set to nothing; both
// make the lookup go on to HOME.
struct DataFolderCase {
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::string expected;
};

TEST(UserDataFolder, FollowsXdgDataHomeThenHome) {
  const DataFolderCase cases[] = {
      {"/data/xdg", "/home/player", "/data/xdg/fernwick game studio/Tilora/"},
      {std::nullopt, "/home/player", "/home/player/.local/share/fernwick game studio/Tilora/"},
      {"", "/home/player", "/home/player/.local/share/fernwick game studio/Tilora/"},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {"relative/data", "/home/player", "/home/player/.local/share/fernwick game studio/Tilora/"},
      {std::nullopt, "/home/player/", "/home/player/.local/share/fernwick game studio/Tilora/"},
  };
  for (const DataFolderCase& c : cases) {
    // A new object for each case, so the settings are made afresh every time.
    ScopedEnvironment environment;
    environment.Set("XDG_DATA_HOME", c.xdgDataHome);
    environment.Set("HOME", c.home);
    EXPECT_EQ(UserDataFolder("fernwick game studio/Tilora"), c.expected)
        << "XDG_DATA_HOME=" << c.xdgDataHome.value_or("(unset)")
        << " HOME=" << c.home.value_or("(unset)");
  }
}

TEST(UserDataFolder, WithoutHomeUsesThePasswordEntry) {
  std::string home = PasswordHome();
  // Without a known home folder there is nothing to compare with, so the test is skipped, not
  // failed.
  if (home.empty()) {
    GTEST_SKIP() << "the user has no password entry with a home folder";
  }
  ScopedEnvironment environment;
  environment.Set("XDG_DATA_HOME", std::nullopt);
  environment.Set("HOME", std::nullopt);
  // Adds a separator only where it is missing; a home of "/" must not turn into "//".
  std::string base = home.back() == '/' ? home : home + "/";
  EXPECT_EQ(UserDataFolder("studio/Game"), base + ".local/share/studio/Game/");
}

TEST(UserHomeFolder, EndsWithOneSeparator) {
  ScopedEnvironment environment;
  environment.Set("HOME", "/home/player");
  EXPECT_EQ(UserHomeFolder(), "/home/player/");
  environment.Set("HOME", "/home/player/");
  EXPECT_EQ(UserHomeFolder(), "/home/player/");
  std::string home = PasswordHome();
  environment.Set("HOME", std::nullopt);
  // An unknown home stays empty. Adding a separator would make it the root folder.
  EXPECT_EQ(UserHomeFolder(), home.empty() || home.back() == '/' ? home : home + "/");
}

class FolderTree : public ::testing::Test {
 protected:
  TempFolder temp;
  std::string Path(const std::string& relative) const { return temp.Path() + relative; }
};

TEST_F(FolderTree, PathSizeTellsFoldersFilesAndNothingApart) {
  WriteFileBytes(Path("empty"), "");
  WriteFileBytes(Path("five"), "12345");
  // The temporary path ends in a separator; this cuts it off to test the bare name.
  std::string folder = temp.Path().substr(0, temp.Path().size() - 1);
  EXPECT_EQ(PathSize(folder), -2);
  EXPECT_EQ(PathSize(folder + "/"), -2);
  EXPECT_EQ(PathSize(folder + "///"), -2);
  EXPECT_EQ(PathSize("/"), -2);
  EXPECT_EQ(PathSize("///"), -2);
  EXPECT_EQ(PathSize(Path("empty")), 0);
  EXPECT_EQ(PathSize(Path("five")), 5);
  // A trailing separator is ignored for files too, so the answer is the file's size.
  EXPECT_EQ(PathSize(Path("five/")), 5);
  EXPECT_EQ(PathSize(Path("missing")), -1);
  // A file cannot contain anything, so a path below it counts as missing.
  EXPECT_EQ(PathSize(Path("five/below")), -1);
  EXPECT_EQ(PathSize(""), -1);
}

TEST_F(FolderTree, MakeFolderDropsTrailingSpacesAndSeparators) {
  // Spaces and separators are dropped from the end in any mixture, so "made /  /" makes "made".
  EXPECT_TRUE(MakeFolder(Path("made /  /")));
  EXPECT_TRUE(IsFolder(Path("made")));
  EXPECT_FALSE(std::filesystem::exists(Path("made ")));
  EXPECT_FALSE(MakeFolder(Path("made")));  // exists already
  // Makes one level only: with the parent missing it fails.
  EXPECT_FALSE(MakeFolder(Path("missing/child")));
}

TEST_F(FolderTree, CreateFolderPathOfAnExistingFolderChangesNothing) {
  MakeFolder(Path("here"));
  WriteFileBytes(Path("here/file"), "x");
  EXPECT_TRUE(CreateFolderPath(Path("here")));
  EXPECT_TRUE(CreateFolderPath(Path("here/")));
  // Still one entry, so neither call added or removed anything.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("here")),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(FolderTree, CreateFolderPathMakesEveryMissingLevel) {
  EXPECT_TRUE(CreateFolderPath(Path("fernwick game studio/Tilora")));
  EXPECT_TRUE(IsFolder(Path("fernwick game studio/Tilora")));
  EXPECT_TRUE(CreateFolderPath(Path("a/b/c/")));
  EXPECT_TRUE(IsFolder(Path("a/b/c")));
  // A doubled separator counts as one and makes no nameless level.
  EXPECT_TRUE(CreateFolderPath(Path("d//e")));
  EXPECT_TRUE(IsFolder(Path("d/e")));
}

TEST_F(FolderTree, CreateFolderPathWorksOnRelativePaths) {
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(temp.Path());
  // Kept in a variable, so that the working directory, which the whole process shares, is restored
  // before anything is checked.
  bool created = CreateFolderPath("rel/inner");
  std::filesystem::current_path(before);
  EXPECT_TRUE(created);
  EXPECT_TRUE(IsFolder(Path("rel/inner")));
}

TEST_F(FolderTree, CreateFolderPathStopsAtAFileInTheMiddle) {
  WriteFileBytes(Path("blocker"), "file");
  EXPECT_FALSE(CreateFolderPath(Path("blocker/inner/deeper")));
  // Still four bytes, so the file in the way was not replaced.
  EXPECT_EQ(PathSize(Path("blocker")), 4);
}

TEST_F(FolderTree, CreateFolderPathOfAFileIsTrueAndCreatesNothing) {
  WriteFileBytes(Path("plain"), "file");
  // Anything that exists at the path counts as success, even a file, so true does not promise a
  // folder.
  EXPECT_TRUE(CreateFolderPath(Path("plain")));
  EXPECT_EQ(PathSize(Path("plain")), 4);
}

TEST(CreateFolderPath, OfAnEmptyTextFails) {
  EXPECT_FALSE(CreateFolderPath(""));
}

TEST(CreateFolderPath, OfTheRootIsTrue) {
  EXPECT_TRUE(CreateFolderPath("/"));
}

TEST_F(FolderTree, CreateFolderPathKeepsWhatItMadeBeforeAFailure) {
  MakeFolder(Path("kept"));
  WriteFileBytes(Path("kept/blocker"), "");
  // Levels are made from left to right: "new" is created, ".." leads back to "kept", and then the
  // file "blocker" ends the walk.
  EXPECT_FALSE(CreateFolderPath(Path("kept/new/../blocker/inner")));
  // What was made before the failure stays; nothing is rolled back.
  EXPECT_TRUE(IsFolder(Path("kept/new")));
}

}  // namespace
