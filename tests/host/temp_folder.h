// A fresh temporary folder that the process works in while the test runs, as
// the simulator works inside its working folder. Removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace host_test {

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the folder, making its folders; '/'-separated name.
  void WriteFile(const std::string& name, const std::string& content) const;
  std::string ReadFile(const std::string& name) const;  // empty when missing
  bool Exists(const std::string& name) const;
  // The first line of `hostName` (a name as the module gives it) opened for
  // reading through OpenWorldFile, line end kept; empty when it cannot be read.
  static std::string FirstLineThroughHost(const char* hostName);
  void MakeFolder(const std::string& name) const;

 private:
  std::string root_;
  std::string previous_;
};

}  // namespace host_test
