// A new, empty folder under the system's temporary folder, made for one test
// and named so that parallel test processes never share one.
#pragma once

#include <string>

namespace vorkel_test {

// Makes "<temp>/<prefix>-<random>" and returns its absolute path; throws
// std::runtime_error when no folder can be made. The caller removes it.
std::string MakeFreshFolder(const std::string& prefix);

}  // namespace vorkel_test
