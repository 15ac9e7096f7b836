// Tests of the folder rules that every platform shares, run with the separators of both.
#include "persist/folder_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

TEST(WithoutTrailing, CutsOnlyTheTrailingRunOfTheSet) {
  const struct {
    std::string path, characters, expected;
  } cases[] = {
      {"C:\\Games\\\\", "\\/", "C:\\Games"},
      {"C:\\Games/\\/", "\\/", "C:\\Games"},
      {"/home/player//", "/", "/home/player"},
      {"made \\ / ", " \\/", "made"},
      {"\\\\", "\\/", ""},
      {"a\\b", "\\/", "a\\b"},
      {"", "/", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithoutTrailing(c.path, c.characters), c.expected) << c.path;
  }
}

TEST(WithFinalSeparator, AddsOneSeparatorToATextWithoutIt) {
  EXPECT_EQ(WithFinalSeparator("C:\\Users\\player", '\\'), "C:\\Users\\player\\");
  EXPECT_EQ(WithFinalSeparator("C:\\Users\\player\\", '\\'), "C:\\Users\\player\\");
  // Only the platform's own separator counts.
  EXPECT_EQ(WithFinalSeparator("C:/Users/player/", '\\'), "C:/Users/player/\\");
  EXPECT_EQ(WithFinalSeparator("/home/player", '/'), "/home/player/");
  // An empty text stays empty, since a lone separator would name a root folder instead of no
  // folder.
  EXPECT_EQ(WithFinalSeparator("", '\\'), "");
}

// The located flag decides first: when it is false the result is empty even though a home folder
// is given. With the flag set, the application data path is the base, and home stands in when that
// path is empty. An application data path that already ends in a separator still gets another, so
// "D:\Data\" and "Game" give "D:\Data\\Game\".
TEST(ComposeUserDataFolder, PutsTheSubpathBetweenSeparators) {
  const std::string subpath = "fernwick game studio\\Tilora";
  const struct {
    bool located;
    std::string appDataPath, home, subpath;
    char separator;
    std::string expected;
  } cases[] = {
      {true, "C:\\Users\\player\\AppData\\Roaming", "C:\\Users\\player\\", subpath, '\\',
       "C:\\Users\\player\\AppData\\Roaming\\fernwick game studio\\Tilora\\"},
      // Located without a file-system path: the profile folder, with no doubled separator.
      {true, "", "C:\\Users\\player\\", subpath, '\\',
       "C:\\Users\\player\\fernwick game studio\\Tilora\\"},
      {true, "", "", subpath, '\\', "fernwick game studio\\Tilora\\"},
      {false, "", "C:\\Users\\player\\", subpath, '\\', ""},
      // The folder is taken as the system gives it, a final separator included.
      {true, "D:\\Data\\", "", "Game", '\\', "D:\\Data\\\\Game\\"},
      {true, "/home/player/.local/share", "/home/player/", "fernwick game studio/Tilora", '/',
       "/home/player/.local/share/fernwick game studio/Tilora/"},
  };
  for (const auto& c : cases) {
    const ApplicationDataFolder appData{c.located, c.appDataPath};
    EXPECT_EQ(ComposeUserDataFolder(appData, c.home, c.subpath, c.separator), c.expected)
        << c.appDataPath << " located " << c.located;
  }
}

// A file system in memory for CreateFolderPath: what exists, which creations it refuses, and
// every query and creation in the order asked.
struct FakeFileSystem {
  // Names are matched as exact text, so "C:\Games" and "C:\Games\" are different entries, and a
  // case must list a folder in the form in which the walk asks for it.
  std::set<std::string> folders;
  std::set<std::string> files;
  std::set<std::string> refused;
  std::vector<std::string> queries;
  std::vector<std::string> creations;
};

FakeFileSystem fake;

// Gives -2 for a folder, -1 for a missing name and a size for a file. The name is noted before the
// lookup, so queries that found nothing are listed too.
int64_t FakePathSize(const std::string& path) {
  fake.queries.push_back(path);
  if (fake.folders.count(path) != 0) {
    return -2;
  }
  return fake.files.count(path) != 0 ? 4 : -1;
}

// Refused names are noted as well, which shows that the walk tried them. No parent is looked for,
// so a creation below a file fails only if the case lists it in refused.
bool FakeMakeFolder(const std::string& path) {
  fake.creations.push_back(path);
  if (fake.refused.count(path) != 0) {
    return false;
  }
  fake.folders.insert(path);
  return true;
}

struct WalkCase {
  const char* name;
  std::string path;
  char separator;
  std::set<std::string> folders, files, refused;
  // The expected result, which is also true when the path exists already and nothing is made.
  bool created;
  std::vector<std::string> queries, creations;
};

// The walk first asks for the whole path with a final separator and stops if that exists.
// Otherwise it asks for each prefix from the left and makes the missing ones: "rel\inner" asks for
// "rel\inner\", "rel" and "rel\inner", and makes the last two.
TEST(CreateFolderPath, WalksTheFieldsParentFirst) {
  const std::string roaming = "C:\\Users\\player\\AppData\\Roaming";
  const WalkCase cases[] = {
      {"the last two levels missing",
       roaming + "\\fernwick game studio\\Tilora",
       '\\',
       {"C:", "C:\\Users", "C:\\Users\\player", "C:\\Users\\player\\AppData", roaming},
       {},
       {},
       true,
       {roaming + "\\fernwick game studio\\Tilora\\", "C:", "C:\\Users", "C:\\Users\\player",
        "C:\\Users\\player\\AppData", roaming, roaming + "\\fernwick game studio",
        roaming + "\\fernwick game studio\\Tilora"},
       {roaming + "\\fernwick game studio", roaming + "\\fernwick game studio\\Tilora"}},
      {"an existing folder",
       "C:\\Games\\",
       '\\',
       {"C:\\Games\\"},
       {},
       {},
       true,
       {"C:\\Games\\"},
       {}},
      {"an existing file", "C:\\plain", '\\', {}, {"C:\\plain\\"}, {}, true, {"C:\\plain\\"}, {}},
      {"a file in the middle, and the walk goes on after the failure",
       "C:\\blocker\\inner\\deeper",
       '\\',
       {"C:"},
       {"C:\\blocker"},
       {"C:\\blocker\\inner", "C:\\blocker\\inner\\deeper"},
       false,
       {"C:\\blocker\\inner\\deeper\\", "C:", "C:\\blocker", "C:\\blocker\\inner",
        "C:\\blocker\\inner\\deeper"},
       {"C:\\blocker\\inner", "C:\\blocker\\inner\\deeper"}},
      {"a relative path",
       "rel\\inner",
       '\\',
       {},
       {},
       {},
       true,
       {"rel\\inner\\", "rel", "rel\\inner"},
       {"rel", "rel\\inner"}},
      // Only the platform's separator divides fields: the "/" stays inside the name.
      {"a final slash on Windows",
       "C:\\a/",
       '\\',
       {"C:"},
       {},
       {},
       true,
       {"C:\\a/\\", "C:", "C:\\a/"},
       {"C:\\a/"}},
      {"an empty field from a doubled separator",
       "C:\\\\d",
       '\\',
       {"C:"},
       {},
       {},
       true,
       {"C:\\\\d\\", "C:", "C:\\", "C:\\\\d"},
       {"C:\\", "C:\\\\d"}},
      {"an absolute POSIX path starts below the root",
       "/tmp/a/b",
       '/',
       {"/tmp"},
       {},
       {},
       true,
       {"/tmp/a/b/", "/tmp", "/tmp/a", "/tmp/a/b"},
       {"/tmp/a", "/tmp/a/b"}},
      {"an empty path", "", '\\', {}, {}, {}, false, {}, {}},
  };
  for (const WalkCase& c : cases) {
    // Both fake calls work on this one global, so it is filled anew; otherwise the folders and
    // notes of one case would leak into the next.
    fake = FakeFileSystem{c.folders, c.files, c.refused, {}, {}};
    EXPECT_EQ(CreateFolderPath(c.path, c.separator, FakePathSize, FakeMakeFolder), c.created)
        << c.name;
    EXPECT_EQ(fake.queries, c.queries) << c.name;
    EXPECT_EQ(fake.creations, c.creations) << c.name;
  }
}

}  // namespace
