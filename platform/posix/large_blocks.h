// The memory of large blocks under glibc's malloc, for a backend whose program frees and makes
// its pictures and canvas anew at every size change.
#pragma once

// From now on every block of at least 128 KiB has a mapping of its own, given back when it is
// freed: glibc would raise that threshold at each such free, and the next blocks would come from
// the heap, whose freed middle it cannot give back.
void GiveLargeBlocksOwnMappings();
