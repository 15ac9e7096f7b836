// Tests of the preferences file: the number reader, the parser, the document operations, and the
// game's load and save on the platform's file system.
#include "persist/preferences.h"

#include <gtest/gtest.h>

#include "tests/persist/prefs_folder.h"

namespace {

using Kind = PrefsEntryKind;

// One input of the number reader and the 64-bit value it must give. Text without a readable number
// gives 0, so a row expecting 0 covers both a real zero and a refusal.
struct NumberCase {
  std::string text;
  int64_t number;
};

// Blanks and tabs ahead of the number are skipped, but a line feed is not, and a sign must touch
// its digits. "$" starts hexadecimal and "%" binary, and reading stops at the first character that
// is no digit of that base: "%102" reads "10" and gives 2. Overlong numbers wrap modulo 2^64
// instead of stopping at the limits, so 18446744073709551615 becomes -1 and "$10000000000000002"
// loses its top digit and gives 2.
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
    // EXPECT lets the remaining rows run after a failure, and the quotes make blank or empty
    // inputs visible in the message.
    EXPECT_EQ(TextToNumber(c.text), c.number) << '"' << c.text << '"';
  }
}

// A parsed text as one line per entry, for compact expectations.
std::string Describe(const std::vector<PrefsEntry>& entries) {
  std::string text;
  for (const PrefsEntry& entry : entries) {
    // Only the fields that belong to a kind are printed, so a stray name on a comment or a stray
    // text on a group would go unnoticed here.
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

// A comment loses one space after its semicolon and keeps the rest, a group name ends at the first
// "]" or at the line's end, and a key splits at the first "=". Names in brackets keep their
// blanks, while keys and values are trimmed. A semicolon after a value stays part of it; the
// number reader later stops in front of it. Blank lines leave no entry, so they are lost when a
// document is written back.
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

// Without the full three-byte mark each byte counts as one Latin-1 character: E9 becomes C3 A9,
// and a mark cut to EF BB is converted like any other text.
TEST(DecodePrefsBytes, KeepsUtf8AfterTheMarkAndConvertsLatin1WithoutIt) {
  EXPECT_EQ(DecodePrefsBytes(Bom + "K = \xC3\xA9"), "K = \xC3\xA9");
  EXPECT_EQ(DecodePrefsBytes("K = \xE9"), "K = \xC3\xA9");
  EXPECT_EQ(DecodePrefsBytes("\xFF\x80"), "\xC3\xBF\xC2\x80");
  EXPECT_EQ(DecodePrefsBytes("\xEF\xBB"), "\xC3\xAF\xC2\xBB");
  EXPECT_EQ(DecodePrefsBytes(Bom), "");
  // Malformed UTF-8 after the mark is kept byte for byte.
  EXPECT_EQ(DecodePrefsBytes(Bom + "\xC3(\xFF"), "\xC3(\xFF");
}

TEST(PrefsFileBytes, WritesEachEntryOnACrLfLine) {
  std::vector<PrefsEntry> entries = {
      {Kind::Comment, "", "note"}, {Kind::Group, "General", ""}, {Kind::Key, "Size", "1"}};
  // The mark is followed by an empty line, so the first entry never shares a line with the mark.
  // Even no entries at all give these five bytes.
  EXPECT_EQ(PrefsFileBytes(entries), Bom + "\r\n; note\r\n[General]\r\nSize = 1\r\n");
  EXPECT_EQ(PrefsFileBytes({}), Bom + "\r\n");
}

// A document open in memory only, as the document operations see it after a parse.
PrefsDocument DocumentOf(const std::string& text) {
  PrefsDocument document;
  // Set by hand because no file is opened; the lookups treat a document that is not open as having
  // no groups or keys.
  document.open = true;
  document.entries = ParsePrefsText(text);
  return document;
}

// The group to select, whether selecting it must succeed, and what reading "Size" must then give,
// with "default" standing for a key that was not found.
struct LookupCase {
  std::string text;
  std::string group;
  bool groupFound;
  std::string value;
};

// Group and key names match without regard to case. Only the first group of a name is searched, so
// a "Size" in a second [General] is not found even when the first one lacks it. The empty group
// name selects the keys ahead of the first header. A key without a value counts as found and gives
// empty text, not the default.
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
    // The selection is kept in the document and ReadPrefsValue takes no group, so this call has to
    // come before the read.
    EXPECT_EQ(SelectPrefsGroup(document, c.group), c.groupFound) << c.text;
    EXPECT_EQ(ReadPrefsValue(document, "Size", "default"), c.value) << c.text;
  }
}

TEST(ReadPrefsValue, WithoutADocumentGivesTheDefault) {
  PrefsDocument document;
  EXPECT_FALSE(SelectPrefsGroup(document, "General"));
  EXPECT_EQ(ReadPrefsValue(document, "Size", "1"), "1");
}

// The changed key takes the caller's spelling, while the group header keeps its own although it
// was selected as "general". The second "Size" stays as it was.
TEST(WritePrefsValue, ChangesTheFirstMatchingKeyWithTheNewSpelling) {
  PrefsDocument document = DocumentOf("[General]\nsize = 0\nSize = 9\nOther = x");
  SelectPrefsGroup(document, "general");
  WritePrefsValue(document, "SIZE", "2");
  EXPECT_EQ(Describe(document.entries), "G<General>\nK<SIZE><2>\nK<Size><9>\nK<Other><x>\n");
  EXPECT_TRUE(document.changed);
}

// A section ends at the next header, so "z" lands ahead of [B] and not at the end of the document.
// For the empty group the section ends at the first header, which puts "top" between "Lead" and
// [A].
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
  // Selecting a missing group returns false but still remembers the name. Until something is
  // written, reads give the default instead of falling back to the group selected before or to
  // [A].
  EXPECT_FALSE(SelectPrefsGroup(document, "New"));
  EXPECT_EQ(ReadPrefsValue(document, "x", "none"), "none");
  WritePrefsValue(document, "k", "v");
  // The first write has already appended the header, so this one must add only its key and no
  // second [New].
  WritePrefsValue(document, "l", "w");
  EXPECT_EQ(Describe(document.entries), "G<A>\nK<x><1>\nG<New>\nK<k><v>\nK<l><w>\n");
  EXPECT_EQ(ReadPrefsValue(document, "K", "none"), "v");
}

// Each comment moves the position behind itself, so comments added in a row keep their order. With
// no group selected the position is the start of the document.
TEST(AddPrefsComment, GoesRightAfterTheCurrentPosition) {
  PrefsDocument document = DocumentOf("[A]\nx = 1\n[B]");
  AddPrefsComment(document, "first");
  SelectPrefsGroup(document, "A");
  AddPrefsComment(document, "under A");
  AddPrefsComment(document, "then");
  // The write finds "x" past the two comments, and it moves the position to that key, so the next
  // comment follows it instead of joining the others under the header.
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

// A file of exactly `size` bytes: a [General] header, one comment line filling it up, then the
// last line, which may run past the read limit.
std::string FilledPrefs(size_t size, const std::string& lastLine) {
  const std::string header = "[General]\r\n";
  // The 4 stands for "; " and the line break around the filling. For size 100 and "Size = 2" that
  // leaves 100 - 11 - 8 - 4 = 77 letters. The size must be at least the sum of the fixed parts,
  // since the unsigned subtraction would wrap round below zero.
  return header + "; " + std::string(size - header.size() - lastLine.size() - 4, 'x') + "\r\n" +
         lastLine;
}

TEST_F(PrefsFolder, SavedFileHasExactlyTheGamesBytes) {
  for (int8_t size : {int8_t{0}, int8_t{1}, int8_t{2}, int8_t{-128}}) {
    ASSERT_TRUE(SavePreferences(temp.Path(), size));
    EXPECT_EQ(ReadFileBytes(PrefsPath()), SavedBytes(size));
  }
}

TEST_F(PrefsFolder, EverySizeModeReadsBackUnchanged) {
  // The counter is an int because an int8_t could never exceed 127 and the loop would not end.
  for (int value = -128; value <= 127; ++value) {
    ASSERT_TRUE(SavePreferences(temp.Path(), static_cast<int8_t>(value)));
    // Starts from a value other than the expected one, so a load that reports success without
    // setting the size is caught.
    int8_t size = value == 1 ? 0 : 1;
    ASSERT_TRUE(LoadPreferences(temp.Path(), size));
    EXPECT_EQ(size, value);
  }
}

struct SizeCase {
  std::string value;
  int8_t size;
};

// The value is read as a 64-bit number and then cut to a signed byte, not clamped: 258 is 0x102
// and gives 2, 128 gives -128, and -129 ends in the byte 7F and gives 127.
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
      // "Size" is present but empty, which reads as 0. A missing key would give 1, and running on
      // into the next line could not give 0 either.
      EXPECT_EQ(LoadedSize(prefix + "[General]" + end + "Size" + end + "Next = 2" + end), 0);
    }
  }
}

// A readable file without the setting, even an empty one, still counts as loaded and sets the size
// to 1. Keys ahead of [General] or in another group do not count.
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
  // The length 20 is given because the text holds a zero byte, at which a plain string literal
  // would end. That byte follows the "]" and is ignored with the rest of the header line.
  EXPECT_EQ(LoadedSize(std::string("[General]\0\r\nSize = 2", 20)), 2);
}

TEST_F(PrefsFolder, NoFileLeavesTheSizeUnchanged) {
  int8_t size = 2;
  EXPECT_FALSE(LoadPreferences(temp.Path(), size));
  EXPECT_EQ(size, 2);
  // A folder with the file's name must fail like a missing file and leave the caller's size alone.
  std::filesystem::create_directory(PrefsPath());
  EXPECT_FALSE(LoadPreferences(temp.Path(), size));
  EXPECT_EQ(size, 2);
}

TEST_F(PrefsFolder, SaveReplacesOtherContentCompletely) {
  // The old content is much longer than the new, so any tail left behind would show.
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
  // A created document is written on closing even though nothing was added to it.
  EXPECT_TRUE(ClosePrefsFile(document));
  EXPECT_EQ(ReadFileBytes(PrefsPath()), Bom + "\r\n");
  EXPECT_FALSE(document.open);
}

TEST_F(PrefsFolder, OpenedDocumentIsWrittenBackOnlyWhenChanged) {
  // Without the mark, with bare line feeds and no spaces round "=", this text differs from
  // anything the writer produces, so even a rewrite with the same entries would be noticed.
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
  // One changed value rewrites the whole file in the writer's form: the mark, CR LF line ends, and
  // "Lead" as a key with an empty value.
  EXPECT_EQ(ReadFileBytes(PrefsPath()), Bom + "\r\nLead = \r\n[General]\r\nSize = 0\r\n");
}

TEST_F(PrefsFolder, WrittenBackDocumentIsCutAfterItsLastByte) {
  WriteFileBytes(PrefsPath(), "[General]\nSize = 2\nLong = " + std::string(300, 'z') + "\n");
  PrefsDocument document;
  ASSERT_TRUE(OpenPrefsFile(document, PrefsPath()));
  document.entries.pop_back();
  // Removing the entry directly does not mark the document, and closing would then leave the file
  // as it was.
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
  // Opening over an open document writes its pending change to the first file, then starts afresh:
  // the old entries and the changed flag must not carry over to the second.
  ASSERT_TRUE(OpenPrefsFile(document, temp.Path() + "second"));
  EXPECT_EQ(ReadFileBytes(temp.Path() + "first"), Bom + "\r\n[A]\r\nk = 9\r\n");
  EXPECT_TRUE(SelectPrefsGroup(document, "B"));
  EXPECT_EQ(ReadPrefsValue(document, "k", ""), "2");
  EXPECT_FALSE(document.changed);
  ClosePrefsFile(document);
}

// Neither a path that runs through a plain file nor a missing folder can be saved into; the
// missing folder is not created on the way.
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

TEST(PrefsParser, LongLinesAndNoLineBreaksAreRead) {
  std::string huge(1 << 20, 'v');
  std::vector<PrefsEntry> entries = ParsePrefsText("Key = " + huge);
  ASSERT_EQ(entries.size(), 1U);
  EXPECT_EQ(entries[0].text, huge);
  // Without a closing bracket the group name runs to the end of the text, here 1,048,576
  // characters.
  std::vector<PrefsEntry> groups = ParsePrefsText("[" + huge);
  ASSERT_EQ(groups.size(), 1U);
  EXPECT_EQ(groups[0].name, huge);
}

struct ReadLimitCase {
  std::string what;
  std::string bytes;
  int8_t size;
};

// The expected size tells how the last line was treated. Reading "Size = 23" as far as the limit
// would give 2, and "Size =" would give 0, but both must give 1, the value for a missing key. A
// line whose characters all fit still counts when only its line break lies beyond the limit.
TEST_F(PrefsFolder, OnlyTheLinesWithinTheReadLimitCount) {
  const size_t limit = PrefsReadLimit;
  std::string shortLines;
  for (int i = 0; i < 5000000; ++i) {
    shortLines += "a\n";
  }
  const ReadLimitCase cases[] = {
      {"ends at the limit", FilledPrefs(limit, "Size = 2"), 2},
      // A line cut by the limit is not read at all, not read as far as it goes.
      {"cut by the limit", FilledPrefs(limit + 1, "Size = 23"), 1},
      {"cut just after the equals sign", FilledPrefs(limit, "Size =") + " 2\r\n", 1},
      {"whose line break follows the limit", FilledPrefs(limit, "Size = 2") + "\r\n", 2},
      {"beyond the limit", FilledPrefs(limit, "\r\n") + "Size = 0\r\n", 1},
      {"ten megabytes of short lines", "[General]\r\nSize = 0\r\n" + shortLines, 0},
  };
  for (const ReadLimitCase& c : cases) {
    EXPECT_EQ(LoadedSize(c.bytes), c.size) << c.what;
  }
}

// One byte over the limit the document still opens and takes changes in memory, but closing
// returns false and leaves the file alone, because writing back the part that was read would lose
// the rest.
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
    // The file must differ from the original exactly when it was read whole.
    EXPECT_EQ(ReadFileBytes(PrefsPath()) == original, !whole) << size;
  }
}

}  // namespace
