// The failure paths of thermo-script end to end, through the real binary: its command line answers
// --help on standard output and names what it refuses; every kind of bad line
// the parser can meet is reported as "line N: reason" with exit code 2 before anything runs; a
// script file that is not a regular file of bounded size is refused in one line, and the largest
// one runs in bounded memory, paced or not; failures while the script runs (a snapshot or tone
// log that cannot be written) name their line and end with 2 after the lines before them ran; and
// the Maxwell gas's pictures finding no memory end the program with its two lines and exit code
// 1, running nothing after.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "script/script.h"
#include "support/sanitizers.h"
#include "support/script_process.h"

namespace {

namespace fs = std::filesystem;
using script_process::RunResult;
using ScriptFailures = script_process::ScriptProcessTest;

// A snapshot first, so that a script that ran at all leaves a file behind.
constexpr const char* kBefore = "snap before.png\n# a comment\n\n";

TEST_F(ScriptFailures, EveryBadLineIsReportedWithItsNumberAndNothingRuns) {
  const std::pair<std::string, std::string> cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"Key a", "unknown command 'Key'"},
      {"key", "key needs exactly one key name"},
      {"key Ctrl+S Esc", "key needs exactly one key name"},
      {"key F11", "unknown key 'F11'"},
      {"key \xc3\xa9", "unknown key '\\xc3\\xa9'"},
      {"key \x1b[2J", "unknown key '\\x1b[2J'"},
      {"type", "type needs some text"},
      {"type tab\there", "type can only send printable characters"},
      {"type caf\xc3\xa9", "type can only send printable characters"},
      {"mouse 10", "mouse needs X Y and optional buttons"},
      {"click 1 2 3 4", "click needs X Y and optional buttons"},
      {"mouse 640 0", "x must be a whole number 0 to 639, not '640'"},
      {"click 0 -1", "y must be a whole number 0 to 479, not '-1'"},
      {"mouse 0 0 4", "buttons must be 0, 1, 2 or 3, not '4'"},
      {"click 5 5 0", "buttons must be 1, 2 or 3, not '0'"},
      {"wait 0", "wait count must be a whole number 1 to 100000000, not '0'"},
      {"wait 100000001", "wait count must be a whole number 1 to 100000000, not '100000001'"},
      {"wait 1 2", "wait takes at most one count"},
      {"time 9:00:00.00", "time must be HH:MM:SS.CC, not '9:00:00.00'"},
      {"time 12:00:60.00", "time must be HH:MM:SS.CC, not '12:00:60.00'"},
      {"time", "time needs HH:MM:SS.CC"},
      {"heap 99999999999999999999",
       "heap must be a whole number of bytes, not '99999999999999999999'"},
      {"heap 1 2", "heap needs a number of bytes"},
      {"snap", "snap needs a file name"},
      {"tones", "tones needs a file name"},
      // A NUL would cut the name short at the system call ("out" written instead).
      {std::string("snap out\0evil.png", 17),
       "snap file name must not hold control characters, not 'out\\x00evil.png'"},
      {"tones log\x1b[2J.txt",
       "tones file name must not hold control characters, not 'log\\x1b[2J.txt'"},
      {"snap a\tb.png", "snap file name must not hold control characters, not 'a\\x09b.png'"},
      {"snap a\x7f.png", "snap file name must not hold control characters, not 'a\\x7f.png'"},
      // Echoed words are cut, saying how long they were.
      {"jump" + std::string(100000, 'x') + "\x1b",
       "unknown command 'jump" + std::string(36, 'x') + "'... (100005 bytes)"},
      {"snap " + std::string(5000, 'd') + "\x01",
       "snap file name must not hold control characters, not '" + std::string(240, 'd') +
           "'... (5001 bytes)"},
  };
  for (const auto& [line, reason] : cases) {
    SCOPED_TRACE(script::Quoted(line));
    // Line 4, after a snapshot, a comment and a blank line; good lines follow it.
    const RunResult r = Run(std::string(kBefore) + line + "\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "line 4: " + reason + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Entries(), std::set<std::string>{"script.txt"}) << "nothing runs from a bad script";
  }
}

TEST_F(ScriptFailures, TheCommandLineAnswersHelpAndNamesWhatItRefuses) {
  constexpr const char* kUsage =
      "usage: thermo-script [--no-mouse] [--colours projector|standard] [--open PATH] [--mass M] "
      "SCRIPT\n"
      "       thermo-script --version | --help\n";
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out, err;
  };
  const Case cases[] = {
      {{"--help"},
       0,
       std::string(kUsage) +
           "Runs the thermodynamics tutorial headless, driven by SCRIPT (see thermo-script(1)).\n",
       ""},
      {{"--bogus", "script.txt"},
       2,
       "",
       "thermo-script: unknown option '--bogus'\n" + std::string(kUsage)},
      {{"script.txt", "other.txt"},
       2,
       "",
       "thermo-script: one script at a time, not also 'other.txt'\n" + std::string(kUsage)},
      {{}, 2, "", kUsage},
  };
  Write("script.txt", "key Esc\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "no arguments" : c.args.front());
    const RunResult r = RunArgs(c.args, {.timeout_s = 20});
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(ScriptFailures, LineNumbersCountEveryLineOfAnyEnding) {
  const std::pair<std::string, std::string> cases[] = {
      {"snap a.png\r\n\r\n# x\r\nkey Nope\r\n", "line 4: unknown key 'Nope'\n"},
      {"snap a.png\nkey Esc\nwait 0",
       "line 3: wait count must be a whole number 1 to 100000000, "
       "not '0'\n"},
      {"key a\n" + std::string(9, '\n') + "key a" + std::string(1, '\0') + "z\n",
       "line 11: unknown key 'a\\x00z'\n"},
      {"   \t\n  # indented comment\n  bogus\n", "line 3: unknown command 'bogus'\n"},
  };
  for (const auto& [script, error] : cases) {
    SCOPED_TRACE(error);
    const RunResult r = Run(script);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, error);
    EXPECT_FALSE(fs::exists(Path("a.png")));
  }
}

TEST_F(ScriptFailures, AScriptFileMustBeARegularFileOfBoundedSize) {
  const std::string limit = std::to_string(script::kMaxScriptBytes);
  Write("huge.txt", "type " + std::string(10 << 20, 'a') + "\n");
  Write("just_over.txt", std::string(script::kMaxScriptBytes - 6, '#') + "\nkey E\n");
  fs::create_directory(Path("folder"));
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/zero", "'/dev/zero': it is a device, not a regular file"},
      {"folder", "'folder': it is a directory"},
      {"pipe", "'pipe': it is a pipe, not a regular file"},  // refused, not waited on
      {"huge.txt", "'huge.txt': it is larger than " + limit + " bytes, the most a script may hold"},
      {"just_over.txt",
       "'just_over.txt': it is larger than " + limit + " bytes, the most a script may hold"},
      {"missing.txt", "'missing.txt': No such file or directory"},
      {"huge.txt/x", "'huge.txt/x': Not a directory"},
      {"esc\x1b[2J\xff", "'esc\\x1b[2J\\xff': No such file or directory"},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    const RunResult r = RunArgs({file}, {.timeout_s = 20});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "thermo-script: cannot read " + reason + "\n");
    EXPECT_EQ(r.out, "");
  }
  // A script of exactly the limit runs.
  Write("at_limit.txt", std::string(script::kMaxScriptBytes - 9, '#') + "\nkey Esc\n");
  const RunResult r = RunArgs({"at_limit.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

// The largest script there may be, one `type` line of keys the main menu ignores: its keys
// delivered one a poll, or all put on the clock at once by a pace.
TEST_F(ScriptFailures, TheLargestScriptRunsInBoundedMemory) {
  for (const std::string pace : {"", "pace 1\n"}) {
    SCOPED_TRACE(pace);
    const std::string head = pace + "type ";
    Write("largest.txt", head + std::string(script::kMaxScriptBytes - head.size() - 1, 'x') + "\n");
    const RunResult r = RunArgs({"largest.txt"}, {.timeout_s = 300});
    EXPECT_EQ(r.exit_code, 3) << r.err;
    if (!testing_support::kUnderSanitizer) {
      EXPECT_LT(r.peak_rss_kb, 100 * 1024);
    }
  }
  if (testing_support::kUnderSanitizer) GTEST_SKIP() << testing_support::kMemoryNotMeasured;
}

TEST_F(ScriptFailures, AFileThatCannotBeWrittenStopsTheRunAtItsLine) {
  const std::string long_name = std::string(250, 'n') + "/file";
  const std::pair<std::string, std::string> cases[] = {
      {"no/such/folder/file", "'no/such/folder/file': No such file or directory"},
      // Run-time messages quote what is not printable too, and cut long names.
      {"no-\xff\xfe/file", "'no-\\xff\\xfe/file': No such file or directory"},
      {long_name, "'" + long_name.substr(0, 240) + "'... (255 bytes): No such file or directory"},
  };
  for (const char* command : {"snap", "tones"}) {
    for (const auto& [file, reason] : cases) {
      SCOPED_TRACE(std::string(command) + " " + script::Quoted(file));
      fs::remove(Path("before.png"));
      const RunResult r =
          Run(std::string(kBefore) + "key Down\n" + command + " " + file + "\nkey Esc\n");
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_EQ(r.err, std::string("line 5: cannot write ") +
                           (command == std::string("snap") ? "snapshot " : "tone log ") + reason +
                           "\n");
      EXPECT_TRUE(fs::exists(Path("before.png"))) << "the lines before it ran";
    }
  }
}

// Memory that runs out (ulimit -v) ends the run with a message and exit code 2, never an abort:
// naming the line when the run had begun (the tone log of a press held for 8000 polls grows past
// the limit), or saying that the script was being read (the largest script's keys).
TEST_F(ScriptFailures, MemoryThatRunsOutEndsWithAMessageNotAnAbort) {
  if (testing_support::kUnderSanitizer) GTEST_SKIP() << testing_support::kMemoryNotMeasured;
  const std::string largest = "type " + std::string(script::kMaxScriptBytes - 6, 'x') + "\n";
  const std::pair<std::string, std::string> cases[] = {
      {"key 5\nkey 4\nkey 2\nmouse 118 404 1\nwait 8000\ntones big.txt\n",
       "line 5: out of memory\n"},
      {largest, "thermo-script: out of memory reading the script\n"},
  };
  for (const auto& [script, err] : cases) {
    SCOPED_TRACE(err);
    const RunResult r = Run(script, {}, {.address_space = 28 << 20});
    EXPECT_EQ(r.exit_code, 2) << "signal " << r.signal;
    EXPECT_EQ(r.err, err);
  }
}

TEST_F(ScriptFailures, NoMemoryForTheMoleculePicturesEndsWithTwoLinesAndCodeOne) {
  // The pictures take 49 bytes each. A limit set while a run holds them strikes at the next run.
  const std::pair<const char*, const char*> cases[] = {
      {"heap 0\ntype 542\nkey Enter\n", "no memory at all"},
      {"type 542\nheap 48\nkey Enter\n", "not even the first picture"},
      {"type 542\nheap 97\nkey Enter\n", "the second picture fails"},
      {"type 542\nkey Enter\nwait 5\nheap 97\nkey Left\nkey Left\nkey Enter\nkey Enter\n",
       "the second run, after Go Back"},
      {"type 542\nkey Enter\nwait 5\nheap 97\nkey Esc\nkey 2\nkey Enter\n",
       "the next visit from the menu"},
  };
  for (const auto& [script, what] : cases) {
    SCOPED_TRACE(what);
    const RunResult r = Run(std::string(script) + "snap after.png\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "ERROR.  Not enough memory for the molecule pictures.\nProgram aborted.\n");
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(fs::exists(Path("after.png"))) << "nothing runs after the failure";
  }
  // With exactly enough the experiment runs.
  const RunResult r =
      Run("type 542\nheap 98\nkey Enter\nwait 50\nkey Esc\nkey Esc\nkey Esc\nkey Esc\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
}

}  // namespace
