// Tests of the preferences file against what only POSIX file systems have: pipes, mode bits and
// immutable folders, links, owners and other users, bind mounts, file-size and address-space
// limits.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <utime.h>

#include "persist/file_rules.h"
#include "restricted_files.h"
#include "tests/persist/prefs_folder.h"

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST_F(PrefsFolder, APipeOfThatNameIsNotReadNorWritten) {
  ASSERT_EQ(mkfifo(PrefsPath().c_str(), 0600), 0);
  int8_t size = 2;
  EXPECT_FALSE(LoadPreferences(temp.Path(), size));
  EXPECT_EQ(size, 2);
  EXPECT_FALSE(SavePreferences(temp.Path(), 0));
}

TEST_F(PrefsFolder, ReadOnlyFileIsReadButNeverWritten) {
  const std::string original = "[General]\r\nSize = 2\r\n";
  WriteFileBytes(PrefsPath(), original);
  UnwritablePath unwritable(PrefsPath());
  if (!unwritable.Made()) {
    GTEST_SKIP() << "no way to make a file unwritable for this process";
  }
  PrefsDocument document;
  ASSERT_TRUE(OpenPrefsFile(document, PrefsPath()));
  EXPECT_FALSE(document.writable);
  SelectPrefsGroup(document, "General");
  EXPECT_EQ(ReadPrefsValue(document, "Size", ""), "2");
  WritePrefsValue(document, "Size", "0");
  EXPECT_FALSE(ClosePrefsFile(document));
  EXPECT_EQ(ReadFileBytes(PrefsPath()), original);
  int8_t size = 0;
  EXPECT_TRUE(LoadPreferences(temp.Path(), size));
  EXPECT_EQ(size, 2);
}

TEST_F(PrefsFolder, SaveOverAReadOnlyFileFailsAndKeepsIt) {
  const std::string original = "[General]\r\nSize = 2\r\n";
  WriteFileBytes(PrefsPath(), original);
  UnwritablePath unwritable(PrefsPath());
  if (!unwritable.Made()) {
    GTEST_SKIP() << "no way to make a file unwritable for this process";
  }
  EXPECT_FALSE(SavePreferences(temp.Path(), 0));
  EXPECT_EQ(ReadFileBytes(PrefsPath()), original);
}

TEST_F(PrefsFolder, SaveRefusedByAFullDiskKeepsTheOldFile) {
  const std::string original = "[General]\r\nSize = 2\r\n";
  // No room at all, and room for a part of the file.
  for (rlim_t room : {rlim_t{0}, rlim_t{20}}) {
    WriteFileBytes(PrefsPath(), original);
    ChildAnswer answer =
        RunWithFileSizeLimit(room, [this] { return SavePreferences(temp.Path(), 0); });
    EXPECT_EQ(answer, ChildAnswer::False) << room;
    EXPECT_EQ(ReadFileBytes(PrefsPath()), original) << room;
    EXPECT_EQ(NamesIn(temp.Path()), std::vector<std::string>{"Tilora.prefs"}) << room;
  }
}

struct InPlaceCase {
  rlim_t room;
  ChildAnswer answer;
  std::string content;
};

TEST_F(PrefsFolder, SaveIntoAFolderThatTakesNoNewFileWritesTheFileInPlace) {
  const std::string original = "[General]\r\nSize = 2\r\n";
  WriteFileBytes(PrefsPath(), original);
  std::filesystem::create_directory(temp.Path() + "empty");
  UnwritablePath folder(temp.Path());
  UnwritablePath emptyFolder(temp.Path() + "empty");
  if (!folder.Made() || !emptyFolder.Made()) {
    GTEST_SKIP() << "no way to make a folder take no new file for this process";
  }
  // Room enough; none; room for a part of the file: the old file stays whole unless the new one
  // is.
  const InPlaceCase cases[] = {
      {4096, ChildAnswer::True, SavedBytes(0)},
      {0, ChildAnswer::False, original},
      {20, ChildAnswer::False, original},
      {30, ChildAnswer::False, original},
  };
  for (const InPlaceCase& c : cases) {
    WriteFileBytes(PrefsPath(), original);
    EXPECT_EQ(RunWithFileSizeLimit(c.room, [this] { return SavePreferences(temp.Path(), 0); }),
              c.answer)
        << c.room;
    EXPECT_EQ(ReadFileBytes(PrefsPath()), c.content) << c.room;
  }
  EXPECT_EQ(NamesIn(temp.Path()), (std::vector<std::string>{"Tilora.prefs", "empty"}));
  // Without a file to write in place, nothing can be saved there.
  EXPECT_FALSE(SavePreferences(temp.Path() + "empty/", 0));
  EXPECT_TRUE(NamesIn(temp.Path() + "empty").empty());
}

TEST_F(PrefsFolder, SaveThroughALinkKeepsTheLink) {
  std::filesystem::create_directory(temp.Path() + "dotfiles");
  std::filesystem::create_directory(temp.Path() + "data");
  const std::string target = temp.Path() + "dotfiles/tilora.prefs";
  for (const std::string& link : {target, std::string("../dotfiles/tilora.prefs")}) {
    WriteFileBytes(target, "[General]\r\nSize = 2\r\n");
    std::filesystem::remove(temp.Path() + "data/Tilora.prefs");
    std::filesystem::create_symlink(link, temp.Path() + "data/Tilora.prefs");
    ASSERT_TRUE(SavePreferences(temp.Path() + "data/", 0)) << link;
    EXPECT_TRUE(std::filesystem::is_symlink(temp.Path() + "data/Tilora.prefs")) << link;
    EXPECT_EQ(ReadFileBytes(target), SavedBytes(0)) << link;
    EXPECT_EQ(NamesIn(temp.Path() + "data"), std::vector<std::string>{"Tilora.prefs"}) << link;
    EXPECT_EQ(NamesIn(temp.Path() + "dotfiles"), std::vector<std::string>{"tilora.prefs"}) << link;
  }
}

TEST_F(PrefsFolder, SaveThroughALinkToAMissingFileMakesTheFile) {
  const std::string target = temp.Path() + "dotfiles/tilora.prefs";
  std::filesystem::create_directory(temp.Path() + "dotfiles");
  std::filesystem::create_symlink(target, PrefsPath());
  ASSERT_TRUE(SavePreferences(temp.Path(), 0));
  EXPECT_TRUE(std::filesystem::is_symlink(PrefsPath()));
  EXPECT_EQ(ReadFileBytes(target), SavedBytes(0));
}

TEST_F(PrefsFolder, SaveKeepsTheFilesPermissions) {
  mode_t oldMask = umask(022);
  bool saved = SavePreferences(temp.Path(), 1);
  umask(oldMask);
  ASSERT_TRUE(saved);
  EXPECT_EQ(ModeOf(PrefsPath()), 0644U);
  for (mode_t mode : {mode_t{0640}, mode_t{0604}}) {
    chmod(PrefsPath().c_str(), mode);
    ASSERT_TRUE(SavePreferences(temp.Path(), 1));
    EXPECT_EQ(ModeOf(PrefsPath()), mode);
  }
}

TEST_F(PrefsFolder, SaveWithRoomEnoughSucceedsUnderTheLimit) {
  ChildAnswer answer =
      RunWithFileSizeLimit(4096, [this] { return SavePreferences(temp.Path(), 2); });
  EXPECT_EQ(answer, ChildAnswer::True);
  int8_t size = 0;
  EXPECT_TRUE(LoadPreferences(temp.Path(), size));
  EXPECT_EQ(size, 2);
}

// The address sanitizer reserves its memory up front and ends the process when an allocation
// fails, so a limit on the address space cannot show how the code meets one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSpaceLimitApplies = false;
#elif defined(__has_feature)
constexpr bool AddressSpaceLimitApplies = !__has_feature(address_sanitizer);
#else
constexpr bool AddressSpaceLimitApplies = true;
#endif

// The address space the process has mapped, in bytes.
rlim_t AddressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

// Exit code 1 when the load gave size 2, 0 when it failed, 2 when the limit could not be set.
[[noreturn]] void LoadWithSpareMemory(const std::string& folder, rlim_t spareBytes) {
  rlim_t bytes = AddressSpaceInUse() + spareBytes;
  rlimit limit{bytes, bytes};
  if (setrlimit(RLIMIT_AS, &limit) != 0) {
    _exit(2);
  }
  int8_t size = 0;
  _exit(LoadPreferences(folder, size) && size == 2 ? 1 : 0);
}

TEST_F(PrefsFolder, LoadWithoutMemoryForTheEntriesFails) {
  if (!AddressSpaceLimitApplies) {
    GTEST_SKIP() << "the address sanitizer ends the process on a failed allocation";
  }
  // Each case runs this test anew in a process of its own, whose heap holds no memory that
  // other tests freed and the load could use instead of mapping more.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Lines of one letter give the most entries the read bytes can hold: megabytes of them.
  std::string lines = "[General]\r\nSize = 2\r\n";
  while (lines.size() < PrefsReadLimit) {
    lines += "a\n";
  }
  WriteFileBytes(PrefsPath(), lines);
  EXPECT_EXIT(LoadWithSpareMemory(temp.Path(), rlim_t{512} << 10), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(LoadWithSpareMemory(temp.Path(), rlim_t{256} << 20), testing::ExitedWithCode(1), "");
}

// Users of this machine that stand for other players: one who saves, one who owns the file, and
// the group they share.
constexpr uid_t SavingUser = 1;
constexpr uid_t OwningUser = 2;
constexpr gid_t SharedGroup = 100;

struct FileOwner {
  uid_t user;
  gid_t group;
  mode_t mode;
  nlink_t links;
  bool operator==(const FileOwner&) const = default;
};

FileOwner OwnerOf(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return FileOwner{status.st_uid, status.st_gid, status.st_mode & 07777, status.st_nlink};
}

// Other users must be able to reach the files of the test's folder.
class OtherUsersFolder : public PrefsFolder {
 protected:
  void SetUp() override {
    if (geteuid() != 0) {
      GTEST_SKIP() << "only root may act as other users";
    }
    chmod(temp.Path().c_str(), 0755);
  }
  // A preferences file of the owner in a folder of the mode, owned by root and the shared group.
  std::string PlantPrefs(const std::string& folderMode, mode_t folderBits, FileOwner owner) {
    const std::string folder = temp.Path() + folderMode + "/";
    mkdir(folder.c_str(), 0700);
    chown(folder.c_str(), 0, SharedGroup);
    chmod(folder.c_str(), folderBits);
    WriteFileBytes(folder + "Tilora.prefs", SavedBytes(2));
    chown((folder + "Tilora.prefs").c_str(), owner.user, owner.group);
    chmod((folder + "Tilora.prefs").c_str(), owner.mode);
    return folder;
  }
};

struct OwnerCase {
  std::string what;
  uid_t saver;
  mode_t folderBits;
  FileOwner owner;
};

TEST_F(OtherUsersFolder, ASaveKeepsTheFilesOwnerGroupAndMode) {
  const OwnerCase cases[] = {
      {"root saves the file of another user", 0, 0755, {65534, 65534, 0600, 1}},
      {"a user saves the file of another in their shared folder",
       SavingUser,
       02775,
       {OwningUser, SharedGroup, 0664, 1}},
      // The folder lets nobody but the owner of a file take its name.
      {"a user saves the writable file of another in a sticky folder",
       SavingUser,
       01777,
       {OwningUser, SharedGroup, 0666, 1}},
  };
  int folderNumber = 0;
  for (const OwnerCase& c : cases) {
    const std::string folder = PlantPrefs(std::to_string(++folderNumber), c.folderBits, c.owner);
    EXPECT_EQ(RunAsUser(c.saver, c.saver == 0 ? 0 : SharedGroup,
                        [&] { return SavePreferences(folder, 0); }),
              ChildAnswer::True)
        << c.what;
    EXPECT_EQ(ReadFileBytes(folder + "Tilora.prefs"), SavedBytes(0)) << c.what;
    EXPECT_EQ(OwnerOf(folder + "Tilora.prefs"), c.owner) << c.what;
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"Tilora.prefs"}) << c.what;
  }
}

TEST_F(PrefsFolder, ASaveKeepsASecondNameOfTheFile) {
  WriteFileBytes(PrefsPath(), SavedBytes(2));
  const std::string second = temp.Path() + "second name";
  ASSERT_EQ(link(PrefsPath().c_str(), second.c_str()), 0);
  ASSERT_TRUE(SavePreferences(temp.Path(), 0));
  EXPECT_EQ(ReadFileBytes(PrefsPath()), SavedBytes(0));
  EXPECT_EQ(ReadFileBytes(second), SavedBytes(0));
  EXPECT_EQ(OwnerOf(PrefsPath()).links, 2U);
}

// A file with a second name is written in place; a write cut short by a file-size limit, over the
// old content (a longer file) or beyond its end (a shorter one), leaves both names the old file.
TEST_F(PrefsFolder, AShortWriteKeepsBothNamesOfTheOldFile) {
  const std::string second = temp.Path() + "second name";
  const std::string longer = SavedBytes(2) + "; kept by hand\r\n";
  const std::string shorter = "[General]\r\nSize = 2\r\n";
  for (const std::string& original : {longer, shorter}) {
    WriteFileBytes(PrefsPath(), original);
    std::filesystem::remove(second);
    ASSERT_EQ(link(PrefsPath().c_str(), second.c_str()), 0);
    EXPECT_EQ(RunWithFileSizeLimit(30, [this] { return SavePreferences(temp.Path(), 0); }),
              ChildAnswer::False);
    EXPECT_EQ(ReadFileBytes(PrefsPath()), original);
    EXPECT_EQ(ReadFileBytes(second), original);
    EXPECT_EQ(OwnerOf(PrefsPath()).links, 2U);
  }
}

TEST_F(PrefsFolder, AFileMountedOverTheNameIsWrittenInPlace) {
  const std::string mounted = temp.Path() + "mounted.prefs";
  WriteFileBytes(mounted, SavedBytes(2));
  WriteFileBytes(PrefsPath(), "");
  if (mount(mounted.c_str(), PrefsPath().c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "no bind mount for this process";
  }
  // The name cannot be renamed over while a file is mounted on it.
  const bool saved = SavePreferences(temp.Path(), 0);
  const std::string seen = ReadFileBytes(PrefsPath());
  umount2(PrefsPath().c_str(), MNT_DETACH);
  EXPECT_TRUE(saved);
  EXPECT_EQ(seen, SavedBytes(0));
  EXPECT_EQ(ReadFileBytes(mounted), SavedBytes(0));
  EXPECT_EQ(NamesIn(temp.Path()), (std::vector<std::string>{"Tilora.prefs", "mounted.prefs"}));
}

TEST_F(PrefsFolder, AFailedFirstSaveLeavesNoFile) {
  // No room at all, and room for a part of the file.
  for (rlim_t room : {rlim_t{0}, rlim_t{20}}) {
    EXPECT_EQ(RunWithFileSizeLimit(room, [this] { return SavePreferences(temp.Path(), 0); }),
              ChildAnswer::False)
        << room;
    EXPECT_TRUE(NamesIn(temp.Path()).empty()) << room;
  }
}

// Makes the file look last changed that many seconds ago.
void AgeFile(const std::string& path, time_t seconds) {
  const time_t then = time(nullptr) - seconds;
  const utimbuf times{then, then};
  utime(path.c_str(), &times);
}

TEST_F(PrefsFolder, ASaveRemovesTheNewFilesThatKilledSavesLeft) {
  const std::string oldLeftover = "Tilora.prefs.saving-AbC123";
  const std::string freshLeftover = "Tilora.prefs.saving-XyZ789";
  // Dated in the future, as after the clock was set back: far, and near.
  const std::string laterLeftover = "Tilora.prefs.saving-FuT001";
  const std::string nearLeftover = "Tilora.prefs.saving-FuT002";
  const std::string backup = "Tilora.prefs.backup";
  for (const std::string& name :
       {oldLeftover, freshLeftover, laterLeftover, nearLeftover, backup}) {
    WriteFileBytes(temp.Path() + name, SavedBytes(1));
  }
  AgeFile(temp.Path() + oldLeftover, LeftoverSeconds + 60);
  AgeFile(temp.Path() + laterLeftover, -(LeftoverSeconds + 60));
  AgeFile(temp.Path() + nearLeftover, -60);
  AgeFile(temp.Path() + backup, LeftoverSeconds + 60);
  ASSERT_TRUE(SavePreferences(temp.Path(), 0));
  EXPECT_EQ(NamesIn(temp.Path()),
            (std::vector<std::string>{"Tilora.prefs", backup, nearLeftover, freshLeftover}));
}

}  // namespace
