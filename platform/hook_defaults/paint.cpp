// For a window system that paints each present as it is put up.
#include "platform/shell_backend.h"

void LetBackendPaint() {}
