#include "platform/platform.h"
#include "tests/support/process_memory.h"

// After the seam: psapi.h needs the Windows types.
#include <psapi.h>

// Private bytes: what the process has committed for itself.
std::size_t ProcessMemoryBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(),
                            reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters))
    return 0;
  return counters.PrivateUsage;
}
