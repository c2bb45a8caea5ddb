/* A plug-in file without a catalogue whose start-up code shows that it ran:
 * a host that reads the catalogue first never loads it. */
#include <stdio.h>

__attribute__((constructor)) static void announce(void) { fputs("start-up code ran\n", stderr); }
