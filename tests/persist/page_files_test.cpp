// Tests of the page files, the game's files on the web page, over a stand-in for the page's byte
// store: the entries the page keeps, the files served beside it, and the downloads it offers, each
// call noted, so that what reaches the page is checked byte for byte.
#include "persist/page_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "persist/data_folder.h"
#include "persist/folder_rules.h"

namespace {

// The defaulted comparison lets a test check the whole list of downloads at once, so an extra or
// doubled offer fails it too.
struct Download {
  std::string name;
  std::string type;
  std::string bytes;
  bool operator==(const Download&) const = default;
};

// The page: its storage, the served files, and every call made of it.
struct FakePage {
  std::map<std::string, std::string> entries;
  std::map<std::string, std::string> served;
  // Makes stores fail while reads and forgets go on working, as a test may set it after the page
  // already holds entries.
  bool storageFull = false;
  std::vector<std::string> reads;
  std::vector<std::string> stores;
  std::vector<std::string> forgets;
  std::vector<Download> downloads;
};

FakePage page;

// A key is noted even when the page has no such entry, so the tests can count fruitless lookups.
// On a miss the caller's bytes stay untouched.
bool FakeReadEntry(const std::string& key, std::string& bytes) {
  page.reads.push_back(key);
  auto found = page.entries.find(key);
  if (found == page.entries.end()) {
    return false;
  }
  bytes = found->second;
  return true;
}

// A refused store is not noted, so stores lists just the writes that reached the entries.
bool FakeStoreEntry(const std::string& key, std::string_view bytes) {
  if (page.storageFull) {
    return false;
  }
  page.stores.push_back(key);
  page.entries[key] = std::string(bytes);
  return true;
}

void FakeForgetEntry(const std::string& key) {
  page.forgets.push_back(key);
  page.entries.erase(key);
}

// Served names are not noted in reads, which lets a test prove that a name under "/site/" never
// went to the page's storage.
bool FakeReadServedFile(const std::string& name, std::string& bytes) {
  auto found = page.served.find(name);
  if (found == page.served.end()) {
    return false;
  }
  bytes = found->second;
  return true;
}

void FakeOfferDownload(const std::string& name, std::string_view type, std::string_view bytes) {
  page.downloads.push_back({name, std::string(type), std::string(bytes)});
}

// The folders and names the game uses on the page (data_folder_web.cpp, startup, preferences).
const std::string UserFolder = "/storage/fernwick game studio/Tilora/";
const std::string Prefs = UserFolder + "Tilora.prefs";
// The key is the path without its leading "/storage/"; in the same way "/site/Tilora.prefs" is
// asked of the served files as "Tilora.prefs".
const std::string PrefsKey = "fernwick game studio/Tilora/Tilora.prefs";
const std::string ServedPrefs = "/site/Tilora.prefs";
// Bytes as the page before this one kept them, one character a byte: the byte-order mark, a
// player's Latin-1 comment, a NUL and CR LF line ends.
const std::string KeptPrefs =
    std::string("\xEF\xBB\xBF\r\n; M\xE9ret\r\n[General]\r\nSize = 2\r\n") + std::string(1, '\0') +
    "\r\n";
// At 48 bytes this is longer than the 38 of KeptPrefs, and it differs in content, so a mix of the
// two cannot pass for either.
const std::string NewPrefs = "\xEF\xBB\xBF\r\n; Tilora Preferences\r\n[General]\r\nSize = 0\r\n";

class PageFiles : public ::testing::Test {
 protected:
  // Clears both sides, the page's entries and what the run remembers of them. Tests that loop over
  // cases call it again by hand, since the framework runs it just once for a test.
  void SetUp() override {
    page = FakePage{};
    ForgetPageFiles();
  }

  // The user folder made as start-up makes it.
  static void MakeUserFolder() {
    // An ASSERT leaves only this function when it fails; the calling test records the failure and
    // runs on.
    ASSERT_TRUE(CreateFolderPath(UserFolder, '/', PagePathSize, MakePageFolder));
  }

  static std::string ContentOf(const std::string& path) {
    // The checks here are EXPECTs because an ASSERT cannot be used in a function that returns a
    // value.
    FileHandle file = OpenExistingPageFile(path, FileAccess::ReadOnly);
    std::string content;
    EXPECT_NE(file, NoFile) << path;
    EXPECT_TRUE(ReadPageFileStart(file, 1 << 20, content));
    EXPECT_TRUE(ClosePageFile(file));
    return content;
  }

  // The preferences written anew as the game saves them: the file opened for saving, its content
  // replaced.
  static bool SavePrefs(const std::string& path, const std::string& bytes) {
    // The call demands this out parameter; whether the file was new does not matter to a save.
    bool created = false;
    FileHandle file = OpenPageFileForSaving(path, created);
    return file != NoFile && ReplaceFileContentWith(PageFileCalls, file, path, bytes);
  }
};

}  // namespace

// It stands outside the unnamed namespace, since a name inside could not be linked to from another
// source file. No test hands it over, yet the page file calls reach the fakes through it. The
// functions must stand in the order of the struct's members.
const PageByteStore PageStore = {FakeReadEntry, FakeStoreEntry, FakeForgetEntry, FakeReadServedFile,
                                 FakeOfferDownload};

// "/storage", "/site" and "/" exist without being made, while folders below them must be made in
// the run, parent first. A folder is found with or without its final separator: the walk makes it
// without one and the query here has one.
TEST_F(PageFiles, TheUserFolderIsMadeInTheRunAndTheRootFoldersAreAlwaysThere) {
  EXPECT_EQ(PagePathSize("/storage/"), FolderPathSize);
  EXPECT_EQ(PagePathSize("/site/"), FolderPathSize);
  EXPECT_EQ(PagePathSize("/"), FolderPathSize);
  EXPECT_EQ(PagePathSize(UserFolder), MissingPathSize);
  EXPECT_FALSE(MakePageFolder(UserFolder + "deeper")) << "a folder in a missing folder";
  MakeUserFolder();
  EXPECT_EQ(PagePathSize(UserFolder), FolderPathSize);
  EXPECT_FALSE(MakePageFolder("/storage/fernwick game studio")) << "a folder made twice";
  EXPECT_EQ(PagePathSize(""), MissingPathSize);
}

TEST_F(PageFiles, PrefsKeptByTheEarlierPageAreReadByteForByte) {
  page.entries[PrefsKey] = KeptPrefs;
  page.entries["another page's entry"] = "left alone";
  MakeUserFolder();
  EXPECT_EQ(PagePathSize(Prefs), static_cast<int64_t>(KeptPrefs.size()));
  EXPECT_EQ(ContentOf(Prefs), KeptPrefs);
  // Opening for writing is not enough to cause a store; the close writes to the page only after a
  // change.
  FileHandle file = OpenExistingPageFile(Prefs, FileAccess::ReadWrite);
  ASSERT_NE(file, NoFile);
  EXPECT_TRUE(ClosePageFile(file));
  EXPECT_TRUE(page.stores.empty()) << "a file only read was stored";
  EXPECT_TRUE(page.forgets.empty());
  EXPECT_EQ(page.entries.size(), 2U);
}

// Both answers are remembered, a found file and a missing one, so the repeated calls below add
// nothing to reads. An entry put into the page after its name was asked for would therefore not be
// seen in the same run.
TEST_F(PageFiles, EachNameIsAskedOfThePageOnceARun) {
  page.entries[PrefsKey] = KeptPrefs;
  MakeUserFolder();
  ContentOf(Prefs);
  ContentOf(Prefs);
  EXPECT_EQ(PagePathSize(UserFolder + "Missing.prefs"), MissingPathSize);
  EXPECT_EQ(PagePathSize(UserFolder + "Missing.prefs"), MissingPathSize);
  // The folders' names too, as a file of such a name would stand in the folder's way.
  const std::vector<std::string> asked = {"fernwick game studio", "fernwick game studio/Tilora",
                                          PrefsKey, "fernwick game studio/Tilora/Missing.prefs"};
  EXPECT_EQ(page.reads, asked);
}

TEST_F(PageFiles, AFileIsFoundOnlyInAFolderMadeInTheRun) {
  page.entries[PrefsKey] = KeptPrefs;
  EXPECT_EQ(OpenExistingPageFile(Prefs, FileAccess::ReadOnly), NoFile);
  // Starts as true so that the false below proves that the failed call set it.
  bool created = true;
  EXPECT_EQ(OpenPageFileForSaving(Prefs, created), NoFile);
  EXPECT_FALSE(created);
}

// The save goes through a new file whose name begins with ".saving-" and which then takes the
// place of the old one. That file must live in the run alone: the page sees one read and one
// store, both under the key of the preferences.
TEST_F(PageFiles, ASaveStoresTheWholeFileOnceUnderItsKeyAndNothingElse) {
  struct SaveCase {
    const char* name;
    bool kept;  // the page kept preferences before the save
  };
  for (const SaveCase& c : {SaveCase{"the first save", false}, SaveCase{"a later save", true}}) {
    SetUp();
    if (c.kept) {
      page.entries[PrefsKey] = KeptPrefs;
    }
    MakeUserFolder();
    // Drops the lookups of the folder names that making the user folder caused, so that the list
    // below holds those of the save alone.
    page.reads.clear();
    EXPECT_TRUE(SavePrefs(Prefs, NewPrefs)) << c.name;
    EXPECT_EQ(page.stores, std::vector<std::string>{PrefsKey}) << c.name;
    // Indexing a missing key would add an empty entry, so a save that stored nothing fails this
    // comparison and not the count after it.
    EXPECT_EQ(page.entries[PrefsKey], NewPrefs) << c.name;
    EXPECT_EQ(page.entries.size(), 1U) << c.name;
    EXPECT_TRUE(page.forgets.empty()) << c.name << ": the save's new file was forgotten";
    EXPECT_EQ(page.reads, std::vector<std::string>{PrefsKey})
        << c.name << ": the save's new file was looked for in the page's storage";
    EXPECT_EQ(ContentOf(Prefs), NewPrefs) << c.name;
    EXPECT_TRUE(PageFileCalls.filesBeginningWith(Prefs + ".saving-").empty())
        << c.name << ": the save's new file was left";
  }
}

TEST_F(PageFiles, AFullStorageFailsTheSaveAndKeepsWhatItHad) {
  page.entries[PrefsKey] = KeptPrefs;
  MakeUserFolder();
  // Set after the folder is made and before the save, so the failure comes from storing the new
  // content and has to be undone in the run as well as on the page.
  page.storageFull = true;
  EXPECT_FALSE(SavePrefs(Prefs, NewPrefs));
  EXPECT_EQ(page.entries[PrefsKey], KeptPrefs);
  EXPECT_EQ(ContentOf(Prefs), KeptPrefs) << "the run reads what the page's storage kept";
  EXPECT_TRUE(PageFileCalls.filesBeginningWith(Prefs + ".saving-").empty());
}

// A write changes the bytes in the run and reports all 48 as written; the page is asked at the
// close, so that is where a full storage shows. The file was new in this run, and after the failed
// close it is missing again.
TEST_F(PageFiles, AFullStorageFailsTheCloseOfAFileWrittenInPlace) {
  MakeUserFolder();
  page.storageFull = true;
  bool created = false;
  FileHandle file = OpenPageFileForSaving(Prefs, created);
  ASSERT_NE(file, NoFile);
  EXPECT_TRUE(created);
  EXPECT_EQ(PageFileCalls.writeAt(file, 0, NewPrefs), static_cast<int64_t>(NewPrefs.size()));
  EXPECT_FALSE(ClosePageFile(file));
  EXPECT_TRUE(page.entries.empty());
  EXPECT_EQ(PagePathSize(Prefs), MissingPathSize);
}

TEST_F(PageFiles, ARenameStoresTheNewNameBeforeItForgetsTheOld) {
  MakeUserFolder();
  const std::string other = UserFolder + "Other.prefs";
  // The entry can still be added here because making the folders asks for their own names and not
  // for this one.
  page.entries[PrefsKey] = KeptPrefs;
  page.storageFull = true;
  // The failed store must come before any forgetting: had the old entry gone first, the content
  // would now be lost under both names.
  EXPECT_FALSE(PageFileCalls.rename(Prefs, other));
  EXPECT_EQ(page.entries[PrefsKey], KeptPrefs);
  EXPECT_EQ(PagePathSize(other), MissingPathSize);
  page.storageFull = false;
  EXPECT_TRUE(PageFileCalls.rename(Prefs, other));
  EXPECT_EQ(
      page.entries,
      (std::map<std::string, std::string>{{"fernwick game studio/Tilora/Other.prefs", KeptPrefs}}));
  EXPECT_EQ(PagePathSize(Prefs), MissingPathSize);
  EXPECT_EQ(ContentOf(other), KeptPrefs);
}

TEST_F(PageFiles, ARemovedFileIsForgottenByThePage) {
  page.entries[PrefsKey] = KeptPrefs;
  MakeUserFolder();
  FileHandle file = OpenExistingPageFile(Prefs, FileAccess::ReadWrite);
  EXPECT_TRUE(RemovePageFile(Prefs));
  EXPECT_TRUE(page.entries.empty());
  EXPECT_EQ(PagePathSize(Prefs), MissingPathSize);
  // A file open when it was removed is still read through its handle, and is gone with it.
  std::string content;
  EXPECT_TRUE(ReadPageFileStart(file, 100, content));
  // The limit of 100 is above the 38 bytes of the file, so the whole content is expected.
  EXPECT_EQ(content, KeptPrefs.substr(0, 100));
  // The write is accepted through the open handle, but the close that follows must not store it,
  // or the removed file would come back on the page.
  EXPECT_EQ(PageFileCalls.writeAt(file, 0, "x"), 1);
  EXPECT_TRUE(ClosePageFile(file));
  EXPECT_TRUE(page.stores.empty());
  EXPECT_FALSE(RemovePageFile(Prefs));
}

TEST_F(PageFiles, TheServedPrefsAreReadOnlyAndNeverStored) {
  page.served["Tilora.prefs"] = KeptPrefs;
  EXPECT_EQ(ContentOf(ServedPrefs), KeptPrefs);
  EXPECT_EQ(OpenExistingPageFile(ServedPrefs, FileAccess::ReadWrite), NoFile);
  bool created = true;
  EXPECT_EQ(OpenPageFileForSaving(ServedPrefs, created), NoFile);
  EXPECT_FALSE(created);
  EXPECT_EQ(PageFileCalls.kindOfName(ServedPrefs), NameKind::ReadOnlyFile);
  // Writing anew must fail too, and not merely opening: a new file renamed over the served name
  // would otherwise hide it for the rest of the run.
  EXPECT_FALSE(WriteFileAnewWith(PageFileCalls, ServedPrefs, ServedPrefs, {NewPrefs}));
  EXPECT_EQ(ContentOf(ServedPrefs), KeptPrefs);
  EXPECT_EQ(PagePathSize("/site/Other.prefs"), MissingPathSize);
  EXPECT_TRUE(page.reads.empty()) << "a served name was looked for in the page's storage";
  EXPECT_TRUE(page.stores.empty());
}

TEST_F(PageFiles, AScreenshotIsOfferedOnceWholeAndLeavesNothing) {
  struct ShotCase {
    const char* name;
    std::string folder;
  };
  const std::string shot = "Tilora 31-12-2026 14-07-09.bmp";
  const std::string header = "BM header ";
  // The header and the pixels are passed as two parts, 10 and 70000 bytes, and must arrive as one
  // download of 70010.
  const std::string pixels(70000, '\x7F');
  // The second case shows that a picture can be written in "/site/" too, although the served
  // preferences there refuse every write.
  for (const ShotCase& c : {ShotCase{"in the user folder", UserFolder},
                            ShotCase{"in the program's folder", std::string(PageSiteFolder)}}) {
    SetUp();
    MakeUserFolder();
    page.reads.clear();
    EXPECT_TRUE(WriteFileAnewWith(PageFileCalls, c.folder + shot, c.folder + "Tilora.bmp",
                                  {header, pixels}))
        << c.name;
    EXPECT_EQ(page.downloads, (std::vector<Download>{{shot, "image/bmp", header + pixels}}))
        << c.name;
    EXPECT_TRUE(page.entries.empty()) << c.name;
    EXPECT_TRUE(page.reads.empty()) << c.name << ": a screenshot was looked for on the page";
    EXPECT_EQ(PagePathSize(c.folder + shot), MissingPathSize) << c.name;
    // The stem "Tilora" covers the screenshot's name as well as "Tilora.bmp", so a new file left
    // under either would be listed.
    EXPECT_TRUE(PageFileCalls.filesBeginningWith(c.folder + "Tilora").empty()) << c.name;
  }
}

TEST_F(PageFiles, AFileNamedAsAScreenshotIsOfferedWhenClosedAfterWriting) {
  // The capital extension shows that the case of the letters does not matter and that the offered
  // name keeps it.
  const std::string shot = UserFolder + "Picture.BMP";
  MakeUserFolder();
  bool created = false;
  FileHandle file = OpenPageFileForSaving(shot, created);
  EXPECT_TRUE(ClosePageFile(file));
  EXPECT_TRUE(page.downloads.empty()) << "a file closed without writing was offered";
  file = OpenPageFileForSaving(shot, created);
  EXPECT_EQ(PageFileCalls.writeAt(file, 0, "pixels"), 6);
  EXPECT_TRUE(ClosePageFile(file));
  EXPECT_EQ(page.downloads, (std::vector<Download>{{"Picture.BMP", "image/bmp", "pixels"}}));
  EXPECT_TRUE(page.entries.empty());
}

TEST_F(PageFiles, WritesAndCutsWorkOnTheBytesAsOnADisk) {
  MakeUserFolder();
  const std::string name = UserFolder + "Scratch";
  FileHandle file = NoFile;
  ASSERT_EQ(PageFileCalls.createNew(name, file), NewFileResult::Created);
  EXPECT_TRUE(PageFileCalls.close(file));
  EXPECT_EQ(PageFileCalls.createNew(name, file), NewFileResult::NameTaken);
  EXPECT_EQ(PageFileCalls.createNew(UserFolder + "none/x", file), NewFileResult::Refused);
  // Without its last character, the separator, the path reads as a file name that the folder
  // already holds.
  EXPECT_EQ(PageFileCalls.createNew(UserFolder.substr(0, UserFolder.size() - 1), file),
            NewFileResult::NameTaken)
      << "a folder's name";
  file = PageFileCalls.openExisting(name);
  // Writing at 4 in an empty file leaves a gap of four zero bytes. The next write fills the first
  // two, so bytes 2 and 3 stay zero and the file is 8 bytes long.
  EXPECT_EQ(PageFileCalls.writeAt(file, 4, "tail"), 4);
  EXPECT_EQ(PageFileCalls.writeAt(file, 0, "ab"), 2);
  std::string content;
  EXPECT_TRUE(PageFileCalls.readStart(file, 100, content));
  EXPECT_EQ(content, std::string("ab\0\0tail", 8));
  // Keeps the bytes 0 to 2, "ab" and one zero, which is what the page must hold after the close.
  // The read that follows stops at its own limit of 2.
  EXPECT_TRUE(PageFileCalls.cutAt(file, 3));
  EXPECT_TRUE(PageFileCalls.readStart(file, 2, content));
  EXPECT_EQ(content, "ab");
  EXPECT_TRUE(PageFileCalls.flush(file));
  EXPECT_TRUE(PageFileCalls.close(file));
  EXPECT_EQ(page.entries["fernwick game studio/Tilora/Scratch"], std::string("ab\0", 3));
  // Once closed, the handle is refused by each call in its own way: false from close and
  // readStart, -1 from writeAt.
  EXPECT_FALSE(PageFileCalls.close(file)) << "a handle closed twice";
  EXPECT_EQ(PageFileCalls.writeAt(file, 0, "x"), -1);
  EXPECT_FALSE(PageFileCalls.readStart(file, 1, content));

  FileHandle reader = OpenExistingPageFile(name, FileAccess::ReadOnly);
  EXPECT_EQ(PageFileCalls.writeAt(reader, 0, "x"), -1) << "a file opened read-only was written";
  EXPECT_FALSE(PageFileCalls.cutAt(reader, 0));
  EXPECT_TRUE(ClosePageFile(reader));
}

TEST_F(PageFiles, FactsNamesAndKinds) {
  MakeUserFolder();
  page.entries[PrefsKey] = KeptPrefs;
  FileHandle file = OpenExistingPageFile(Prefs, FileAccess::ReadWrite);
  const FileFacts facts = PageFileCalls.factsOf(file);
  EXPECT_TRUE(facts.known);
  EXPECT_EQ(facts.links, 1U);
  EXPECT_EQ(PageFileCalls.resolvedName(file, Prefs), Prefs);
  FileFacts readOnly = facts;
  // A mode without write bits makes the file read-only by name while the handle stays open; the
  // old facts are put back so that the next check sees a regular file again.
  readOnly.mode = 0444;
  EXPECT_TRUE(PageFileCalls.takeFacts(file, readOnly));
  EXPECT_EQ(PageFileCalls.kindOfName(Prefs), NameKind::ReadOnlyFile);
  EXPECT_TRUE(PageFileCalls.takeFacts(file, facts));
  EXPECT_EQ(PageFileCalls.kindOfName(Prefs), NameKind::RegularFile);
  EXPECT_TRUE(ClosePageFile(file));
  EXPECT_EQ(PageFileCalls.kindOfName(UserFolder + "Missing"), NameKind::Missing);
  EXPECT_EQ(PageFileCalls.kindOfName("/storage"), NameKind::Other);
  EXPECT_FALSE(PageFileCalls.factsOf(file).known);
  EXPECT_NE(PageFileCalls.uniqueNumber(), PageFileCalls.uniqueNumber());
}

// Two of the four files must be listed. "Tilora.prefs.d/x" begins with the stem as text but lies a
// folder deeper, and the one in "/storage" has a fitting name in the wrong folder.
TEST_F(PageFiles, LeftoversAreListedFromTheStemsFolderOnly) {
  MakeUserFolder();
  ASSERT_TRUE(MakePageFolder(UserFolder + "Tilora.prefs.d"));
  for (const std::string& name :
       {Prefs + ".saving-AbC123", Prefs + ".backup", UserFolder + "Tilora.prefs.d/x",
        std::string("/storage/Tilora.prefs.saving-XyZ789")}) {
    FileHandle file = NoFile;
    ASSERT_EQ(PageFileCalls.createNew(name, file), NewFileResult::Created) << name;
    EXPECT_TRUE(PageFileCalls.close(file));
  }
  std::vector<std::string> names;
  for (const AgedName& file : PageFileCalls.filesBeginningWith(Prefs)) {
    names.push_back(file.name);
    // The age is allowed to lie a little to either side of zero, as the clock may tick between the
    // creation and the listing.
    EXPECT_LT(file.age, 2) << file.name;
    EXPECT_GT(file.age, -2) << file.name;
  }
  // Sorted because the test does not rely on the order of the listing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{Prefs + ".backup", Prefs + ".saving-AbC123"}));
  // Both files stay: the ".saving-" one is too young to be taken for a leftover, and ".backup" is
  // not named like one.
  RemoveLeftoversWith(PageFileCalls, Prefs);
  EXPECT_EQ(PageFileCalls.filesBeginningWith(Prefs).size(), 2U) << "a fresh new file was removed";
}
