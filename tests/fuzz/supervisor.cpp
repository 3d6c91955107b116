/*
 * Runs sessions in forked children, several at a time, and turns the way each one ended into an
 * Outcome. RunSessions starts them, collects their recorded lines from a pipe, watches the shared
 * poll counter for hangs and reaps them. Judge then weighs the hang flag, the shared record, the
 * process status and the captured output, in that order, and gives a failure its signature.
 * Minimize compares that signature while it replays shorter scripts through RunSessions.
 * RunWithTimeout stands apart and runs another executable under a time limit.
 */
#include "fuzz/supervisor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <deque>
#include <new>

// Contents: child processes; judging an ending; running many; shrinking; running a program.

namespace fuzz {

namespace {

using Clock = std::chrono::steady_clock;

// The exit code the sanitizers end a process with (see sanitizer_options.cpp).
constexpr int kSanitizerExit = 86;
// The lines the program prints when the Maxwell gas's pictures find no memory; with a heap
// limit in force that is its expected end, not a failure.
constexpr const char* kPicturesMessage =
    "ERROR.  Not enough memory for the molecule pictures.\nProgram aborted.\n";

// --- Child processes ---

struct Child {
  // Finds the plan and the outcome's slot again, since children end in any order.
  std::size_t plan_index = 0;
  pid_t pid = -1;
  int pipe_fd = -1;
  int output_fd = -1;  // the child's standard output and error, in memory
  SharedRecord* record = nullptr;
  std::string pending;  // an unfinished line from the pipe
  std::vector<std::string> lines;
  // Starts below any real count, so the first look counts as progress even at 0 polls.
  int64_t last_polls = -1;
  Clock::time_point last_progress;
  // Set when SIGABRT is sent, and from then on abort_sent is valid. The judge reports a hang
  // whatever the process ends with afterwards.
  bool hung = false;
  Clock::time_point abort_sent;
  bool killed = false;
};

// Shared anonymous pages stay common to both processes after fork, where heap memory would become
// two separate copies. Returns null when the mapping fails.
SharedRecord* NewSharedRecord() {
  void* memory = ::mmap(nullptr, sizeof(SharedRecord), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  return new (memory) SharedRecord();
}

// The object was built by placement new in mapped pages, so it is destroyed by hand and unmapped
// instead of deleted.
void FreeSharedRecord(SharedRecord* record) {
  record->~SharedRecord();
  ::munmap(record, sizeof(SharedRecord));
}

// Fills child only on success. The parent keeps the pipe's read end and the output file; the child
// keeps the write end and never returns from this function.
bool StartChild(const SessionPlan& plan, std::size_t index, Child* child) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  // A file in memory does not fill up and block its writer as an undrained pipe would, so the
  // output can wait until the child has ended.
  const int output = ::memfd_create("thermo-fuzz-output", 0);
  SharedRecord* record = NewSharedRecord();
  if (output < 0 || record == nullptr) return false;
  // Text still buffered at the fork would exist in both processes, and the child's flush would put
  // it into the captured output.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::close(fds[0]);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    SessionPlan own = plan;
    own.record_fd = fds[1];
    RunSession(own, record);
  }
  ::close(fds[1]);
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  // The parent's write end is closed by now; left open, it would keep the pipe from ever showing
  // its end. Non-blocking reads let DrainPipe stop when the pipe is empty.
  child->plan_index = index;
  child->pid = pid;
  child->pipe_fd = fds[0];
  child->output_fd = output;
  child->record = record;
  child->last_progress = Clock::now();
  return true;
}

// Reads what the pipe holds; false at its end.
bool DrainPipe(Child& child) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(child.pipe_fd, buffer, sizeof buffer);
    if (n > 0) {
      // A read may end in the middle of a line, so only whole lines move on: "wai" stays in
      // pending until "t 5" and a newline arrive.
      child.pending.append(buffer, static_cast<std::size_t>(n));
      std::size_t start = 0;
      for (std::size_t newline; (newline = child.pending.find('\n', start)) != std::string::npos;
           start = newline + 1) {
        child.lines.push_back(child.pending.substr(start, newline - start));
      }
      child.pending.erase(0, start);
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return true;  // EAGAIN: nothing more now
  }
}

// The file offset is shared with the child, whose writes left it at the end, so reading needs the
// seek back to the start.
std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  ::lseek(fd, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// The last lines of a text, at most max_chars of them.
std::string Tail(const std::string& text, std::size_t max_chars) {
  if (text.size() <= max_chars) return text;
  std::size_t start = text.size() - max_chars;
  // Moves the cut to the next line start, so that no half line is shown; if no newline follows,
  // the cut stays where it is.
  const std::size_t newline = text.find('\n', start);
  if (newline != std::string::npos) start = newline + 1;
  return "...\n" + text.substr(start);
}

// A check's message without its numbers and the screen it was seen on, so that a shorter script
// that shows the same fault elsewhere still counts.
std::string CheckSignature(const std::string& message) {
  // "3 memory blocks (96 bytes) still held on Menu" becomes " memory blocks ( bytes) still held".
  // A message without " on " is kept whole before its digits go.
  std::string text = message.substr(0, message.find(" on "));
  text.erase(std::remove_if(text.begin(), text.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }),
             text.end());
  return text;
}

// --- Judging an ending ---

// A summary without the values in it (an undefined operation's operands, a leak's size), so that a
// shorter script that makes the same fault with other numbers still counts.
std::string SummarySignature(const std::string& summary) {
  // "a.cpp:9:5: runtime error: signed integer overflow: 2147483647 + 1" is cut after "overflow".
  // The source position stays, so the same kind of fault at another place has another signature.
  const std::size_t runtime_error = summary.find("runtime error: ");
  if (runtime_error == std::string::npos) return summary;
  std::size_t end = runtime_error + std::string("runtime error: ").size();
  while (end < summary.size() && summary[end] != ':' &&
         !std::isdigit(static_cast<unsigned char>(summary[end]))) {
    ++end;
  }
  return summary.substr(0, end);
}

// Expects a child already reaped and its pipe drained, and takes the lines out of it. The order of
// the tests matters: a hung child was sent SIGABRT, so its status alone would look like a crash or
// a sanitizer report.
Outcome Judge(const SessionPlan& plan, Child& child, int status, double hang_seconds) {
  Outcome outcome;
  outcome.mouse = plan.mouse;
  outcome.plant = plan.plant;
  outcome.seed = plan.seed;
  outcome.lines = std::move(child.lines);
  const SharedRecord& record = *child.record;
  outcome.polls = record.input_polls.load();
  // The child writes this only at the end of a session, so it is 0 for one that died on the way.
  outcome.virtual_ms = record.virtual_ms;
  outcome.at_rest.assign(record.at_rest, record.at_rest + kMaxScreens);
  const std::string output = ReadAll(child.output_fd);
  auto fail = [&](std::string kind, std::string signature, std::string detail) {
    outcome.failed = true;
    outcome.kind = std::move(kind);
    outcome.signature = std::move(signature);
    outcome.detail = std::move(detail);
    outcome.output = Tail(output, 6000);
  };

  if (child.hung) {
    fail("hang", "hang",
         "no input poll for " + std::to_string(static_cast<int>(hang_seconds)) +
             " s of real time (the output ends with the stack where it was stopped)");
    return outcome;
  }
  if (record.done.load() != 0) {
    const std::string message = record.message;
    switch (record.ending) {
      case Ending::kExit: {
        const int code = record.exit_code;
        outcome.ending = "exit code " + std::to_string(code);
        if (code == 0 || code == 3) return outcome;
        // Code 1 needs both the heap limit and the printed message to pass; with either one absent
        // it is a failure like any other code.
        if (code == 1 && record.heap_limited &&
            output.find(kPicturesMessage) != std::string::npos) {
          outcome.ending = "no memory for the molecule pictures";
          return outcome;
        }
        fail("exit code", "exit code " + std::to_string(code),
             "the program ended with exit code " + std::to_string(code));
        return outcome;
      }
      case Ending::kCheckFailed:
        fail("check", CheckSignature(message), message);
        return outcome;
      case Ending::kVirtualHang:
        fail("hang", "virtual time without polls", message);
        return outcome;
      case Ending::kException:
        fail("exception", message, message);
        return outcome;
      case Ending::kLeak:
        fail("leak", "leak", SanitizerSummary(output).empty() ? message : SanitizerSummary(output));
        return outcome;
      case Ending::kNone:
        break;
    }
    fail("check", "no ending", "the session ended without saying how");
    return outcome;
  }
  // From here on done was never set, so the process ended before its session could report, and
  // only the status and the output tell why.
  if (WIFEXITED(status) && WEXITSTATUS(status) == kSanitizerExit) {
    const std::string summary = SanitizerSummary(output);
    fail("sanitizer", summary.empty() ? "sanitizer" : SummarySignature(summary),
         summary.empty() ? "a sanitizer report" : summary);
    return outcome;
  }
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    fail("crash", "signal " + std::to_string(sig),
         std::string("killed by signal ") + std::to_string(sig) + " (" + strsignal(sig) + ")");
    return outcome;
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Reached, for instance, when something inside the program calls exit itself and so bypasses the
  // end of RunSession.
  fail("crash", "process exit " + std::to_string(code),
       "the process ended with code " + std::to_string(code) + " before the program did");
  return outcome;
}

// Child has no destructor, so each started child needs this call, after Judge has read the output
// and the record.
void CloseChild(Child& child) {
  ::close(child.pipe_fd);
  ::close(child.output_fd);
  FreeSharedRecord(child.record);
}

}  // namespace

// Returns the whole line around the first mark found, or an empty string. A runtime error line
// wins over a SUMMARY line when the text has both.
std::string SanitizerSummary(const std::string& text) {
  auto line_at = [&text](std::size_t at) {
    // With no newline before the mark the line starts at 0; with none after it, the length is
    // larger than what is left and substr stops at the end of the text.
    const std::size_t begin = text.rfind('\n', at);
    const std::size_t from = begin == std::string::npos ? 0 : begin + 1;
    return text.substr(from, text.find('\n', at) - from);
  };
  // UndefinedBehaviorSanitizer names the fault on its first line.
  const std::size_t runtime_error = text.find("runtime error: ");
  if (runtime_error != std::string::npos) return line_at(runtime_error);
  const std::size_t summary = text.find("SUMMARY: ");
  if (summary != std::string::npos) return line_at(summary);
  // A failed library assertion (_GLIBCXX_ASSERTIONS) prints its own line.
  const std::size_t assertion = text.find("Assertion '");
  if (assertion != std::string::npos) return line_at(assertion);
  return "";
}

// --- Running many ---

std::vector<Outcome> RunSessions(const std::vector<SessionPlan>& plans, const Settings& settings) {
  // Sized in advance and filled by plan index, so results keep the order of the plans.
  std::vector<Outcome> outcomes(plans.size());
  std::deque<Child> running;
  std::size_t next = 0;
  const auto hang_after = std::chrono::duration<double>(settings.hang_seconds);
  while (next < plans.size() || !running.empty()) {
    // At least one job, since with a count of zero no child would start and the outer loop would
    // never end.
    while (next < plans.size() && static_cast<int>(running.size()) < std::max(1, settings.jobs)) {
      Child child;
      if (!StartChild(plans[next], next, &child)) {
        std::perror("thermo-fuzz: cannot start a child process");
        std::exit(2);
      }
      running.push_back(std::move(child));
      ++next;
    }
    // Built anew each round because the set of children changes. The 100 ms limit on the poll
    // brings the loop back to the hang clocks even when every pipe is silent.
    std::vector<pollfd> fds;
    for (const Child& child : running) fds.push_back(pollfd{child.pipe_fd, POLLIN, 0});
    ::poll(fds.data(), fds.size(), 100);

    const Clock::time_point now = Clock::now();
    for (auto it = running.begin(); it != running.end();) {
      Child& child = *it;
      const bool open = DrainPipe(child);
      const int64_t polls = child.record->input_polls.load();
      if (polls != child.last_polls) {
        child.last_polls = polls;
        child.last_progress = now;
      }
      if (!child.hung && now - child.last_progress > hang_after) {
        // A sanitizer stops on SIGABRT with a stack of where the program was.
        child.hung = true;
        child.abort_sent = now;
        ::kill(child.pid, SIGABRT);
      } else if (child.hung && !child.killed && now - child.abort_sent > std::chrono::seconds(10)) {
        // The child had ten seconds to print its stack after SIGABRT; SIGKILL cannot be caught or
        // held off.
        child.killed = true;
        ::kill(child.pid, SIGKILL);
      }
      int status = 0;
      // While the pipe is open the child may run on, so the wait must not block. Once it has ended
      // the child is on its way out, and blocking until then is fine.
      const pid_t done = ::waitpid(child.pid, &status, open ? WNOHANG : 0);
      if (done == child.pid) {
        // Lines written between the first drain and the child's end are still in the pipe, perhaps
        // including the one it died on.
        DrainPipe(child);
        outcomes[child.plan_index] =
            Judge(plans[child.plan_index], child, status, settings.hang_seconds);
        CloseChild(child);
        it = running.erase(it);
      } else {
        ++it;
      }
    }
  }
  return outcomes;
}

// --- Shrinking ---

std::vector<std::string> Minimize(const Outcome& failure, const Settings& settings,
                                  double budget_seconds, int* replays) {
  const Clock::time_point start = Clock::now();
  // Looked at only between batches, so a batch already started can run past the budget.
  auto out_of_time = [&] {
    return std::chrono::duration<double>(Clock::now() - start).count() > budget_seconds;
  };
  // The mouse setting and the planted fault are carried over, since the same lines may end
  // differently without them.
  auto plan_of = [&](std::vector<std::string> lines) {
    SessionPlan plan;
    plan.mouse = failure.mouse;
    plan.plant = failure.plant;
    plan.lines = std::move(lines);
    return plan;
  };
  auto same = [&](const Outcome& o) { return o.failed && o.signature == failure.signature; };

  std::vector<std::string> best = failure.lines;
  *replays = 0;
  // Delta debugging: cut the script into n pieces and try it without each one; with none of
  // those failing, cut finer.
  std::size_t n = 2;
  while (best.size() >= 2 && !out_of_time()) {
    const std::size_t size = best.size();
    // Never more pieces than lines, so each piece holds at least one line and each candidate is
    // shorter than best.
    n = std::min(n, size);
    std::vector<SessionPlan> candidates;
    for (std::size_t i = 0; i < n; ++i) {
      // These bounds leave no gap or overlap: 10 lines in 4 pieces are cut at 0, 2, 5, 7 and 10.
      const std::size_t begin = size * i / n;
      const std::size_t end = size * (i + 1) / n;
      std::vector<std::string> without(best.begin(), best.begin() + static_cast<long>(begin));
      without.insert(without.end(), best.begin() + static_cast<long>(end), best.end());
      candidates.push_back(plan_of(std::move(without)));
    }
    bool shrunk = false;
    // In batches of the job count, so that a success stops the search soon.
    for (std::size_t first = 0; first < candidates.size() && !shrunk && !out_of_time();) {
      const std::size_t count =
          std::min(candidates.size() - first, static_cast<std::size_t>(std::max(1, settings.jobs)));
      std::vector<SessionPlan> batch(candidates.begin() + static_cast<long>(first),
                                     candidates.begin() + static_cast<long>(first + count));
      const std::vector<Outcome> results = RunSessions(batch, settings);
      *replays += static_cast<int>(count);
      for (std::size_t k = 0; k < results.size(); ++k) {
        if (same(results[k])) {
          best = batch[k].lines;
          shrunk = true;
          break;
        }
      }
      first += count;
    }
    if (shrunk) {
      // One piece is gone, so one fewer keeps the others at about their size.
      n = std::max<std::size_t>(n - 1, 2);
    } else if (n >= size) {
      // The pieces were single lines already, so no finer cut is left to try.
      break;
    } else {
      // For 10 lines the counts go 2, 4, 8, 10.
      n = std::min(size, n * 2);
    }
  }
  return best;
}

// --- Running a program ---

int RunWithTimeout(const std::vector<std::string>& argv, double seconds, std::string* err) {
  // The result is the raw wait status, to be read with the W macros, or -1 after a timeout. execv
  // does not search PATH, so argv[0] has to be a path; if it cannot be run, the child exits with
  // 127.
  const int output = ::memfd_create("thermo-fuzz-run", 0);
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(output, STDERR_FILENO);
    const int null_fd = ::open("/dev/null", O_WRONLY);
    ::dup2(null_fd, STDOUT_FILENO);
    std::vector<char*> args;
    // execv wants pointers to non-const characters but leaves the strings alone, and the list has
    // to end with a null pointer.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  const Clock::time_point start = Clock::now();
  int status = 0;
  bool killed = false;
  // Looks every 20 ms. After SIGKILL the loop goes on until waitpid has reaped the process, so no
  // zombie is left behind.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (!killed && std::chrono::duration<double>(Clock::now() - start).count() > seconds) {
      ::kill(pid, SIGKILL);
      killed = true;
    }
    ::usleep(20'000);
  }
  if (err != nullptr) *err = ReadAll(output);
  ::close(output);
  return killed ? -1 : status;
}

}  // namespace fuzz
