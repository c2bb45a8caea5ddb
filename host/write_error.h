// Why the host's last write to standard output failed, in words, for
// "write error: ..."; empty when the system kept no reason. One
// implementation per platform: the C library sets errno where it can, and
// on Windows, where its runtime leaves errno unset, the system's last
// error says why.
#pragma once

#include <string>

std::string WriteErrorReason(int errnoValue);
