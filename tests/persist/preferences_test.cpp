// Tests of the preferences file: the number reader, the parser, the document operations, the
// game's load and save, and files that cannot be read or written.
#include "persist/preferences.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "tests/support/temp_folder.h"

namespace {

using Kind = PrefsEntryKind;

const std::string Bom = "\xEF\xBB\xBF";

struct NumberCase {
  std::string text;
  int64_t number;
};

TEST(TextToNumber, ReadsTheNumberAtTheStart) {
  const NumberCase cases[] = {
      {"2", 2},
      {"258", 258},
      {"-1", -1},
      {"+2", 2},
      {"2.7", 2},
      {"0x2", 0},
      {"$2", 2},
      {"$ff", 255},
      {"$FF", 255},
      {"$1g", 1},
      {"-$10", -16},
      {"%10", 2},
      {"%102", 2},
      {"%", 0},
      {"$", 0},
      {"2 ; note", 2},
      {"  \t 42x", 42},
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {"+-2", 0},
      {"- 2", 0},
      {"\n2", 0},
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", INT64_MIN},
      {"18446744073709551615", -1},
      {"18446744073709551616", 0},
      {"$FFFFFFFFFFFFFFFF", -1},
      {"$10000000000000002", 2},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(TextToNumber(c.text), c.number) << '"' << c.text << '"';
  }
}

// A parsed text as one line per entry, for compact expectations.
std::string Describe(const std::vector<PrefsEntry>& entries) {
  std::string text;
  for (const PrefsEntry& entry : entries) {
    switch (entry.kind) {
      case Kind::Comment:
        text += "C<" + entry.text + ">\n";
        break;
      case Kind::Group:
        text += "G<" + entry.name + ">\n";
        break;
      case Kind::Key:
        text += "K<" + entry.name + "><" + entry.text + ">\n";
        break;
    }
  }
  return text;
}

struct ParseCase {
  std::string text;
  std::string entries;
};

TEST(ParsePrefsText, ReadsCommentsGroupsAndKeys) {
  const ParseCase cases[] = {
      {"", ""},
      {"\r\n\n\r", ""},
      {"; Tilora Preferences", "C<Tilora Preferences>\n"},
      {";  two spaces ; kept", "C< two spaces ; kept>\n"},
      {";", "C<>\n"},
      {"  \t; indented", "C<indented>\n"},
      {"[General]", "G<General>\n"},
      {"[ General ]", "G< General >\n"},
      {"[General", "G<General>\n"},
      {"[General] trailing = ignored", "G<General>\n"},
      {"[]", "G<>\n"},
      {"[a]b]", "G<a>\n"},
      {"Size = 1", "K<Size><1>\n"},
      {"  Size\t=\t1 \t", "K<Size><1>\n"},
      {"Size=a=b", "K<Size><a=b>\n"},
      {"Size = 2 ; note", "K<Size><2 ; note>\n"},
      {"Size", "K<Size><>\n"},
      {"Size  \t", "K<Size><>\n"},
      {"Size =", "K<Size><>\n"},
      {"= value", "K<><value>\n"},
      {"two words = x", "K<two words><x>\n"},
      {"a\rb\nc\r\nd\n\r\n\re", "K<a><>\nK<b><>\nK<c><>\nK<d><>\nK<e><>\n"},
      {"Size\r\n[General]\r\n", "K<Size><>\nG<General>\n"},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(Describe(ParsePrefsText(c.text)), c.entries) << '"' << c.text << '"';
  }
}

TEST(DecodePrefsBytes, KeepsUtf8AfterTheMarkAndConvertsLatin1WithoutIt) {
  EXPECT_EQ(DecodePrefsBytes(Bom + "K = \xC3\xA9"), "K = \xC3\xA9");
  EXPECT_EQ(DecodePrefsBytes("K = \xE9"), "K = \xC3\xA9");
  EXPECT_EQ(DecodePrefsBytes("\xFF\x80"), "\xC3\xBF\xC2\x80");
  EXPECT_EQ(DecodePrefsBytes("\xEF\xBB"), "\xC3\xAF\xC2\xBB");
  EXPECT_EQ(DecodePrefsBytes(Bom), "");
  // Malformed UTF-8 after the mark is kept byte for byte.
  EXPECT_EQ(DecodePrefsBytes(Bom + "\xC3(\xFF"), "\xC3(\xFF");
}

TEST(LayoutPrefsText, WritesEachEntryOnACrLfLine) {
  std::vector<PrefsEntry> entries = {
      {Kind::Comment, "", "note"}, {Kind::Group, "General", ""}, {Kind::Key, "Size", "1"}};
  EXPECT_EQ(LayoutPrefsText(entries), Bom + "\r\n; note\r\n[General]\r\nSize = 1\r\n");
  EXPECT_EQ(LayoutPrefsText({}), Bom + "\r\n");
}

// A document open in memory only, as the document operations see it after a parse.
PrefsDocument DocumentOf(const std::string& text) {
  PrefsDocument document;
  document.open = true;
  document.entries = ParsePrefsText(text);
  return document;
}

struct LookupCase {
  std::string text;
  std::string group;
  bool groupFound;
  std::string value;
};

TEST(ReadPrefsValue, FindsTheFirstKeyOfTheFirstMatchingGroup) {
  const LookupCase cases[] = {
      {"[General]\nSize = 2", "General", true, "2"},
      {"[GENERAL]\nsize=2", "General", true, "2"},
      {"[general]\nSIZE = 2", "General", true, "2"},
      {"[General]\nSize = 2\n[General]\nSize = 0", "General", true, "2"},
      {"[General]\nOther = 2\n[General]\nSize = 0", "General", true, "default"},
      {"[General]\nSize = 2\nSize = 0", "General", true, "2"},
      {"Size = 2\n[General]", "General", true, "default"},
      {"Size = 2\n[Other]\nSize = 0", "General", false, "default"},
      {"[Other]\nSize = 2", "General", false, "default"},
      {"[General]\n[Other]\nSize = 2", "General", true, "default"},
      {"[ General ]\nSize = 2", "General", false, "default"},
      {"[General\nSize = 2", "General", true, "2"},
      {"[General]\nSize\nOther = 3", "General", true, ""},
      {"Size = 2\n[General]\nSize = 0", "", true, "2"},
      {"", "General", false, "default"},
  };
  for (const LookupCase& c : cases) {
    PrefsDocument document = DocumentOf(c.text);
    EXPECT_EQ(SelectPrefsGroup(document, c.group), c.groupFound) << c.text;
    EXPECT_EQ(ReadPrefsValue(document, "Size", "default"), c.value) << c.text;
  }
}

TEST(ReadPrefsValue, WithoutADocumentGivesTheDefault) {
  PrefsDocument document;
  EXPECT_FALSE(SelectPrefsGroup(document, "General"));
  EXPECT_EQ(ReadPrefsValue(document, "Size", "1"), "1");
}

TEST(WritePrefsValue, ChangesTheFirstMatchingKeyWithTheNewSpelling) {
  PrefsDocument document = DocumentOf("[General]\nsize = 0\nSize = 9\nOther = x");
  SelectPrefsGroup(document, "general");
  WritePrefsValue(document, "SIZE", "2");
  EXPECT_EQ(Describe(document.entries), "G<General>\nK<SIZE><2>\nK<Size><9>\nK<Other><x>\n");
  EXPECT_TRUE(document.changed);
}

TEST(WritePrefsValue, AddsANewKeyAtTheEndOfItsSection) {
  PrefsDocument document = DocumentOf("Lead = 1\n[A]\nx = 1\n[B]\ny = 2");
  SelectPrefsGroup(document, "A");
  WritePrefsValue(document, "z", "3");
  SelectPrefsGroup(document, "");
  WritePrefsValue(document, "top", "0");
  EXPECT_EQ(Describe(document.entries),
            "K<Lead><1>\nK<top><0>\nG<A>\nK<x><1>\nK<z><3>\nG<B>\nK<y><2>\n");
}

TEST(WritePrefsValue, AppendsAPendingGroupFirst) {
  PrefsDocument document = DocumentOf("[A]\nx = 1");
  EXPECT_FALSE(SelectPrefsGroup(document, "New"));
  EXPECT_EQ(ReadPrefsValue(document, "x", "none"), "none");
  WritePrefsValue(document, "k", "v");
  WritePrefsValue(document, "l", "w");
  EXPECT_EQ(Describe(document.entries), "G<A>\nK<x><1>\nG<New>\nK<k><v>\nK<l><w>\n");
  EXPECT_EQ(ReadPrefsValue(document, "K", "none"), "v");
}

TEST(AddPrefsComment, GoesRightAfterTheCurrentPosition) {
  PrefsDocument document = DocumentOf("[A]\nx = 1\n[B]");
  AddPrefsComment(document, "first");
  SelectPrefsGroup(document, "A");
  AddPrefsComment(document, "under A");
  AddPrefsComment(document, "then");
  WritePrefsValue(document, "x", "2");
  AddPrefsComment(document, "after x");
  EXPECT_EQ(Describe(document.entries),
            "C<first>\nG<A>\nC<under A>\nC<then>\nK<x><2>\nC<after x>\nG<B>\n");
  EXPECT_EQ(ReadPrefsValue(document, "x", ""), "2");
}

TEST(AddPrefsComment, AppendsAPendingGroupFirst) {
  PrefsDocument document = DocumentOf("");
  SelectPrefsGroup(document, "General");
  AddPrefsComment(document, "note");
  WritePrefsValue(document, "Size", "1");
  EXPECT_EQ(Describe(document.entries), "G<General>\nC<note>\nK<Size><1>\n");
}

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The file the game saves for the size.
std::string SavedBytes(int size) {
  return Bom + "\r\n; Tilora Preferences\r\n[General]\r\nSize = " + std::to_string(size) + "\r\n";
}

// A file of exactly `size` bytes: a [General] header, one comment line filling it up, then the
// last line, which may run past the read limit.
std::string FilledPrefs(size_t size, const std::string& lastLine) {
  const std::string header = "[General]\r\n";
  return header + "; " + std::string(size - header.size() - lastLine.size() - 4, 'x') + "\r\n" +
         lastLine;
}

class PrefsFolder : public ::testing::Test {
 protected:
  TempFolder temp;
  std::string PrefsPath() const { return temp.Path() + "Tilora.prefs"; }
  int8_t LoadedSize(const std::string& bytes) {
    WriteFileBytes(PrefsPath(), bytes);
    int8_t size = 99;
    EXPECT_TRUE(LoadPreferences(temp.Path(), size));
    return size;
  }
};

TEST_F(PrefsFolder, SavedFileHasExactlyTheGamesBytes) {
  for (int8_t size : {int8_t{0}, int8_t{1}, int8_t{2}, int8_t{-128}}) {
    ASSERT_TRUE(SavePreferences(temp.Path(), size));
    EXPECT_EQ(ReadFileBytes(PrefsPath()), SavedBytes(size));
  }
}

TEST_F(PrefsFolder, EverySizeModeReadsBackUnchanged) {
  for (int value = -128; value <= 127; ++value) {
    ASSERT_TRUE(SavePreferences(temp.Path(), static_cast<int8_t>(value)));
    int8_t size = value == 1 ? 0 : 1;
    ASSERT_TRUE(LoadPreferences(temp.Path(), size));
    EXPECT_EQ(size, value);
  }
}

struct SizeCase {
  std::string value;
  int8_t size;
};

TEST_F(PrefsFolder, SizeValueKeepsItsLowEightBits) {
  const SizeCase cases[] = {
      {"2", 2},      {"258", 2},    {"255", -1},  {"-1", -1},        {"2.7", 2}, {"0x2", 0},
      {"$2", 2},     {"%10", 2},    {"+2", 2},    {"2 ; note", 2},   {"abc", 0}, {"", 0},
      {"-129", 127}, {"128", -128}, {"$7F", 127}, {"%11111111", -1}, {"  1", 1},
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(LoadedSize(Bom + "\r\n[General]\r\nSize = " + c.value + "\r\n"), c.size)
        << '"' << c.value << '"';
  }
}

TEST_F(PrefsFolder, LineBreaksAndTheMarkDoNotChangeTheResult) {
  for (const std::string& prefix : {Bom, std::string()}) {
    for (const std::string& end : {std::string("\r\n"), std::string("\n"), std::string("\r")}) {
      EXPECT_EQ(LoadedSize(prefix + "; c" + end + "[General]" + end + "Size = 2" + end), 2);
      EXPECT_EQ(LoadedSize(prefix + "[General]" + end + "Size" + end + "Next = 2" + end), 0);
    }
  }
}

TEST_F(PrefsFolder, MissingGroupOrKeyGivesHalfSize) {
  EXPECT_EQ(LoadedSize(""), 1);
  EXPECT_EQ(LoadedSize(Bom), 1);
  EXPECT_EQ(LoadedSize("Size = 2\r\n[General]\r\n"), 1);
  EXPECT_EQ(LoadedSize("[Other]\r\nSize = 2\r\n"), 1);
  EXPECT_EQ(LoadedSize("[General]\r\nSize = 2\r\n[General]\r\nSize = 0\r\n"), 2);
}

TEST_F(PrefsFolder, NonUtf8BytesAreRead) {
  EXPECT_EQ(LoadedSize("; \xE9\xFF\r\n[General]\r\nSize = 2\r\n"), 2);
  EXPECT_EQ(LoadedSize(Bom + "; \xC3(\xFF\xFE\r\n[General]\r\nSize = 0\r\n"), 0);
  EXPECT_EQ(LoadedSize(std::string("[General]\0\r\nSize = 2", 20)), 2);
}

TEST_F(PrefsFolder, NoFileLeavesTheSizeUnchanged) {
  int8_t size = 2;
  EXPECT_FALSE(LoadPreferences(temp.Path(), size));
  EXPECT_EQ(size, 2);
  std::filesystem::create_directory(PrefsPath());
  EXPECT_FALSE(LoadPreferences(temp.Path(), size));
  EXPECT_EQ(size, 2);
}

TEST_F(PrefsFolder, APipeOfThatNameIsNotReadNorWritten) {
  ASSERT_EQ(mkfifo(PrefsPath().c_str(), 0600), 0);
  int8_t size = 2;
  EXPECT_FALSE(LoadPreferences(temp.Path(), size));
  EXPECT_EQ(size, 2);
  EXPECT_FALSE(SavePreferences(temp.Path(), 0));
}

TEST_F(PrefsFolder, SaveReplacesOtherContentCompletely) {
  WriteFileBytes(PrefsPath(), std::string(5000, 'x') + "\r\n[General]\r\nSize = 0\r\n");
  ASSERT_TRUE(SavePreferences(temp.Path(), 2));
  EXPECT_EQ(ReadFileBytes(PrefsPath()),
            Bom + "\r\n; Tilora Preferences\r\n[General]\r\nSize = 2\r\n");
}

TEST_F(PrefsFolder, CreatedAndClosedDocumentIsTheMarkAndOneLineEnd) {
  WriteFileBytes(PrefsPath(), "old content");
  PrefsDocument document;
  ASSERT_TRUE(CreatePrefsFile(document, PrefsPath()));
  // Until the document is written the old file stands: a process ended here loses nothing.
  EXPECT_EQ(ReadFileBytes(PrefsPath()), "old content");
  EXPECT_TRUE(ClosePrefsFile(document));
  EXPECT_EQ(ReadFileBytes(PrefsPath()), Bom + "\r\n");
  EXPECT_FALSE(document.open);
}

TEST_F(PrefsFolder, OpenedDocumentIsWrittenBackOnlyWhenChanged) {
  const std::string original = "Lead\n[General]\nSize=2\n";
  WriteFileBytes(PrefsPath(), original);
  PrefsDocument document;
  ASSERT_TRUE(OpenPrefsFile(document, PrefsPath()));
  EXPECT_TRUE(document.writable);
  EXPECT_TRUE(ClosePrefsFile(document));
  EXPECT_EQ(ReadFileBytes(PrefsPath()), original);

  ASSERT_TRUE(OpenPrefsFile(document, PrefsPath()));
  SelectPrefsGroup(document, "General");
  WritePrefsValue(document, "Size", "0");
  EXPECT_TRUE(ClosePrefsFile(document));
  EXPECT_EQ(ReadFileBytes(PrefsPath()), Bom + "\r\nLead = \r\n[General]\r\nSize = 0\r\n");
}

TEST_F(PrefsFolder, WrittenBackDocumentIsCutAfterItsLastByte) {
  WriteFileBytes(PrefsPath(), "[General]\nSize = 2\nLong = " + std::string(300, 'z') + "\n");
  PrefsDocument document;
  ASSERT_TRUE(OpenPrefsFile(document, PrefsPath()));
  document.entries.pop_back();
  document.changed = true;
  EXPECT_TRUE(ClosePrefsFile(document));
  EXPECT_EQ(ReadFileBytes(PrefsPath()), Bom + "\r\n[General]\r\nSize = 2\r\n");
}

TEST_F(PrefsFolder, OpeningAgainClosesTheOpenDocumentFirst) {
  WriteFileBytes(temp.Path() + "first", "[A]\nk = 1\n");
  WriteFileBytes(temp.Path() + "second", "[B]\nk = 2\n");
  PrefsDocument document;
  ASSERT_TRUE(OpenPrefsFile(document, temp.Path() + "first"));
  SelectPrefsGroup(document, "A");
  WritePrefsValue(document, "k", "9");
  ASSERT_TRUE(OpenPrefsFile(document, temp.Path() + "second"));
  EXPECT_EQ(ReadFileBytes(temp.Path() + "first"), Bom + "\r\n[A]\r\nk = 9\r\n");
  EXPECT_TRUE(SelectPrefsGroup(document, "B"));
  EXPECT_EQ(ReadPrefsValue(document, "k", ""), "2");
  EXPECT_FALSE(document.changed);
  ClosePrefsFile(document);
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

TEST_F(PrefsFolder, SaveIntoAFolderThatCannotHoldFilesFails) {
  WriteFileBytes(temp.Path() + "file", "not a folder");
  EXPECT_FALSE(SavePreferences(temp.Path() + "file/", 1));
  EXPECT_FALSE(SavePreferences(temp.Path() + "missing/", 1));
  EXPECT_EQ(ReadFileBytes(temp.Path() + "file"), "not a folder");
}

TEST_F(PrefsFolder, SaveOverAFolderOfThatNameFails) {
  std::filesystem::create_directory(PrefsPath());
  EXPECT_FALSE(SavePreferences(temp.Path(), 1));
  EXPECT_TRUE(std::filesystem::is_directory(PrefsPath()));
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
  // Room enough; none, where the old file stays; part of the file, which is then emptied rather
  // than left half written.
  const InPlaceCase cases[] = {
      {4096, ChildAnswer::True, SavedBytes(0)},
      {0, ChildAnswer::False, original},
      {20, ChildAnswer::False, ""},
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

TEST(PrefsParser, LongLinesAndNoLineBreaksAreRead) {
  std::string huge(1 << 20, 'v');
  std::vector<PrefsEntry> entries = ParsePrefsText("Key = " + huge);
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].text, huge);
  std::vector<PrefsEntry> groups = ParsePrefsText("[" + huge);
  ASSERT_EQ(groups.size(), 1U);
  EXPECT_EQ(groups[0].name, huge);
}

struct ReadLimitCase {
  std::string what;
  std::string bytes;
  int8_t size;
};

TEST_F(PrefsFolder, OnlyTheLinesWithinTheReadLimitCount) {
  const size_t limit = PrefsReadLimit;
  std::string shortLines;
  for (int i = 0; i < 5000000; ++i) {
    shortLines += "a\n";
  }
  const ReadLimitCase cases[] = {
      {"ends at the limit", FilledPrefs(limit, "Size = 2"), 2},
      {"cut by the limit", FilledPrefs(limit + 1, "Size = 23"), 2},
      {"beyond the limit", FilledPrefs(limit, "\r\n") + "Size = 0\r\n", 1},
      {"ten megabytes of short lines", "[General]\r\nSize = 0\r\n" + shortLines, 0},
  };
  for (const ReadLimitCase& c : cases) {
    EXPECT_EQ(LoadedSize(c.bytes), c.size) << c.what;
  }
}

TEST_F(PrefsFolder, FileLongerThanTheReadLimitIsNeverWrittenBack) {
  for (size_t size : {PrefsReadLimit, PrefsReadLimit + 1}) {
    const std::string original = FilledPrefs(size, "Size = 2");
    const bool whole = size <= PrefsReadLimit;
    WriteFileBytes(PrefsPath(), original);
    PrefsDocument document;
    ASSERT_TRUE(OpenPrefsFile(document, PrefsPath()));
    EXPECT_EQ(document.writable, whole) << size;
    SelectPrefsGroup(document, "General");
    WritePrefsValue(document, "Size", "0");
    EXPECT_EQ(ClosePrefsFile(document), whole) << size;
    EXPECT_EQ(ReadFileBytes(PrefsPath()) == original, !whole) << size;
  }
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

}  // namespace
