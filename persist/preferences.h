// Preferences file: a UTF-8 text of comments, [groups] and key = value lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "persist/file_io.h"

// Reads "Tilora.prefs" in the folder (empty, or ending with the folder separator) into
// sizeMode; false when the file cannot be opened or read, sizeMode then unchanged.
bool LoadPreferences(const std::string& folder, int8_t& sizeMode);
// Writes "Tilora.prefs" in the folder; false when the file cannot be created or written, the old
// file then kept.
bool SavePreferences(const std::string& folder, int8_t sizeMode);

// The number at the start of a text: decimal, $hex or %binary, 64-bit wrap-around.
int64_t TextToNumber(const std::string& text);

// The most bytes of a preferences file that are read, over a thousand times the size of the
// game's own file: only the lines wholly within them count, so that memory stays bounded whatever
// file lies there.
constexpr size_t PrefsReadLimit = 65536;

enum class PrefsEntryKind { Comment, Group, Key };

// One line of the file: a comment (text), a group header (name) or a key (name and text).
struct PrefsEntry {
  PrefsEntryKind kind = PrefsEntryKind::Comment;
  std::string name;
  std::string text;
  bool operator==(const PrefsEntry&) const = default;
};

// A preferences file held in memory while it is open. Entry positions are indices into
// entries; -1 stands for "none": the leading section, or the start of the document.
struct PrefsDocument {
  bool open = false;
  std::string path;
  FileHandle file = NoFile;
  bool writable = false;
  // The file did not exist before the document was created: a failed write removes it again.
  bool created = false;
  std::vector<PrefsEntry> entries;
  long currentGroup = -1;
  long currentPosition = -1;
  bool groupPending = false;
  std::string pendingGroup;
  bool changed = false;
};

// Opens and parses an existing file: read-write when possible, else read-only; a file longer than
// PrefsReadLimit is parsed up to there and opened read-only.
bool OpenPrefsFile(PrefsDocument& document, const std::string& path);
// Starts an empty document whose file replaces any existing one when it is closed.
bool CreatePrefsFile(PrefsDocument& document, const std::string& path);
// Inserts a comment right after the current position.
void AddPrefsComment(PrefsDocument& document, const std::string& text);
// Makes the first group of that name (ASCII case ignored) current; "" is the leading section.
// False when no such group exists: it is then pending, created by the next write.
bool SelectPrefsGroup(PrefsDocument& document, const std::string& name);
// The value of the first such key in the current group, or the default.
std::string ReadPrefsValue(const PrefsDocument& document, const std::string& key,
                           const std::string& fallback);
// Sets the first such key in the current group, or adds it at the end of that section.
void WritePrefsValue(PrefsDocument& document, const std::string& key, const std::string& value);
// Writes a changed document whose file is open for writing, then releases it. False when a
// changed document could not be written; the file then keeps its old content (see
// ReplaceFileContentAndClose for a folder that takes no new file).
bool ClosePrefsFile(PrefsDocument& document);

// The file's bytes as UTF-8: after the byte-order mark EF BB BF they are kept as they are,
// without it each byte is an ISO 8859-1 character.
std::string DecodePrefsBytes(std::string_view bytes);
// The entries of a UTF-8 text, line by line.
std::vector<PrefsEntry> ParsePrefsText(std::string_view text);
// The whole file as written: the byte-order mark and CR LF, then one CR LF line per entry.
std::string PrefsFileBytes(const std::vector<PrefsEntry>& entries);
