// File access on the web page: the page files (page_files.h) over the page's byte store, the
// script run before the program (storage_web.js), which keeps an entry's bytes one character a
// byte.
#include <emscripten.h>

#include "persist/file_io.h"
#include "persist/file_system.h"
#include "persist/page_files.h"

namespace {

// clang-format off
EM_JS(int, TiloraStoreRead, (const char* key, char* buffer, int capacity), {
  return TiloraStorage.copyInto(TiloraStorage.read(UTF8ToString(key)), buffer, capacity);
});
// The subarray is a view of the program's memory, not a copy, so it shows these bytes only during
// the call. The length travels beside the pointer, so zero bytes inside the content do not end it.
EM_JS(int, TiloraStoreWrite, (const char* key, const char* bytes, int length), {
  return TiloraStorage.store(UTF8ToString(key), HEAPU8.subarray(bytes, bytes + length));
});
EM_JS(void, TiloraStoreForget, (const char* key), {
  TiloraStorage.forget(UTF8ToString(key));
});
EM_JS(int, TiloraServedRead, (const char* name, char* buffer, int capacity), {
  return TiloraStorage.copyInto(TiloraStorage.served[UTF8ToString(name)], buffer, capacity);
});
// Unlike the store's write, slice copies the bytes, so the offered download does not depend on the
// caller's buffer staying alive.
EM_JS(void, TiloraOfferDownload, (const char* name, const char* type, const char* bytes,
                                  int length), {
  TiloraStorage.offerDownload(UTF8ToString(name), UTF8ToString(type),
                              HEAPU8.slice(bytes, bytes + length));
});
// clang-format on

// The bytes of a read that gives their length, into a buffer that it is made to fit.
template <typename Read>
bool ReadWhole(Read read, const std::string& name, std::string& bytes) {
  // A first guess that spares short entries a second read. An entry of 1000 bytes reports 1000,
  // more than 256, so the buffer grows to 1000 and the read is repeated.
  bytes.assign(256, '\0');
  int length = read(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  if (length > static_cast<int>(bytes.size())) {
    bytes.assign(static_cast<size_t>(length), '\0');
    length = read(name.c_str(), bytes.data(), length);
  }
  // A negative length is a failed read. One still beyond the buffer is refused too, since the
  // resize below would pad the missing bytes with zeros.
  if (length < 0 || length > static_cast<int>(bytes.size())) {
    return false;
  }
  // Drops the unused filler: 10 bytes read cut the 256 to 10. A length of 0 succeeds with empty
  // content.
  bytes.resize(static_cast<size_t>(length));
  return true;
}

bool ReadEntry(const std::string& key, std::string& bytes) {
  return ReadWhole(TiloraStoreRead, key, bytes);
}

bool StoreEntry(const std::string& key, std::string_view bytes) {
  return TiloraStoreWrite(key.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0;
}

void ForgetEntry(const std::string& key) {
  TiloraStoreForget(key.c_str());
}

bool ReadServedFile(const std::string& name, std::string& bytes) {
  return ReadWhole(TiloraServedRead, name, bytes);
}

void OfferDownload(const std::string& name, std::string_view type, std::string_view bytes) {
  // A view need not end in a zero byte, which UTF8ToString relies on to find the end.
  const std::string typeText(type);
  TiloraOfferDownload(name.c_str(), typeText.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

const PageByteStore PageStore = {ReadEntry, StoreEntry, ForgetEntry, ReadServedFile, OfferDownload};

// The saving rules in file_save.cpp reach page files through this table.
const FileCalls SystemFileCalls = PageFileCalls;

FileHandle OpenExistingFile(const std::string& path, FileAccess access) {
  return OpenExistingPageFile(path, access);
}

FileHandle OpenFileForSaving(const std::string& path, bool& created) {
  return OpenPageFileForSaving(path, created);
}

bool ReadFileStart(FileHandle file, size_t limit, std::string& content) {
  return ReadPageFileStart(file, limit, content);
}

// A false result makes an in-place save count as failed, even when its writes succeeded.
bool CloseFile(FileHandle file) {
  return ClosePageFile(file);
}

bool RemoveFile(const std::string& path) {
  return RemovePageFile(path);
}
