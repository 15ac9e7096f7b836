// Environment on POSIX: variables through getenv.
#include "persist/environment_posix.h"

#include <cstdlib>

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}
