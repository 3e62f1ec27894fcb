// The heap the test process holds, for the window's memory tests.
#pragma once

#include <malloc.h>

// Bytes the program holds from the heap, whatever the allocator keeps cached,
// in KiB.
inline long HeapInUseKiB() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}
