// Whole-process start-up timing of a windowed program under Xvfb: how long from exec until its
// window is mapped, and until the screen shows its first complete picture.
//
// Xvfb is started with -fbdir, so its screen is a memory-mapped XWD file the watcher can read
// without asking the server. A first run that is left to settle for a while gives the reference
// screen (the finished picture); each timed run then watches for the window's MapNotify on the
// root window and polls the screen file until it equals the reference. The program is ended
// with SIGTERM after each run, and the next run starts once the screen is back to the empty
// root.
//
// Usage: startup_watch SCREEN_FILE RUNS PROGRAM [ARGS...]   (DISPLAY names the Xvfb server)
//        startup_watch SCREEN_FILE RUNS --each PROGRAM...  several programs (no arguments), their
//                                                          runs taken in turn, round by round
// Prints one line per run and the median of each figure, in milliseconds, per program.
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kSettle = 2s;       // the reference run's time to finish its first picture
constexpr auto kRunTimeout = 10s;  // a timed run that shows nothing by then counts as failed
constexpr auto kPollPeriod = 200us;

double MsSince(Clock::time_point start, Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t - start).count();
}

pid_t Spawn(char** argv) {
  pid_t pid = 0;
  // The program's own output is not part of what is timed.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    std::fprintf(stderr, "startup_watch: cannot start %s: %s\n", argv[0], std::strerror(error));
    std::exit(1);
  }
  return pid;
}

void End(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

// Waits until the screen equals want (the empty root between runs).
bool AwaitScreen(const unsigned char* screen, const std::vector<unsigned char>& want) {
  const auto deadline = Clock::now() + kRunTimeout;
  while (Clock::now() < deadline) {
    if (std::memcmp(screen, want.data(), want.size()) == 0) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// One program under test: its command line, its finished picture and its timed runs.
struct Program {
  std::vector<char*> argv;  // ends with nullptr
  std::vector<unsigned char> reference;
  std::vector<double> mapped_ms, shown_ms;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: startup_watch SCREEN_FILE RUNS PROGRAM [ARGS...]\n");
    return 2;
  }
  const int runs = std::atoi(argv[2]);
  std::vector<Program> programs;
  if (std::strcmp(argv[3], "--each") == 0) {
    for (int i = 4; i < argc; ++i) programs.push_back(Program{{argv[i], nullptr}, {}, {}, {}});
  } else {
    Program one;
    one.argv.assign(argv + 3, argv + argc);
    one.argv.push_back(nullptr);
    programs.push_back(one);
  }
  if (programs.empty()) {
    std::fprintf(stderr, "startup_watch: no program given\n");
    return 2;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0 || runs <= 0) {
    std::fprintf(stderr, "startup_watch: cannot read the screen file %s\n", argv[1]);
    return 2;
  }
  const auto size = static_cast<size_t>(info.st_size);
  const auto* screen =
      static_cast<const unsigned char*>(mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0));
  // The server may still be starting.
  Display* display = nullptr;
  for (int i = 0; i < 100 && display == nullptr; ++i) {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) std::this_thread::sleep_for(50ms);
  }
  if (screen == MAP_FAILED || display == nullptr) {
    std::fprintf(stderr, "startup_watch: no screen file mapping or no X display\n");
    return 2;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, True);

  const std::vector<unsigned char> before(screen, screen + size);
  std::vector<unsigned char> empty;
  for (Program& p : programs) {
    const pid_t reference_pid = Spawn(p.argv.data());
    std::this_thread::sleep_for(kSettle);
    p.reference.assign(screen, screen + size);
    End(reference_pid);
    // The screen after a run (the X pointer may have been moved by the program) is the state
    // each timed run starts from.
    std::this_thread::sleep_for(500ms);
    empty.assign(screen, screen + size);
    if (p.reference == before || p.reference == empty) {
      std::fprintf(stderr, "startup_watch: %s showed nothing in %lld s\n", p.argv[0],
                   static_cast<long long>(kSettle.count()));
      return 1;
    }
  }

  for (int round = 0; round < runs * static_cast<int>(programs.size()); ++round) {
    const int run = round / static_cast<int>(programs.size());
    Program& p = programs[static_cast<size_t>(round) % programs.size()];
    const std::vector<unsigned char>& reference = p.reference;
    if (!AwaitScreen(screen, empty)) {
      size_t first = 0, last = 0, count = 0;
      for (size_t i = 0; i < size; ++i) {
        if (screen[i] != empty[i]) {
          if (count++ == 0) first = i;
          last = i;
        }
      }
      std::fprintf(stderr,
                   "startup_watch: the screen did not clear after a run (%zu bytes differ, "
                   "%zu..%zu of %zu)\n",
                   count, first, last, size);
      return 1;
    }
    XSync(display, True);  // forget the previous run's events
    const auto start = Clock::now();
    const pid_t pid = Spawn(p.argv.data());
    double mapped = -1, shown = -1;
    while (shown < 0 && Clock::now() - start < kRunTimeout) {
      while (mapped < 0 && XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) mapped = MsSince(start, Clock::now());
      }
      if (std::memcmp(screen, reference.data(), size) == 0) shown = MsSince(start, Clock::now());
      std::this_thread::sleep_for(kPollPeriod);
    }
    End(pid);
    if (shown < 0 || mapped < 0) {
      std::fprintf(stderr, "startup_watch: run %d showed no complete picture in %lld s\n", run + 1,
                   static_cast<long long>(kRunTimeout.count()));
      return 1;
    }
    std::printf("%s run %d: window mapped %.1f ms, first complete picture %.1f ms\n", p.argv[0],
                run + 1, mapped, shown);
    p.mapped_ms.push_back(mapped);
    p.shown_ms.push_back(shown);
  }
  for (const Program& p : programs) {
    std::printf("%s: median of %d runs: window mapped %.1f ms, first complete picture %.1f ms\n",
                p.argv[0], runs, Median(p.mapped_ms), Median(p.shown_ms));
  }
  XCloseDisplay(display);
  return 0;
}
