// One run of the whole program on the headless device, in a child process of the fuzz driver.
// Its input comes line by line, through the script runner exactly as thermo-script delivers a
// script: from the random generator, from a list (a replay or the tour). Every line is written
// to the recording pipe before it is carried out, so the parent holds the script even when the
// child dies on it.
//
// Besides the sanitizers the run checks, and ends with a reason when one fails:
// - no stretch of more than a minute of virtual time passes without an input poll;
// - the pointer is shown at every input poll except while a key is awaited (the help box), and
//   no tone is left sounding;
// - on every menu and notice page no memory block is held, the pointer may reach every row and
//   the button bar's font is the normal one;
// - a tour step sees the screen it expects;
// - nothing but the program's exit ends the run (no exception escapes), and, under
//   LeakSanitizer, nothing is left unreachable when the device is gone.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/census.h"

namespace fuzz {

inline constexpr int kMaxScreens = 256;

enum class Ending : int { kNone, kExit, kCheckFailed, kVirtualHang, kException, kLeak };

// Written by the child, read by the parent: it lives in memory both share.
struct SharedRecord {
  std::atomic<int64_t> input_polls{0};  // progress, for the parent's hang watch
  std::atomic<int64_t> lines{0};        // lines fed so far
  std::atomic<int> done{0};             // set last, once the fields below are final
  Ending ending = Ending::kNone;
  int exit_code = 0;
  bool heap_limited = false;  // a heap line below "no limit" was fed
  int64_t virtual_ms = 0;
  char message[1024] = {};
  int64_t at_rest[kMaxScreens] = {};  // input lines chosen on each screen ([0]: one not named)
};

struct SessionPlan {
  bool mouse = true;
  // Generated input: this many lines from a generator with this seed; unless lines is given
  // (a replay), or tour is (the census check).
  uint64_t seed = 0;
  int64_t events = 0;
  std::vector<std::string> lines;
  std::vector<TourStep> tour;
  int record_fd = -1;
  int64_t max_virtual_ms_without_poll = 60'000;
  // Written when the generated input runs out with the program still going: the screen at that
  // poll, where a thermo-script run of the recorded lines would take a snapshot as its last line.
  std::string final_snapshot;
  // The driver's self-test: a fault of this kind happens when the program reads Ctrl+Q, which it
  // otherwise ignores everywhere (see PlantedFaults).
  std::string plant;
  // Instead of running the program: this many random script texts (good lines, their mangled
  // forms and raw bytes) through the script parser, each checked to be taken whole or refused
  // with "line N: reason" for a line it has and no commands. Each text goes to the recording pipe
  // before it is parsed, one line with its bytes escaped.
  int parser_texts = 0;
};

// The faults the self-test can plant.
const std::vector<std::string>& PlantedFaults();

// Runs the program once as the plan says, fills the record and ends the process.
[[noreturn]] void RunSession(const SessionPlan& plan, SharedRecord* record);

}  // namespace fuzz
