// Tests of the file rules with stand-in file calls: a disk in memory that fails at the named
// point, so that every way a save can go is tried on every platform.
#include "persist/file_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// An in-memory disk takes the place of the file system, so that the rules for replacing, creating
// and cleaning up files can be driven into chosen failures. A test resets the shared disk, puts
// files on it, names the points that fail and passes the Fake table to the function under test.
// The fake calls look up handles and names in that disk, and the test then checks contents, facts,
// renames, open handles and leftover names there. Failure points are plain strings that the tables
// and the fakes must spell alike.
struct FakeFile {
  std::string content;
  FileFacts facts;
  int64_t age = 0;
};

// The disk: its files, the open ones by handle, and the calls that fail.
struct FakeDisk {
  // Keyed by full path. A link has no entry here; FakeResolvedName alone knows about it.
  std::map<std::string, FakeFile> files;
  std::map<FileHandle, std::string> open;
  // Counts up and is not reused until the disk is reset, so a handle closed earlier cannot come to
  // mean another file.
  FileHandle nextHandle = 10;
  // Matched by exact text: a misspelled point fails nothing, and the case would run as if all
  // calls worked.
  std::set<std::string> failing;
  std::set<std::string> others;
  std::set<std::string> readOnly;
  // How many of the next create calls answer NameTaken; each such call takes one off.
  int namesTaken = 0;
  int renames = 0;
  int64_t sizeLimit = -1;  // how long a write may make a file, as a file-size limit; -1 none
};

// Shared by all the fake calls, which keep no state of their own. Each test, or each round over a
// table, must start by assigning a fresh FakeDisk, or files and failures of the last one carry
// over.
FakeDisk disk;

const std::string Target = "/data/Tilora.prefs";
const std::string Link = "/home/Tilora.prefs";
// Owner 1000, group 100 and mode 0640 differ from what FakeCreateNew gives a new file, so a
// replacement that did not take over the old facts would show.
const FileFacts OldFacts{true, 1000, 100, 0640, 1};

bool Fails(const std::string& point) {
  return disk.failing.count(point) != 0;
}

bool IsTarget(FileHandle file) {
  // Counted first because operator[] would add an entry for an unknown handle, and the checks that
  // no file was left open would then fail.
  return disk.open.count(file) != 0 && disk.open[file] == Target;
}

// A failure point named for the old file or for the new one beside it.
bool FailsFor(FileHandle file, const std::string& point) {
  // The handle's name decides: "write" becomes "write in place" for a handle on Target and "write
  // beside" for one on another name. A case can thus break the new file while the old one still
  // takes writes.
  return Fails(point + (IsTarget(file) ? " in place" : " beside"));
}

FileHandle OpenHandle(const std::string& name) {
  disk.open[disk.nextHandle] = name;
  return disk.nextHandle++;
}

FileFacts FakeFactsOf(FileHandle file) {
  // Failure is told by default facts, not by a separate result.
  return Fails("facts") ? FileFacts{} : disk.files[disk.open[file]].facts;
}

std::string FakeResolvedName(FileHandle /*file*/, const std::string& path) {
  if (Fails("resolve")) {
    // An empty name means that the file could not be named.
    return std::string();
  }
  return path == Link ? Target : path;
}

NewFileResult FakeCreateNew(const std::string& name, FileHandle& file) {
  // Set first, so that the paths that create nothing hand back no handle.
  file = NoFile;
  // Looked at before the "create" point. With namesTaken at 3, three calls answer NameTaken and
  // the fourth goes on to create the file.
  if (disk.namesTaken > 0) {
    --disk.namesTaken;
    return NewFileResult::NameTaken;
  }
  if (Fails("create") || disk.files.count(name) != 0) {
    return NewFileResult::Refused;
  }
  // Owner and group 0 and mode 0644 stay on the file until FakeTakeFacts replaces them.
  disk.files[name] = FakeFile{"", FileFacts{true, 0, 0, 0644, 1}};
  file = OpenHandle(name);
  return NewFileResult::Created;
}

bool FakeTakeFacts(FileHandle file, const FileFacts& facts) {
  if (Fails("take facts")) {
    return false;
  }
  disk.files[disk.open[file]].facts = facts;
  return true;
}

bool FakeReadStart(FileHandle file, size_t limit, std::string& content) {
  if (FailsFor(file, "read")) {
    return false;
  }
  // Returns at most limit bytes from the start; a shorter file gives all it has.
  content = disk.files[disk.open[file]].content.substr(0, limit);
  return true;
}

// Writes all the bytes, none ("write ..."), or half ("short write ..."), and none or only some
// beyond the size limit.
int64_t FakeWriteAt(FileHandle file, int64_t offset, std::string_view bytes) {
  // An offset at or beyond the limit fails outright, which also keeps the subtraction below from
  // going negative.
  if (FailsFor(file, "write") || (disk.sizeLimit >= 0 && offset >= disk.sizeLimit)) {
    return -1;
  }
  // Rounded down: of the 15 bytes of NewContent, 7 are written.
  size_t count = FailsFor(file, "short write") ? bytes.size() / 2 : bytes.size();
  if (disk.sizeLimit >= 0) {
    // With a limit of 13, a write of 4 bytes at offset 11 puts down 2 and reports 2.
    count = std::min(count, static_cast<size_t>(disk.sizeLimit - offset));
  }
  std::string& content = disk.files[disk.open[file]].content;
  // The file grows if needed but never shrinks here. A shorter content written over a longer one
  // keeps the old tail until FakeCutAt takes it off.
  content.resize(std::max(content.size(), static_cast<size_t>(offset) + count));
  content.replace(static_cast<size_t>(offset), count, bytes.substr(0, count));
  return static_cast<int64_t>(count);
}

bool FakeCutAt(FileHandle file, int64_t size) {
  if (FailsFor(file, "cut")) {
    return false;
  }
  disk.files[disk.open[file]].content.resize(static_cast<size_t>(size));
  return true;
}

bool FakeFlush(FileHandle file) {
  return !FailsFor(file, "flush");
}

bool FakeClose(FileHandle file) {
  const bool closed = !FailsFor(file, "close");
  // The handle is gone even when the close reports failure, so disk.open tells whether a close was
  // called, not whether it succeeded.
  disk.open.erase(file);
  return closed;
}

FileHandle FakeOpenExisting(const std::string& name) {
  return Fails("reopen") || disk.files.count(name) == 0 ? NoFile : OpenHandle(name);
}

bool FakeRename(const std::string& from, const std::string& to) {
  if (Fails("rename")) {
    return false;
  }
  // An existing file of that name is replaced, and the facts and age move along with the content.
  disk.files[to] = disk.files[from];
  disk.files.erase(from);
  ++disk.renames;
  return true;
}

bool FakeRemove(const std::string& name) {
  return disk.files.erase(name) == 1;
}

uint64_t FakeUniqueNumber() {
  // Always the same number, so that a run can be repeated exactly.
  return 12345;
}

NameKind FakeKindOfName(const std::string& name) {
  // The special kinds come before the plain lookup because a read-only name may be in files as
  // well and would otherwise pass for a regular file.
  if (disk.others.count(name) != 0) {
    return NameKind::Other;
  }
  if (disk.readOnly.count(name) != 0) {
    return NameKind::ReadOnlyFile;
  }
  return disk.files.count(name) != 0 ? NameKind::RegularFile : NameKind::Missing;
}

std::vector<AgedName> FakeFilesBeginningWith(const std::string& stem) {
  std::vector<AgedName> files;
  for (const auto& [name, file] : disk.files) {
    // Only the beginning is compared, so for the stem "/data/Tilora.prefs" the file itself and its
    // backup are returned too. Telling leftovers from those is up to the rules under test. The
    // result is a separate list, so files may be erased while the caller goes through it.
    if (name.starts_with(stem)) {
      files.push_back({name, file.age});
    }
  }
  return files;
}

// Filled by position, so the order must follow the members of FileCalls. FakeFlush and FakeClose
// have the same signature: swapping them would compile and quietly test the wrong thing.
const FileCalls Fake = {
    FakeFactsOf, FakeResolvedName, FakeCreateNew,    FakeTakeFacts,  FakeReadStart,
    FakeWriteAt, FakeCutAt,        FakeFlush,        FakeClose,      FakeOpenExisting,
    FakeRename,  FakeRemove,       FakeUniqueNumber, FakeKindOfName, FakeFilesBeginningWith,
};

// 11 bytes, against 15 for NewContent; the size limits in the in-place cases are chosen around
// these two lengths.
const std::string OldContent = "old content";
const std::string NewContent = "the new content";

struct SaveCase {
  const char* name;
  std::set<std::string> failing;
  bool saved;
  std::string content;
  bool renamed;  // the new content came in a new file, not written over the old one
  // Two or more stand for a file with further names, which a rename would split from them.
  uint64_t links = 1;
};

TEST(ReplaceFileContentWith, KeepsTheOldContentUnlessTheNewIsWholeAtEveryFailurePoint) {
  // The rows fall into three groups. If no new file can be prepared, the old one is written in
  // place and the save may still succeed. If the new file breaks while being written, flushed or
  // closed, the save fails and there is no second try in place. If only the rename fails, the old
  // file is opened again and written in place.
  const SaveCase cases[] = {
      {"nothing fails", {}, true, NewContent, true},
      // No new file beside the old one: the old one is written in place.
      {"the folder takes no new file", {"create"}, true, NewContent, false},
      {"the file cannot be named", {"resolve"}, true, NewContent, false},
      {"the file's facts cannot be read", {"facts"}, true, NewContent, false},
      {"the new file cannot take the old one's owner or mode",
       {"take facts"},
       true,
       NewContent,
       false},
      {"the file has a second name", {}, true, NewContent, false, 2},
      {"no new file, and nothing written in place",
       {"create", "write in place"},
       false,
       OldContent,
       false},
      {"no new file, and only half written in place",
       {"create", "short write in place"},
       false,
       OldContent,
       false},
      {"no new file, and the old content unreadable",
       {"create", "read in place"},
       false,
       OldContent,
       false},
      // The new file fails: the old one stays as it was.
      {"the new file takes no bytes", {"write beside"}, false, OldContent, false},
      {"the new file takes half the bytes", {"short write beside"}, false, OldContent, false},
      {"the new file does not reach the disk", {"flush beside"}, false, OldContent, false},
      {"the new file does not close", {"close beside"}, false, OldContent, false},
      // The new file cannot take the name: the old one is written in place.
      {"the rename fails", {"rename"}, true, NewContent, false},
      {"the rename fails and the file does not open again",
       {"rename", "reopen"},
       false,
       OldContent,
       false},
      {"the rename fails and half is written in place",
       {"rename", "short write in place"},
       false,
       OldContent,
       false},
  };
  for (const SaveCase& c : cases) {
    disk = FakeDisk{};
    FileFacts facts = OldFacts;
    facts.links = c.links;
    disk.files[Target] = FakeFile{OldContent, facts};
    disk.failing = c.failing;
    FileHandle file = OpenHandle(Target);
    // The handle passes to the function, which has to close it whatever the outcome; the check of
    // disk.open below holds it to that.
    EXPECT_EQ(ReplaceFileContentWith(Fake, file, Target, NewContent), c.saved) << c.name;
    EXPECT_EQ(disk.files[Target].content, c.content) << c.name;
    // The content alone cannot tell a replaced file from one written in place; the count of
    // renames can.
    EXPECT_EQ(disk.renames, c.renamed ? 1 : 0) << c.name;
    // Owner and mode must survive either way: in place nothing changes them, and a new file has to
    // take them over before it gets the name.
    EXPECT_EQ(disk.files[Target].facts.owner, OldFacts.owner) << c.name;
    EXPECT_EQ(disk.files[Target].facts.mode, OldFacts.mode) << c.name;
    EXPECT_EQ(disk.files.size(), 1U) << c.name << ": a new file was left beside";
    EXPECT_TRUE(disk.open.empty()) << c.name << ": a file was left open";
  }
}

TEST(ReplaceFileContentWith, TheNewFileTakesTheOldOnesFactsAndName) {
  disk = FakeDisk{};
  disk.files[Target] = FakeFile{OldContent, OldFacts};
  // Three names are refused before one is free, so the save has to go on trying and not give up at
  // the first taken name.
  disk.namesTaken = 3;
  ASSERT_TRUE(ReplaceFileContentWith(Fake, OpenHandle(Target), Target, NewContent));
  EXPECT_EQ(disk.files[Target].facts.mode, 0640U);
  EXPECT_EQ(disk.files[Target].facts.owner, 1000U);
  EXPECT_EQ(disk.files[Target].facts.group, 100U);
  EXPECT_EQ(disk.files[Target].content, NewContent);
  EXPECT_EQ(disk.renames, 1);
  EXPECT_EQ(disk.files.size(), 1U);
}

TEST(ReplaceFileContentWith, ALinkIsReplacedAtTheFileItNames) {
  disk = FakeDisk{};
  disk.files[Target] = FakeFile{OldContent, OldFacts};
  ASSERT_TRUE(ReplaceFileContentWith(Fake, OpenHandle(Target), Link, NewContent));
  EXPECT_EQ(disk.files[Target].content, NewContent);
  // A rename to the path that was passed in would have put a file at Link, in place of the link.
  // The resolved name sends it to Target.
  EXPECT_EQ(disk.files.count(Link), 0U);
}

TEST(ReplaceFileContentWith, EveryNameTakenWritesInPlace) {
  disk = FakeDisk{};
  disk.files[Target] = FakeFile{OldContent, OldFacts};
  // More than the number of names the function tries, so it runs out of attempts and has to fall
  // back to writing in place.
  disk.namesTaken = 1000;
  ASSERT_TRUE(ReplaceFileContentWith(Fake, OpenHandle(Target), Target, NewContent));
  EXPECT_EQ(disk.files[Target].content, NewContent);
  EXPECT_EQ(disk.files.size(), 1U);
}

// A file written in place, with a size limit that stands for a full disk or a file-size limit,
// or a cut that fails: the old content stays unless the new one is whole.
struct InPlaceCase {
  const char* name;
  std::string old;
  // The limit stays in force for the whole call, so any old bytes that need to be put back are
  // written under the same conditions that broke the save.
  int64_t sizeLimit;
  std::set<std::string> failing;
  bool saved;
};

TEST(ReplaceFileContentWith, InPlaceAFailedOrShortWriteIsUndone) {
  const std::string longer = "an old content longer than the new";
  // The old content has 11 bytes and the new one 15. A limit of 11 leaves no room for the last 4
  // bytes, and 13 lets 2 of them in. The longer old content has 34 bytes: with a limit of 8, part
  // of the new content fits over it, yet all 34 old bytes must be there afterwards.
  const InPlaceCase cases[] = {
      {"room enough for a longer new content", OldContent, 100, {}, true},
      {"room enough for a shorter new content", longer, 100, {}, true},
      {"no room beyond the old end", OldContent, 11, {}, false},
      {"room for a part beyond the old end", OldContent, 13, {}, false},
      {"room for a part of a shorter new content", longer, 8, {}, false},
      {"no room at all", longer, 0, {}, false},
      {"the same length, and room for a part", "old content, too", 5, {}, false},
      {"every write falls short", longer, -1, {"short write in place"}, false},
      {"the longer old content cannot be cut", longer, -1, {"cut in place"}, false},
      {"nothing can be written", OldContent, -1, {"write in place"}, false},
  };
  for (const InPlaceCase& c : cases) {
    disk = FakeDisk{};
    disk.files[Target] = FakeFile{c.old, OldFacts};
    disk.failing = c.failing;
    // Added to each row's own failures, so that no new file can be made and each row goes through
    // the write in place.
    disk.failing.insert("create");
    disk.sizeLimit = c.sizeLimit;
    EXPECT_EQ(ReplaceFileContentWith(Fake, OpenHandle(Target), Target, NewContent), c.saved)
        << c.name;
    EXPECT_EQ(disk.files[Target].content, c.saved ? NewContent : c.old) << c.name;
  }
}

TEST(ReplaceFileContentWith, AFileWithASecondNameKeepsItsOldContentWhenTheWriteFallsShort) {
  disk = FakeDisk{};
  FileFacts facts = OldFacts;
  // Nothing forbids a new file here; the second name alone makes the save write in place, as the
  // count of 0 renames confirms.
  facts.links = 2;
  disk.files[Target] = FakeFile{OldContent, facts};
  disk.sizeLimit = 5;
  EXPECT_FALSE(ReplaceFileContentWith(Fake, OpenHandle(Target), Target, NewContent));
  EXPECT_EQ(disk.files[Target].content, OldContent);
  EXPECT_EQ(disk.renames, 0);
}

// Names beside the file, how long ago each was last changed, and whether a save removes it.
struct LeftoverCase {
  std::string name;
  // In seconds; negative for a date in the future.
  int64_t age;
  bool removed;
};

// The limit is inclusive and works the same in both directions: a distance of exactly
// LeftoverSeconds from now is removed, one second less is kept. The last four are far older than
// the limit and stay for their names alone: no mark, five characters, seven characters, and an
// underscore among the six.
const LeftoverCase Leftovers[] = {
    {"Tilora.prefs.saving-AbC123", LeftoverSeconds, true},
    {"Tilora.prefs.saving-Zz0099", LeftoverSeconds * 100, true},
    {"Tilora.prefs.saving-XyZ789", LeftoverSeconds - 1, false},
    // Dated in the future: the clock was set back since it was left.
    {"Tilora.prefs.saving-FuT001", -LeftoverSeconds, true},
    {"Tilora.prefs.saving-FuT002", -LeftoverSeconds * 100, true},
    {"Tilora.prefs.saving-FuT003", -(LeftoverSeconds - 1), false},
    {"Tilora.prefs.backup", LeftoverSeconds * 100, false},
    {"Tilora.prefs.saving-AbC12", LeftoverSeconds * 100, false},
    {"Tilora.prefs.saving-AbC1234", LeftoverSeconds * 100, false},
    {"Tilora.prefs.saving-AbC_23", LeftoverSeconds * 100, false},
};

TEST(ReplaceFileContentWith, RemovesOnlyItsOwnOldLeftovers) {
  // Leftovers have to go whether the new content arrives by rename or, with the rename failing, is
  // written in place.
  for (const bool renameWorks : {true, false}) {
    disk = FakeDisk{};
    disk.files[Target] = FakeFile{OldContent, OldFacts};
    for (const LeftoverCase& c : Leftovers) {
      disk.files["/data/" + c.name] = FakeFile{"left", OldFacts, c.age};
    }
    if (!renameWorks) {
      disk.failing = {"rename"};
    }
    ASSERT_TRUE(ReplaceFileContentWith(Fake, OpenHandle(Target), Target, NewContent));
    for (const LeftoverCase& c : Leftovers) {
      EXPECT_EQ(disk.files.count("/data/" + c.name), c.removed ? 0U : 1U) << c.name;
    }
  }
}

TEST(IsTemporaryName, IsTheMarkAndSixLettersOrDigitsAtTheEnd) {
  // Upper and lower case count in the mark, its leading dot is required, and nothing may follow
  // the six characters. Nothing needs to stand before the mark, so ".saving-000000" qualifies.
  const std::pair<std::string_view, bool> cases[] = {
      {"/data/Tilora.prefs.saving-AbC123", true},
      {"Tilora.bmp.saving-zZ0099", true},
      {".saving-000000", true},
      {"/data/Tilora.prefs", false},
      {"/data/Tilora.prefs.saving-AbC12", false},
      {"/data/Tilora.prefs.saving-AbC1234", false},
      {"/data/Tilora.prefs.saving-AbC_23", false},
      {"/data/Tilora.prefs.saving-AbC123.bmp", false},
      {"/data/Tilora.prefs.Saving-AbC123", false},
      {"saving-AbC123", false},
      {"", false},
  };
  for (const auto& [name, temporary] : cases) {
    EXPECT_EQ(IsTemporaryName(name), temporary) << name;
  }
}

const std::string Shot = "/data/Tilora 31-12-2026 14-07-09.bmp";
// Shot does not begin with this stem, as a space follows "Tilora" there. New files named after the
// stem can be found again by a later screenshot with another date in its name.
const std::string ShotStem = "/data/Tilora.bmp";

struct AnewCase {
  const char* name;
  std::set<std::string> failing;
  bool existing;  // a regular file has the name already
  bool other;     // a link, a pipe, a device or a folder has it
  bool written;
  // Used together with existing, since the file must also be on the disk for its old content to be
  // checked.
  bool readOnly = false;  // the file of that name is read-only
};

TEST(WriteFileAnewWith, ReplacesTheNameWithAWholeFileOrLeavesIt) {
  // In contrast to ReplaceFileContentWith there is no writing in place: when the new file cannot
  // be made or renamed, the call fails and the name keeps what it had.
  const AnewCase cases[] = {
      {"a new name", {}, false, false, true},
      {"a file of that name", {}, true, false, true},
      {"something else of that name", {}, false, true, false},
      {"a read-only file of that name", {}, true, false, false, true},
      {"the folder takes no new file", {"create"}, true, false, false},
      {"the new file takes half the bytes", {"short write beside"}, true, false, false},
      {"the new file does not reach the disk", {"flush beside"}, false, false, false},
      {"the new file does not close", {"close beside"}, true, false, false},
      {"the rename fails", {"rename"}, true, false, false},
  };
  for (const AnewCase& c : cases) {
    disk = FakeDisk{};
    disk.failing = c.failing;
    if (c.existing) {
      disk.files[Shot] = FakeFile{OldContent, OldFacts};
    }
    if (c.other) {
      disk.others.insert(Shot);
    }
    if (c.readOnly) {
      disk.readOnly.insert(Shot);
    }
    EXPECT_EQ(WriteFileAnewWith(Fake, Shot, ShotStem, {"BM", "header", "pixels"}), c.written)
        << c.name;
    // The three pieces must arrive joined in order. Otherwise a file that was there keeps its old
    // content, and a name without a file gets none, which reads as an empty string here.
    const std::string expected = c.written ? "BMheaderpixels" : c.existing ? OldContent : "";
    EXPECT_EQ(disk.files.count(Shot) != 0 ? disk.files[Shot].content : "", expected) << c.name;
    // One file at most: a new file that failed halfway must have been removed again.
    EXPECT_EQ(disk.files.size(), c.written || c.existing ? 1U : 0U) << c.name;
    EXPECT_TRUE(disk.open.empty()) << c.name;
  }
}

TEST(WriteFileAnewWith, RemovesOldLeftoversOfItsStemWhateverTheName) {
  disk = FakeDisk{};
  disk.files[ShotStem + ".saving-AbC123"] = FakeFile{"left", OldFacts, LeftoverSeconds};
  // Changed one second ago, so it could belong to a save still going on and has to stay.
  disk.files[ShotStem + ".saving-AbC124"] = FakeFile{"left", OldFacts, 1};
  ASSERT_TRUE(WriteFileAnewWith(Fake, Shot, ShotStem, {"BM"}));
  EXPECT_EQ(disk.files.count(ShotStem + ".saving-AbC123"), 0U);
  EXPECT_EQ(disk.files.count(ShotStem + ".saving-AbC124"), 1U);
}

TEST(RemoveLeftoversWith, RemovesTheStaleNewFilesOfItsStemOnly) {
  disk = FakeDisk{};
  for (const LeftoverCase& c : Leftovers) {
    disk.files["/data/" + c.name] = FakeFile{"left", OldFacts, c.age};
  }
  // Dated ahead by exactly the limit, so this removal also covers the future side.
  disk.files[ShotStem + ".saving-AbC123"] = FakeFile{"left", OldFacts, -LeftoverSeconds};
  disk.files[ShotStem + ".saving-AbC124"] = FakeFile{"left", OldFacts, 1};
  RemoveLeftoversWith(Fake, ShotStem);
  EXPECT_EQ(disk.files.count(ShotStem + ".saving-AbC123"), 0U);
  EXPECT_EQ(disk.files.count(ShotStem + ".saving-AbC124"), 1U);
  for (const LeftoverCase& c : Leftovers) {
    // Several of these are old enough and carry the mark, but they belong to the stem of the
    // preferences, so a cleanup for screenshots must leave all of them.
    EXPECT_EQ(disk.files.count("/data/" + c.name), 1U) << c.name;
  }
}

}  // namespace
