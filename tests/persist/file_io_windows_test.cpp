// Tests of the game's files against what Windows has: share modes of files that other programs
// hold open, devices and pipes at a file's name, symbolic links, file attributes, and names in any
// letters.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "persist/bmp_file.h"
#include "persist/file_rules.h"
#include "persist/preferences.h"
#include "tests/persist/gradient_picture.h"
#include "tests/persist/prefs_folder.h"

namespace {

// These tests run the game's preference and screenshot calls on real files in a temporary folder,
// after putting the file into a state that Windows treats specially. Small helpers set up that
// state: handles with a chosen share mode, a live pipe, links, second names and shifted dates. A
// test then saves, loads or writes a picture and compares the bytes, the attributes and the names
// in the folder with what is expected. Where a state depends on the system, the test looks whether
// it really came about and skips itself otherwise.
const std::string Original = "[General]\r\nSize = 2\r\n";

// A handle that another program would hold on the file: opened with that access and share mode.
class HeldFile {
 public:
  // OPEN_EXISTING never creates the file, so a missing file and a refused share mode both end in
  // INVALID_HANDLE_VALUE. The constructor does not report this; callers have to ask Held().
  HeldFile(const std::string& path, DWORD access, DWORD share)
      : handle_(CreateFileW(WideFromUtf8(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      CloseHandle(handle_);
    }
  }
  // A copy would close the same handle a second time, when its number may already belong to
  // another file.
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// The temporary HeldFile is destroyed before the function returns, so the probe leaves no handle
// that could disturb the next open.
bool OpensWith(const std::string& path, DWORD access, DWORD share) {
  return HeldFile(path, access, share).Held();
}

// A probe with this mode refuses nothing to others, so its own share mode is never the reason when
// the open fails.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// read and writable are separate because a file may open for reading only; such a document counts
// as opened, but a save must fail.
struct HolderCase {
  std::string what;
  DWORD access;
  DWORD share;
  bool read;      // the game reads the size
  bool writable;  // and may write the file back
  bool saved;     // SavePreferences succeeds
};

TEST_F(PrefsFolder, AFileThatAnotherProgramHoldsIsOpenedAsItsShareModeAllows) {
  // Windows checks sharing both ways: the new access must be allowed by the holder's share mode,
  // and the holder's access by the newcomer's. In the second case the holder shares writing but
  // has write access itself, which the game's writable handle does not tolerate, so only reading
  // is left.
  const HolderCase cases[] = {
      {"a reader that shares reading", GENERIC_READ, FILE_SHARE_READ, true, false, false},
      {"a writer that shares reading and writing", GENERIC_READ | GENERIC_WRITE,
       FILE_SHARE_READ | FILE_SHARE_WRITE, true, false, false},
      {"a reader that shares nothing", GENERIC_READ, 0, false, false, false},
      // The file cannot be renamed over while it is open: the save writes it in place.
      {"a reader that shares everything", GENERIC_READ, ShareAll, true, true, true},
  };
  for (const HolderCase& c : cases) {
    // Written again in each round, because a case that saves leaves other bytes behind.
    WriteFileBytes(PrefsPath(), Original);
    {
      // The inner block ends the hold before the file is read back below. The holder that shares
      // nothing would otherwise make that check fail too.
      HeldFile holder(PrefsPath(), c.access, c.share);
      ASSERT_TRUE(holder.Held()) << c.what;
      PrefsDocument document;
      EXPECT_EQ(OpenPrefsFile(document, PrefsPath()), c.read) << c.what;
      EXPECT_EQ(document.writable, c.writable) << c.what;
      // Closed before the load and the save, so that this document's own handle is not one more
      // holder that they run into.
      ClosePrefsFile(document);
      // Starts at 0 while the file says 2: a 2 afterwards can only come from the file, and a 0
      // shows that a failed load left the value alone.
      int8_t size = 0;
      EXPECT_EQ(LoadPreferences(temp.Path(), size), c.read) << c.what;
      EXPECT_EQ(size, c.read ? 2 : 0) << c.what;
      EXPECT_EQ(SavePreferences(temp.Path(), 0), c.saved) << c.what;
    }
    EXPECT_EQ(ReadFileBytes(PrefsPath()), c.saved ? SavedBytes(0) : Original) << c.what;
    // Checked for refused saves as well: a new file begun beside the old one must not stay behind.
    EXPECT_EQ(NamesIn(temp.Path()), std::vector<std::string>{"Tilora.prefs"}) << c.what;
  }
}

TEST_F(PrefsFolder, OtherProgramsMayReadButNotWriteTheFileWhileTheGameHoldsIt) {
  WriteFileBytes(PrefsPath(), Original);
  // Opening comes first, on the file written above; the second round calls CreatePrefsFile on the
  // name that is still there. Both ways must give a handle with the same share mode.
  for (const bool create : {false, true}) {
    PrefsDocument document;
    ASSERT_TRUE(create ? CreatePrefsFile(document, PrefsPath())
                       : OpenPrefsFile(document, PrefsPath()));
    // The probes share writing too, since the game's handle may have write access and would
    // otherwise clash with the probe's share mode instead of its access.
    EXPECT_TRUE(OpensWith(PrefsPath(), GENERIC_READ, ShareAll)) << create;
    EXPECT_FALSE(OpensWith(PrefsPath(), GENERIC_WRITE, ShareAll)) << create;
    EXPECT_TRUE(ClosePrefsFile(document));
  }
}

TEST_F(PrefsFolder, ASaveLeavesTheFileAloneAndNothingBeside) {
  // The test writes no file of its own before the first save, while the second save finds the file
  // of the first.
  for (int8_t size : {int8_t{2}, int8_t{0}}) {
    ASSERT_TRUE(SavePreferences(temp.Path(), size));
    EXPECT_EQ(ReadFileBytes(PrefsPath()), SavedBytes(size));
    EXPECT_EQ(NamesIn(temp.Path()), std::vector<std::string>{"Tilora.prefs"});
  }
}

// Letters of several scripts, one outside the 16-bit range (a surrogate pair).
const std::string ForeignFolder = "Árvíztűrő 遊戲 🎲\\";

TEST_F(PrefsFolder, AFolderNamedInAnyLettersHoldsTheGamesFiles) {
  // ForeignFolder ends in a backslash, so file names can be appended directly, as with
  // temp.Path().
  const std::string folder = temp.Path() + ForeignFolder;
  ASSERT_TRUE(CreateDirectoryW(WideFromUtf8(folder).c_str(), nullptr));
  ASSERT_TRUE(SavePreferences(folder, 2));
  EXPECT_EQ(ReadFileBytes(folder + "Tilora.prefs"), SavedBytes(2));
  int8_t size = 0;
  EXPECT_TRUE(LoadPreferences(folder, size));
  EXPECT_EQ(size, 2);
  ASSERT_TRUE(WriteBmpFile(folder + "Tilora képernyő.bmp", GradientPicture(4, 2)));
  // Four pixels of three bytes make 12 bytes a row, already a multiple of four and thus without
  // padding; two rows give 24 bytes after the header.
  EXPECT_EQ(ReadFileBytes(folder + "Tilora képernyő.bmp").size(), BmpHeaderSize + 2U * 12);
  // The names are expected in byte order: the space after "Tilora" sorts before the dot.
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"Tilora képernyő.bmp", "Tilora.prefs"}));
}

TEST_F(PrefsFolder, ASaveKeepsTheFileHidden) {
  WriteFileBytes(PrefsPath(), Original);
  SetFileAttributesW(WideFromUtf8(PrefsPath()).c_str(), FILE_ATTRIBUTE_HIDDEN);
  // Read back before the save, so that a file system without the attribute leads to a skip and not
  // to a failure blamed on the save.
  if ((AttributesOf(PrefsPath()) & FILE_ATTRIBUTE_HIDDEN) == 0) {
    GTEST_SKIP() << "the file system keeps no hidden attribute here";
  }
  ASSERT_TRUE(SavePreferences(temp.Path(), 0));
  EXPECT_EQ(ReadFileBytes(PrefsPath()), SavedBytes(0));
  EXPECT_NE(AttributesOf(PrefsPath()) & FILE_ATTRIBUTE_HIDDEN, 0U);
}

TEST_F(PrefsFolder, AReadOnlyFileIsReadButNeverWritten) {
  WriteFileBytes(PrefsPath(), Original);
  SetFileAttributesW(WideFromUtf8(PrefsPath()).c_str(), FILE_ATTRIBUTE_READONLY);
  // Asks for write access with everything shared and nobody else holding the file, so a refusal
  // can only come from the attribute.
  const bool bound = !OpensWith(PrefsPath(), GENERIC_WRITE, ShareAll);
  if (!bound) {
    SetFileAttributesW(WideFromUtf8(PrefsPath()).c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "the read-only attribute does not bind this process (wine run by root)";
  }
  PrefsDocument document;
  ASSERT_TRUE(OpenPrefsFile(document, PrefsPath()));
  EXPECT_FALSE(document.writable);
  ClosePrefsFile(document);
  EXPECT_FALSE(SavePreferences(temp.Path(), 0));
  EXPECT_EQ(ReadFileBytes(PrefsPath()), Original);
  // Windows normally refuses to delete a read-only file, so the attribute is taken off again
  // before the test ends.
  SetFileAttributesW(WideFromUtf8(PrefsPath()).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A named pipe of this process, whose server end waits for a client.
class PipeName {
 public:
  // The process id keeps test runs that go on at the same time from sharing a pipe. PIPE_NOWAIT
  // keeps calls on the server end from blocking.
  PipeName()
      : name_("\\\\.\\pipe\\tilora-test-" + std::to_string(GetCurrentProcessId())),
        server_(CreateNamedPipeW(WideFromUtf8(name_).c_str(), PIPE_ACCESS_DUPLEX,
                                 PIPE_TYPE_BYTE | PIPE_NOWAIT, PIPE_UNLIMITED_INSTANCES, 4096, 4096,
                                 0, nullptr)) {}
  ~PipeName() {
    if (server_ != INVALID_HANDLE_VALUE) {
      CloseHandle(server_);
    }
  }
  PipeName(const PipeName&) = delete;
  PipeName& operator=(const PipeName&) = delete;

  bool Made() const { return server_ != INVALID_HANDLE_VALUE; }
  const std::string& Name() const { return name_; }

 private:
  // Must stay declared before server_: members are initialized in this order, and the pipe is
  // created from name_.
  std::string name_;
  HANDLE server_;
};

TEST(GameFiles, ADeviceOrAPipeIsNoFileOfTheGame) {
  PipeName pipe;
  // Without a live pipe the calls below would fail merely because the name is missing, which would
  // prove nothing.
  ASSERT_TRUE(pipe.Made());
  // NUL can be opened and accepts writes on Windows, so the refusal has to come from looking at
  // what the name stands for.
  for (const std::string& name : {std::string("NUL"), pipe.Name()}) {
    PrefsDocument document;
    EXPECT_FALSE(OpenPrefsFile(document, name)) << name;
    EXPECT_FALSE(CreatePrefsFile(document, name)) << name;
    EXPECT_FALSE(WriteBmpFile(name, GradientPicture(4, 2))) << name;
  }
}

TEST(GameFiles, AScreenshotNameInUseAndLockedIsLeftAlone) {
  TempFolder temp;
  const std::string path = temp.Path() + "shot.bmp";
  WriteFileBytes(path, "kept");
  {
    // Sharing only reading forbids others to write, delete or rename over the file, so the picture
    // can neither replace it nor go into it.
    HeldFile holder(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(holder.Held());
    EXPECT_FALSE(WriteBmpFile(path, GradientPicture(4, 2)));
  }
  EXPECT_EQ(ReadFileBytes(path), "kept");
}

// A symbolic link to target; false when the system made none (wine, for one, only says it did).
bool MakeLink(const std::string& link, const std::string& target) {
  // The result is not used, since it may claim a link that is not there; the attributes read
  // afterwards decide. The flag lets systems in developer mode make links without administrator
  // rights.
  CreateSymbolicLinkW(WideFromUtf8(link).c_str(), WideFromUtf8(target).c_str(),
                      SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  const DWORD attributes = AttributesOf(link);
  // INVALID_FILE_ATTRIBUTES has all bits set, so the test of the reparse bit alone would take a
  // missing name for a link.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

TEST(GameFiles, AScreenshotIsNeverWrittenThroughALink) {
  TempFolder temp;
  const std::string outside = temp.Path() + "outside";
  WriteFileBytes(outside, "kept");
  // The first target exists and must keep its content; the second does not exist and must not be
  // created through the link.
  const std::string links[] = {outside, temp.Path() + "nowhere"};
  for (const std::string& target : links) {
    const std::string link = temp.Path() + "Tilora link.bmp";
    // Removes the link of the round before, not its target. In the first round there is nothing to
    // delete and the failure does not matter.
    DeleteFileW(WideFromUtf8(link).c_str());
    if (!MakeLink(link, target)) {
      GTEST_SKIP() << "the system makes no symbolic links here";
    }
    EXPECT_FALSE(WriteBmpFile(link, GradientPicture(4, 2))) << target;
    EXPECT_NE(AttributesOf(link) & FILE_ATTRIBUTE_REPARSE_POINT, 0U) << target;
  }
  EXPECT_EQ(ReadFileBytes(outside), "kept");
  EXPECT_EQ(AttributesOf(temp.Path() + "nowhere"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(PrefsFolder, ASaveThroughALinkKeepsTheLink) {
  const std::string target = temp.Path() + "elsewhere.prefs";
  WriteFileBytes(target, Original);
  if (!MakeLink(PrefsPath(), target)) {
    GTEST_SKIP() << "the system makes no symbolic links here";
  }
  // Unlike a screenshot, a save follows the link: the new bytes arrive in the target and the name
  // stays a link.
  ASSERT_TRUE(SavePreferences(temp.Path(), 0));
  EXPECT_NE(AttributesOf(PrefsPath()) & FILE_ATTRIBUTE_REPARSE_POINT, 0U);
  EXPECT_EQ(ReadFileBytes(target), SavedBytes(0));
  EXPECT_EQ(NamesIn(temp.Path()), (std::vector<std::string>{"Tilora.prefs", "elsewhere.prefs"}));
}

// A second name of the file; false when the file system keeps none.
bool MakeSecondName(const std::string& name, const std::string& existing) {
  return CreateHardLinkW(WideFromUtf8(name).c_str(), WideFromUtf8(existing).c_str(), nullptr) !=
         FALSE;
}

TEST_F(PrefsFolder, ASaveKeepsASecondNameOfTheFile) {
  WriteFileBytes(PrefsPath(), Original);
  const std::string second = temp.Path() + "second name";
  if (!MakeSecondName(second, PrefsPath())) {
    GTEST_SKIP() << "the file system keeps no second name of a file here";
  }
  ASSERT_TRUE(SavePreferences(temp.Path(), 0));
  EXPECT_EQ(ReadFileBytes(PrefsPath()), SavedBytes(0));
  // Both names show the new bytes only if the file itself was written. A new file renamed over one
  // name would leave the old content under the other.
  EXPECT_EQ(ReadFileBytes(second), SavedBytes(0));
}

TEST(GameFiles, AScreenshotReplacesAFileOfThatNameWithoutWritingThroughIt) {
  TempFolder temp;
  const std::string path = temp.Path() + "shot.bmp";
  const std::string other = temp.Path() + "other name";
  WriteFileBytes(other, "kept");
  if (!MakeSecondName(path, other)) {
    GTEST_SKIP() << "the file system keeps no second name of a file here";
  }
  ASSERT_TRUE(WriteBmpFile(path, GradientPicture(4, 2)));
  // Here the opposite of the save is wanted: the name gets a new file, and the old file lives on
  // unchanged under its other name.
  EXPECT_EQ(ReadFileBytes(other), "kept");
  EXPECT_EQ(ReadFileBytes(path).size(), BmpHeaderSize + 2U * 12);
}

// Makes the file look last changed that many seconds ago.
void AgeFile(const std::string& path, int64_t seconds) {
  // The right to write attributes is all that SetFileTime needs.
  HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  // The two halves go into one 64-bit number because a FILETIME is not meant for arithmetic
  // itself.
  ULARGE_INTEGER steps{};
  steps.LowPart = now.dwLowDateTime;
  steps.HighPart = now.dwHighDateTime;
  // File times count steps of 100 nanoseconds, 10000000 to a second, so 60 seconds are 600000000
  // steps. A negative count wraps around in the cast and the subtraction then adds: -60 dates the
  // file a minute ahead.
  steps.QuadPart -= static_cast<ULONGLONG>(seconds) * 10000000;
  const FILETIME then{steps.LowPart, steps.HighPart};
  SetFileTime(handle, nullptr, nullptr, &then);
  CloseHandle(handle);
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
    WriteFileBytes(temp.Path() + name, Original);
  }
  // The 60 seconds beyond the limit keep the result clear of the boundary, as the real clock runs
  // on during the test. freshLeftover is not dated at all and so counts as just written.
  AgeFile(temp.Path() + oldLeftover, LeftoverSeconds + 60);
  AgeFile(temp.Path() + laterLeftover, -(LeftoverSeconds + 60));
  AgeFile(temp.Path() + nearLeftover, -60);
  // As old as the first leftover, so only its name, which lacks the ".saving-" mark, can keep it.
  AgeFile(temp.Path() + backup, LeftoverSeconds + 60);
  ASSERT_TRUE(SavePreferences(temp.Path(), 0));
  EXPECT_EQ(NamesIn(temp.Path()),
            (std::vector<std::string>{"Tilora.prefs", backup, nearLeftover, freshLeftover}));
}

}  // namespace
