// Data folder in the browser, on the page's emulated file system (storage_web.js): the program's
// folder is /site/, which holds what was served beside the page, and the per-user folders are
// under /storage/, which the page keeps in its own storage.
#include "persist/data_folder.h"
#include "persist/folder_system.h"

std::string RunningProgramPath() {
  return "/site/tilora";
}

ApplicationDataFolder LocateApplicationDataFolder() {
  return ApplicationDataFolder{true, "/storage"};
}

std::string ProfileFolderPath() {
  return "/storage";
}
