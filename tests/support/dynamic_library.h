// Opening a dynamic library by file and finding its entries, on every system:
// what the host's module loader does, for tests that enter the module
// themselves.
#pragma once

#include <string>

namespace vorkel_test {

// File name ending of a dynamic library here: ".dll" on Windows, ".so" elsewhere.
const char* DynamicLibrarySuffix();

class DynamicLibrary {
 public:
  explicit DynamicLibrary(const std::string& path);  // loaded() tells whether it opened
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }  // why it did not open
  void* Entry(const char* name) const;                 // null when not exported

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace vorkel_test
