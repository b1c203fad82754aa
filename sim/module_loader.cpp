/*
 * Finds a module's library file, loads it and looks up its entries by name, through small wrappers
 * over the Windows and dlopen calls. LoadModule checks the name, picks the path, opens the library
 * and returns a record carrying the handle, which UnloadModule later closes. A failure on the way
 * leaves a text in `error` and gives null. InitModule runs last, once the required entries are
 * known to exist.
 */
#include "sim/module_loader.h"

#include <sys/stat.h>

#include "base/world_files.h"
#include "sim/host_files.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace sim {

namespace {

#if defined(_WIN32)
const char kSuffix[] = ".dll";
#else
const char kSuffix[] = ".so";
#endif

bool FileExists(const std::string& path) {
  struct stat st;
  // A folder that happens to be named X.so does not count, so it cannot hide the library beside
  // the host.
  return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == S_IFREG;
}

// Module names are plain file names: no folders, so a class file cannot make
// the host load a library from elsewhere.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Unsigned matters here: where plain char is signed, a UTF-8 byte such as 0xC3 would be
  // negative, compare below 0x20 and be refused.
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c == ':' || c < 0x20) return false;
  return true;
}

// Folder of the host library itself, with a trailing separator.
std::string HostLibraryFolder() {
  std::string path;
#if defined(_WIN32)
  HMODULE self = nullptr;
  if (GetModuleHandleExA(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCSTR>(&HostLibraryFolder), &self)) {
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(self, buf, sizeof buf);
    // A path too long for `buf` is cut and reported as n == sizeof buf; it is dropped, and the
    // folder comes out empty.
    if (n > 0 && n < sizeof buf) path.assign(buf, n);
  }
#else
  Dl_info info;
  // The address of one of the host's own functions tells which loaded file contains it.
  if (dladdr(reinterpret_cast<void*>(&oapiGetSimTime), &info) && info.dli_fname)
    path = info.dli_fname;
#endif
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

void* OpenLibrary(const std::string& path) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
#else
  // RTLD_NOW makes an unresolved symbol fail here rather than at a later call; RTLD_LOCAL keeps
  // one module's symbols from satisfying another's.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

void* Entry(void* library, const char* name) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
#else
  return dlsym(library, name);
#endif
}

void CloseLibrary(void* library) {
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(library));
#else
  dlclose(library);
#endif
}

std::string LoadError(const std::string& path) {
#if defined(_WIN32)
  return SystemErrorText(GetLastError(), path);
#else
  (void)path;  // dlerror's text names the file itself
  const char* e = dlerror();
  return e ? e : "unknown error";
#endif
}

}  // namespace

#if defined(_WIN32)
std::string SystemErrorText(unsigned long code, const std::string& file) {
  char text[512] = "";
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           static_cast<DWORD>(code), 0, text, sizeof text, nullptr);
  // The system's texts end in a line break.
  while (n > 0 && (text[n - 1] == '\r' || text[n - 1] == '\n' || text[n - 1] == ' ')) --n;
  std::string number = "error " + std::to_string(code);
  if (n == 0) return number + " (the system has no text for it)";
  // Texts about a file name it as the insert %1 ("Bad EXE format for %1."),
  // which is filled here as plain text, never as a format.
  std::string words(text, n);
  // The search resumes after the inserted name, so a file name that itself contains "%1" is not
  // expanded again and the loop ends.
  for (size_t at = words.find("%1"); at != std::string::npos;
       at = words.find("%1", at + file.size()))
    words.replace(at, 2, file);
  return words + " (" + number + ")";
}
#endif

std::unique_ptr<LoadedModule> LoadModule(const std::string& name, std::string& error) {
  if (!IsPlainName(name)) {
    error = "bad module name \"" + name + "\"";
    return nullptr;
  }
  std::string inWorld = ResolveWorldPath("Modules\\" + name + kSuffix);
  std::string path = FileExists(inWorld) ? inWorld : HostLibraryFolder() + name + kSuffix;
  if (!FileExists(path)) {
    error = "module " + name + kSuffix + " not found";
    return nullptr;
  }
  void* library = OpenLibrary(path);
  if (!library) {
    error = "cannot load module " + path + ": " + LoadError(path);
    return nullptr;
  }
  auto m = std::make_unique<LoadedModule>();
  m->name = name;
  m->path = path;
  m->library = library;
  m->initModule = reinterpret_cast<InitModuleFn>(Entry(library, "InitModule"));
  m->ovcInit = reinterpret_cast<OvcInitFn>(Entry(library, "ovcInit"));
  m->ovcExit = reinterpret_cast<OvcExitFn>(Entry(library, "ovcExit"));
  if (!m->ovcInit || !m->ovcExit) {
    error = "module " + path + " lacks ovcInit or ovcExit";
    // The record has no destructor that closes the handle, so dropping `m` alone would leave the
    // library loaded.
    CloseLibrary(library);
    return nullptr;
  }
  auto setFaultHook =
      reinterpret_cast<SetWorldFileFaultHookFn>(Entry(library, kModuleFaultHookEntry));
  // This entry is optional. The hook is handed over before InitModule, so it is already set when
  // the module's own start-up code runs.
  if (setFaultHook) setFaultHook(&InjectedFileFault);
  if (m->initModule) m->initModule(static_cast<HINSTANCE>(library));
  return m;
}

void UnloadModule(LoadedModule& module) {
  if (module.library) CloseLibrary(module.library);
  // With the handle nulled, a second call does nothing.
  module.library = nullptr;
}

}  // namespace sim
