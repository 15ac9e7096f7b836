// Preferences document: the parser and writer of the file format and the operations on a
// document held in memory while its file is open.
#include <algorithm>
#include <new>

#include "persist/ascii_text.h"
#include "persist/file_io.h"
#include "persist/preferences.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view Blanks = " \t";

bool IsLineBreak(char c) {
  return c == '\r' || c == '\n';
}

std::string_view TrimmedStart(std::string_view text) {
  size_t start = text.find_first_not_of(Blanks);
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

std::string_view TrimmedEnd(std::string_view text) {
  size_t end = text.find_last_not_of(Blanks);
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// The entry of one line whose leading blanks are already skipped and which is not empty.
PrefsEntry ParsePrefsLine(std::string_view line) {
  PrefsEntry entry;
  if (line.front() == ';') {
    std::string_view text = line.substr(1);
    if (!text.empty() && text.front() == ' ') {
      text.remove_prefix(1);
    }
    entry.kind = PrefsEntryKind::Comment;
    entry.text = text;
  } else if (line.front() == '[') {
    std::string_view name = line.substr(1);
    entry.kind = PrefsEntryKind::Group;
    entry.name = name.substr(0, name.find(']'));
  } else {
    size_t equals = line.find('=');
    entry.kind = PrefsEntryKind::Key;
    entry.name = TrimmedEnd(line.substr(0, equals));
    if (equals != std::string_view::npos) {
      entry.text = TrimmedEnd(TrimmedStart(line.substr(equals + 1)));
    }
  }
  return entry;
}

// The index of the first group header at or after start, or the number of entries.
long NextGroupHeader(const PrefsDocument& document, long start) {
  long count = static_cast<long>(document.entries.size());
  for (long i = start; i < count; ++i) {
    if (document.entries[i].kind == PrefsEntryKind::Group) {
      return i;
    }
  }
  return count;
}

// The first key of that name in the current group's section, or -1.
long FindKeyInSection(const PrefsDocument& document, const std::string& key) {
  long end = NextGroupHeader(document, document.currentGroup + 1);
  for (long i = document.currentGroup + 1; i < end; ++i) {
    const PrefsEntry& entry = document.entries[i];
    if (entry.kind == PrefsEntryKind::Key && AsciiTextsMatch(entry.name, key)) {
      return i;
    }
  }
  return -1;
}

// Inserts an entry and makes it the current position, keeping the current group in place.
void InsertEntryAt(PrefsDocument& document, long index, PrefsEntry entry) {
  document.entries.insert(document.entries.begin() + index, std::move(entry));
  if (document.currentGroup >= index) {
    ++document.currentGroup;
  }
  document.currentPosition = index;
  document.changed = true;
}

// A pending group's header is appended at the end; it becomes the current group.
void AppendPendingGroup(PrefsDocument& document) {
  if (!document.groupPending) {
    return;
  }
  PrefsEntry header{PrefsEntryKind::Group, document.pendingGroup, std::string()};
  InsertEntryAt(document, static_cast<long>(document.entries.size()), std::move(header));
  document.currentGroup = document.currentPosition;
  document.groupPending = false;
  document.pendingGroup.clear();
}

// The length of the bytes read up to the bound that holds only whole lines: a line cut at the
// bound does not count, so that "Size = 2" cut after "Size =" is not read as an empty value. The
// byte after the bound tells whether the last line ends just there.
size_t WholeLinesLength(std::string_view bytes) {
  if (bytes.size() <= PrefsReadLimit || IsLineBreak(bytes[PrefsReadLimit])) {
    return std::min(bytes.size(), PrefsReadLimit);
  }
  const size_t lastBreak = bytes.substr(0, PrefsReadLimit).find_last_of("\r\n");
  return lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
}

// The entries of the file's first PrefsReadLimit bytes; whole tells whether that was all of it.
// False on a read error, and when memory runs out: a failed allocation is a failed read.
bool ReadPrefsEntries(FileHandle file, std::vector<PrefsEntry>& entries, bool& whole) {
  try {
    std::string bytes;
    if (!ReadFileStart(file, PrefsReadLimit + 1, bytes)) {
      return false;
    }
    whole = bytes.size() <= PrefsReadLimit;
    bytes.resize(WholeLinesLength(bytes));
    entries = ParsePrefsText(DecodePrefsBytes(bytes));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

std::string DecodePrefsBytes(std::string_view bytes) {
  if (bytes.starts_with(ByteOrderMark)) {
    return std::string(bytes.substr(ByteOrderMark.size()));
  }
  std::string text;
  text.reserve(bytes.size() * 2);
  for (char c : bytes) {
    auto code = static_cast<unsigned char>(c);
    if (code < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (code >> 6));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

std::vector<PrefsEntry> ParsePrefsText(std::string_view text) {
  std::vector<PrefsEntry> entries;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && !IsLineBreak(text[end])) {
      ++end;
    }
    std::string_view line = TrimmedStart(text.substr(start, end - start));
    if (!line.empty()) {
      entries.push_back(ParsePrefsLine(line));
    }
    while (end < text.size() && IsLineBreak(text[end])) {
      ++end;
    }
    start = end;
  }
  return entries;
}

std::string PrefsFileBytes(const std::vector<PrefsEntry>& entries) {
  std::string text(ByteOrderMark);
  text += LineEnd;
  for (const PrefsEntry& entry : entries) {
    switch (entry.kind) {
      case PrefsEntryKind::Comment:
        text += "; " + entry.text;
        break;
      case PrefsEntryKind::Group:
        text += "[" + entry.name + "]";
        break;
      case PrefsEntryKind::Key:
        text += entry.name + " = " + entry.text;
        break;
    }
    text += LineEnd;
  }
  return text;
}

bool OpenPrefsFile(PrefsDocument& document, const std::string& path) {
  ClosePrefsFile(document);
  bool writable = true;
  FileHandle file = OpenExistingFile(path, FileAccess::ReadWrite);
  if (file == NoFile) {
    writable = false;
    file = OpenExistingFile(path, FileAccess::ReadOnly);
  }
  if (file == NoFile) {
    return false;
  }
  std::vector<PrefsEntry> entries;
  bool whole = true;
  if (!ReadPrefsEntries(file, entries, whole)) {
    CloseFile(file);
    return false;
  }
  document.open = true;
  document.path = path;
  document.file = file;
  // Writing back the entries of a file read only in part would cut off the rest.
  document.writable = writable && whole;
  document.entries = std::move(entries);
  return true;
}

bool CreatePrefsFile(PrefsDocument& document, const std::string& path) {
  ClosePrefsFile(document);
  bool created = false;
  FileHandle file = OpenFileForSaving(path, created);
  if (file == NoFile) {
    return false;
  }
  document.open = true;
  document.path = path;
  document.file = file;
  document.writable = true;
  document.created = created;
  document.changed = true;
  return true;
}

void AddPrefsComment(PrefsDocument& document, const std::string& text) {
  if (!document.open) {
    return;
  }
  AppendPendingGroup(document);
  InsertEntryAt(document, document.currentPosition + 1,
                PrefsEntry{PrefsEntryKind::Comment, std::string(), text});
}

bool SelectPrefsGroup(PrefsDocument& document, const std::string& name) {
  if (!document.open) {
    return false;
  }
  if (name.empty()) {
    document.currentGroup = -1;
    document.currentPosition = -1;
    document.groupPending = false;
    return true;
  }
  long count = static_cast<long>(document.entries.size());
  for (long i = 0; i < count; ++i) {
    const PrefsEntry& entry = document.entries[i];
    if (entry.kind == PrefsEntryKind::Group && AsciiTextsMatch(entry.name, name)) {
      document.currentGroup = i;
      document.currentPosition = i;
      document.groupPending = false;
      return true;
    }
  }
  document.groupPending = true;
  document.pendingGroup = name;
  return false;
}

std::string ReadPrefsValue(const PrefsDocument& document, const std::string& key,
                           const std::string& fallback) {
  if (!document.open || document.groupPending) {
    return fallback;
  }
  long found = FindKeyInSection(document, key);
  return found < 0 ? fallback : document.entries[found].text;
}

void WritePrefsValue(PrefsDocument& document, const std::string& key, const std::string& value) {
  if (!document.open) {
    return;
  }
  AppendPendingGroup(document);
  long found = FindKeyInSection(document, key);
  if (found >= 0) {
    document.entries[found].name = key;
    document.entries[found].text = value;
    document.currentPosition = found;
    document.changed = true;
    return;
  }
  InsertEntryAt(document, NextGroupHeader(document, document.currentGroup + 1),
                PrefsEntry{PrefsEntryKind::Key, key, value});
}

bool ClosePrefsFile(PrefsDocument& document) {
  const bool mustWrite = document.open && document.changed;
  bool written = !mustWrite;
  if (mustWrite && document.writable && document.file != NoFile) {
    written =
        ReplaceFileContentAndClose(document.file, document.path, PrefsFileBytes(document.entries));
    // A first save that failed leaves no empty file for the next start to read.
    if (!written && document.created) {
      RemoveFile(document.path);
    }
  } else if (document.file != NoFile) {
    CloseFile(document.file);
  }
  document = PrefsDocument{};
  return written;
}
