#include <cstring>

#include "host/write_error.h"

std::string WriteErrorReason(int errnoValue) {
  // The host writes from its one thread.
  return errnoValue != 0 ? std::strerror(errnoValue) : "";  // NOLINT(concurrency-mt-unsafe)
}
