// File saving: the rules of file_rules.h, and the game's file operations made of them with the
// platform's file calls.
#include <initializer_list>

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

// The bytes over the file from its first byte, the file cut after them. A write that wrote nothing
// has left the old content; one that fell short empties the file, so that no half is read back.
bool WriteInPlace(const FileCalls& calls, FileHandle file, std::string_view bytes) {
  const int64_t count = calls.writeAt(file, 0, bytes);
  if (count <= 0) {
    return false;
  }
  const bool complete = count == static_cast<int64_t>(bytes.size());
  return calls.cutAt(file, complete ? count : 0) && complete;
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

// The bytes in a new file beside the target, with the target's facts, put on the disk, so that
// the rename that follows leaves the target with either its old or its new content whenever the
// process or the machine stops.
Replacement WriteBeside(const FileCalls& calls, const std::string& target, const FileFacts& facts,
                        std::string_view bytes, std::string& temporary) {
  FileHandle file = CreateTemporary(calls, target, temporary);
  if (file == NoFile) {
    return Replacement::NoNewFile;
  }
  calls.takeFacts(file, facts);
  bool written = WritePieces(calls, file, {bytes}) && calls.flush(file);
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

}  // namespace

bool ReplaceFileContentWith(const FileCalls& calls, FileHandle file, const std::string& path,
                            std::string_view bytes) {
  const FileFacts facts = calls.factsOf(file);
  // A file the system cannot name leaves no safe place for a new file; writing in place still
  // keeps a link a link.
  const std::string target = facts.known ? calls.resolvedName(file, path) : std::string();
  std::string temporary;
  const Replacement replaced =
      target.empty() ? Replacement::NoNewFile : WriteBeside(calls, target, facts, bytes, temporary);
  if (replaced == Replacement::NoNewFile) {
    return WriteInPlaceAndClose(calls, file, bytes);
  }
  // Windows renames nothing over a file that is open, whatever its share mode.
  calls.close(file);
  return replaced == Replacement::Done && RenameElseWriteInPlace(calls, temporary, target, bytes);
}

bool ReplaceFileContentAndClose(FileHandle file, const std::string& path, std::string_view bytes) {
  return ReplaceFileContentWith(SystemFileCalls, file, path, bytes);
}
