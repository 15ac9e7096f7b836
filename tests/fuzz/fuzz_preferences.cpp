// Fuzz target: any bytes as a preferences file. The parse must give entries that survive being
// written out and read back, and the document operations must keep their promises on them.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persist/preferences.h"

namespace {

void Require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

std::vector<PrefsEntry> ReadBack(const std::vector<PrefsEntry>& entries) {
  return ParsePrefsText(DecodePrefsBytes(PrefsFileBytes(entries)));
}

// The name of the first group of the file, or the game's own group when there is none.
std::string FirstGroupName(const std::vector<PrefsEntry>& entries) {
  for (const PrefsEntry& entry : entries) {
    if (entry.kind == PrefsEntryKind::Group) {
      return entry.name;
    }
  }
  return "General";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<PrefsEntry> entries = ParsePrefsText(DecodePrefsBytes(bytes));
  Require(ReadBack(entries) == entries);

  PrefsDocument document;
  document.open = true;
  document.entries = entries;
  std::string group = FirstGroupName(entries);
  SelectPrefsGroup(document, group);
  TextToNumber(ReadPrefsValue(document, "Size", "1"));
  WritePrefsValue(document, "Size", "2");
  AddPrefsComment(document, "note");
  Require(ReadPrefsValue(document, "size", "") == "2");

  PrefsDocument reread;
  reread.open = true;
  reread.entries = ReadBack(document.entries);
  Require(reread.entries == document.entries);
  Require(SelectPrefsGroup(reread, group));
  Require(ReadPrefsValue(reread, "SIZE", "") == "2");
  return 0;
}
