// The window centring rule: the outer frame centred on the whole screen, at 0 where it is larger.
#include <algorithm>

#include "platform/shell_core.h"

WindowPosition CentredWindowPosition(int screenWidth, int screenHeight, int outerWidth,
                                     int outerHeight) {
  return WindowPosition{(screenWidth - std::min(screenWidth, outerWidth)) / 2,
                        (screenHeight - std::min(screenHeight, outerHeight)) / 2};
}
