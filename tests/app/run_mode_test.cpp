// `vorkel-sim run` end to end on a small world of generic crates: when
// script commands run, what the transcript says, and the exit status.
#include "app/run_mode.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

class RunMode : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    std::string templ = (fs::temp_directory_path() / "vorkel-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root_ = templ;
    Write("config/vessels/Crate.cfg", "MeshName = Crate\nMass = 150\nSize = 0.5\n");
    Write("Meshes/Crate.msh", "VORKEL-MESH 1\nGROUPS 1\n");
    Write("Scenarios/Crates.scn",
          "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
          "BEGIN_FOCUS\n  Ship Crate1\nEND_FOCUS\n"
          "BEGIN_SHIPS\nCrate1:Crate\n  STATUS Landed Vesta\n  POS 10 -3\n  HEADING 30\nEND\n"
          "END_SHIPS\n");
  }

  void TearDown() override {
    std::error_code ec;
    fs::current_path(previous_, ec);
    fs::remove_all(root_, ec);
  }

  void Write(const std::string& name, const std::string& text) {
    fs::path p = root_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  static std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static std::string ReadAll(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
  }

  // Runs the script on Crates with the extra arguments; fills out_ and err_.
  int Run(const std::string& script, std::vector<const char*> extra = {}) {
    Write("case.script", script);
    std::string scriptPath = (root_ / "case.script").string();
    std::string world = root_.string();
    std::vector<const char*> args = {"vorkel-sim",  "run",      "Crates",          "--world",
                                     world.c_str(), "--script", scriptPath.c_str()};
    args.insert(args.end(), extra.begin(), extra.end());
    app::Options options;
    std::string error;
    EXPECT_TRUE(app::ParseOptions(static_cast<int>(args.size()), args.data(), options, error))
        << error;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status = app::RunScenario(options, out, err);
    out_ = ReadAll(out);
    err_ = ReadAll(err);
    return status;
  }

  // The transcript holds these lines in this order (other lines between).
  void ExpectInOrder(const std::vector<std::string>& lines) {
    std::istringstream in(out_);
    std::string line;
    size_t next = 0;
    while (next < lines.size() && std::getline(in, line))
      if (line == lines[next]) ++next;
    EXPECT_EQ(next, lines.size()) << "missing \"" << (next < lines.size() ? lines[next] : "")
                                  << "\" in\n"
                                  << out_;
  }

  fs::path root_, previous_;
  std::string out_, err_;
};

// A command runs at the first step boundary that reaches its time, while the
// clock reads that boundary, before the step that starts there; its expect
// lines are checked after that step, and carry the step's end time.
TEST_F(RunMode, CommandsRunAtTheirBoundaryAndExpectsAfterTheStepThatStartsThere) {
  std::string save = (root_ / "end.scn").string();
  EXPECT_EQ(Run("0 expect novessel Crate2\n"
                "1 key 7\n"
                "1.4 expect novessel Crate2\n"
                "1.5 create Crate2 Crate Crate1 3 0 0\n"
                "1.5 expect vessel Crate2 Crate\n"
                "1.5 expect at Crate2 Crate1 3 0 0 0.001\n"
                "2 save Scenarios/Out.scn\n",
                {"--save", save.c_str()}),
            0)
      << err_;
  ExpectInOrder({
      "0.10 expect ok novessel Crate2",
      "1.00 key Crate1 7 ignored",  // delivered before the clock leaves 1.00
      "1.50 expect ok novessel Crate2",
      "1.50 create Crate2 Crate landed",  // at the boundary 1.50
      "1.60 expect ok vessel Crate2 Crate",
      "1.60 expect ok at Crate2 Crate1 3 0 0 0.001",
      "2.00 save Scenarios/Out.scn",
      // The last command falls on the end time: its step runs too.
      "2.10 save " + save,
  });
  EXPECT_EQ(out_.find("FAILED"), std::string::npos);
  // Twenty and twenty-one steps of 0.1 s: saved as the clean times.
  EXPECT_NE(ReadFile(root_ / "Scenarios/Out.scn").find("\n  Time 2\n"), std::string::npos);
  EXPECT_NE(ReadFile(save).find("\n  Time 2.1\n"), std::string::npos);
}

TEST_F(RunMode, StepLengthDecidesWhichStepACommandJoins) {
  EXPECT_EQ(Run("0.7 key 7\n", {"--step", "0.5"}), 0) << err_;
  ExpectInOrder({"1.00 key Crate1 7 ignored"});
}

TEST_F(RunMode, AFailedExpectGivesStatusOneAndTheRunGoesOn) {
  EXPECT_EQ(Run("1 expect mass Crate1 151\n2 expect mass Crate1 150\n"), 1);
  ExpectInOrder({"1.10 expect FAILED mass Crate1 151 (found: empty mass 150)",
                 "2.10 expect ok mass Crate1 150"});
}

TEST_F(RunMode, ABadScriptLineStopsTheRunBeforeItStarts) {
  EXPECT_EQ(Run("0 key 7\n1 expect hud Crate1 12\n"), 2);
  EXPECT_EQ(out_, "");
  EXPECT_NE(err_.find("case.script:2: missing the row's text"), std::string::npos) << err_;
}

TEST_F(RunMode, ACommandOnAMissingVesselIsBadInput) {
  EXPECT_EQ(Run("1 focus Ghost\n2 expect vessel Crate1\n"), 2);
  EXPECT_NE(err_.find("case.script:1: focus Ghost: no vessel \"Ghost\""), std::string::npos)
      << err_;
  ExpectInOrder({"2.10 expect ok vessel Crate1"});  // the rest still ran
}

TEST_F(RunMode, AHostRefusalIsLeftToTheExpectLines) {
  EXPECT_EQ(Run("1 fault create 1\n"
                "1 create Crate2 Crate Crate1 3 0 0\n"
                "1 expect novessel Crate2\n"
                "2 create Crate2 Crate Crate1 3 0 0\n"
                "2 expect vessel Crate2\n"
                "3 fault delete 1\n"
                "3 delete Crate2\n"
                "3 expect vessel Crate2\n"
                "4 delete Crate2\n"
                "4 expect novessel Crate2\n"),
            0)
      << err_;
  EXPECT_NE(err_.find("case.script:2: create Crate2"), std::string::npos) << err_;
  EXPECT_NE(err_.find("case.script:7: delete Crate2: the host refused the deletion"),
            std::string::npos)
      << err_;
  ExpectInOrder(
      {"3.10 expect ok vessel Crate2", "4.10 delete Crate2", "4.10 expect ok novessel Crate2"});
}

TEST_F(RunMode, CommandsAfterTheEndTimeDoNotRun) {
  EXPECT_EQ(Run("0.5 expect vessel Crate1\n5 expect novessel Crate1\n", {"--until", "1"}), 0);
  ExpectInOrder({"0.60 expect ok vessel Crate1"});
  EXPECT_EQ(out_.find("novessel"), std::string::npos);
  EXPECT_NE(err_.find("not run"), std::string::npos);
}

TEST_F(RunMode, AMissingScenarioIsBadInput) {
  fs::remove(root_ / "Scenarios/Crates.scn");
  EXPECT_EQ(Run("0 expect vessel Crate1\n"), 2);
  EXPECT_NE(err_.find("no scenario \"Crates\""), std::string::npos) << err_;
}

// Bytes of a hostile scenario reach the message only escaped, so that a
// crafted file cannot send control sequences to the terminal.
TEST_F(RunMode, HostileScenariosAreBadInputWithEscapedMessages) {
  const struct {
    const char* what;
    std::string text;
    std::string message;  // expected within the message
  } cases[] = {
      {"empty", "", "Crates.scn: no scenario in the file"},
      {"CR line ends only", "\r\r\r", "Crates.scn: no scenario in the file"},
      {"escape sequence", "BEGIN_\x1b[2J\x1b]0;owned\x07\n",
       "Crates.scn:1: unknown section \"BEGIN_\\x1B[2J\\x1B]0;owned\\x07\""},
      {"NUL and high bytes", std::string("BEGIN_SHIPS\nA\0\x9b\xff\nEND\nEND_SHIPS\n", 31),
       "Crates.scn:2: expected <name>:<class>, found \"A\\x00\\x9B\\xFF\""},
  };
  for (const auto& c : cases) {
    Write("Scenarios/Crates.scn", c.text);
    EXPECT_EQ(Run("0 expect vessel Crate1\n"), 2) << c.what;
    EXPECT_EQ(out_, "") << c.what;
    EXPECT_NE(err_.find(c.message), std::string::npos) << c.what << ": " << err_;
    for (char ch : err_) {
      unsigned char u = static_cast<unsigned char>(ch);
      EXPECT_TRUE(ch == '\n' || (u >= 0x20 && u < 0x7F)) << c.what << ": raw byte " << int(u);
    }
  }
}

}  // namespace
