// For a window system whose canvas is the client area itself.
#include "platform/shell_backend.h"

bool PlaceBackendCanvas(int /*width*/, int /*height*/) {
  return true;
}
