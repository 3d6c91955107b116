// The fuzz driver's parent side: runs sessions in child processes (several at a time), watches
// them for hangs, judges how each ended, and shrinks a failing script to a short one that still
// fails the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/session.h"

namespace fuzz {

struct Settings {
  int jobs = 1;
  // A child that makes no input poll for this long (real time) hangs.
  double hang_seconds = 20;
};

struct Outcome {
  bool failed = false;
  std::string kind;                // sanitizer, crash, hang, exit code, check, exception, leak
  std::string signature;           // what a smaller script must show to count as the same failure
  std::string detail;              // the report: the sanitizer's summary, the check's message, ...
  std::string output;              // the child's standard output and error, for the report
  std::vector<std::string> lines;  // the script fed, up to where it failed
  bool mouse = true;
  std::string plant;  // the self-test's fault, carried into replays
  uint64_t seed = 0;
  std::string ending;  // how a run that did not fail ended
  int64_t polls = 0;
  int64_t virtual_ms = 0;
  std::vector<int64_t> at_rest;  // input lines chosen on each screen of the census
};

// Runs every plan in its own child process, at most settings.jobs at a time, in order.
std::vector<Outcome> RunSessions(const std::vector<SessionPlan>& plans, const Settings& settings);

// Replays shorter and shorter parts of a failing script (delta debugging) while they fail with the
// same signature, for at most budget_seconds; returns the shortest found.
std::vector<std::string> Minimize(const Outcome& failure, const Settings& settings,
                                  double budget_seconds, int* replays);

// Runs a program (argv[0] a path) with a time limit; its exit status as waitpid gives it (or -1
// when it had to be killed), its standard error in *err.
int RunWithTimeout(const std::vector<std::string>& argv, double seconds, std::string* err);

// The sanitizer's one-line summary in a report, or an empty string.
std::string SanitizerSummary(const std::string& text);

}  // namespace fuzz
