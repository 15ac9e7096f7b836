// The memory of large blocks under glibc's malloc (see large_blocks.h).
#include "platform/posix/large_blocks.h"

#include <malloc.h>

namespace {

constexpr int OwnMappingBytes = 128 * 1024;

}  // namespace

void GiveLargeBlocksOwnMappings() {
  mallopt(M_MMAP_THRESHOLD, OwnMappingBytes);
}
