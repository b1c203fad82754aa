/*
 * Opens a library through the system's own loader and holds its handle until destruction. A failed
 * open leaves the handle null and the reason in error_, and lookups then give null.
 */
#include "support/dynamic_library.h"

#if defined(_WIN32)
#include <windows.h>

#include "sim/module_loader.h"
#else
#include <dlfcn.h>
#endif

namespace vorkel_test {

#if defined(_WIN32)

const char* DynamicLibrarySuffix() {
  return ".dll";
}

DynamicLibrary::DynamicLibrary(const std::string& path) {
  handle_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
  if (!handle_) error_ = "LoadLibraryA: " + sim::SystemErrorText(GetLastError(), path);
}

DynamicLibrary::~DynamicLibrary() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::Entry(const char* name) const {
  if (!handle_) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

#else

const char* DynamicLibrarySuffix() {
  return ".so";
}

DynamicLibrary::DynamicLibrary(const std::string& path) {
  handle_ = dlopen(path.c_str(), RTLD_NOW);
  if (!handle_) {
    // dlerror clears its message once read and may return null, so one call is kept and tested
    // before it reaches the std::string.
    const char* e = dlerror();
    error_ = e ? e : "dlopen failed";
  }
}

DynamicLibrary::~DynamicLibrary() {
  if (handle_) dlclose(handle_);
}

void* DynamicLibrary::Entry(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}

#endif

}  // namespace vorkel_test
