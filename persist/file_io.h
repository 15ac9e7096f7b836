// File access of the game's own files: the few file operations that the preferences document
// and the BMP writer need, each met by the platform's file calls in one source file per platform.
#pragma once

#include <cstddef>
#include <cstdint>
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
// Opens a regular file for reading and writing, created empty when missing; an existing file
// keeps its content.
FileHandle OpenFileForSaving(const std::string& path);
// Creates a regular file for writing, emptying an existing one. A link of that name is not
// followed, and a folder, pipe or device is refused; the name is left as it was.
FileHandle CreateFileAnew(const std::string& path);

// Up to limit bytes from the file's first byte into content; false on a read error.
bool ReadFileStart(FileHandle file, size_t limit, std::string& content);
// Writes the bytes at the file's position in one write; false when it fails or falls short.
bool WriteToFile(FileHandle file, const void* bytes, size_t size);
// Makes the bytes the whole content of the file open at path, so that a failure leaves the old
// content, and closes the file: the bytes go into a new file beside it, which then takes its
// place. A link keeps being a link; the new file goes beside the file it names. Where the folder
// takes no new file, or the new file cannot take the old one's name, the bytes are written over
// the file itself: a failed write there keeps the old content when it wrote nothing, and empties
// the file when it fell short, so that no half is ever read back. Made of the platform's file
// calls by the rules of file_rules.h.
bool ReplaceFileContentAndClose(FileHandle file, const std::string& path, std::string_view bytes);
// False when writing out what was written failed.
bool CloseFile(FileHandle file);
bool RemoveFile(const std::string& path);
