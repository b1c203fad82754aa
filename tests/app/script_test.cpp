/*
 * Checks how script text turns into timed commands and in which order they run. Single lines go
 * through ParseScriptLine, whole texts through ParseScript, and files, pipes and standard input
 * through LoadScript. The last two fill a Script, which records stretches of non-decreasing time;
 * a ScriptCursor then hands out the commands one by one, merged by time and then by line. A script
 * loaded from a regular file is read again by the cursor, so the file has to stay in place until
 * the cursor is drained.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "app/script_cursor.h"
#include "support/fresh_folder.h"

namespace {

// Next returns false at the end and on a failure alike, so the empty error is what proves the
// script ran out. Comparing taken with count catches a command lost or handed out twice. The
// checks do not stop the caller, which must test the size before it indexes.
std::vector<app::ScriptCommand> AllCommands(const app::Script& s) {
  std::vector<app::ScriptCommand> out;
  app::ScriptCursor cursor(s);
  app::ScriptCommand c;
  while (cursor.Next(c)) out.push_back(c);
  EXPECT_EQ(cursor.error(), "");
  EXPECT_EQ(cursor.taken(), s.count);
  return out;
}

// Line numbers start at 1 and count blank and comment lines, so one vector comparison pins the
// whole run order.
std::vector<int> LinesInRunOrder(const app::Script& s) {
  std::vector<int> lines;
  for (const app::ScriptCommand& c : AllCommands(s)) lines.push_back(c.line);
  return lines;
}

// ASSERT needs a void function, so a bad line is only recorded as a failure here and the caller
// goes on with whatever the parser left in the command.
app::ScriptCommand ParseOne(const std::string& line) {
  app::ScriptCommand c;
  bool isCommand = false;
  std::string error;
  EXPECT_TRUE(app::ParseScriptLine(line, c, isCommand, error)) << line << ": " << error;
  EXPECT_TRUE(isCommand) << line;
  return c;
}

// Expects the script to be refused and returns the message; "case.script" is the file name the
// expected messages start with.
std::string ErrorOf(const std::string& script) {
  app::Script s;
  std::string error;
  EXPECT_FALSE(app::ParseScript(script, "case.script", s, error)) << script;
  return error;
}

TEST(ScriptLine, PlainCommandsAndTheirArguments) {
  app::ScriptCommand c = ParseOne("10 key shift+C");
  EXPECT_EQ(c.kind, app::CommandKind::Key);
  EXPECT_DOUBLE_EQ(c.time, 10);
  EXPECT_EQ(c.name, "shift+C");
  // The name keeps the spelling of the script while the key is split up: C gives the scan code
  // 0x2E, and shift goes to the modifiers as 0x2A.
  EXPECT_EQ(c.key.scanCode, 0x2Eu);
  EXPECT_EQ(c.key.modifiers, std::vector<DWORD>{0x2A});
  EXPECT_EQ(c.text, "key shift+C");

  c = ParseOne("0.5 focus Miner1");
  EXPECT_EQ(c.kind, app::CommandKind::Focus);
  EXPECT_DOUBLE_EQ(c.time, 0.5);
  EXPECT_EQ(c.name, "Miner1");

  c = ParseOne("1 hud off");
  EXPECT_EQ(c.kind, app::CommandKind::Hud);
  EXPECT_FALSE(c.flag);
  EXPECT_TRUE(ParseOne("1 hud on").flag);

  c = ParseOne("2 save Scenarios\\Out.scn");
  EXPECT_EQ(c.kind, app::CommandKind::Save);
  EXPECT_EQ(c.name, "Scenarios\\Out.scn");
  c = ParseOne("2 state out/state.json");
  EXPECT_EQ(c.kind, app::CommandKind::State);
  EXPECT_EQ(c.name, "out/state.json");

  c = ParseOne("3 create CARG07 UCGO\\Cargos\\CargoRock Miner1 2 0 -3.5");
  EXPECT_EQ(c.kind, app::CommandKind::Create);
  EXPECT_EQ(c.name, "CARG07");
  // The doubled backslashes are C++ escapes; the script holds single ones, and the parser keeps
  // them as they are.
  EXPECT_EQ(c.className, "UCGO\\Cargos\\CargoRock");
  EXPECT_EQ(c.other, "Miner1");
  EXPECT_DOUBLE_EQ(c.pos.x, 2);
  EXPECT_DOUBLE_EQ(c.pos.y, 0);
  EXPECT_DOUBLE_EQ(c.pos.z, -3.5);

  c = ParseOne("4 place UMmu_Geo Miner1 1e1 0 4.8");
  EXPECT_EQ(c.kind, app::CommandKind::Place);
  EXPECT_EQ(c.name, "UMmu_Geo");
  EXPECT_EQ(c.other, "Miner1");
  EXPECT_DOUBLE_EQ(c.pos.x, 10);
  EXPECT_DOUBLE_EQ(c.pos.z, 4.8);

  EXPECT_EQ(ParseOne("5 delete CARG01").kind, app::CommandKind::Delete);

  c = ParseOne("6 dock Miner1 0 Miner2 1");
  EXPECT_EQ(c.kind, app::CommandKind::Dock);
  EXPECT_EQ(c.name, "Miner1");
  EXPECT_EQ(c.port, 0);
  EXPECT_EQ(c.other, "Miner2");
  EXPECT_EQ(c.otherPort, 1);
  c = ParseOne("7 undock Miner2 1");
  EXPECT_EQ(c.kind, app::CommandKind::Undock);
  EXPECT_EQ(c.port, 1);
}

// The pattern is optional and comes back empty when left out. A count of 0 is accepted as well, as
// the delete case shows.
TEST(ScriptLine, FaultKindsCountsAndPatterns) {
  const struct {
    const char* line;
    sim::FaultKind kind;
    int count;
    const char* pattern;
  } cases[] = {
      {"0 fault open 1 *CargoRock.cfg", sim::FaultKind::Open, 1, "*CargoRock.cfg"},
      {"0 fault open 2", sim::FaultKind::Open, 2, ""},
      {"0 fault create 1", sim::FaultKind::Create, 1, ""},
      {"0 fault mesh 3", sim::FaultKind::Mesh, 3, ""},
      {"0 fault attach 1", sim::FaultKind::Attach, 1, ""},
      {"0 fault delete 0", sim::FaultKind::Delete, 0, ""},
      {"0 fault write 2 *UMmutmpT.cfg", sim::FaultKind::Write, 2, "*UMmutmpT.cfg"},
  };
  for (const auto& f : cases) {
    app::ScriptCommand c = ParseOne(f.line);
    EXPECT_EQ(c.kind, app::CommandKind::Fault) << f.line;
    EXPECT_EQ(c.fault, f.kind) << f.line;
    EXPECT_EQ(c.count, f.count) << f.line;
    EXPECT_EQ(c.pattern, f.pattern) << f.line;
  }
}

TEST(ScriptLine, ExpectForms) {
  app::ScriptCommand c = ParseOne("8 expect hud Miner1 12 Cargo grappled");
  EXPECT_EQ(c.kind, app::CommandKind::Expect);
  EXPECT_EQ(c.expect, app::ExpectKind::Hud);
  EXPECT_EQ(c.name, "Miner1");
  EXPECT_EQ(c.row, 12);
  EXPECT_EQ(c.expected, "Cargo grappled");
  EXPECT_EQ(c.text, "expect hud Miner1 12 Cargo grappled");

  c = ParseOne("8 expect nohud Miner1 15");
  EXPECT_EQ(c.expect, app::ExpectKind::NoHud);
  EXPECT_EQ(c.row, 15);

  c = ParseOne("9 expect debug UCGO SDK ERROR: x");
  EXPECT_EQ(c.expect, app::ExpectKind::Debug);
  EXPECT_EQ(c.expected, "UCGO SDK ERROR: x");
  c = ParseOne("9 expect debug");
  EXPECT_EQ(c.expect, app::ExpectKind::Debug);
  // The text is optional for debug, whereas expect hud without a text is an error.
  EXPECT_EQ(c.expected, "");

  c = ParseOne("9 expect vessel CARG01 UCGO\\Cargos\\CargoRock");
  EXPECT_EQ(c.expect, app::ExpectKind::Vessel);
  EXPECT_EQ(c.name, "CARG01");
  EXPECT_EQ(c.className, "UCGO\\Cargos\\CargoRock");
  c = ParseOne("9 expect vessel CARG01");
  EXPECT_EQ(c.className, "");
  EXPECT_EQ(ParseOne("9 expect novessel CARG01").expect, app::ExpectKind::NoVessel);

  c = ParseOne("9 expect mass Miner1 2020.5");
  EXPECT_EQ(c.expect, app::ExpectKind::Mass);
  EXPECT_DOUBLE_EQ(c.value, 2020.5);

  // The first three numbers are the position and the fourth is the tolerance, which lands in
  // value, the field that expect mass uses for its mass.
  c = ParseOne("9 expect at CARG01 Miner1 2 -0.5 3.3 0.01");
  EXPECT_EQ(c.expect, app::ExpectKind::At);
  EXPECT_EQ(c.name, "CARG01");
  EXPECT_EQ(c.other, "Miner1");
  EXPECT_DOUBLE_EQ(c.pos.y, -0.5);
  EXPECT_DOUBLE_EQ(c.value, 0.01);

  c = ParseOne("9 expect file config\\UMmutmp.cfg missing");
  EXPECT_EQ(c.expect, app::ExpectKind::File);
  EXPECT_EQ(c.name, "config\\UMmutmp.cfg");
  EXPECT_FALSE(c.flag);
  EXPECT_TRUE(ParseOne("9 expect file a.scn exists").flag);
}

TEST(ScriptLine, HudTextIsTheWholeRestAfterOneBlank) {
  // The cargo report ends with a blank; a '#' in a HUD text is text.
  EXPECT_EQ(ParseOne("1 expect hud Miner1 12 0 cargos aboard. Total cargos weight: 0kg ").expected,
            "0 cargos aboard. Total cargos weight: 0kg ");
  // Of the two blanks after the row, the first separates and the second belongs to the text, so
  // HUD texts must not be trimmed or split into words.
  EXPECT_EQ(ParseOne("1 expect hud Miner1 12  two blanks").expected, " two blanks");
  EXPECT_EQ(ParseOne("1 expect hud Miner1 18 Rock #1 # not a comment").expected,
            "Rock #1 # not a comment");
  EXPECT_EQ(ParseOne("1 expect debug a\r").expected, "a");  // a CRLF line end is no text
}

TEST(ScriptLine, CommentsAndBlankLines) {
  for (const char* line : {"", "   ", "\t", "# scenario: Demo", "   # note", "\r"}) {
    app::ScriptCommand c;
    // Starts as true, so the check below fails if the parser leaves the flag untouched on a line
    // without a command.
    bool isCommand = true;
    std::string error;
    EXPECT_TRUE(app::ParseScriptLine(line, c, isCommand, error)) << line;
    EXPECT_FALSE(isCommand) << line;
  }
  app::ScriptCommand c = ParseOne("10 key 7   # produce a unit");
  EXPECT_EQ(c.name, "7");
  EXPECT_EQ(c.text, "key 7");
  // The comment is cut before the optional class is looked for; otherwise "#" would be taken as
  // the class name.
  EXPECT_EQ(ParseOne("1 expect vessel X # any class").className, "");
}

TEST(Script, BadLinesNameFileAndLine) {
  const struct {
    std::string script;
    std::string error;
  } cases[] = {
      {"abc key 7", "case.script:1: bad time \"abc\""},
      {"# c\n\n-1 key 7", "case.script:3: bad time \"-1\""},
      {"nan key 7", "case.script:1: bad time"},
      {"inf key 7", "case.script:1: bad time"},
      {"5", "case.script:1: missing command"},
      {"1 key 7\n2 jump", "case.script:2: unknown command \"jump\""},
      {"1 key", "case.script:1: missing a key"},
      {"1 key 7 8", "case.script:1: unexpected \"8\""},
      {"1 key shift+", "case.script:1: bad key"},
      {"1 key 0x100", "case.script:1: bad key"},
      {"1 hud maybe", "case.script:1: hud takes on or off"},
      {"1 focus", "case.script:1: missing a vessel name"},
      {"1 create A Cls Ref 1 2", "case.script:1: missing z"},
      {"1 create A Cls Ref 1 two 3", "case.script:1: bad y \"two\""},
      {"1 place A Ref 1 2 3 4", "case.script:1: unexpected \"4\""},
      {"1 dock A x B 0", "case.script:1: bad port \"x\""},
      {"1 dock A -1 B 0", "case.script:1: bad port \"-1\""},
      {"1 undock A", "case.script:1: missing port"},
      {"1 fault disk 1", "case.script:1: unknown fault kind \"disk\""},
      {"1 fault open many", "case.script:1: bad count \"many\""},
      {"1 fault open 1 a b", "case.script:1: unexpected \"b\""},
      {"1 expect", "case.script:1: missing an expect form"},
      {"1 expect colour red", "case.script:1: unknown expect form \"colour\""},
      {"1 expect hud Miner1 12", "case.script:1: missing the row's text"},
      {"1 expect hud Miner1 12 ", "case.script:1: missing the row's text"},
      {"1 expect hud Miner1 twelve x", "case.script:1: bad row \"twelve\""},
      {"1 expect nohud Miner1", "case.script:1: missing row"},
      {"1 expect mass Miner1 heavy", "case.script:1: bad mass \"heavy\""},
      {"1 expect at A B 1 2 3", "case.script:1: missing tolerance"},
      {"1 expect at A B 1 2 3 -1", "case.script:1: negative tolerance"},
      {"1 expect file a.scn here", "case.script:1: expect file takes exists or missing"},
      {"1 expect novessel", "case.script:1: missing a vessel name"},
  };
  for (const auto& c : cases) {
    std::string error = ErrorOf(c.script);
    // Only the start is compared, so a message may go on with a hint after it. A message shorter
    // than expected compares unequal instead of being read past its end.
    EXPECT_EQ(error.compare(0, c.error.size(), c.error), 0) << c.script << " -> " << error;
  }
}

TEST(Script, EveryBadLineIsReportedOnALineOfItsOwn) {
  std::string error = ErrorOf("1 key 7\n2 jump\n3 key 7\n4 key\n5 map\n");
  EXPECT_EQ(error,
            "case.script:2: unknown command \"jump\" (key, focus, hud, save, state, map, create, "
            "place, delete, dock, undock, fault, expect)\n"
            "case.script:4: missing a key\n"
            "case.script:5: missing a file");
}

TEST(Script, MapTakesOneFile) {
  app::ScriptCommand c = ParseOne("30 map maps/site.svg");
  EXPECT_EQ(c.kind, app::CommandKind::Map);
  EXPECT_EQ(c.name, "maps/site.svg");
  EXPECT_NE(ErrorOf("30 map a.svg b.svg").find("unexpected \"b.svg\""), std::string::npos);
}

TEST(Script, CommandsRunInTimeOrderAndKeepFileOrderAtEqualTimes) {
  app::Script s;
  std::string error;
  ASSERT_TRUE(
      app::ParseScript("# scenario: Demo\n"
                       "10 key 7\n"
                       "5 key 6\n"
                       "\n"
                       "10 expect hud Miner1 18 Rock cargo produced.\n"
                       "5 key 4\r\n",
                       "s.script", s, error))
      << error;
  std::vector<app::ScriptCommand> commands = AllCommands(s);
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].line, 3);
  EXPECT_EQ(commands[1].line, 6);
  EXPECT_EQ(commands[1].name, "4");
  EXPECT_EQ(commands[2].line, 2);
  EXPECT_EQ(commands[3].line, 5);
  EXPECT_EQ(s.file, "s.script");
  EXPECT_EQ(s.count, 4u);
  // The latest time in the script, not the time of its last line, which is 5.
  EXPECT_EQ(s.lastTime, 10);
}

// Commands come in time order and, at equal times, in file order, however
// the lines are mixed; blank and comment lines between them change nothing.
TEST(Script, AnyOrderOfLinesRunsSortedByTimeThenFileOrder) {
  const struct {
    const char* what;
    const char* text;
    std::vector<int> lines;  // expected, by time then by line
  } cases[] = {
      {"in order", "1 key 4\n1 key 6\n2 key 7\n", {1, 2, 3}},
      {"reversed", "3 key 4\n2 key 6\n1 key 7\n0 key 8\n", {4, 3, 2, 1}},
      {"ties across stretches", "5 key 4\n1 key 6\n5 key 7\n1 key 8\n5 key 4\n", {2, 4, 1, 3, 5}},
      {"comments between", "# a\n2 key 4\n\n  # b\n1 key 6\n3 key 7 # c\n\n", {5, 2, 6}},
      {"no line end at the end", "2 key 4\n1 key 6", {2, 1}},
      {"CR LF line ends", "2 key 4\r\n1 key 6\r\n1.5 key 7\r\n", {2, 3, 1}},
      {"nothing but comments", "# only\n\n", {}},
  };
  for (const auto& c : cases) {
    app::Script s;
    std::string error;
    ASSERT_TRUE(app::ParseScript(c.text, "s.script", s, error)) << c.what << ": " << error;
    EXPECT_EQ(LinesInRunOrder(s), c.lines) << c.what;
  }
}

// A script file is read again as the run goes: the same commands as from
// the text, and a script written in time order is one stretch, so the run
// holds one parsed command whatever the script's length.
TEST(Script, AFileIsReadAgainInStretches) {
  std::filesystem::path dir(vorkel_test::MakeFreshFolder("vorkel-script"));
  std::filesystem::path path = dir / "long.script";
  std::string text = "# a day of keys\n";
  for (int t = 0; t < 20000; ++t) text += std::to_string(t * 5) + " key 7\n";
  text += "3 key 4\n";  // one late line out of order
  std::ofstream(path, std::ios::binary) << text;
  app::Script fromFile, fromText;
  std::string error;
  ASSERT_TRUE(app::LoadScript(path.string(), fromFile, error)) << error;
  ASSERT_TRUE(app::ParseScript(text, "long.script", fromText, error)) << error;
  // The 20000 rising lines form one stretch and the late line a second one.
  EXPECT_EQ(fromFile.runs.size(), 2u);
  EXPECT_EQ(fromFile.count, 20001u);
  EXPECT_EQ(fromFile.lastTime, 99995);
  std::vector<app::ScriptCommand> a = AllCommands(fromFile), b = AllCommands(fromText);
  ASSERT_EQ(a.size(), 20001u);
  ASSERT_EQ(b.size(), a.size());
  EXPECT_EQ(a[0].time, 0);
  EXPECT_EQ(a[1].line, 20002);  // 3 s, after 0 s and before 5 s
  EXPECT_EQ(a[1].name, "4");
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].line, b[i].line) << i;
    ASSERT_EQ(a[i].text, b[i].text) << i;
  }

  // Named relative to the folder it was checked in, read again from another.
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  app::Script relative;
  bool loaded = app::LoadScript("long.script", relative, error);
  // The working folder belongs to the whole process, so it is put back before the ASSERT below can
  // leave the test.
  std::filesystem::current_path(previous);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(relative.file, "long.script");
  // The cursor now reads from another folder while file still shows the relative name, so the
  // location must have been settled at load time.
  EXPECT_EQ(AllCommands(relative).size(), 20001u);

  // Changed after the check: the cursor stops at the line that no longer
  // reads, and says so; it runs nothing made up.
  std::ofstream(path, std::ios::binary) << "0 key 7\n5 key 6\n";
  ASSERT_TRUE(app::LoadScript(path.string(), fromFile, error)) << error;
  std::ofstream(path, std::ios::binary) << "0 key 7\n5 bogus\n";
  app::ScriptCursor cursor(fromFile);
  app::ScriptCommand c;
  EXPECT_TRUE(cursor.Next(c));
  EXPECT_FALSE(cursor.Next(c));
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(cursor.error().rfind(path.string() + ":2: changed since it was checked", 0), 0u)
      << cursor.error();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

TEST(Script, MissingFileIsAnError) {
  app::Script s;
  std::string error;
  EXPECT_FALSE(app::LoadScript("/nonexistent/x.script", s, error));
  EXPECT_NE(error.find("/nonexistent/x.script"), std::string::npos);
}

// A script whose time goes back at many places, read from its file: each
// minute's lines written latest first. The commands still come by time,
// then by line, each stretch's next command read again from where it lies.
TEST(Script, AFileOfManyStretchesRunsInTimeOrder) {
  std::filesystem::path dir(vorkel_test::MakeFreshFolder("vorkel-script"));
  std::filesystem::path path = dir / "unsorted.script";
  std::string text;
  std::vector<std::pair<double, int>> expected;  // (time, line)
  int line = 0;
  for (int minute = 0; minute < 500; ++minute) {
    // The time drops from 50 to 30 and from 30 to 10, while the equal 30s stay in one stretch. The
    // next minute starts later than the 10 before it, so it continues that stretch. 500 minutes
    // thus give 1000 drops and 1001 stretches.
    for (int second : {50, 30, 30, 10}) {
      text += std::to_string(minute * 60 + second) + " key " + std::to_string(second / 10) + "\n";
      expected.push_back({minute * 60 + second, ++line});
    }
    // These extra lines make line numbers run ahead of the command count, so a cursor that
    // numbered commands instead of lines would fail.
    if (minute % 7 == 0) {
      text += "# a comment between\n";
      ++line;
    }
  }
  // Pairs compare by time first and then by line, which is the order the cursor has to produce.
  std::sort(expected.begin(), expected.end());
  std::ofstream(path, std::ios::binary) << text;
  app::Script s;
  std::string error;
  ASSERT_TRUE(app::LoadScript(path.string(), s, error)) << error;
  EXPECT_EQ(s.runs.size(), 500u * 2 + 1);  // the time goes back twice a minute
  std::vector<app::ScriptCommand> commands = AllCommands(s);
  ASSERT_EQ(commands.size(), expected.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    ASSERT_EQ(commands[i].time, expected[i].first) << i;
    ASSERT_EQ(commands[i].line, expected[i].second) << i;
    // The key is the tens digit of the second: 90 s is second 30 of minute 1, so its key is "3".
    // This ties each command's content to its time and line.
    ASSERT_EQ(commands[i].name, std::to_string(static_cast<int>(expected[i].first) % 60 / 10)) << i;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

// The memory a script's order costs has a bound: up to kScriptStretchesMax
// stretches are taken, one more is refused with a message that says why.
TEST(Script, TheStretchesOfAnUnsortedScriptAreBounded) {
  std::string most;
  // Every pair of lines goes back once, and the step from 0 up to the next 1 does not, so n pairs
  // make n + 1 stretches. Starting at 1 gives one pair less than the bound, hence exactly
  // kScriptStretchesMax stretches.
  for (size_t i = 1; i < app::kScriptStretchesMax; ++i) most += "1 key 4\n0 key 4\n";
  app::Script s;
  std::string error;
  EXPECT_TRUE(app::ParseScript(most, "most.script", s, error)) << error;
  EXPECT_EQ(s.runs.size(), app::kScriptStretchesMax);
  std::string over = most + "1 key 4\n0 key 4\n";
  EXPECT_FALSE(app::ParseScript(over, "over.script", s, error));
  // The added pair brings the text to 2 * kScriptStretchesMax lines, and its second line is the
  // drop that goes over the bound, so that line is named.
  EXPECT_EQ(error,
            "over.script:" + std::to_string(2 * app::kScriptStretchesMax) +
                ": the time goes back at more than " + std::to_string(app::kScriptStretchesMax) +
                " places; sort the lines by time (a sorted script costs no memory per line)");
}

#if !defined(_WIN32)
// What is no script is refused at once with a message that names it: a
// folder, a device that never ends, a file beyond the bound. A pipe is a
// script: it is read once, up to the same bound.
TEST(Script, WhatIsNoScriptFileIsRefusedAndAPipeIsRead) {
  std::filesystem::path dir(vorkel_test::MakeFreshFolder("vorkel-script"));
  std::filesystem::path huge = dir / "huge.script";
  std::ofstream(huge, std::ios::binary) << "0 key 4\n";
  // One byte over the bound; growing the file by its size avoids writing all those bytes.
  std::filesystem::resize_file(huge, app::kScriptMaxBytes + 1);  // sparse
  const struct {
    std::string path;
    std::string error;
  } cases[] = {
      {dir.string(), dir.string() + ": is a folder, not a script"},
      {"/dev/zero", "/dev/zero: not a regular file or a pipe, so no script"},
      {huge.string(), huge.string() + ": larger than 64 MiB, the most a script may be"},
  };
  for (const auto& c : cases) {
    app::Script s;
    std::string error;
    EXPECT_FALSE(app::LoadScript(c.path, s, error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
  std::filesystem::path fifo = dir / "pipe.script";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // Opening a pipe blocks until its other end is opened too, so writing and loading on one thread
  // would hang.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << "2 key 6\n1 key 7\n"; });
  app::Script s;
  std::string error;
  bool loaded = app::LoadScript(fifo.string(), s, error);
  // Joined before the ASSERT: leaving the test with a joinable thread would end the whole process.
  writer.join();
  ASSERT_TRUE(loaded) << error;
  // Time goes back here, so the run order differs from the order in which the bytes came through
  // the pipe, which cannot be rewound.
  EXPECT_EQ(LinesInRunOrder(s), (std::vector<int>{2, 1}));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
#endif

}  // namespace

namespace {

// "-" reads the script from standard input, as --save - writes to standard
// output; its messages name it "stdin".
TEST(Script, DashReadsStandardInput) {
  std::istringstream input("1 key 6\n2 expect vessel Miner1\n3 fly away\n");
  std::streambuf* previous = std::cin.rdbuf(input.rdbuf());
  app::Script script;
  std::string error;
  bool ok = app::LoadScript("-", script, error);
  // std::cin is shared by the whole process and input is a local, so the old buffer is put back
  // before any check; otherwise cin would later point to a destroyed buffer.
  std::cin.rdbuf(previous);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error.rfind("stdin:3: unknown command \"fly\"", 0), 0u) << error;

  std::istringstream good("1 key 6\n2 expect vessel Miner1\n");
  previous = std::cin.rdbuf(good.rdbuf());
  // The same script and error objects are used again after the failed load; the counts below must
  // come from this input alone.
  ok = app::LoadScript("-", script, error);
  std::cin.rdbuf(previous);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(script.count, 2u);
  // Counts just the expect commands, here one of the two.
  EXPECT_EQ(script.expects, 1u);
  EXPECT_EQ(script.file, "stdin");
}

}  // namespace
