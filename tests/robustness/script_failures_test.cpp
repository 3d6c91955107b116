// The failure paths of thermo-script end to end, through the real binary: every kind of bad line
// the parser can meet is reported as "line N: reason" with exit code 2 before anything runs;
// failures while the script runs (a snapshot or tone log that cannot be written) name their line
// and end with 2 after the lines before them ran; and the Maxwell gas's pictures finding no memory
// end the program with its two lines and exit code 1, running nothing after.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exit_code = -1;
  std::string out;
  std::string err;
};

class ScriptFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("thermo-failures-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs thermo-script on the text in the scratch folder (so relative snapshot names land there).
  RunResult Run(const std::string& script, const std::string& options = "") {
    {
      std::ofstream out(Path("script.txt"), std::ios::binary);
      out << script;
    }
    const std::string command = "cd '" + dir_.string() + "' && '" + THERMO_SCRIPT_BINARY + "' " +
                                options + " script.txt >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    RunResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = Read("out.txt");
    result.err = Read("err.txt");
    return result;
  }

  fs::path dir_;
};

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
  };
  for (const auto& [line, reason] : cases) {
    SCOPED_TRACE(line);
    // Line 4, after a snapshot, a comment and a blank line; good lines follow it.
    const RunResult r = Run(std::string(kBefore) + line + "\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err, "line 4: " + reason + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(Path("before.png"))) << "nothing runs from a bad script";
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

TEST_F(ScriptFailures, AFileThatCannotBeWrittenStopsTheRunAtItsLine) {
  for (const char* command : {"snap", "tones"}) {
    SCOPED_TRACE(command);
    fs::remove(Path("before.png"));
    const RunResult r =
        Run(std::string(kBefore) + "key Down\n" + command + " no/such/folder/file\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.err.rfind(std::string("line 5: cannot write ") +
                              (command == std::string("snap") ? "snapshot" : "tone log") +
                              " no/such/folder/file",
                          0),
              0u)
        << r.err;
    EXPECT_TRUE(fs::exists(Path("before.png"))) << "the lines before it ran";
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
    fs::remove(Path("after.png"));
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
