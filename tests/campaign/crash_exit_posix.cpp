#include "tests/campaign/crash_exit.h"

// A signal already ends the process with its own status, which the campaign
// reads.
void ExitQuietlyOnCrash() {}
