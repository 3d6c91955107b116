/*
 * Runs the program once on a headless device whose polls and waits carry checks, and leaves the
 * result in a record shared with the parent. RunSession hooks a source function into the script
 * runner; at each call it checks the resting screen, picks a line, records it and returns its
 * first command, queueing the rest. A failed check throws SessionStop up through the program's own
 * stack to RunSession, which turns it into an ending and a message. A plan with parser texts takes
 * another path, feeding random text to the script parser without starting the program. Both paths
 * store the done flag after the other fields and leave by _exit.
 */
#include "fuzz/session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <optional>
#include <random>

#include "devices/headless/headless_device.h"
#include "fuzz/generator.h"
#include "script/script.h"
#include "script/script_files.h"
#include "script/script_runner.h"
#include "shell/main_menu.h"
#include "ui/button_bar.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/mouse.h"
#include "ui/platform/program_exit.h"
#include "ui/screen.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace fuzz {

namespace {

// Ends a run from inside the program's call stack; the program never catches it.
struct SessionStop {
  Ending ending;
  std::string message;
};

constexpr int kPlantKey = 17;  // Ctrl+Q
// The pointer itself is volatile, so the compiler must keep both stores to it in PlantFault and
// cannot drop the allocation between them.
char* volatile planted_leak = nullptr;
volatile char planted_sink = 0;

// Each kind is made to trip a different detector: a sanitizer, the parent's real-time watch
// ("hang"), the virtual-time limit ("stall"), the leak check at the end ("leak") or the checks of
// the next input poll ("pointer", "tone"). A kind that matches no branch does nothing.
[[gnu::noinline]] void PlantFault(const std::string& kind, platform::Device& device) {
  if (kind == "overflow") {
    char* bytes = new char[8];
    // Volatile hides the size from the compiler, so the write of 9 bytes into a block of 8 happens
    // at run time.
    volatile std::size_t one_too_many = 9;
    std::memset(bytes, 1, one_too_many);
    planted_sink = bytes[1];
    delete[] bytes;
  } else if (kind == "undefined") {
    // Volatile again, so that the signed overflow is computed when the program runs and is not
    // folded away.
    volatile int big = std::numeric_limits<int>::max();
    big = big + 1;
  } else if (kind == "hang") {
    // Neither polls nor virtual time advance here, so only a watch on real time can notice. The
    // volatile read keeps the compiler from assuming that the loop ends.
    for (volatile bool spin = true; spin;) {
    }
  } else if (kind == "stall") {
    // Each turn goes through CheckedDevice::Wait and adds 1000 ms; under the default limit of
    // 60000 the 61st turn throws, which is the way out of the loop.
    for (;;) device.Wait(1000);
  } else if (kind == "leak") {
    planted_leak = new char[64];
    // Clearing the last pointer makes the block unreachable. The program runs on, and the leak
    // shows only in the check after its exit.
    planted_leak = nullptr;
  } else if (kind == "exit") {
    throw platform::ProgramExit{5};
  } else if (kind == "pointer") {
    platform::HideMouse();
  } else if (kind == "tone") {
    device.ToneStart(440);
  }
}

// The headless device with the checks that belong to input polls and waits.
class CheckedDevice : public headless::HeadlessDevice {
 public:
  CheckedDevice(SharedRecord* record, int64_t max_ms_without_poll, std::string plant)
      : record_(record), max_ms_without_poll_(max_ms_without_poll), plant_(std::move(plant)) {}

  // A key command is about to be carried out. The fault is planted when the program takes the
  // key from the buffer: at the first poll or wait that finds the key, once seen there, gone.
  void KeyDelivered(const script::ScriptCommand& command) {
    // The whole code list is compared, so a key of several codes that merely contains 17 does not
    // match. With no fault to plant the state stays at kNone and WatchPlantKey does nothing.
    if (!plant_.empty() && command.codes == std::vector<int>{kPlantKey}) plant_key_ = kDelivered;
  }

  // The buffer is looked at before and after the base poll: a key that arrives during the poll
  // must be seen waiting before the program takes it, or the state would stay at kDelivered and no
  // fault would follow. The checks come first, so they judge the state in which the program made
  // the poll.
  void InputPoll(int64_t quiet_until_ms) override {
    WatchPlantKey();
    // Relaxed order is enough because the counter only shows progress; no other field is read on
    // the strength of it.
    record_->input_polls.fetch_add(1, std::memory_order_relaxed);
    ms_without_poll_ = 0;
    if (ui::MousePresent && !awaiting_key_ && !Mouse().Visible()) {
      throw SessionStop{Ending::kCheckFailed, "the pointer is hidden at an input poll"};
    }
    // A tone left on would sound on and on while the program waits for the user.
    if (!Tones().empty() && Tones().back().duration_ms < 0) {
      throw SessionStop{Ending::kCheckFailed, "a tone of " +
                                                  std::to_string(Tones().back().freq_hz) +
                                                  " Hz still sounds at an input poll"};
    }
    HeadlessDevice::InputPoll(quiet_until_ms);
    WatchPlantKey();
  }

  void WaitForKey() override {
    WatchPlantKey();
    // Exempts the polls made inside the base wait from the visible-pointer check.
    awaiting_key_ = true;
    HeadlessDevice::WaitForKey();
    awaiting_key_ = false;
  }

  void Wait(int ms) override {
    WatchPlantKey();
    HeadlessDevice::Wait(ms);
    WatchPlantKey();
    // Only positive waits count, so a zero or negative one cannot lower the sum. A sum equal to
    // the limit still passes.
    if (ms > 0) ms_without_poll_ += ms;
    if (ms_without_poll_ > max_ms_without_poll_) {
      throw SessionStop{Ending::kVirtualHang, std::to_string(ms_without_poll_) +
                                                  " ms of virtual time without an input poll"};
    }
  }

 private:
  // The states are passed in order: kDelivered once the runner has been handed the key, kInBuffer
  // once a look at the buffer found something waiting, and back to kNone when the fault is
  // planted.
  enum PlantKey { kNone, kDelivered, kInBuffer };
  void WatchPlantKey() {
    const bool waiting = platform::Keys().Waiting();
    if (plant_key_ == kDelivered && waiting) plant_key_ = kInBuffer;
    if (plant_key_ != kInBuffer || waiting) return;
    // Reset before planting, because "stall" calls Wait, which comes back here; with the old state
    // it would plant again without end.
    plant_key_ = kNone;
    PlantFault(plant_, *this);
  }

  SharedRecord* record_;
  int64_t max_ms_without_poll_;
  std::string plant_;
  PlantKey plant_key_ = kNone;
  int64_t ms_without_poll_ = 0;
  bool awaiting_key_ = false;
};

// The id indexes the census without a range check, so it must be a valid one.
const std::string& ScreenName(int id) { return Screens()[static_cast<std::size_t>(id)].name; }

// What must hold whenever the program waits on a menu or a notice page.
void CheckAtRest(const CheckedDevice& device, int screen) {
  // Activities and other kinds of screen are left out: they may rightly hold memory, confine the
  // pointer or use another button font while they run.
  const ScreenKind kind = Screens()[static_cast<std::size_t>(screen)].kind;
  if (kind != ScreenKind::kMainMenu && kind != ScreenKind::kMenu && kind != ScreenKind::kNotice) {
    return;
  }
  const auto& blocks = device.Blocks();
  if (blocks.LiveBlocks() != 0) {
    throw SessionStop{Ending::kCheckFailed, std::to_string(blocks.LiveBlocks()) +
                                                " memory blocks (" +
                                                std::to_string(blocks.InUse()) +
                                                " bytes) still held on " + ScreenName(screen)};
  }
  const auto& mouse = device.Mouse();
  if (mouse.MinY() != 0 || mouse.MaxY() != platform::kScreenHeight - 1) {
    throw SessionStop{Ending::kCheckFailed,
                      "the pointer is still held to rows " + std::to_string(mouse.MinY()) + ".." +
                          std::to_string(mouse.MaxY()) + " on " + ScreenName(screen)};
  }
  if (ui::ButtonFont != platform::kDefaultFont || ui::ButtonFontSize != 2) {
    throw SessionStop{Ending::kCheckFailed, "the button bar's font is still " +
                                                std::to_string(ui::ButtonFont) + " size " +
                                                std::to_string(ui::ButtonFontSize) + " on " +
                                                ScreenName(screen)};
  }
}

// Loops because write may accept only part of the text. A negative descriptor writes nothing, and
// an error drops the remainder without a report.
void WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0 && fd >= 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n <= 0) return;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

void SetMessage(SharedRecord* record, const std::string& text) {
  // The text is cut to 1023 characters and stays terminated. Passing it through "%s" keeps a
  // percent sign in a script line from being read as a format.
  std::snprintf(record->message, sizeof record->message, "%s", text.c_str());
}

// --- The parser's own run ---

// One random script text: lines the generator makes, some of them mangled, and noise.
std::string RandomScriptText(std::mt19937_64& rng, InputGenerator& generator) {
  auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  static const char* const kWords[] = {"key",
                                       "type",
                                       "mouse",
                                       "click",
                                       "wait",
                                       "time",
                                       "heap",
                                       "snap",
                                       "tones",
                                       "#",
                                       "",
                                       "Ctrl+",
                                       "F",
                                       "-1",
                                       "640",
                                       "480",
                                       "99999999999999999999",
                                       "0x10",
                                       "1e3",
                                       "12:00:00.00",
                                       "24:00:00.00",
                                       "\t",
                                       " ",
                                       "\r",
                                       "\xff",
                                       "Enter",
                                       "3"};
  // The default view has no boxes to aim at and a leave chance of 1, so the generator needs no
  // running program here.
  GeneratorView view;
  std::string text;
  const int lines = uniform(0, 12);
  for (int i = 0; i < lines; ++i) {
    std::string line;
    // Two cases in six give a good line, and one each gives a mangled line, shuffled words, raw
    // bytes and a near-empty line.
    switch (uniform(0, 5)) {
      case 0:
      case 1:
        line = generator.Next(view);
        break;
      case 2: {  // a good line with one byte changed, dropped or doubled
        line = generator.Next(view);
        if (!line.empty()) {
          const std::size_t at =
              static_cast<std::size_t>(uniform(0, static_cast<int>(line.size()) - 1));
          switch (uniform(0, 2)) {
            case 0:
              // The new byte may be a newline, which splits the line in two; CheckParse therefore
              // counts the lines in the finished text and not the turns of this loop.
              line[at] = static_cast<char>(uniform(0, 255));
              break;
            case 1:
              line.erase(at, 1);
              break;
            default:
              line.insert(at, 1, line[at]);
              break;
          }
        }
        break;
      }
      case 3:  // words in any order
        for (int w = uniform(0, 5); w > 0; --w) {
          line += kWords[uniform(0, static_cast<int>(std::size(kWords)) - 1)];
          if (uniform(0, 1) == 1) line += ' ';
        }
        break;
      case 4:  // raw bytes
        for (int b = uniform(0, 30); b > 0; --b) line += static_cast<char>(uniform(0, 255));
        break;
      default:  // blank, comment or lone carriage return
        line = uniform(0, 1) == 0 ? std::string(uniform(0, 3), ' ') : "\r";
        break;
    }
    text += line;
    // The last line goes without an end one time in four, and one line end in five is CR LF.
    if (i + 1 < lines || uniform(0, 3) != 0) text += uniform(0, 4) == 0 ? "\r\n" : "\n";
  }
  return text;
}

// The backslash is escaped too, so the output can be turned back without doubt: a newline becomes
// \x0a and a backslash \x5c. No raw newline is left, which keeps each text on one line of the
// recording.
std::string Escaped(const std::string& text) {
  std::string out;
  // Unsigned, since a signed char holding 0xff would reach the format as a negative int and print
  // as more than two digits.
  for (const unsigned char c : text) {
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

// Whether a result is one the parser may give for the text; the reason when not.
std::string CheckParse(const std::string& text, const script::ParsedScript& parsed) {
  // The text after the last newline counts as a line even when empty, so "a\nb\n" has 3.
  const long lines = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  if (!parsed.ok()) {
    long number = 0;
    if (std::sscanf(parsed.error.c_str(), "line %ld: ", &number) != 1 || number < 1 ||
        number > lines) {
      return "an error that names no line of the text: " + parsed.error;
    }
    if (!parsed.commands.empty()) return "an error, yet commands to run";
    return "";
  }
  int last = 0;
  for (const script::ScriptCommand& command : parsed.commands) {
    // Equal line numbers are allowed, as a "type" line yields one command per character; only a
    // step backwards or a number outside 1..lines is refused.
    if (command.line < last || command.line < 1 || command.line > lines) {
      return "a command on line " + std::to_string(command.line) + " out of order or range";
    }
    last = command.line;
  }
  return "";
}

[[noreturn]] void RunParserSession(const SessionPlan& plan, SharedRecord* record) {
  std::mt19937_64 rng(plan.seed);
  InputGenerator generator(plan.seed);
  std::string problem;
  // Stops at the first text with a problem, so the last text recorded is the one at fault. The
  // seed fixes both random sources, and with them the whole series.
  for (int i = 0; i < plan.parser_texts && problem.empty(); ++i) {
    const std::string text = RandomScriptText(rng, generator);
    WriteAll(plan.record_fd, Escaped(text) + "\n");
    record->lines.fetch_add(1);
    problem = CheckParse(text, script::ParseScript(text));
  }
  record->ending = problem.empty() ? Ending::kExit : Ending::kCheckFailed;
  SetMessage(record, problem.empty() ? "" : "the parser gave " + problem);
  record->done.store(1);
  ::_exit(0);
}

}  // namespace

// The names must match the branches of PlantFault.
const std::vector<std::string>& PlantedFaults() {
  static const std::vector<std::string> kinds = {"overflow", "undefined", "hang",    "stall",
                                                 "leak",     "exit",      "pointer", "tone"};
  return kinds;
}

void RunSession(const SessionPlan& plan, SharedRecord* record) {
  if (plan.parser_texts > 0) RunParserSession(plan, record);
  Ending ending = Ending::kNone;
  std::string message;
  int exit_code = 0;
  {
    // The inner block destroys the device, the runner and the queue before the leak check below,
    // so that what they own is released by then.
    CheckedDevice device(record, plan.max_virtual_ms_without_poll, plan.plant);
    device.SetMousePresent(plan.mouse);
    script::ScriptRunner runner(device, {});
    runner.Attach();
    InputGenerator generator(plan.seed);
    std::size_t next_line = 0;
    std::size_t next_step = 0;
    // A tour takes precedence over a list of lines, and the generator serves only when both are
    // empty.
    const bool generated = plan.lines.empty() && plan.tour.empty();

    // A "type" line makes one command per character: the rest wait here for the runner.
    std::deque<script::ScriptCommand> queued;

    // The queue is emptied first, so the resting checks and the census count run once per line and
    // not once per typed character. Returning nullopt means that the input has run out. The locals
    // are captured by reference and must live as long as the source is called.
    runner.SetSource([&]() -> std::optional<script::ScriptCommand> {
      if (!queued.empty()) {
        script::ScriptCommand command = queued.front();
        queued.pop_front();
        if (command.kind == script::ScriptCommand::Kind::kKey) device.KeyDelivered(command);
        return command;
      }
      const int screen = CurrentScreen();
      // There is no bounds check: screen ids must stay below kMaxScreens.
      ++record->at_rest[screen];
      CheckAtRest(device, screen);
      script::ParsedScript parsed;
      std::string line;
      do {
        if (!plan.tour.empty()) {
          // Steps without a line are expectations, and several in a row are tested against the
          // same screen. In a tour of expect A, "key 1", expect B, the first call checks A and
          // returns the key, and the next checks B before it reports the end.
          for (; next_step < plan.tour.size() && plan.tour[next_step].line.empty(); ++next_step) {
            const int expected = plan.tour[next_step].expect;
            if (screen != expected) {
              throw SessionStop{Ending::kCheckFailed, "the tour expected " + ScreenName(expected) +
                                                          " but the census saw " +
                                                          ScreenName(screen)};
            }
          }
          if (next_step >= plan.tour.size()) return std::nullopt;
          line = plan.tour[next_step++].line;
        } else if (!generated) {
          if (next_line >= plan.lines.size()) return std::nullopt;
          line = plan.lines[next_line++];
        } else {
          // Counts recorded lines, not commands: with events at 3, three lines are fed and the
          // fourth request ends the input.
          if (record->lines.load() >= plan.events) {
            if (!plan.final_snapshot.empty()) {
              script::WriteSnapshotPng(device.SnapshotRgb(), plan.final_snapshot, nullptr);
            }
            return std::nullopt;
          }
          line = generator.Next(InputGenerator::ViewOfProgram(screen));
        }
        parsed = script::ParseScript(line);
        // A generated line is held to this as well, so a generator that writes something the
        // parser refuses fails the run.
        if (!parsed.ok()) {
          throw SessionStop{Ending::kCheckFailed, "bad line '" + line + "': " + parsed.error};
        }
      } while (parsed.commands.empty());  // blank and comment lines of a replay
      WriteAll(plan.record_fd, line + "\n");
      record->lines.fetch_add(1);
      const script::ScriptCommand& first = parsed.commands.front();
      // Each heap line sets the flag anew, so the latest one decides; a later line without a limit
      // clears it.
      if (first.kind == script::ScriptCommand::Kind::kHeap) {
        record->heap_limited =
            first.bytes < static_cast<std::size_t>(std::numeric_limits<int64_t>::max());
      }
      // For "type abc" the a is returned now, while b and c wait for the next two calls.
      queued.assign(parsed.commands.begin() + 1, parsed.commands.end());
      if (first.kind == script::ScriptCommand::Kind::kKey) device.KeyDelivered(first);
      return first;
    });

    // SessionStop does not derive from std::exception; without its own handler it would fall to
    // the last one and lose its reason.
    try {
      exit_code = shell::RunProgram(device);
      ending = Ending::kExit;
    } catch (const SessionStop& stop) {
      ending = stop.ending;
      message = stop.message;
    } catch (const std::exception& e) {
      ending = Ending::kException;
      message = std::string("exception: ") + e.what();
    } catch (...) {
      ending = Ending::kException;
      message = "an exception of unknown type";
    }
    // Read here because the device is gone after this block.
    record->virtual_ms = device.Millis();
  }
#if defined(__SANITIZE_ADDRESS__)
  // Asked only after a normal exit: a run cut short by an exception may have skipped the program's
  // own clean-up, and its first reason must not be overwritten. The recoverable form returns
  // instead of ending the process, so the record can still be filled.
  if (ending == Ending::kExit && __lsan_do_recoverable_leak_check() != 0) {
    ending = Ending::kLeak;
    message = "LeakSanitizer found memory nothing refers to any more";
  }
#endif
  record->ending = ending;
  record->exit_code = exit_code;
  SetMessage(record, message);
  // _exit does not flush the stdio buffers, so output still held there would be lost.
  std::fflush(stdout);
  std::fflush(stderr);
  // The store also publishes the plain fields written above: a parent that loads 1 sees their
  // final values.
  record->done.store(1);
  ::_exit(0);
}

}  // namespace fuzz
