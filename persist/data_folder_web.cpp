// Data folder in the browser, on the page files (page_files.h): the program's folder is the site
// folder, which holds what was served beside the page, and the per-user folders are under the
// storage folder, which the page keeps in its own storage.
#include "persist/data_folder.h"
#include "persist/folder_system.h"
#include "persist/page_files.h"

const char FolderSeparator = '/';
const char* const AcceptedSeparators = "/";

std::string RunningProgramPath() {
  return std::string(PageSiteFolder) + "tilora";
}

ApplicationDataFolder LocateApplicationDataFolder() {
  return ApplicationDataFolder{true, WithoutTrailing(std::string(PageStorageFolder), "/")};
}

std::string ProfileFolderPath() {
  return std::string(PageStorageFolder);
}

int64_t PathSize(const std::string& path) {
  return PagePathSize(path);
}

bool MakeFolderExactly(const std::string& name) {
  return MakePageFolder(name);
}
