// File rules: how the game replaces a file's content and writes a file anew through a new file
// beside it, the same on every platform. They take the platform's file calls as a table, so that
// the rules of every platform are tested anywhere with stand-in calls; file_save.cpp applies them
// with the platform's own (file_system.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "persist/file_io.h"

// What a file keeps when its content is replaced: where the platform has them, its owner, its
// group and its permission bits (on Windows its kept attributes), and its number of names.
struct FileFacts {
  bool known = false;
  uint64_t owner = 0;
  uint64_t group = 0;
  uint32_t mode = 0;
  uint64_t links = 0;
};

enum class NewFileResult { Created, NameTaken, Refused };
// A read-only file is a regular file that the system would let nobody write, or not this process.
enum class NameKind { Missing, RegularFile, ReadOnlyFile, Other };

// A name in a folder and how many seconds ago its file was last changed, less than 0 when it is
// dated in the future.
struct AgedName {
  std::string name;
  int64_t age = 0;
};

// The file calls of a platform that the rules are made of; each is one system call or a few.
struct FileCalls {
  FileFacts (*factsOf)(FileHandle file);
  // The name of the open file (opened as path) with every link resolved; empty when the system
  // cannot name it.
  std::string (*resolvedName)(FileHandle file, const std::string& path);
  // Creates a new empty regular file of that name for writing, never over an existing name, with
  // what any new file of the user gets (on POSIX the mode 0666 less the umask).
  NewFileResult (*createNew)(const std::string& name, FileHandle& file);
  // Gives the file the owner, group and mode of the facts; true when it has them all now.
  bool (*takeFacts)(FileHandle file, const FileFacts& facts);
  // Up to limit bytes from the file's first byte; false on a read error.
  bool (*readStart)(FileHandle file, size_t limit, std::string& content);
  // One write of the bytes at the offset: the count written, -1 when nothing could be written.
  int64_t (*writeAt)(FileHandle file, int64_t offset, std::string_view bytes);
  // Makes the file exactly that many bytes long.
  bool (*cutAt)(FileHandle file, int64_t size);
  // Puts what was written on the disk.
  bool (*flush)(FileHandle file);
  bool (*close)(FileHandle file);
  // Opens an existing regular file for reading and writing; NoFile when it cannot.
  FileHandle (*openExisting)(const std::string& name);
  // Gives the file from the name to, replacing what is there.
  bool (*rename)(const std::string& from, const std::string& to);
  bool (*remove)(const std::string& name);
  // A number that differs from one call, and one process, to the next.
  uint64_t (*uniqueNumber)();
  // What stands at the name, links not followed.
  NameKind (*kindOfName)(const std::string& name);
  // The regular files in the stem's folder whose names begin with the stem's last part, each with
  // its folder.
  std::vector<AgedName> (*filesBeginningWith)(const std::string& stem);
};

// How long the new file of a save may live at most, ten minutes, far more than any save takes: an
// older one beside the stem was left by a save that never ended, and is removed. One dated that
// far in the future (the clock was set back since) is as stale.
constexpr int64_t LeftoverSeconds = 600;

// Whether the name is that of a save's new file: it ends with the mark and the six letters or
// digits that the rules give every new file beside a stem.
bool IsTemporaryName(std::string_view name);

// Makes the bytes the whole content of the file open as path and closes it; see
// ReplaceFileContentAndClose in file_io.h for what happens where.
bool ReplaceFileContentWith(const FileCalls& calls, FileHandle file, const std::string& path,
                            std::string_view bytes);
// Writes the pieces, each in one write, as a new file that replaces whatever regular file has the
// name; see WriteFileAnew in file_io.h.
bool WriteFileAnewWith(const FileCalls& calls, const std::string& path, const std::string& stem,
                       std::initializer_list<std::string_view> pieces);
// Removes the stale new files of the stem's saves; see RemoveLeftoverFiles in file_io.h.
void RemoveLeftoversWith(const FileCalls& calls, const std::string& stem);
