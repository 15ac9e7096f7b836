// The file-system side of the data folder on POSIX systems, the web page's emulated one among
// them: the separator, stat and mkdir.
#include <sys/stat.h>

#include "persist/data_folder.h"
#include "persist/folder_system.h"

const char FolderSeparator = '/';
const char* const AcceptedSeparators = "/";

int64_t PathSize(const std::string& path) {
  if (path.empty()) {
    return MissingPathSize;
  }
  // A path made only of separators is the root.
  std::string name = WithoutTrailing(path, AcceptedSeparators);
  struct stat status {};
  if (stat(name.empty() ? "/" : name.c_str(), &status) != 0) {
    return MissingPathSize;
  }
  return S_ISDIR(status.st_mode) ? FolderPathSize : static_cast<int64_t>(status.st_size);
}

bool MakeFolderExactly(const std::string& name) {
  return mkdir(name.c_str(), 0777) == 0;
}
