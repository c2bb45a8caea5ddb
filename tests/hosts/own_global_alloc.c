/* A host that defines GlobalAlloc itself, as a compatibility layer or
 * another plug-in kit might. The library must still make its result blocks
 * with its own GlobalAlloc: were its calls bound to this one, the host would
 * receive blocks the library's GlobalLock and GlobalFree cannot read. */
#include <stdio.h>
#include <string.h>

#include "inisections.h"

static int ownCalls = 0;

/* Exported by the program, so it is there to take over the library's
 * calls. */
void* GlobalAlloc(unsigned int flags, size_t bytes) {
  (void)flags;
  (void)bytes;
  ++ownCalls;
  return NULL;
}

int main(int argc, char** argv) {
  THostContext context;
  INISECTIONS_HANDLE result;
  const char* text;
  int same;
  if (argc != 2) return 2;
  memset(&context, 0, sizeof context);
  context.HostWord = 1;
  context.HostByte = 1;
  result = GetSectionNames(&context, argv[1]);
  if (result == NULL) {
    fprintf(stderr, "no result block; the host's GlobalAlloc was called %d times\n", ownCalls);
    return 1;
  }
  text = (const char*)GlobalLock(result);
  same =
      text != NULL && strcmp(text, "[\"General\",\"Database\",\"Recent Files\",\"Window\"]") == 0;
  printf("%s\n", text != NULL ? text : "(no text)");
  GlobalUnlock(result);
  GlobalFree(result);
  if (ownCalls != 0 || !same) {
    fprintf(stderr, "the host's GlobalAlloc was called %d times\n", ownCalls);
    return 1;
  }
  return 0;
}
