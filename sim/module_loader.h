// Vessel modules: dynamic libraries loaded by file, as the simulator loads
// them, and entered through their three exported entries.
//
// A class file line "Module = X" loads, once per world, <world>/Modules/X.so
// (X.dll on Windows) when it exists, else X.so beside the host library.
#pragma once

#include <memory>
#include <string>

#include "host/api.h"

namespace sim {

struct LoadedModule {
  std::string name;         // as the class file gives it
  std::string path;         // file loaded
  void* library = nullptr;  // dlopen / LoadLibraryA handle
  InitModuleFn initModule = nullptr;
  OvcInitFn ovcInit = nullptr;  // required
  OvcExitFn ovcExit = nullptr;  // required
};

// Loads module `name` and calls its InitModule. Null with `error` when the
// file is missing or lacks ovcInit / ovcExit.
std::unique_ptr<LoadedModule> LoadModule(const std::string& name, std::string& error);

#if defined(_WIN32)
// The system's message text for an error code of GetLastError, with the
// number, the file the error is about in place of the text's %1: "Bad EXE
// format for Modules\X.dll. (error 193)".
std::string SystemErrorText(unsigned long code, const std::string& file);
#endif

// Unloads a module; every vessel of it must be gone.
void UnloadModule(LoadedModule& module);

}  // namespace sim
