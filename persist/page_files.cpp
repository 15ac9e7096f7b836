// Page files: the game's files of a web page's run in memory, read from and carried out to the
// page's byte store by the rules of page_files.h. A run has a handful of files, so they are kept
// in plain lists and found by name.
#include "persist/page_files.h"

#include <chrono>
#include <ctime>
#include <vector>

#include "persist/ascii_text.h"
#include "persist/data_folder.h"
#include "persist/folder_rules.h"

namespace {

// One name looked at in this run, and the file it holds. A file that loses its name while it is
// open (removed, or replaced by a rename) stays, nameless, until it is closed.
struct PageFile {
  std::string name;
  bool exists = false;
  std::string bytes;
  bool readOnly = false;
  // The time of day in seconds of the last change, for the age of a leftover new file.
  int64_t changed = 0;
};

struct OpenPageFile {
  int file = -1;  // the index in files; -1 once closed
  bool writable = false;
  bool written = false;
};

std::vector<PageFile> files;
// The folders made in this run, by name without the final separator.
std::vector<std::string> madeFolders;
// The handles are the indices from FirstHandle on.
std::vector<OpenPageFile> openFiles;
constexpr FileHandle FirstHandle = 3;
uint64_t uniqueCalls = 0;

constexpr std::string_view ScreenshotEnd = ".bmp";
constexpr std::string_view ScreenshotType = "image/bmp";

int64_t Now() {
  return static_cast<int64_t>(std::time(nullptr));
}

// The folder of the name, without the separator; the root is "".
std::string FolderPart(const std::string& name) {
  const size_t cut = name.rfind('/');
  return cut == std::string::npos ? std::string() : name.substr(0, cut);
}

std::string LastPart(const std::string& name) {
  return name.substr(name.rfind('/') + 1);
}

bool IsFolderNamed(const std::string& name, std::string_view folder) {
  return name.size() + 1 == folder.size() && folder.starts_with(name);
}

bool IsFolder(const std::string& name) {
  if (name.empty() || IsFolderNamed(name, PageStorageFolder) ||
      IsFolderNamed(name, PageSiteFolder)) {
    return true;
  }
  for (const std::string& folder : madeFolders) {
    if (folder == name) {
      return true;
    }
  }
  return false;
}

// A name that a file, or a new folder, can have: no folder has it, and its folder exists.
bool CanNameAFile(const std::string& name) {
  return !IsFolder(name) && IsFolder(FolderPart(name));
}

bool IsScreenshotName(const std::string& name) {
  return name.size() >= ScreenshotEnd.size() &&
         AsciiTextsMatch(std::string_view(name).substr(name.size() - ScreenshotEnd.size()),
                         ScreenshotEnd);
}

// A save's new file and a screenshot never leave memory but as a download, so neither is looked
// for in the page's storage or among the served files.
bool IsOnlyInMemory(const std::string& name) {
  return IsTemporaryName(name) || IsScreenshotName(name);
}

// The key of a file of the page's storage; empty for any other name.
std::string StorageKeyOf(const std::string& name) {
  if (!name.starts_with(PageStorageFolder) || IsOnlyInMemory(name)) {
    return std::string();
  }
  return name.substr(PageStorageFolder.size());
}

// The name of a file served beside the page; empty for any other name.
std::string ServedNameOf(const std::string& name) {
  if (!name.starts_with(PageSiteFolder) || IsOnlyInMemory(name)) {
    return std::string();
  }
  std::string served = name.substr(PageSiteFolder.size());
  return served.find('/') == std::string::npos ? served : std::string();
}

bool MayBeOnPage(const std::string& name) {
  return !StorageKeyOf(name).empty() || !ServedNameOf(name).empty();
}

// What the page's storage or the served folder holds under the name.
PageFile FileFromPage(const std::string& name) {
  PageFile file{name, false, std::string(), false, Now()};
  const std::string key = StorageKeyOf(name);
  if (!key.empty()) {
    file.exists = PageStore.readEntry(key, file.bytes);
  } else {
    file.exists = PageStore.readServedFile(ServedNameOf(name), file.bytes);
    file.readOnly = true;
  }
  return file;
}

int EntryNamed(const std::string& name) {
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool IsOpen(int file) {
  for (const OpenPageFile& open : openFiles) {
    if (open.file == file) {
      return true;
    }
  }
  return false;
}

// An entry that nothing refers to any more, made anew, or a new one.
int NewEntry(PageFile file) {
  for (size_t i = 0; i < files.size(); ++i) {
    if (files[i].name.empty() && !IsOpen(static_cast<int>(i))) {
      files[i] = std::move(file);
      return static_cast<int>(i);
    }
  }
  files.push_back(std::move(file));
  return static_cast<int>(files.size() - 1);
}

// The index of the file of that name; -1 for none, in a folder that does not exist, and for a
// folder. A name is looked for in the page's storage or the served folder once a run, and what
// was found kept, a file or none.
int FileNamed(const std::string& name) {
  if (!CanNameAFile(name)) {
    return -1;
  }
  int entry = EntryNamed(name);
  if (entry < 0 && MayBeOnPage(name)) {
    entry = NewEntry(FileFromPage(name));
  }
  return entry >= 0 && files[entry].exists ? entry : -1;
}

// The entry no longer has the name; its bytes go unless a handle still reads them.
void TakeNameFrom(int entry) {
  files[entry].name.clear();
  if (!IsOpen(entry)) {
    files[entry] = PageFile{};
  }
}

// The name holds no file any more, nor the page's storage an entry for it.
void DropName(const std::string& name) {
  const int entry = EntryNamed(name);
  if (entry >= 0) {
    TakeNameFrom(entry);
  }
  if (MayBeOnPage(name)) {
    NewEntry(PageFile{name, false, std::string(), false, 0});
  }
  const std::string key = StorageKeyOf(name);
  if (!key.empty()) {
    PageStore.forgetEntry(key);
  }
}

int MakeFileNamed(const std::string& name) {
  const int entry = EntryNamed(name);
  if (entry >= 0) {
    TakeNameFrom(entry);
  }
  return NewEntry(PageFile{name, true, std::string(), false, Now()});
}

void OfferAndDrop(const std::string& name, const std::string& bytes) {
  PageStore.offerDownload(LastPart(name), ScreenshotType, bytes);
  DropName(name);
}

// What becomes of a file closed after writing, under the name it has then. Where the page's
// storage refuses the bytes, the file is read from it again when next looked at, so that the
// run sees what a later visit will.
bool CarryOutWrittenFile(int entry) {
  const std::string name = files[entry].name;
  if (IsScreenshotName(name)) {
    OfferAndDrop(name, files[entry].bytes);
    return true;
  }
  const std::string key = StorageKeyOf(name);
  if (key.empty() || PageStore.storeEntry(key, files[entry].bytes)) {
    return true;
  }
  TakeNameFrom(entry);
  return false;
}

OpenPageFile* OpenFileOf(FileHandle file) {
  const FileHandle index = file - FirstHandle;
  if (index < 0 || index >= static_cast<FileHandle>(openFiles.size()) ||
      openFiles[index].file < 0) {
    return nullptr;
  }
  return &openFiles[index];
}

FileHandle OpenHandleOn(int file, bool writable) {
  const OpenPageFile open{file, writable, false};
  for (size_t i = 0; i < openFiles.size(); ++i) {
    if (openFiles[i].file < 0) {
      openFiles[i] = open;
      return FirstHandle + static_cast<FileHandle>(i);
    }
  }
  openFiles.push_back(open);
  return FirstHandle + static_cast<FileHandle>(openFiles.size() - 1);
}

PageFile* WritableFileOf(FileHandle file) {
  OpenPageFile* open = OpenFileOf(file);
  if (open == nullptr || !open->writable) {
    return nullptr;
  }
  open->written = true;
  files[open->file].changed = Now();
  return &files[open->file];
}

FileFacts PageFactsOf(FileHandle file) {
  const OpenPageFile* open = OpenFileOf(file);
  if (open == nullptr) {
    return FileFacts{};
  }
  return FileFacts{true, 0, 0, files[open->file].readOnly ? 0444U : 0644U, 1};
}

// The page has no links: a file's name is the one it was opened by.
std::string PageResolvedName(FileHandle file, const std::string& path) {
  return OpenFileOf(file) == nullptr ? std::string() : path;
}

NewFileResult CreateNewPageFile(const std::string& name, FileHandle& file) {
  file = NoFile;
  if (!IsFolder(FolderPart(name))) {
    return NewFileResult::Refused;
  }
  if (IsFolder(name) || FileNamed(name) >= 0) {
    return NewFileResult::NameTaken;
  }
  file = OpenHandleOn(MakeFileNamed(name), true);
  return NewFileResult::Created;
}

// A file is read-only when the mode lets nobody write it.
bool TakePageFacts(FileHandle file, const FileFacts& facts) {
  const OpenPageFile* open = OpenFileOf(file);
  if (open == nullptr) {
    return false;
  }
  files[open->file].readOnly = (facts.mode & 0222U) == 0;
  return true;
}

int64_t WritePageFileAt(FileHandle file, int64_t offset, std::string_view bytes) {
  PageFile* written = WritableFileOf(file);
  if (written == nullptr || offset < 0) {
    return -1;
  }
  const auto start = static_cast<size_t>(offset);
  if (written->bytes.size() < start + bytes.size()) {
    written->bytes.resize(start + bytes.size());
  }
  written->bytes.replace(start, bytes.size(), bytes);
  return static_cast<int64_t>(bytes.size());
}

bool CutPageFileAt(FileHandle file, int64_t size) {
  PageFile* cut = WritableFileOf(file);
  if (cut == nullptr || size < 0) {
    return false;
  }
  cut->bytes.resize(static_cast<size_t>(size));
  return true;
}

// Nothing waits to be put anywhere: a file is carried out when it is closed.
bool FlushPageFile(FileHandle file) {
  return OpenFileOf(file) != nullptr;
}

FileHandle OpenPageFileForWriting(const std::string& name) {
  return OpenExistingPageFile(name, FileAccess::ReadWrite);
}

// The new name's entry is stored before the file takes the name, so that a failed store leaves
// the old file; a screenshot is offered once it has its name.
bool RenamePageFile(const std::string& from, const std::string& to) {
  const int entry = FileNamed(from);
  if (entry < 0 || !CanNameAFile(to)) {
    return false;
  }
  if (from == to) {
    return true;
  }
  const std::string key = StorageKeyOf(to);
  if (!key.empty() && !PageStore.storeEntry(key, files[entry].bytes)) {
    return false;
  }
  const int replaced = EntryNamed(to);
  if (replaced >= 0) {
    TakeNameFrom(replaced);
  }
  files[entry].name = to;
  DropName(from);
  if (IsScreenshotName(to)) {
    OfferAndDrop(to, files[entry].bytes);
  }
  return true;
}

NameKind PageKindOfName(const std::string& name) {
  if (IsFolder(name)) {
    return NameKind::Other;
  }
  const int file = FileNamed(name);
  if (file < 0) {
    return NameKind::Missing;
  }
  return files[file].readOnly ? NameKind::ReadOnlyFile : NameKind::RegularFile;
}

// Only the files of this run are listed: the new files of saves, which this looks for, are never
// stored, so none is left from an earlier visit.
std::vector<AgedName> PageFilesBeginningWith(const std::string& stem) {
  const std::string folder = FolderPart(stem);
  const int64_t now = Now();
  std::vector<AgedName> found;
  for (const PageFile& file : files) {
    if (file.exists && file.name.starts_with(stem) && FolderPart(file.name) == folder) {
      found.push_back({file.name, now - file.changed});
    }
  }
  return found;
}

uint64_t PageUniqueNumber() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) ^
         (++uniqueCalls * 0x9E3779B97F4A7C15U);
}

}  // namespace

const FileCalls PageFileCalls = {
    PageFactsOf,     PageResolvedName, CreateNewPageFile, TakePageFacts,  ReadPageFileStart,
    WritePageFileAt, CutPageFileAt,    FlushPageFile,     ClosePageFile,  OpenPageFileForWriting,
    RenamePageFile,  RemovePageFile,   PageUniqueNumber,  PageKindOfName, PageFilesBeginningWith,
};

FileHandle OpenExistingPageFile(const std::string& path, FileAccess access) {
  const int file = FileNamed(path);
  const bool writable = access == FileAccess::ReadWrite;
  if (file < 0 || (writable && files[file].readOnly)) {
    return NoFile;
  }
  return OpenHandleOn(file, writable);
}

FileHandle OpenPageFileForSaving(const std::string& path, bool& created) {
  created = false;
  if (FileNamed(path) >= 0) {
    return OpenExistingPageFile(path, FileAccess::ReadWrite);
  }
  if (!CanNameAFile(path)) {
    return NoFile;
  }
  created = true;
  return OpenHandleOn(MakeFileNamed(path), true);
}

bool ReadPageFileStart(FileHandle file, size_t limit, std::string& content) {
  const OpenPageFile* open = OpenFileOf(file);
  if (open == nullptr) {
    return false;
  }
  content = files[open->file].bytes.substr(0, limit);
  return true;
}

// A file that lost its name while open goes with its last handle.
bool ClosePageFile(FileHandle file) {
  OpenPageFile* open = OpenFileOf(file);
  if (open == nullptr) {
    return false;
  }
  const OpenPageFile closed = *open;
  open->file = -1;
  if (files[closed.file].name.empty()) {
    TakeNameFrom(closed.file);
    return true;
  }
  return !closed.written || CarryOutWrittenFile(closed.file);
}

bool RemovePageFile(const std::string& path) {
  if (FileNamed(path) < 0) {
    return false;
  }
  DropName(path);
  return true;
}

int64_t PagePathSize(const std::string& path) {
  if (path.empty()) {
    return MissingPathSize;
  }
  const std::string name = WithoutTrailing(path, "/");
  if (IsFolder(name)) {
    return FolderPathSize;
  }
  const int file = FileNamed(name);
  return file < 0 ? MissingPathSize : static_cast<int64_t>(files[file].bytes.size());
}

bool MakePageFolder(const std::string& name) {
  if (name.empty() || !CanNameAFile(name) || FileNamed(name) >= 0) {
    return false;
  }
  madeFolders.push_back(name);
  return true;
}

void ForgetPageFiles() {
  files.clear();
  madeFolders.clear();
  openFiles.clear();
}
