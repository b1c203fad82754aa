// Platform services the module needs beside the simulator's vessel interface:
// text output into the HUD's device context, a directory search, and opening
// files by the simulator's Windows-style relative names.
//
// On Windows the text output and the directory search are the system's own
// calls. Elsewhere they are small implementations in the host library, with the
// same names and the same contracts, so module code reads the same on both.
#pragma once

#include <cstdint>
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#else
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef unsigned int UINT;
typedef int BOOL;
typedef void* HANDLE;
typedef void* HINSTANCE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#define MAX_PATH 260
#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_NORMAL 0x80

// The HUD device context outside Windows: whoever draws the HUD (the host)
// provides the sink that receives each text drawn at a pixel position.
struct HostDeviceContext {
  void (*textOut)(void* sink, int x, int y, const char* text, int length);
  void* sink;
};
typedef HostDeviceContext* HDC;

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;    // FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_NORMAL
  DWORD nFileSizeLow;        // file size in bytes, low 32 bits
  char cFileName[MAX_PATH];  // the entry's name without its folder
};
#endif

#if defined(_WIN32)
#if defined(VORKEL_BUILDING_HOST)
#define VORKEL_HOST_API __declspec(dllexport)
#else
#define VORKEL_HOST_API __declspec(dllimport)
#endif
#else
#define VORKEL_HOST_API __attribute__((visibility("default")))
#endif

#if !defined(_WIN32)
// Draws `length` characters of `text` at pixel (x, y). TRUE when drawn.
extern "C" VORKEL_HOST_API BOOL TextOutA(HDC dc, int x, int y, const char* text, int length);

// Directory search over a pattern such as "config\UMMUIdConfig\*.cfg": the folder
// part is resolved as Windows would (letter case ignored), the name part may hold
// '*' and '?' and is matched regardless of letter case. INVALID_HANDLE_VALUE when
// nothing matches.
extern "C" VORKEL_HOST_API HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found);
extern "C" VORKEL_HOST_API BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found);
extern "C" VORKEL_HOST_API BOOL FindClose(HANDLE search);
#endif

// Opens a file named as the simulator names it, relative to its working folder
// ("config\vessels\UCGO\Cargos\CargoRock.cfg"). On Windows the name is passed
// through; elsewhere '\' becomes '/' and each path component is matched against
// the folder's entries regardless of letter case, as the Windows file system
// does. Same modes and result as fopen, except that only a regular file is
// opened: a FIFO, a device or a folder fails as a missing file does, and the
// open never waits on a FIFO. Outside Windows a write (modes "w",
// "a" or with "+") fails rather than follow a symbolic link at the file's own
// place, or go through folders that lead out of the working folder: a link
// planted there must not make the module overwrite the file it points to.
extern "C" VORKEL_HOST_API FILE* HostOpenFile(const char* name, const char* mode);

// Removes a file named as above. 0 on success, as remove. Outside Windows it
// fails, as writes do, when a folder on the way leads out of the working
// folder; a link at the file's own place is removed itself, not its target.
extern "C" VORKEL_HOST_API int HostRemoveFile(const char* name);

// Fills `out` (of `size` bytes, always terminated) with the path that
// HostOpenFile would open for `name`; an existing entry is found regardless of
// letter case, a missing last component keeps the given spelling. Returns
// false when the result does not fit.
extern "C" VORKEL_HOST_API bool HostResolvePath(const char* name, char* out, int size);

// Test hook of the host: when set, every HostOpenFile and HostRemoveFile asks it
// first, and a true answer makes the call fail as if the file could not be
// opened or removed. The host's fault injection uses it. `name` is the name as
// given (before resolution); `mode` is the fopen mode, or "remove" for a removal.
typedef bool (*HostFileFaultHook)(const char* name, const char* mode);
extern "C" VORKEL_HOST_API void HostSetFileFaultHook(HostFileFaultHook hook);
