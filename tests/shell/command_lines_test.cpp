// The command lines of both programs, thermo and thermo-script, through the real binaries: the
// first word refused is named whatever comes before it (--version too), every word echoed with its
// control characters escaped so that a message cannot upset the terminal; and --version and
// --help fail with exit code 1 when their answer cannot be written (a full disk, standard output
// closed).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/script_process.h"

namespace {

using script_process::RunLimits;
using script_process::RunResult;
using CommandLines = script_process::ScriptProcessTest;

struct Program {
  const char* name;
  const char* binary;
  std::string usage;
  std::string version;
};

const Program kPrograms[] = {
    {"thermo", THERMO_BINARY,
     "usage: thermo [--colours projector|standard] [--reduced-motion] [--speak] [--open PATH] "
     "[--mass M] | --version | --help\n",
     "thermo " THERMO_VERSION_TEXT "\nLicence: MIT\n"},
    {"thermo-script", THERMO_SCRIPT_BINARY,
     "usage: thermo-script [--no-mouse] [--colours projector|standard] [--open PATH] [--mass M] "
     "SCRIPT\n"
     "       thermo-script --version | --help\n",
     "thermo-script " THERMO_VERSION_TEXT "\nLicence: MIT\n"},
};

TEST_F(CommandLines, TheFirstWordRefusedIsNamedEscaped) {
  struct Case {
    std::vector<std::string> args;
    std::string reason;  // after "PROGRAM: "
  };
  const Case cases[] = {
      {{"--version", "--bogus"}, "unknown option '--bogus'"},
      {{"--help", "--bogus", "--other"}, "unknown option '--bogus'"},
      {{"--bogus", "--version"}, "unknown option '--bogus'"},
      {{"--\x1b]0;owned\x07"}, "unknown option '--\\x1b]0;owned\\x07'"},
      {{"--colours", "grey\x1b[31m"}, "unknown colour set 'grey\\x1b[31m': projector or standard"},
      {{"--" + std::string(100, 'x')},
       "unknown option '--" + std::string(38, 'x') + "'... (102 bytes)"},
  };
  for (const Program& program : kPrograms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program.name) + " " + c.args.front());
      RunLimits limits;
      limits.binary = program.binary;
      limits.timeout_s = 20;
      const RunResult r = RunArgs(c.args, limits);
      EXPECT_EQ(r.exit_code, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, std::string(program.name) + ": " + c.reason + "\n" + program.usage);
    }
  }
  // A word that is not an option: thermo takes none, thermo-script one script.
  RunLimits limits;
  limits.binary = THERMO_BINARY;
  RunResult r = RunArgs({"run\x1b[2J.txt"}, limits);
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "thermo: unexpected argument 'run\\x1b[2J.txt'\n" + kPrograms[0].usage);
  r = RunArgs({"a.txt", "b\x1b[2J.txt"});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err,
            "thermo-script: one script at a time, not also 'b\\x1b[2J.txt'\n" + kPrograms[1].usage);
}

TEST_F(CommandLines, VersionAndHelpFailWhenTheirAnswerCannotBeWritten) {
  for (const Program& program : kPrograms) {
    for (const std::string option : {"--version", "--help"}) {
      SCOPED_TRACE(std::string(program.name) + " " + option);
      RunLimits limits;
      limits.binary = program.binary;
      limits.timeout_s = 20;
      RunResult r = RunArgs({option}, limits);
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(r.out.rfind(option == "--version" ? program.version : program.usage, 0), 0u);

      limits.stdout_file = "/dev/full";
      r = RunArgs({option}, limits);
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.err, std::string(program.name) +
                           ": cannot write to standard output: No space left on device\n");

      limits.stdout_file.clear();
      limits.closed = {1};
      r = RunArgs({option}, limits);
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.err, std::string(program.name) +
                           ": cannot write to standard output: it was "
                           "closed\n");
      // With every standard descriptor closed there is nowhere to say so, but the exit code does.
      limits.closed = {0, 1, 2};
      r = RunArgs({option}, limits);
      EXPECT_EQ(r.exit_code, 1);
    }
  }
}

}  // namespace
