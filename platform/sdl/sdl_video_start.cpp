// SDL's video started without what SDL sets up for text input (see sdl_video_start.h).
#include "platform/sdl/sdl_video_start.h"

#include <SDL.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// A socket address that is no socket: the connection is refused without any wait.
const char* const RefusingBusAddress = "unix:path=/dev/null";

struct SavedVariable {
  const char* name = nullptr;
  std::optional<std::string> value;
};

SavedVariable SetVariable(const char* name, const char* value) {
  const char* const set = std::getenv(name);
  SavedVariable saved{name, set != nullptr ? std::optional<std::string>(set) : std::nullopt};
  setenv(name, value, 1);
  return saved;
}

void PutBack(const SavedVariable& saved) {
  if (saved.value) {
    setenv(saved.name, saved.value->c_str(), 1);
  } else {
    unsetenv(saved.name);
  }
}

}  // namespace

// The threads that may run meanwhile only decode pictures and read no environment.
int StartSdlVideoWithoutTextInput() {
  const SavedVariable locale = SetVariable("LC_ALL", "C");
  const SavedVariable bus = SetVariable("DBUS_SESSION_BUS_ADDRESS", RefusingBusAddress);
  const int status = SDL_InitSubSystem(SDL_INIT_VIDEO);
  PutBack(bus);
  PutBack(locale);
  return status;
}
