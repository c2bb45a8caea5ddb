/* What a host needs to call the IniSections plug-in: the context record it
 * passes first, the two script functions and, on Linux, the global-memory
 * functions that read and free their result blocks. Plain C, usable from
 * C++. The library compiles against this header too, so the record and the
 * declarations here are the ones it defines; nothing else of its build is
 * here. */
#ifndef INISECTIONS_H
#define INISECTIONS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The host's context record: 20 bytes. The plug-in reads HostWord and
 * HostByte once, on the first call after it is loaded. */
typedef struct THostContext {
  uint32_t Reserved;
  uint32_t HostWord;
  uint8_t HostByte;
  uint8_t Rest[11];
} THostContext;

#if defined(__cplusplus) && __cplusplus >= 201103L
static_assert(sizeof(THostContext) == 20, "the context record is 20 bytes");
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
_Static_assert(sizeof(THostContext) == 20, "the context record is 20 bytes");
#endif

#if defined(_WIN32)
/* The DLL exports stdcall functions by plain name; the result blocks are
 * kernel32's, read and freed with <windows.h>'s GlobalLock, GlobalUnlock
 * and GlobalFree. */
#define INISECTIONS_CALL __stdcall
#else
#define INISECTIONS_CALL
#endif

/* A result block's handle: kernel32's HGLOBAL on Windows. */
typedef void* INISECTIONS_HANDLE;

#if !defined(_WIN32)
/* The library's movable blocks, as kernel32's: a result block is locked
 * for reading, unlocked and freed by the caller; GlobalFree answers 0 when
 * it freed the block and the handle itself when it was not a block. */
void* GlobalLock(INISECTIONS_HANDLE block);
int GlobalUnlock(INISECTIONS_HANDLE block);
size_t GlobalSize(INISECTIONS_HANDLE block);
unsigned int GlobalFlags(INISECTIONS_HANDLE block);
INISECTIONS_HANDLE GlobalFree(INISECTIONS_HANDLE block);

/* Their pointer types, for a host that loads the library with dlopen and
 * looks them up with dlsym from the same handle: a block must be freed by
 * the library that made it. */
typedef void* (*GlobalLockFn)(INISECTIONS_HANDLE block);
typedef int (*GlobalUnlockFn)(INISECTIONS_HANDLE block);
typedef size_t (*GlobalSizeFn)(INISECTIONS_HANDLE block);
typedef unsigned int (*GlobalFlagsFn)(INISECTIONS_HANDLE block);
typedef INISECTIONS_HANDLE (*GlobalFreeFn)(INISECTIONS_HANDLE block);
#endif

/* Both answer a new block holding a zero-terminated list literal such as
 * ["General","Window"], or "#Err" when the work failed; 0 when no block
 * could be allocated. Texts are 8-bit and pass byte for byte; a null or
 * empty section names the lines before the first section header. */
INISECTIONS_HANDLE INISECTIONS_CALL GetSectionNames(const THostContext* context,
                                                    const char* inifile);
INISECTIONS_HANDLE INISECTIONS_CALL GetSectionValues(const THostContext* context,
                                                     const char* inifile, const char* section);

/* Pointer types for a host that looks the functions up at run time. */
typedef INISECTIONS_HANDLE(INISECTIONS_CALL* GetSectionNamesFn)(const THostContext*, const char*);
typedef INISECTIONS_HANDLE(INISECTIONS_CALL* GetSectionValuesFn)(const THostContext*, const char*,
                                                                 const char*);

#ifdef __cplusplus
}
#endif

#endif
