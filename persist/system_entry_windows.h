// System entry points on Windows: functions that older systems lack, looked up at run time so that
// the program still starts there.
#pragma once

#include <windows.h>

// A function of a system module that every process has loaded; nullptr when it has none of that
// name.
template <typename Function>
Function SystemEntryPoint(const wchar_t* module, const char* name) {
  HMODULE loaded = GetModuleHandleW(module);
  FARPROC address = loaded == nullptr ? nullptr : GetProcAddress(loaded, name);
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}
