// The memory of large blocks under glibc's malloc, for a backend whose program frees and makes
// its pictures and canvas anew at every size change.
#pragma once

// From now on every block of at least 128 KiB has a mapping of its own, which its freeing gives
// back at once. glibc raises its threshold for such a mapping each time a large block is freed;
// the next blocks then come from the heap, whose freed middle it cannot give back, and every size
// change would leave memory behind.
void GiveLargeBlocksOwnMappings();
