// thermo-soak: one run of the whole tutorial on the headless device, made of thousands of round
// trips from the main menu and back - down to every menu level and notice page in turn, through
// every page of each activity - and of long Maxwell runs, checking that the program's memory stays
// flat: every round trip of a kind costs the same number of memory blocks and leaves none held,
// the heap in use is the same after every round trip once the first cycle through every menu
// target is done (the first visit of a longer title or label may still enlarge a string), it does
// not change while a Maxwell run goes on, and the process's peak resident size stops growing.
// The heap is counted exactly: this program's operator new and delete keep a tally of the bytes
// they hand out (malloc's own figures wobble with its caches).
//
//   thermo-soak [--rounds N] [--maxwell-runs N] [--maxwell-steps N] [--plant heap|blocks]
//
// N round trips of each kind (menu tree, fluid expansion, van der Waals, Maxwell pages), then the
// long Maxwell runs, each measured every 10000 steps. Prints the figures; exit code 0 when memory
// stayed flat, 1 when it grew, 2 for bad options. --plant is the soak's self-test: it makes every
// fluid round trip leak 24 bytes of heap, or one round trip keep a memory block.
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "devices/headless/headless_device.h"
#include "script/script.h"
#include "script/script_runner.h"
#include "shell/main_menu.h"
#include "shell/menu_tree.h"
#include "ui/menu.h"
#include "ui/platform/memory_blocks.h"

// --- The heap tally ---

namespace {
std::atomic<int64_t> heap_live_bytes{0};
}  // namespace

void* operator new(std::size_t bytes) {
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block == nullptr) throw std::bad_alloc();
  heap_live_bytes += static_cast<int64_t>(malloc_usable_size(block));
  return block;
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void operator delete(void* block) noexcept {
  if (block == nullptr) return;
  heap_live_bytes -= static_cast<int64_t>(malloc_usable_size(block));
  std::free(block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }

namespace {

// --- Round trips, as script lines from the main menu back to it ---

enum Kind { kMenuTree, kFluid, kVanDerWaals, kMaxwellPages, kMaxwellLong, kKindCount };
constexpr const char* kKindNames[kKindCount] = {"menu tree", "fluid expansion", "van der Waals",
                                                "Maxwell pages", "long Maxwell runs"};

// A marker line: measure here (inside a long Maxwell run) instead of feeding a line.
constexpr const char* kMeasure = "# measure";

using Lines = std::vector<std::string>;

void Keys(Lines& lines, std::initializer_list<const char*> names) {
  for (const char* name : names) lines.push_back(std::string("key ") + name);
}

void Escapes(Lines& lines, int count) {
  for (int i = 0; i < count; ++i) lines.push_back("key Esc");
}

// Every menu level and notice page: the digits that lead there from the main menu, and whether
// it is a notice page (left with any key before the menus are left with Esc).
struct MenuTarget {
  Lines digits;
  bool notice = false;
};

void CollectTargets(const shell::MenuLevel& level, Lines path, std::vector<MenuTarget>& out) {
  out.push_back(MenuTarget{path, false});
  for (std::size_t j = 0; j + 1 < level.lines.size(); ++j) {
    const shell::MenuLine& line = level.lines[j];
    Lines deeper = path;
    deeper.push_back("key " + std::to_string(j + 1));
    if (line.submenu != nullptr) {
      CollectTargets(*line.submenu, deeper, out);
    } else if (!line.notice_title.empty()) {
      out.push_back(MenuTarget{deeper, true});
    }
  }
}

std::vector<MenuTarget> MenuTargets() {
  std::vector<MenuTarget> targets;
  for (int topic = 1; topic <= 5; ++topic) {
    CollectTargets(shell::TopicMenu(topic), {"key " + std::to_string(topic)}, targets);
  }
  return targets;
}

Lines MenuRoundTrip(const MenuTarget& target) {
  Lines lines = target.digits;
  int depth = static_cast<int>(target.digits.size());
  if (target.notice) {
    lines.push_back("key Space");
    --depth;
  }
  Escapes(lines, depth);
  return lines;
}

// Problem, help box, answer (the pick goes round 1..5, so both markings come up), closing page,
// Back to the problem, and out.
Lines FluidRoundTrip(int round) {
  // The same problem every time: the heap then holds strings of the same lengths each trip.
  Lines lines;
  lines.push_back("time 10:00:00.00");
  Keys(lines, {"1", "1", "5", "F1", "Space", "Enter"});
  lines.push_back("key " + std::to_string(1 + round % 5));
  Keys(lines, {"Enter", "Left", "Enter", "Esc"});  // Ahead; Back (from Escape) to the problem
  Escapes(lines, 2);
  return lines;
}

// Equation, wide figure, near-critical figure, the explorer: hotter, plot, colder twice, plot,
// clear, plot, quit.
Lines VanDerWaalsRoundTrip() {
  Lines lines;
  Keys(lines, {"2", "3", "3", "Enter", "Enter", "Enter"});
  Keys(lines, {"H", "P", "C", "C", "P", "X", "P", "F1", "Space", "Q"});
  Escapes(lines, 2);
  return lines;
}

// The mass picker (heavier, lighter), a short run with a pause and the help box, Go Back, a
// second short run, and out.
Lines MaxwellRoundTrip() {
  Lines lines;
  lines.push_back("time 11:00:00.00");  // the same start every time
  // HEAVIER, LIGHTER, then over to GO  AHEAD.
  Keys(lines, {"5", "4", "2", "Left", "Enter", "Left", "Enter", "Right", "Right", "Enter"});
  lines.push_back("wait 50");
  Keys(lines, {"Left", "Enter"});  // PAUSE
  lines.push_back("wait 10");
  Keys(lines, {"F1", "Space", "Enter"});  // the help box, then PAUSE again: running
  lines.push_back("wait 50");
  Keys(lines, {"Left", "Enter"});  // Go Back
  Keys(lines, {"Enter"});          // GO  AHEAD once more
  lines.push_back("wait 50");
  Escapes(lines, 3);  // QUIT/EXIT, then up the menus
  return lines;
}

Lines MaxwellLongRun(int run, int64_t steps) {
  Lines lines;
  Keys(lines, {"5", "4", "2"});
  // Masses 10, 1 and 200: LIGHTER or HEAVIER held down until the mass stops at its limit.
  if (run % 3 == 1) {
    lines.push_back("mouse 100 404 1");
    lines.push_back("wait 20");
    lines.push_back("mouse 100 404 0");
  } else if (run % 3 == 2) {
    lines.push_back("mouse 300 404 1");
    for (int i = 0; i < 20; ++i) lines.push_back("wait 10");
    lines.push_back("mouse 300 404 0");
  }
  lines.push_back("time 0" + std::to_string(run % 10) + ":00:00.00");  // a start of its own
  lines.push_back("click 520 404");                                    // GO  AHEAD
  for (int64_t done = 0; done < steps; done += 10000) {
    lines.push_back("wait 10000");
    lines.push_back(kMeasure);
  }
  Escapes(lines, 3);
  return lines;
}

// --- Measuring ---

struct Sample {
  int64_t heap_bytes = 0;  // live bytes from operator new
  long peak_rss_kb = 0;
  long block_allocations = 0;
  std::size_t blocks_in_use = 0;
  std::size_t live_blocks = 0;
};

Sample Measure(const headless::HeadlessDevice& device) {
  Sample s;
  s.heap_bytes = heap_live_bytes.load();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  s.peak_rss_kb = usage.ru_maxrss;
  s.block_allocations = device.Blocks().Allocations();
  s.blocks_in_use = device.Blocks().InUse();
  s.live_blocks = device.Blocks().LiveBlocks();
  return s;
}

struct KindFigures {
  int trips = 0;
  long allocations_per_trip = -1;  // memory blocks taken by one round trip
  bool allocations_steady = true;
  bool blocks_left = false;
  int64_t heap_low = INT64_MAX, heap_high = INT64_MIN;  // after the warm-up
};

// One long Maxwell run, sampled every 10000 steps.
struct RunFigures {
  int samples = 0;
  int64_t heap_low = INT64_MAX, heap_high = INT64_MIN;
  std::size_t blocks_low = SIZE_MAX, blocks_high = 0;
  long first_rss_kb = 0;

  void Add(const Sample& s) {
    if (samples++ == 0) first_rss_kb = s.peak_rss_kb;
    heap_low = std::min(heap_low, s.heap_bytes);
    heap_high = std::max(heap_high, s.heap_bytes);
    blocks_low = std::min(blocks_low, s.blocks_in_use);
    blocks_high = std::max(blocks_high, s.blocks_in_use);
  }
};

struct Options {
  int rounds = 1000;
  int maxwell_runs = 3;
  int64_t maxwell_steps = 100000;
  std::string plant;
};

char* volatile planted_leak = nullptr;

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (arg == "--rounds") {
      o->rounds = std::atoi(v);
    } else if (arg == "--maxwell-runs") {
      o->maxwell_runs = std::atoi(v);
    } else if (arg == "--maxwell-steps") {
      o->maxwell_steps = std::atoll(v);
    } else if (arg == "--plant" && (std::string(v) == "heap" || std::string(v) == "blocks")) {
      o->plant = v;
    } else {
      return false;
    }
  }
  return o->rounds >= 2 && o->maxwell_runs >= 0 && o->maxwell_steps >= 10000;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fputs(
        "usage: thermo-soak [--rounds N>=2] [--maxwell-runs N] [--maxwell-steps N>=10000]\n"
        "                   [--plant heap|blocks]\n",
        stderr);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const std::vector<MenuTarget> targets = MenuTargets();

  // The plan: round trips of each kind in turn, then the long runs.
  struct Trip {
    Kind kind;
    int round;
  };
  std::vector<Trip> plan;
  for (int round = 0; round < options.rounds; ++round) {
    for (int kind = kMenuTree; kind <= kMaxwellPages; ++kind) plan.push_back({Kind(kind), round});
  }
  for (int run = 0; run < options.maxwell_runs; ++run) plan.push_back({kMaxwellLong, run});

  // Every round trip is made the same way again one cycle through the menu targets later, so
  // after the first cycle (the warm-up, in which strings may still take their sizes) the heap at
  // the end of a trip must equal what it was one cycle before.
  const int cycle = static_cast<int>(targets.size());
  const std::size_t trips_per_cycle = static_cast<std::size_t>(cycle) * kMaxwellLong;

  // The soak's own records all take their room (and touch it) before the program starts, so that
  // the heap and the resident size it measures are the program's.
  std::vector<int64_t> cycle_heap(trips_per_cycle, 0);  // by trip number modulo the cycle
  std::vector<RunFigures> runs(static_cast<std::size_t>(options.maxwell_runs));
  KindFigures figures[kKindCount];
  Sample previous;          // at the end of the trip before
  Sample warm;              // at the end of the warm-up
  Sample round_trips_done;  // at the end of the last round trip
  bool warmed = false;
  int64_t cycle_growth = 0;  // the largest growth of a trip over the same trip a cycle before
  std::size_t trips_done = 0;
  std::string failure;
  failure.reserve(256);
  // The trip's lines, kept whole until it ends, in room taken once: the soak's memory stays put.
  Lines lines;
  lines.reserve(
      static_cast<std::size_t>(std::max<int64_t>(1000, options.maxwell_steps / 5000 + 100)));
  std::size_t next_line = 0;
  std::size_t next_trip = 0;
  std::size_t current_run = 0;
  std::deque<script::ScriptCommand> queued;

  headless::HeadlessDevice device;
  script::ScriptRunner runner(device, {});
  runner.Attach();

  auto end_of_trip = [&](std::size_t index) {
    const Trip& trip = plan[index];
    if (ui::MenuTitle != "THERMODYNAMICS") {
      failure = std::string(kKindNames[trip.kind]) + " round trip " + std::to_string(trip.round) +
                " did not end in the main menu but in " + ui::MenuTitle;
      return;
    }
    lines.clear();
    const Sample s = Measure(device);
    KindFigures& f = figures[trip.kind];
    if (s.live_blocks != 0) f.blocks_left = true;
    const long per_trip = s.block_allocations - previous.block_allocations;
    if (f.allocations_per_trip < 0) {
      f.allocations_per_trip = per_trip;
    } else if (per_trip != f.allocations_per_trip && trip.kind != kMaxwellLong) {
      f.allocations_steady = false;
    }
    if (warmed) {
      f.heap_low = std::min(f.heap_low, s.heap_bytes);
      f.heap_high = std::max(f.heap_high, s.heap_bytes);
    }
    if (trip.kind != kMaxwellLong) {
      int64_t& same_trip_before = cycle_heap[index % trips_per_cycle];
      if (index >= 2 * trips_per_cycle) {
        cycle_growth = std::max(cycle_growth, s.heap_bytes - same_trip_before);
      }
      same_trip_before = s.heap_bytes;
    }
    ++f.trips;
    ++trips_done;
    previous = s;
    if (trip.kind == kMaxwellPages && trip.round + 1 == options.rounds) round_trips_done = s;
    if (!warmed && index + 1 == trips_per_cycle) {
      warmed = true;
      warm = s;
    }
  };

  runner.SetSource([&]() -> std::optional<script::ScriptCommand> {
    // The test bed logs every tone and announcement; emptied as the soak goes, the logs stay
    // small.
    device.ClearTones();
    device.ClearAnnouncements();
    if (!queued.empty()) {
      script::ScriptCommand command = queued.front();
      queued.pop_front();
      return command;
    }
    while (next_line >= lines.size() || lines[next_line] == kMeasure) {
      if (!failure.empty()) return std::nullopt;
      if (next_line < lines.size()) {
        ++next_line;
        runs[current_run].Add(Measure(device));
        continue;
      }
      if (next_trip > 0 && next_trip <= plan.size()) end_of_trip(next_trip - 1);
      if (!failure.empty() || next_trip > plan.size()) return std::nullopt;
      if (next_trip == plan.size()) {
        // Done: Esc leaves the program from the main menu.
        ++next_trip;
        return script::ParseScript("key Esc").commands.front();
      }
      const Trip& trip = plan[next_trip++];
      if (options.plant == "heap" && trip.kind == kFluid) planted_leak = new char[24];
      if (options.plant == "blocks" && trip.kind == kVanDerWaals && trip.round == cycle + 1) {
        platform::AllocateBlock(100);
      }
      Lines trip_lines;
      switch (trip.kind) {
        case kMenuTree:
          trip_lines = MenuRoundTrip(targets[static_cast<std::size_t>(trip.round % cycle)]);
          break;
        case kFluid:
          trip_lines = FluidRoundTrip(trip.round % cycle);
          break;
        case kVanDerWaals:
          trip_lines = VanDerWaalsRoundTrip();
          break;
        case kMaxwellPages:
          trip_lines = MaxwellRoundTrip();
          break;
        case kMaxwellLong:
          trip_lines = MaxwellLongRun(trip.round, options.maxwell_steps);
          current_run = static_cast<std::size_t>(trip.round);
          break;
        case kKindCount:
          break;
      }
      lines.assign(trip_lines.begin(), trip_lines.end());
      next_line = 0;
    }
    script::ParsedScript parsed = script::ParseScript(lines[next_line++]);
    if (!parsed.ok() || parsed.commands.empty()) {
      failure = "bad soak line: " + parsed.error;
      return std::nullopt;
    }
    queued.assign(parsed.commands.begin() + 1, parsed.commands.end());
    return parsed.commands.front();
  });

  // What the soak and the test bed hold before the program starts.
  const int64_t baseline_bytes = heap_live_bytes.load();
  const int code = shell::RunProgram(device);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (code != 0 && failure.empty()) {
    failure = "the program ended with exit code " + std::to_string(code) + " during the soak";
  }
  if (trips_done < plan.size() && failure.empty()) failure = "the soak stopped early";
  auto program_bytes = [&](int64_t heap) { return static_cast<long long>(heap - baseline_bytes); };

  std::printf(
      "thermo-soak: %d round trips of each kind, %d Maxwell runs of %lld steps, "
      "%lld input polls, %.1f h of virtual time, %.1f s\n",
      options.rounds, options.maxwell_runs, static_cast<long long>(options.maxwell_steps),
      static_cast<long long>(device.InputPolls()), device.Millis() / 3.6e6, seconds);
  bool flat = failure.empty();
  if (plan.size() - static_cast<std::size_t>(options.maxwell_runs) <= 2 * trips_per_cycle) {
    std::printf(
        "FAILED: too few round trips to compare two cycles after the warm-up "
        "(at least %d of each kind)\n",
        2 * cycle + 1);
    flat = false;
  }
  std::printf(
      "program heap in the main menu after the warm-up (%d round trips of each kind): "
      "%lld bytes; largest growth of a round trip over the same one a cycle before: "
      "%lld bytes\n",
      cycle, program_bytes(warm.heap_bytes), static_cast<long long>(cycle_growth));
  if (cycle_growth > 0) {
    std::printf("  FAILED: the heap grows from cycle to cycle\n");
    flat = false;
  }
  std::printf("%-18s %6s %12s %32s\n", "round trip", "trips", "blocks/trip",
              "program heap in the main menu");
  for (int kind = 0; kind < kKindCount; ++kind) {
    const KindFigures& f = figures[kind];
    if (f.trips == 0) continue;
    char range[64] = "-";
    if (f.heap_high != INT64_MIN) {
      std::snprintf(range, sizeof range, "%lld..%lld bytes", program_bytes(f.heap_low),
                    program_bytes(f.heap_high));
    }
    std::printf("%-18s %6d %12ld %32s\n", kKindNames[kind], f.trips,
                std::max(0L, f.allocations_per_trip), range);
    if (f.blocks_left) {
      std::printf("  FAILED: memory blocks were still held in the main menu\n");
      flat = false;
    }
    if (!f.allocations_steady) {
      std::printf("  FAILED: the round trips did not all take the same number of blocks\n");
      flat = false;
    }
  }
  for (std::size_t run = 0; run < runs.size(); ++run) {
    const RunFigures& r = runs[run];
    if (r.samples == 0) continue;
    std::printf(
        "long Maxwell run %zu (%d samples, every 10000 steps): program heap %lld..%lld "
        "bytes, memory blocks in use %zu..%zu bytes\n",
        run + 1, r.samples, program_bytes(r.heap_low), program_bytes(r.heap_high), r.blocks_low,
        r.blocks_high);
    if (r.heap_high != r.heap_low || r.blocks_high != r.blocks_low) {
      std::printf("  FAILED: memory changed during the run\n");
      flat = false;
    }
  }

  // The peak resident size may rise while the program first meets each thing; after the warm-up
  // of the round trips, and from the first sample of the long runs on, it must stay put (within a
  // few pages). The last figure is taken before the program is stopped: its unwinding, like a
  // first exception anywhere, brings in pages of unwind tables.
  constexpr long kRssSlackKb = 64;
  std::printf("process peak RSS: %ld KB after the warm-up, %ld KB after the round trips",
              warm.peak_rss_kb, round_trips_done.peak_rss_kb);
  const bool rss_grew = warmed && round_trips_done.peak_rss_kb > warm.peak_rss_kb + kRssSlackKb;
  bool run_rss_grew = false;
  if (!runs.empty() && runs.front().samples > 0) {
    std::printf(", %ld KB early in the first long run, %ld KB at the end",
                runs.front().first_rss_kb, previous.peak_rss_kb);
    run_rss_grew = previous.peak_rss_kb > runs.front().first_rss_kb + kRssSlackKb;
  }
  std::printf("\n");
  if (rss_grew || run_rss_grew) {
    std::printf("  FAILED: the peak RSS grew after the warm-up\n");
    flat = false;
  }
  if (!failure.empty()) std::printf("FAILED: %s\n", failure.c_str());
  std::printf("%s\n", flat ? "memory stayed flat" : "memory did not stay flat");
  return flat ? 0 : 1;
}
