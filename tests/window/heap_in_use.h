// The heap the test process holds, for the window's memory tests.
#pragma once

#include <malloc.h>

// Bytes the program holds from the heap, whatever the allocator keeps cached,
// in KiB. Windows has no mallinfo2: there the tests that measure skip.
#ifdef _WIN32
#define HEAP_IN_USE_UNKNOWN "Windows has no mallinfo2 to tell the heap in use"
inline long HeapInUseKiB() { return 0; }
#else
inline long HeapInUseKiB() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}
#endif
