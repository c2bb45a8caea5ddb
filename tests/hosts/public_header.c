/* The public header as a C host includes it: first, alone, in strict C. */
#include "inisections.h"

/* Uses every name the header gives a host. */
int public_header_names_link(GetSectionNamesFn names, GetSectionValuesFn values) {
  THostContext context = {0, 1, 1, {0}};
  INISECTIONS_HANDLE block = names(&context, "a.ini");
  if (block == 0) block = values(&context, "a.ini", "s");
  return block != 0;
}
