// File access of the game's own files: the few file operations that the preferences document
// and the BMP writer need, each met by the platform's file calls in one source file per platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// An open file as the platform names it; NoFile when none is open.
using FileHandle = intptr_t;
constexpr FileHandle NoFile = -1;

enum class FileAccess { ReadOnly, ReadWrite };

// Opens an existing regular file, letting other programs read it; where the platform has share
// modes, a file that another program is writing opens read-only while letting it go on. A folder,
// a pipe or a device of that name is refused, without waiting for a partner at the other end of a
// pipe.
FileHandle OpenExistingFile(const std::string& path, FileAccess access);
// Opens a regular file for reading and writing, created empty when missing (created then tells
// so, unless it was made through a link to a missing file); an existing file keeps its content.
FileHandle OpenFileForSaving(const std::string& path, bool& created);

// Up to limit bytes from the file's first byte into content; false on a read error.
bool ReadFileStart(FileHandle file, size_t limit, std::string& content);
// Makes the bytes the whole content of the file open at path, so that a failure leaves the old
// content, and closes the file: the bytes go into a new file beside it, which then takes its
// place. A link keeps being a link; the new file goes beside the file it names. Only where the new
// file keeps what the old one had (its owner, group and mode, and its one name) does it take the
// old one's place; otherwise, where the folder takes no new file, and where the rename fails, the
// bytes are written over the file itself, and a write there that fails or falls short is undone,
// so that the file reads back as before. Stale new files of earlier saves are removed
// (RemoveLeftoverFiles). Made of the platform's file calls by the rules of file_rules.h.
bool ReplaceFileContentAndClose(FileHandle file, const std::string& path, std::string_view bytes);
// Writes the pieces, each in one write, into a new file in the folder of the stem, named after it,
// which then takes the name: whatever regular file had the name is replaced, never written
// through (its other names keep their content), and a failure leaves the name as it was. A
// read-only file, a link, a pipe, a device or a folder at the name is refused and left as it was.
// Stale new files of earlier writes are removed (RemoveLeftoverFiles).
bool WriteFileAnew(const std::string& path, const std::string& stem,
                   std::initializer_list<std::string_view> pieces);
// Removes the new files that saves through the stem left when they never ended: those of the
// game's own pattern beside it, dated LeftoverSeconds (file_rules.h) or more in the past or in the
// future.
void RemoveLeftoverFiles(const std::string& stem);
// False when writing out what was written failed.
bool CloseFile(FileHandle file);
bool RemoveFile(const std::string& path);
