// The game's files on the web page, which has no file system: the files of a run are held here in
// memory, under two folders, and every rule of what becomes of them is here. The page's script
// only keeps and hands out bytes by the names given to it (PageByteStore).
// - PageStorageFolder stands for the per-user folders. Each file there is the page's storage
//   entry named by its path below that folder; it is read from the storage the first time it is
//   looked at, stored when it is closed after something was written to it, and a rename or a
//   removal is applied to the entries at once, so that a save made while the page is being left
//   is complete when the game's handler returns. A failed store fails the close or the rename,
//   so that the game never takes it for saved.
// - PageSiteFolder is the program's folder: the files served beside the page that its script
//   fetched while the program loaded (the preferences file), read-only. New files made there
//   live in memory only.
// - A save's new file (IsTemporaryName) is never stored: it counts once it has its name.
// - A screenshot, a file named *.bmp, is handed to the player as a download of that name once
//   it is complete, and is then removed.
// Folders hold only what this run made in them; the two folders are always there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "persist/file_io.h"
#include "persist/file_rules.h"

constexpr std::string_view PageStorageFolder = "/storage/";
constexpr std::string_view PageSiteFolder = "/site/";

// The page's side: its storage, one entry of bytes per key; the files served beside the page that
// it fetched while the program loaded; and downloads.
struct PageByteStore {
  // The entry's bytes; false when there is none, or the page may keep nothing.
  bool (*readEntry)(const std::string& key, std::string& bytes);
  // False when the page's storage does not take the bytes (full, or not allowed).
  bool (*storeEntry)(const std::string& key, std::string_view bytes);
  void (*forgetEntry)(const std::string& key);
  // The served file of that name; false when none was served.
  bool (*readServedFile)(const std::string& name, std::string& bytes);
  // Offers the bytes to the player as a file of that name and type.
  void (*offerDownload)(const std::string& name, std::string_view type, std::string_view bytes);
};

// The page's own on the web (file_io_web.cpp); a stand-in in the tests.
extern const PageByteStore PageStore;

// The page files as the file calls of the rules of file_rules.h.
extern const FileCalls PageFileCalls;

// As OpenExistingFile, OpenFileForSaving, ReadFileStart, CloseFile and RemoveFile of file_io.h.
FileHandle OpenExistingPageFile(const std::string& path, FileAccess access);
FileHandle OpenPageFileForSaving(const std::string& path, bool& created);
bool ReadPageFileStart(FileHandle file, size_t limit, std::string& content);
bool ClosePageFile(FileHandle file);
bool RemovePageFile(const std::string& path);

// As PathSize of data_folder.h: FolderPathSize, a file's size, or MissingPathSize.
int64_t PagePathSize(const std::string& path);
// Makes the one folder of exactly that name, in a folder that exists.
bool MakePageFolder(const std::string& name);

// Forgets every file and folder of the run, as a new visit of the page starts without them; the
// tests start each case so.
void ForgetPageFiles();
