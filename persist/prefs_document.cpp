// Preferences document: the parser and writer of the file format and the operations on a
// document held in memory while its file is open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Names match with the ASCII letters compared without regard to case; other bytes exactly.
bool NamesMatch(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) {
    return false;
  }
  for (size_t i = 0; i < left.size(); ++i) {
    if (AsciiLower(left[i]) != AsciiLower(right[i])) {
      return false;
    }
  }
  return true;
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
    if (entry.kind == PrefsEntryKind::Key && NamesMatch(entry.name, key)) {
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

// Reads a whole open file from its first byte; false on a read error.
bool ReadWholeFile(int file, std::string& content) {
  char buffer[65536];
  content.clear();
  for (;;) {
    ssize_t count = pread(file, buffer, sizeof buffer, static_cast<off_t>(content.size()));
    if (count < 0) {
      return false;
    }
    if (count == 0) {
      return true;
    }
    content.append(buffer, static_cast<size_t>(count));
  }
}

// Opens a path that must be a regular file; a folder or a device of that name is refused.
int OpenRegularFile(const std::string& path, int flags) {
  int file = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (file < 0) {
    return -1;
  }
  struct stat status {};
  if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(file);
    return -1;
  }
  return file;
}

// Writes the whole document over its file in one write and cuts the file after it. A failed
// or short write empties the file, so that no half-written document is ever read back.
bool WriteDocument(const PrefsDocument& document) {
  std::string text = LayoutPrefsText(document.entries);
  bool complete =
      pwrite(document.file, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
  off_t kept = complete ? static_cast<off_t>(text.size()) : 0;
  return ftruncate(document.file, kept) == 0 && complete;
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

std::string LayoutPrefsText(const std::vector<PrefsEntry>& entries) {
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
  // Other programs may go on reading the file while it is open; Linux has no share modes, so
  // read-write and read-only are the only two distinct attempts.
  bool writable = true;
  int file = OpenRegularFile(path, O_RDWR);
  if (file < 0) {
    writable = false;
    file = OpenRegularFile(path, O_RDONLY);
  }
  std::string content;
  if (file < 0 || !ReadWholeFile(file, content)) {
    if (file >= 0) {
      close(file);
    }
    return false;
  }
  document.open = true;
  document.path = path;
  document.file = file;
  document.writable = writable;
  document.entries = ParsePrefsText(DecodePrefsBytes(content));
  return true;
}

bool CreatePrefsFile(PrefsDocument& document, const std::string& path) {
  ClosePrefsFile(document);
  int file = OpenRegularFile(path, O_RDWR | O_CREAT | O_TRUNC);
  if (file < 0) {
    return false;
  }
  document.open = true;
  document.path = path;
  document.file = file;
  document.writable = true;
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
    if (entry.kind == PrefsEntryKind::Group && NamesMatch(entry.name, name)) {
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
  bool written = true;
  if (document.open && document.changed) {
    written = document.writable && document.file >= 0 && WriteDocument(document);
  }
  if (document.file >= 0) {
    close(document.file);
  }
  document = PrefsDocument{};
  return written;
}
