/*
 * Reads the process's count of resident pages from the kernel and scales it to bytes; 0 means that
 * the reading failed.
 */
#include <unistd.h>

#include <cstdio>

#include "tests/support/process_memory.h"

// Resident set size from /proc/self/statm.
std::size_t ProcessMemoryBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  unsigned long total = 0, resident = 0;
  const int read = std::fscanf(statm, "%lu %lu", &total, &resident);
  std::fclose(statm);
  return read == 2 ? resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) : 0;
}
