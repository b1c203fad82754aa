// The system calls the module makes beside the simulator's vessel interface:
// text output into the HUD's device context and a directory search.
// Declarations only.
//
// On Windows they are the system's own calls. Elsewhere the simulated host
// provides them, with the same names and the same contracts, so module code
// reads the same on both.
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
