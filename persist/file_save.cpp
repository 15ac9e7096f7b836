// File saving: the rules of file_rules.h, and the game's file operations made of them with the
// platform's file calls.
#include <algorithm>

#include "persist/file_io.h"
#include "persist/file_rules.h"
#include "persist/file_system.h"

namespace {

enum class Replacement { Done, Failed, NoNewFile };

constexpr int TemporaryAttempts = 100;
constexpr std::string_view TemporaryMark = ".saving-";
constexpr std::string_view NameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t TemporaryNameLength = 6;

// The stem, the mark and six characters of the number.
std::string TemporaryName(const std::string& stem, uint64_t number) {
  std::string name = stem + std::string(TemporaryMark);
  for (size_t i = 0; i < TemporaryNameLength; ++i) {
    name += NameCharacters[number % NameCharacters.size()];
    number /= NameCharacters.size();
  }
  return name;
}

bool IsTemporaryOf(const std::string& name, const std::string& stem) {
  return name.size() == stem.size() + TemporaryMark.size() + TemporaryNameLength &&
         name.starts_with(stem) && IsTemporaryName(name);
}

bool IsStale(int64_t age) {
  return age >= LeftoverSeconds || age <= -LeftoverSeconds;
}

// A new file under a name beside the stem that was not taken; NoFile when the folder takes none.
FileHandle CreateTemporary(const FileCalls& calls, const std::string& stem, std::string& name) {
  const uint64_t seed = calls.uniqueNumber();
  for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
    name = TemporaryName(stem, seed + static_cast<uint64_t>(attempt) * 7919);
    FileHandle file = NoFile;
    const NewFileResult result = calls.createNew(name, file);
    if (result != NewFileResult::NameTaken) {
      return result == NewFileResult::Created ? file : NoFile;
    }
  }
  return NoFile;
}

bool WriteWholeAt(const FileCalls& calls, FileHandle file, int64_t offset, std::string_view bytes) {
  return bytes.empty() || calls.writeAt(file, offset, bytes) == static_cast<int64_t>(bytes.size());
}

// The bytes over the file from its first byte, the file cut after them, in an order that lets
// every refused or short write be undone, so that a failure leaves the old content. What reaches
// past the old end is written first: undone by cutting back to the old end. Then the bytes over
// the old content, which go into room the file already has: undone by writing back the old bytes
// they cover. Last the old content beyond the new is cut off: undone the same way.
bool WriteInPlace(const FileCalls& calls, FileHandle file, std::string_view bytes) {
  std::string old;
  if (!calls.readStart(file, bytes.size() + 1, old)) {
    return false;
  }
  const auto oldEnd = static_cast<int64_t>(old.size());
  const std::string_view over = bytes.substr(0, std::min(bytes.size(), old.size()));
  const std::string_view past = bytes.substr(over.size());
  if (!WriteWholeAt(calls, file, oldEnd, past)) {
    calls.cutAt(file, oldEnd);
    return false;
  }
  const bool shorter = bytes.size() < old.size();
  if (!WriteWholeAt(calls, file, 0, over) ||
      (shorter && !calls.cutAt(file, static_cast<int64_t>(bytes.size())))) {
    calls.writeAt(file, 0, std::string_view(old).substr(0, over.size()));
    if (!past.empty()) {
      calls.cutAt(file, oldEnd);
    }
    return false;
  }
  return true;
}

bool WriteInPlaceAndClose(const FileCalls& calls, FileHandle file, std::string_view bytes) {
  const bool written = WriteInPlace(calls, file, bytes);
  return calls.close(file) && written;
}

// Each piece in one write, one after the other from the file's first byte.
bool WritePieces(const FileCalls& calls, FileHandle file,
                 std::initializer_list<std::string_view> pieces) {
  int64_t offset = 0;
  for (std::string_view piece : pieces) {
    if (calls.writeAt(file, offset, piece) != static_cast<int64_t>(piece.size())) {
      return false;
    }
    offset += static_cast<int64_t>(piece.size());
  }
  return true;
}

// The pieces in a new file beside the stem, with the facts when there are any, put on the disk,
// so that the rename that follows leaves the name with either its old or its new content whenever
// the process or the machine stops. A new file that cannot take the facts is no replacement.
Replacement WriteBeside(const FileCalls& calls, const std::string& stem, const FileFacts* facts,
                        std::initializer_list<std::string_view> pieces, std::string& temporary) {
  RemoveLeftoversWith(calls, stem);
  FileHandle file = CreateTemporary(calls, stem, temporary);
  if (file == NoFile) {
    return Replacement::NoNewFile;
  }
  if (facts != nullptr && !calls.takeFacts(file, *facts)) {
    calls.close(file);
    calls.remove(temporary);
    return Replacement::NoNewFile;
  }
  bool written = WritePieces(calls, file, pieces) && calls.flush(file);
  written = calls.close(file) && written;
  if (!written) {
    calls.remove(temporary);
    return Replacement::Failed;
  }
  return Replacement::Done;
}

// After a failed rename the target is written in place, as where the folder takes no new file.
bool RenameElseWriteInPlace(const FileCalls& calls, const std::string& temporary,
                            const std::string& target, std::string_view bytes) {
  if (calls.rename(temporary, target)) {
    return true;
  }
  calls.remove(temporary);
  FileHandle file = calls.openExisting(target);
  return file != NoFile && WriteInPlaceAndClose(calls, file, bytes);
}

// The name a new file may replace: only a file whose facts are known and that has no other name,
// which the rename would cut off; empty otherwise, or when the system cannot name the file.
std::string ReplaceableName(const FileCalls& calls, FileHandle file, const std::string& path,
                            const FileFacts& facts) {
  return facts.known && facts.links == 1 ? calls.resolvedName(file, path) : std::string();
}

}  // namespace

bool IsTemporaryName(std::string_view name) {
  const size_t length = TemporaryMark.size() + TemporaryNameLength;
  return name.size() >= length && name.substr(name.size() - length).starts_with(TemporaryMark) &&
         name.find_first_not_of(NameCharacters, name.size() - TemporaryNameLength) ==
             std::string_view::npos;
}

bool ReplaceFileContentWith(const FileCalls& calls, FileHandle file, const std::string& path,
                            std::string_view bytes) {
  const FileFacts facts = calls.factsOf(file);
  const std::string target = ReplaceableName(calls, file, path, facts);
  std::string temporary;
  const Replacement replaced = target.empty()
                                   ? Replacement::NoNewFile
                                   : WriteBeside(calls, target, &facts, {bytes}, temporary);
  if (replaced == Replacement::NoNewFile) {
    return WriteInPlaceAndClose(calls, file, bytes);
  }
  // Windows renames nothing over a file that is open, whatever its share mode.
  calls.close(file);
  return replaced == Replacement::Done && RenameElseWriteInPlace(calls, temporary, target, bytes);
}

// New files of earlier saves that a kill or a crash left beside the stem. Only the game's own
// pattern is matched, so that a player's "Tilora.prefs.backup" stays.
void RemoveLeftoversWith(const FileCalls& calls, const std::string& stem) {
  for (const AgedName& file : calls.filesBeginningWith(stem)) {
    if (IsStale(file.age) && IsTemporaryOf(file.name, stem)) {
      calls.remove(file.name);
    }
  }
}

bool WriteFileAnewWith(const FileCalls& calls, const std::string& path, const std::string& stem,
                       std::initializer_list<std::string_view> pieces) {
  // A link, a pipe, a device or a folder at the name is none of the game's files, and a read-only
  // file is kept from changes: either is left as it is rather than replaced.
  const NameKind kind = calls.kindOfName(path);
  if (kind == NameKind::Other || kind == NameKind::ReadOnlyFile) {
    return false;
  }
  std::string temporary;
  if (WriteBeside(calls, stem, nullptr, pieces, temporary) != Replacement::Done) {
    return false;
  }
  if (calls.rename(temporary, path)) {
    return true;
  }
  calls.remove(temporary);
  return false;
}

bool ReplaceFileContentAndClose(FileHandle file, const std::string& path, std::string_view bytes) {
  return ReplaceFileContentWith(SystemFileCalls, file, path, bytes);
}

bool WriteFileAnew(const std::string& path, const std::string& stem,
                   std::initializer_list<std::string_view> pieces) {
  return WriteFileAnewWith(SystemFileCalls, path, stem, pieces);
}

void RemoveLeftoverFiles(const std::string& stem) {
  RemoveLeftoversWith(SystemFileCalls, stem);
}
