// A runner that faults ends at once with an exit code, without the crash
// handler's dialog or debugger, so that the campaign can go on.
#pragma once

void ExitQuietlyOnCrash();
