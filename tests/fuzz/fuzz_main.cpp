// thermo-fuzz: runs the whole tutorial on the headless device, under AddressSanitizer and
// UndefinedBehaviorSanitizer, on long random input, and prints a thermo-script script for every
// failure it meets (shrunk to a short one where it can).
//
//   thermo-fuzz [--seed N] [--cases N | --minutes M] [--events N] [--jobs N]
//               [--no-mouse-every K] [--hang-seconds S] [--minimize-seconds S] [--out DIR]
//               [--require-every-screen] [--verbose] [--record DIR] [--plant FAULT]
//   thermo-fuzz --replay SCRIPT [--no-mouse]   one script, with every check of a fuzz run
//   thermo-fuzz --tour                          the census check alone
//
// A pass starts with the tour (every screen once, checking that the census names it) and 20000
// random texts through the script parser, then runs its cases: case i has seed N + i and, every
// K-th, no mouse. A case is repeatable: the same seed and options feed the same input and meet
// the same result (--minutes only decides how many cases run). Exit code 0 when nothing failed,
// 1 otherwise, 2 for bad options.
//
// --record DIR keeps every case's script (DIR/seed-N.script) and, when the case ran to the end of
// its lines, the screen it ended on (DIR/seed-N.png): thermo-script given that script with
// "snap FILE" added must draw the same picture. --plant makes a fault of the kind named happen
// whenever the program reads Ctrl+Q: the driver's self-test.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/census.h"
#include "fuzz/session.h"
#include "fuzz/supervisor.h"

namespace {

using fuzz::Outcome;
using fuzz::SessionPlan;
using Clock = std::chrono::steady_clock;

constexpr int kParserTexts = 20000;

// One run's choices, with defaults that give eight cases from seed 1. The settings member goes
// unchanged to each RunSessions call and to Minimize, so the job count and hang limit hold for
// replays and shrinking as well as for the cases.
struct Options {
  uint64_t seed = 1;
  int cases = 8;
  double minutes = 0;  // when positive, cases run until this much time has passed
  int64_t events = 3000;
  // Zero or less gives every case a mouse.
  int no_mouse_every = 5;
  double minimize_seconds = 120;
  std::string out_dir = ".";
  bool require_every_screen = false;
  bool verbose = false;
  // Empty turns recording off, for scripts and pictures alike.
  std::string record_dir;
  std::string plant;
  std::string replay;
  bool replay_mouse = true;
  bool tour_only = false;
  fuzz::Settings settings;
};

// Returns the exit code for bad options, so that main can return the call itself.
int Usage() {
  std::fputs(
      "usage: thermo-fuzz [--seed N] [--cases N | --minutes M] [--events N] [--jobs N]\n"
      "                   [--no-mouse-every K] [--hang-seconds S] [--minimize-seconds S]\n"
      "                   [--out DIR] [--require-every-screen] [--verbose] [--record DIR]\n"
      "                   [--plant overflow|undefined|hang|stall|leak|exit|pointer|tone]\n"
      "       thermo-fuzz --replay SCRIPT [--no-mouse]\n"
      "       thermo-fuzz --tour\n",
      stderr);
  return 2;
}

// Fills in the options and returns false on an unknown option, a missing value or an unknown fault
// name. An option whose value is missing fails its own test, matches none of the later ones and so
// ends in the last else. Numbers go through the C library conversions, which read text without
// digits as 0.
bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the next argument as the value and moves i past it, so the loop does not read it again
    // as an option. The && in each test matters: value may run only once the name has matched, or
    // it would swallow an argument.
    auto value = [&](const char** out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (arg == "--seed" && value(&v)) {
      o->seed = std::strtoull(v, nullptr, 10);
    } else if (arg == "--cases" && value(&v)) {
      o->cases = std::atoi(v);
    } else if (arg == "--minutes" && value(&v)) {
      o->minutes = std::atof(v);
    } else if (arg == "--events" && value(&v)) {
      o->events = std::atoll(v);
    } else if (arg == "--jobs" && value(&v)) {
      // At least one job: the timed loop in main makes its batches from this number, and a batch
      // of 0 would run no case at all.
      o->settings.jobs = std::max(1, std::atoi(v));
    } else if (arg == "--no-mouse-every" && value(&v)) {
      o->no_mouse_every = std::atoi(v);
    } else if (arg == "--hang-seconds" && value(&v)) {
      o->settings.hang_seconds = std::atof(v);
    } else if (arg == "--minimize-seconds" && value(&v)) {
      o->minimize_seconds = std::atof(v);
    } else if (arg == "--out" && value(&v)) {
      o->out_dir = v;
    } else if (arg == "--record" && value(&v)) {
      o->record_dir = v;
    } else if (arg == "--plant" && value(&v)) {
      o->plant = v;
      const auto& kinds = fuzz::PlantedFaults();
      if (std::find(kinds.begin(), kinds.end(), o->plant) == kinds.end()) return false;
    } else if (arg == "--verbose") {
      o->verbose = true;
    } else if (arg == "--require-every-screen") {
      o->require_every_screen = true;
    } else if (arg == "--replay" && value(&v)) {
      o->replay = v;
    } else if (arg == "--no-mouse") {
      o->replay_mouse = false;
    } else if (arg == "--tour") {
      o->tour_only = true;
    } else {
      return false;
    }
  }
  // Zero cases is allowed and still runs the tour and the parser texts; zero events is not.
  return o->cases >= 0 && o->events > 0;
}

// Measured on the steady clock, so a change of the system's time does not stretch or cut a timed
// run.
double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Puts one header line before the input lines. It records the seed and whether the mouse was off,
// neither of which the lines themselves tell.
std::string ScriptText(const Outcome& failure, const std::vector<std::string>& lines) {
  std::ostringstream text;
  text << "# thermo-fuzz, seed " << failure.seed << (failure.mouse ? "" : ", no mouse") << ": "
       << failure.kind << ": " << failure.detail << "\n";
  for (const std::string& line : lines) text << line << "\n";
  return text.str();
}

// The script does not hold the mouse setting, so a failure met without a mouse needs the option
// here to be met again.
std::string ScriptCommandLine(const char* binary, const Outcome& failure, const std::string& path) {
  return std::string(binary) + (failure.mouse ? " " : " --no-mouse ") + path;
}

// Confirms, shrinks, saves and prints one failure.
void ReportFailure(const Outcome& failure, const Options& options, int number) {
  std::printf("\n=== thermo-fuzz: FAILURE %d (%s), seed %llu%s ===\n%s\n", number,
              failure.kind.c_str(), static_cast<unsigned long long>(failure.seed),
              failure.mouse ? "" : ", no mouse", failure.detail.c_str());
  std::printf("after %zu input lines and %lld input polls\n", failure.lines.size(),
              static_cast<long long>(failure.polls));
  std::printf("--- what the program wrote ---\n%s\n", failure.output.c_str());

  std::vector<std::string> lines = failure.lines;
  // Replays from the recorded lines instead of the seed. The mouse setting and the planted fault
  // must be copied too: without the plant, a planted failure would not come back.
  SessionPlan again;
  again.mouse = failure.mouse;
  again.plant = failure.plant;
  again.lines = lines;
  const Outcome replayed = fuzz::RunSessions({again}, options.settings).front();
  // Shrinking makes sense only for a failure that the lines alone bring back with the same
  // signature. Otherwise lines keeps the full recording, and that is what gets saved.
  if (replayed.failed && replayed.signature == failure.signature) {
    int replays = 0;
    lines = fuzz::Minimize(failure, options.settings, options.minimize_seconds, &replays);
    std::printf("shrunk from %zu to %zu lines in %d replays\n", failure.lines.size(), lines.size(),
                replays);
  } else {
    std::printf("the script did not fail the same way when replayed (%s); it is given whole\n",
                replayed.failed ? replayed.signature.c_str() : "it passed");
  }

  // The number is the running count of failures, so two failures with one seed still get separate
  // files. A later run into the same directory overwrites files of the same name.
  const std::string path = options.out_dir + "/thermo-fuzz-failure-" +
                           std::to_string(failure.seed) + "-" + std::to_string(number) + ".script";
  const std::string text = ScriptText(failure, lines);
  std::ofstream(path) << text;
  std::printf("--- the script, saved as %s ---\n%s--- end of the script ---\n", path.c_str(),
              text.c_str());
  std::printf("reproduce with: %s\n", ScriptCommandLine(THERMO_SCRIPT_ASAN, failure, path).c_str());
  std::printf(
      "           or: %s  (every check of the fuzz run)\n",
      (std::string(THERMO_FUZZ_BINARY) + " --replay " + path + (failure.mouse ? "" : " --no-mouse"))
          .c_str());

  // For these two kinds the report ends here, without running the script under thermo-script-asan;
  // the --replay command printed above does apply every check.
  if (failure.kind == "check" || failure.kind == "leak") return;
  std::vector<std::string> argv = {THERMO_SCRIPT_ASAN};
  if (!failure.mouse) argv.push_back("--no-mouse");
  argv.push_back(path);
  std::string err;
  // The limit is a minute longer than the hang limit: with 20 seconds for a hang, the script gets
  // 80. A status of -1 is taken to mean that the time ran out.
  const int status = fuzz::RunWithTimeout(argv, options.settings.hang_seconds + 60, &err);
  if (status == -1) {
    std::printf("thermo-script-asan on it: still running after %.0f s (a hang)\n",
                options.settings.hang_seconds + 60);
  } else {
    const std::string summary = fuzz::SanitizerSummary(err);
    // The status is in the form wait() gives. A normal end prints its exit code and a death by
    // signal prints the signal number negated, so an abort shows as -6 on Linux.
    std::printf("thermo-script-asan on it: exit status %d%s%s\n",
                WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status),
                summary.empty() ? "" : ", ", summary.c_str());
  }
}

// Adds entry by entry, growing the sum where counts is longer: {1, 2} plus {0, 1, 4} becomes {1,
// 3, 4}. An empty counts changes nothing.
void AddCounts(std::vector<int64_t>& sum, const std::vector<int64_t>& counts) {
  if (sum.size() < counts.size()) sum.resize(counts.size(), 0);
  for (std::size_t i = 0; i < counts.size(); ++i) sum[i] += counts[i];
}

std::string RecordPath(const Options& options, uint64_t seed, const char* extension) {
  return options.record_dir + "/seed-" + std::to_string(seed) + extension;
}

// Sets the tour steps alone and leaves the other fields at their defaults; main adds the planted
// fault.
SessionPlan TourPlan() {
  SessionPlan plan;
  plan.tour = fuzz::BuildTour();
  return plan;
}

// Returns main's exit code: 0 when the script passes, 1 when it fails, 2 when it cannot be read.
// The plan holds the file's lines in place of a seed, so nothing random is generated by this
// function.
int RunReplay(const Options& options) {
  std::ifstream in(options.replay);
  if (!in) {
    std::fprintf(stderr, "thermo-fuzz: cannot read %s\n", options.replay.c_str());
    return 2;
  }
  SessionPlan plan;
  plan.mouse = options.replay_mouse;
  for (std::string line; std::getline(in, line);) {
    // A script saved with CRLF line ends leaves a carriage return on each line, which would
    // otherwise become part of the input.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    plan.lines.push_back(line);
  }
  const Outcome outcome = fuzz::RunSessions({plan}, options.settings).front();
  if (!outcome.failed) {
    std::printf("thermo-fuzz: the script ran without a failure (%lld input polls)\n",
                static_cast<long long>(outcome.polls));
    return 0;
  }
  std::printf("thermo-fuzz: %s: %s\n%s\n", outcome.kind.c_str(), outcome.detail.c_str(),
              outcome.output.c_str());
  return 1;
}

}  // namespace

// Works in a fixed order: tour, parser texts, cases, then the summary. A failure in one stage is
// counted and the next stage still runs, so the exit code is decided at the end.
int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return Usage();
  if (!options.replay.empty()) return RunReplay(options);
  // The error_code form of create_directories reports through its argument instead of throwing,
  // and an existing directory is no error. An unset record_dir is passed over.
  for (const std::string& dir : {options.out_dir, options.record_dir}) {
    std::error_code error;
    if (!dir.empty()) std::filesystem::create_directories(dir, error);
  }

  const Clock::time_point start = Clock::now();
  const auto& screens = fuzz::Screens();
  std::set<std::string> signatures;
  int failures = 0;
  // Counts every failure, but gives the full report, with its costly shrinking, only to the first
  // of each signature. The tour and the cases share the set, so a case that repeats the tour's
  // failure gets just the short note.
  auto handle = [&](const Outcome& outcome) {
    if (!outcome.failed) return;
    ++failures;
    if (signatures.insert(outcome.signature).second) {
      ReportFailure(outcome, options, failures);
    } else {
      std::printf("\n=== thermo-fuzz: FAILURE %d, seed %llu: the same as an earlier one (%s) ===\n",
                  failures, static_cast<unsigned long long>(outcome.seed),
                  outcome.signature.c_str());
    }
  };

  SessionPlan tour_plan = TourPlan();
  // The plant goes into the tour as well as the cases, so a planted fault can show up in either.
  tour_plan.plant = options.plant;
  const Outcome tour = fuzz::RunSessions({tour_plan}, options.settings).front();
  std::printf("tour: %zu lines, %s\n", tour.lines.size(),
              tour.failed ? "FAILED" : "every screen named as expected");
  handle(tour);
  if (options.tour_only) return failures == 0 ? 0 : 1;

  // The script parser on random texts, in one child of its own.
  SessionPlan parser_plan;
  parser_plan.seed = options.seed;
  parser_plan.parser_texts = kParserTexts;
  // Each entry of the outcome's lines is one random text here, not one input line, which is why
  // their count is printed as texts.
  const Outcome parser = fuzz::RunSessions({parser_plan}, options.settings).front();
  std::printf("script parser: %zu random texts, %s\n", parser.lines.size(),
              parser.failed ? "FAILED" : "each taken whole or refused naming one of its lines");
  // This does not go through handle, which would replay and shrink the lines as one script. The
  // last text in the list is the one printed with the failure.
  if (parser.failed) {
    ++failures;
    std::printf(
        "\n=== thermo-fuzz: FAILURE %d (%s) in the script parser ===\n%s\n"
        "the text (bytes escaped): %s\n%s\n",
        failures, parser.kind.c_str(), parser.detail.c_str(),
        parser.lines.empty() ? "" : parser.lines.back().c_str(), parser.output.c_str());
  }

  int64_t lines = 0, polls = 0, virtual_ms = 0;
  int cases = 0;
  // Indexed by screen id: how many input lines were chosen while that screen was shown, summed
  // over the cases. It stays empty until an outcome brings counts.
  std::vector<int64_t> at_rest;
  auto plan_of = [&](int index) {
    SessionPlan plan;
    plan.seed = options.seed + static_cast<uint64_t>(index);
    plan.events = options.events;
    // With K = 5, the cases at index 4, 9, 14 and so on run without a mouse; with K = 1, none has
    // one. The index decides this, not the seed, so repeating one case under another starting seed
    // can change its mouse setting.
    plan.mouse =
        options.no_mouse_every <= 0 || index % options.no_mouse_every != options.no_mouse_every - 1;
    plan.plant = options.plant;
    if (!options.record_dir.empty()) {
      plan.final_snapshot = RecordPath(options, plan.seed, ".png");
    }
    return plan;
  };
  // Runs count cases from index first and adds their outcomes to the totals. Files are named by
  // the outcome's own seed, so the names do not depend on the order in which outcomes come back.
  auto run_batch = [&](int first, int count) {
    std::vector<SessionPlan> plans;
    for (int i = 0; i < count; ++i) plans.push_back(plan_of(first + i));
    for (const Outcome& outcome : fuzz::RunSessions(plans, options.settings)) {
      ++cases;
      lines += static_cast<int64_t>(outcome.lines.size());
      polls += outcome.polls;
      virtual_ms += outcome.virtual_ms;
      AddCounts(at_rest, outcome.at_rest);
      if (!options.record_dir.empty()) {
        std::ofstream script(RecordPath(options, outcome.seed, ".script"));
        for (const std::string& line : outcome.lines) script << line << "\n";
      }
      if (options.verbose) {
        std::printf("seed %llu%s: %zu lines, %lld polls, %s (last line: %s)\n",
                    static_cast<unsigned long long>(outcome.seed),
                    outcome.mouse ? "" : " (no mouse)", outcome.lines.size(),
                    static_cast<long long>(outcome.polls),
                    outcome.failed ? outcome.kind.c_str() : outcome.ending.c_str(),
                    outcome.lines.empty() ? "none" : outcome.lines.back().c_str());
      }
      handle(outcome);
    }
  };

  if (options.minutes > 0) {
    // The time is looked at only between batches, so a run goes on past its limit until the
    // current batch is done. With 4 jobs the batches start at index 0, 8, 16. The clock started
    // before the tour, so the tour and the parser texts use up part of the minutes.
    const int batch = options.settings.jobs * 2;
    Clock::time_point last_note = start;
    for (int first = 0; Seconds(start) < options.minutes * 60; first += batch) {
      run_batch(first, batch);
      if (Seconds(last_note) > 60) {
        last_note = Clock::now();
        std::printf("... %.0f min: %d runs, %lld input lines, %lld input polls, %d failures\n",
                    Seconds(start) / 60, cases, static_cast<long long>(lines),
                    static_cast<long long>(polls), failures);
        // Output to a file or pipe is normally buffered in blocks; the flush makes the progress
        // note appear at once.
        std::fflush(stdout);
      }
    }
  } else {
    run_batch(0, options.cases);
  }

  int reached_count = 0;
  std::vector<std::string> missing;
  // Starts at 1 to leave out the unknown screen. Ids beyond the end of at_rest count as not
  // reached. The tour's outcome is never added to at_rest, so its visits do not help a screen
  // count here.
  for (std::size_t id = 1; id < screens.size(); ++id) {
    if (id < at_rest.size() && at_rest[id] != 0) {
      ++reached_count;
    } else {
      missing.push_back(screens[id].name);
    }
  }
  // RUSAGE_CHILDREN covers child processes that have ended and been waited for, so this process's
  // own CPU time is left out.
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const double cpu_s = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  // Eight cases from seed 1 print as 1..8. The max keeps the range from running backwards when no
  // case ran: seed 1 then prints 1..1. Virtual time is in milliseconds, 3.6 million to the hour.
  std::printf(
      "\nthermo-fuzz: %d runs (seeds %llu..%llu), %lld input lines, %lld input polls, "
      "%.1f hours of virtual time, %.0f s (%.0f s of CPU), %d failures\n",
      cases, static_cast<unsigned long long>(options.seed),
      static_cast<unsigned long long>(options.seed + static_cast<uint64_t>(std::max(cases, 1)) - 1),
      static_cast<long long>(lines), static_cast<long long>(polls), virtual_ms / 3.6e6,
      Seconds(start), cpu_s, failures);
  std::printf(
      "screens reached: %d of %zu; input lines chosen on a screen the census does not "
      "name: %lld\n",
      reached_count, screens.size() - 1, static_cast<long long>(at_rest.empty() ? 0 : at_rest[0]));
  if (options.verbose) {
    // Both bounds are needed, as at_rest may be shorter than the census, or empty.
    for (std::size_t id = 0; id < screens.size() && id < at_rest.size(); ++id) {
      std::printf("  %8lld lines on %s\n", static_cast<long long>(at_rest[id]),
                  screens[id].name.c_str());
    }
  }
  for (const std::string& name : missing) std::printf("  not reached: %s\n", name.c_str());
  // Fails the run even when no case failed. Without the option, the missing screens are listed but
  // leave the exit code alone.
  if (options.require_every_screen && !missing.empty()) {
    std::printf("thermo-fuzz: the runs did not reach every screen\n");
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
