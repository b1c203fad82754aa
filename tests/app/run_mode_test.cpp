// `vorkel-sim run` end to end on a small world of generic crates: when
// script commands run, what the transcript says, and the exit status.
#include "app/run_mode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "captured_run.h"
#include "support/fresh_folder.h"

namespace fs = std::filesystem;

namespace {

class RunMode : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    root_ = vorkel_test::MakeFreshFolder("vorkel-run");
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

  // Runs the script on Crates with the extra arguments; fills out_ and err_.
  int Run(const std::string& script, std::vector<const char*> extra = {}) {
    Write("case.script", script);
    std::string scriptPath = (root_ / "case.script").string();
    std::string world = root_.string();
    std::vector<const char*> args = {"vorkel-sim",  "run",      "Crates",          "--world",
                                     world.c_str(), "--script", scriptPath.c_str()};
    args.insert(args.end(), extra.begin(), extra.end());
    app_test::CapturedRun run = app_test::RunCaptured(args, root_);
    out_ = run.out;
    err_ = run.err;
    return run.status;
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
      "1.00 key Crate1 7 passed",  // delivered before the clock leaves 1.00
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
  ExpectInOrder({"1.00 key Crate1 7 passed"});
}

TEST_F(RunMode, AFailedExpectGivesStatusOneAndTheRunGoesOn) {
  EXPECT_EQ(Run("1 expect mass Crate1 151\n2 expect mass Crate1 150\n"), 1);
  ExpectInOrder({"1.10 expect FAILED mass Crate1 151 (found: empty mass 150)",
                 "2.10 expect ok mass Crate1 150"});
}

// Where CI looks: every failed expect on standard error with its script
// line, whatever the transcript shows, and one plain closing count.
TEST_F(RunMode, FailedExpectsAndTheCountReachStandardErrorWhateverTheTranscriptShows) {
  const std::string script =
      "# two fail, three hold\n"
      "1 expect mass Crate1 151\n"
      "1 expect vessel Crate1\n"
      "2 expect novessel Crate1\n"
      "3 expect vessel Crate1 Crate\n"
      "3 expect novessel Crate9\n";
  const std::string file = (root_ / "case.script").string();
  for (const char* events : {"all", "key", "-expect"}) {
    EXPECT_EQ(Run(script, {"--events", events}), 1) << events;
    EXPECT_EQ(err_, file + ":2: expect FAILED mass Crate1 151 (found: empty mass 150)\n" + file +
                        ":4: expect FAILED novessel Crate1 (found: vessel Crate1 exists)\n"
                        "expect: 3 passed, 2 failed\n")
        << events;
  }
  EXPECT_EQ(Run("1 expect vessel Crate1\n", {"--events", "key"}), 0);
  EXPECT_EQ(err_, "expect: 1 passed, 0 failed\n");
  EXPECT_EQ(Run("1 key 7\n"), 0);  // no expect lines: no count
  EXPECT_EQ(err_, "");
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

TEST_F(RunMode, CheckReportsEveryBadLineAndRunsNothing) {
  EXPECT_EQ(Run("1 key 7\n"
                "2 expect hud Crate1 12\n"
                "3 fly Crate1\n"
                "4 save Scenarios/Checked.scn\n",
                {"--check"}),
            2);
  EXPECT_NE(err_.find("case.script:2: "), std::string::npos) << err_;
  EXPECT_NE(err_.find("case.script:3: unknown command \"fly\""), std::string::npos) << err_;
  EXPECT_EQ(out_, "");
  EXPECT_FALSE(fs::exists(root_ / "Scenarios/Checked.scn"));
}

TEST_F(RunMode, CheckOfAGoodRunSaysWhatItReadAndRunsNothing) {
  EXPECT_EQ(Run("4 save Scenarios/Checked.scn\n", {"--check"}), 0) << err_;
  EXPECT_EQ(out_.rfind("check ok: scenario ", 0), 0u) << out_;
  EXPECT_NE(out_.find("1 vessels"), std::string::npos) << out_;
  EXPECT_FALSE(fs::exists(root_ / "Scenarios/Checked.scn"));
}

TEST_F(RunMode, AnOutputThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  std::string state = (root_ / "nowhere/state.json").string();
  EXPECT_EQ(Run("1 save Scenarios/Early.scn\n", {"--state", state.c_str()}), 2);
  EXPECT_NE(err_.find(state), std::string::npos) << err_;
  EXPECT_EQ(out_, "");
  EXPECT_FALSE(fs::exists(root_ / "Scenarios/Early.scn"));
}

TEST_F(RunMode, DashWritesTheStateToStandardOutputAfterTheTranscript) {
  EXPECT_EQ(Run("1 expect vessel Crate1\n", {"--state", "-", "--map", "-"}), 0) << err_;
  // An expect line is checked after the step that starts at its time.
  size_t transcript = out_.find("1.10 expect ok vessel Crate1");
  size_t json = out_.find("\"focus\": \"Crate1\"");
  size_t svg = out_.find("<svg");
  EXPECT_NE(transcript, std::string::npos) << out_;
  EXPECT_NE(json, std::string::npos) << out_;
  EXPECT_NE(svg, std::string::npos);
  EXPECT_LT(transcript, json);
  EXPECT_LT(json, svg);
  EXPECT_FALSE(fs::exists("-"));
  EXPECT_FALSE(fs::exists(root_ / "-"));
}

TEST_F(RunMode, ScriptTimesBeforeTheScenariosStartAreWarnedOf) {
  Write("Scenarios/Late.scn",
        "BEGIN_ENVIRONMENT\n  Time 100\nEND_ENVIRONMENT\n"
        "BEGIN_FOCUS\n  Ship Crate1\nEND_FOCUS\n"
        "BEGIN_SHIPS\nCrate1:Crate\n  STATUS Landed Vesta\n  POS 10 -3\n  HEADING 30\nEND\n"
        "END_SHIPS\n");
  Write("late.script",
        "# two lines before the start\n1 key 7\n2 key 7\n101 key 7\n"
        "103 expect vessel Crate1\n104 expect vessel Crate1\n");
  std::string script = (root_ / "late.script").string(), world = root_.string();
  std::vector<const char*> args = {"vorkel-sim", "run",          "Late",  "--world", world.c_str(),
                                   "--script",   script.c_str(), "--for", "3"};
  app_test::CapturedRun run = app_test::RunCaptured(args, root_);
  EXPECT_EQ(run.status, 0);
  out_ = run.out;
  err_ = run.err;
  EXPECT_NE(err_.find("late.script:2: warning: 2 script lines"), std::string::npos) << err_;
  EXPECT_NE(err_.find("100 s"), std::string::npos) << err_;
  // --for counts from the start: the run ends at 103, after the key at 101;
  // the expect at 103 gets its step, so it is checked at 103.1.
  ExpectInOrder({"101.00 key Crate1 7 passed", "103.10 expect ok vessel Crate1"});
  EXPECT_NE(err_.find("late.script:6: not run: 1 script lines come after the end time 103"),
            std::string::npos)
      << err_;
}

TEST_F(RunMode, EventsKeepOnlyTheKindsAsked) {
  EXPECT_EQ(Run("1 key 7\n1 create Crate2 Crate Crate1 3 0 0\n2 expect vessel Crate2\n",
                {"--events", "expect"}),
            0)
      << err_;
  EXPECT_EQ(out_, "2.10 expect ok vessel Crate2\n");  // checked after the step from 2.0
  EXPECT_EQ(Run("1 key 7\n", {"--events", "keys"}), 2);
  EXPECT_NE(err_.find("unknown kind \"keys\""), std::string::npos) << err_;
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

// The transcript repeats names and texts from the scenario and the script;
// every byte outside printable ASCII in them is written as \xNN (upper-case
// hex), so that a crafted name or script line cannot drive the terminal.
// The host takes names with bytes from 0x80 (the C1 control CSI is 0x9B)
// and a script's free text holds ESC and NUL as they are.
TEST_F(RunMode, TheTranscriptShowsBytesOutsidePrintableAsciiEscaped) {
  Write("Scenarios/Crates.scn",
        "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
        "BEGIN_FOCUS\n  Ship Crate1\nEND_FOCUS\n"
        "BEGIN_SHIPS\nCrate1:Crate\n  STATUS Landed Vesta\n  POS 10 -3\nEND\n"
        "C\x9b"
        "2J\xff:Crate\n  STATUS Landed Vesta\n  POS 10 -3\nEND\n"
        "END_SHIPS\n");
  const char expectLine[] = "4 expect debug \x1b]0;owned\x07 \0 end\n";  // NUL inside
  std::string script =
      "1 create N\xc3\xa9\x9b"
      "31m Crate Crate1 3 0 0\n"
      "2 expect vessel C\x9b"
      "2J\xff\n"
      "3 delete N\xc3\xa9\x9b"
      "31m\n" +
      std::string(expectLine, sizeof expectLine - 1);
  EXPECT_EQ(Run(script), 1) << err_;
  // Commands run at their boundary, a deletion and an expect line carry the
  // end of their step (0.1 s).
  ExpectInOrder({
      "1.00 create N\\xC3\\xA9\\x9B31m Crate landed",
      "2.10 expect ok vessel C\\x9B2J\\xFF",
      "3.10 delete N\\xC3\\xA9\\x9B31m",
  });
  EXPECT_NE(out_.find("\n4.10 expect FAILED debug \\x1B]0;owned\\x07 \\x00 end (found: "),
            std::string::npos)
      << out_;
  for (char ch : out_) {
    unsigned char u = static_cast<unsigned char>(ch);
    EXPECT_TRUE(ch == '\n' || (u >= 0x20 && u < 0x7F)) << "raw byte " << int(u) << " in\n" << out_;
  }
}

// The scenario saved on standard output is escaped as the transcript is: a
// vessel name with the C1 control CSI (0x9B) and a 0xFF byte shows as \xNN.
// Saved to a file the bytes stay as they are, so that the file loads back
// to the same names.
TEST_F(RunMode, TheScenarioOnStandardOutputIsEscapedAndAFileKeepsItsBytes) {
  Write("Scenarios/Crates.scn",
        "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
        "BEGIN_SHIPS\nC\x9b"
        "2J\xff:Crate\n  STATUS Landed Vesta\n  POS 10 -3\nEND\n"
        "END_SHIPS\n");
  EXPECT_EQ(Run("", {"--save", "-", "--events", "-all"}), 0) << err_;
  EXPECT_NE(out_.find("\nC\\x9B2J\\xFF:Crate\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("\nEND_SHIPS\n"), std::string::npos) << out_;
  for (char ch : out_) {
    unsigned char u = static_cast<unsigned char>(ch);
    EXPECT_TRUE(ch == '\n' || (u >= 0x20 && u < 0x7F)) << "raw byte " << int(u) << " in\n" << out_;
  }
#if !defined(_WIN32)  // a file name of any bytes: the POSIX file systems take one
  // --check names the scenario file, whose name may hold such bytes too.
  Write(
      "Scenarios/Odd\x9b"
      "2J.scn",
      ReadFile(root_ / "Scenarios" / "Crates.scn"));
  std::string odd = (root_ / "Scenarios" /
                     "Odd\x9b"
                     "2J.scn")
                        .string();
  {
    std::string world = root_.string();
    app_test::CapturedRun run = app_test::RunCaptured(
        {"vorkel-sim", "run", odd.c_str(), "--world", world.c_str(), "--check"}, root_);
    EXPECT_EQ(run.status, 0);
    const std::string& checked = run.out;
    EXPECT_NE(checked.find("Odd\\x9B2J.scn (1 vessels"), std::string::npos) << checked;
  }
#endif
  std::string file = (root_ / "out.scn").string();
  EXPECT_EQ(Run("", {"--save", file.c_str()}), 0) << err_;
  EXPECT_NE(ReadFile(file).find("\nC\x9b"
                                "2J\xff:Crate\n"),
            std::string::npos);
}

// A script's save that cannot be written is a failed run (status 2, the
// message says which file); the run goes on.
TEST_F(RunMode, ASaveThatCannotBeWrittenIsBadInput) {
  fs::create_directories(root_ / "Scenarios" / "Taken.scn");  // a folder where the file goes
  EXPECT_EQ(Run("1 save Scenarios/Taken.scn\n2 expect vessel Crate1\n"), 2);
  EXPECT_NE(err_.find("Taken.scn: cannot write the scenario"), std::string::npos) << err_;
  EXPECT_NE(out_.find("expect ok vessel Crate1"), std::string::npos) << out_;
  EXPECT_EQ(out_.find("save Scenarios/Taken.scn"), std::string::npos) << out_;
}

// A script that is a folder is bad input, said before anything runs, as an
// unreadable script is: not an empty script that runs to a status of 0.
TEST_F(RunMode, AScriptThatIsAFolderIsBadInput) {
  fs::create_directories(root_ / "scripts.d");
  std::string folder = (root_ / "scripts.d").string();
  std::string world = root_.string();
  app_test::CapturedRun run = app_test::RunCaptured(
      {"vorkel-sim", "run", "Crates", "--world", world.c_str(), "--script", folder.c_str()}, root_);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "vorkel-sim: " + folder + ": is a folder, not a script\n");
}

// The clock's range, 9e15 s, bounds every run: an end time beyond it is
// refused before anything runs, and a run whose last step would pass it
// stops there with a message (status 2); what it saves loads again.
TEST_F(RunMode, TheClocksRangeEndsEveryRunBeforeItSavesATimeNoLoaderTakes) {
  Write("Scenarios/Late.scn",
        "BEGIN_ENVIRONMENT\n  Time 8999999999999990\nEND_ENVIRONMENT\n"
        "BEGIN_SHIPS\nCrate1:Crate\n  STATUS Landed Vesta\n  POS 10 -3\nEND\nEND_SHIPS\n");
  Write("Scenarios/Crates.scn", ReadFile(root_ / "Scenarios" / "Late.scn"));
  const struct {
    std::vector<const char*> args;
    const char* message;
  } refused[] = {
      {{"--until", "1e300"},
       "--until 1e+300 is past the clock's range: the latest time is 9e+15 s"},
      {{"--for", "11"}, "past the clock's range: the latest time is 9e+15 s"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(Run("", c.args), 2) << c.message;
    EXPECT_NE(err_.find(c.message), std::string::npos) << err_;
    EXPECT_EQ(out_, "");
  }
  std::string save = (root_ / "end.scn").string();
  EXPECT_EQ(Run("", {"--until", "9e15", "--step", "3", "--save", save.c_str()}), 2);
  EXPECT_NE(err_.find("the run stops at 8999999999999999 s: one more step would take the clock "
                      "past its range, 9e+15 s"),
            std::string::npos)
      << err_;
  EXPECT_NE(ReadFile(save).find("\n  Time 8999999999999999\n"), std::string::npos);
  Write("Scenarios/Crates.scn", ReadFile(save));
  EXPECT_EQ(Run("", {"--check"}), 0) << err_;
  EXPECT_NE(out_.find("starts at 8999999999999999 s"), std::string::npos) << out_;
  EXPECT_EQ(Run("9000000000000001 key 4\n"), 2);
  EXPECT_NE(err_.find("case.script:1: bad time \"9000000000000001\" (past the clock's range"),
            std::string::npos)
      << err_;
}

}  // namespace

namespace {

// --check lists every scenario line nobody took and still passes; a run
// warns once, naming the first, and goes on.
TEST_F(RunMode, LinesNobodyTookAreWarnedOfByCheckEachAndByRunOnce) {
  Write("Scenarios/Crates.scn",
        "BEGIN_ENVIRONMENT\n  Time 0\nEND_ENVIRONMENT\n"
        "BEGIN_SHIPS\nCrate1:Crate\n  STATUS Landed Vesta\n  POS 10 -3\n  HEADNIG 30\n"
        "  Colour red\nEND\nEND_SHIPS\n");
  // The scenario as the run names it; its folder's separators are the
  // system's, so only the file name is compared.
  const std::string scenario = "Crates.scn";
  EXPECT_EQ(Run("1 expect vessel Crate1\n", {"--check"}), 0) << err_;
  EXPECT_EQ(err_.rfind("vorkel-sim: warning: ", 0), 0u) << err_;
  EXPECT_NE(err_.find(scenario + ":8: Crate1: HEADNIG 30: the host reads no key \"HEADNIG\""),
            std::string::npos)
      << err_;
  EXPECT_NE(err_.find("\nvorkel-sim: warning: "), std::string::npos) << err_;
  EXPECT_NE(err_.find(scenario + ":9: Crate1: Colour red: "), std::string::npos) << err_;
  EXPECT_NE(out_.find("2 lines not taken"), std::string::npos) << out_;
  EXPECT_EQ(Run("1 expect vessel Crate1\n"), 0) << err_;
  EXPECT_EQ(err_.find(":9: "), std::string::npos) << err_;  // once: the first line only
  EXPECT_NE(err_.find(scenario + ":8: Crate1: HEADNIG 30: "), std::string::npos) << err_;
  EXPECT_NE(err_.find("and 1 more scenario lines not taken; --check lists every one"),
            std::string::npos)
      << err_;
  EXPECT_NE(out_.find("expect ok vessel Crate1"), std::string::npos) << out_;
}

}  // namespace
