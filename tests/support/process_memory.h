// The memory a test process holds, to show that repeated work keeps it flat.
#pragma once

#include <cstddef>

std::size_t ProcessMemoryBytes();
