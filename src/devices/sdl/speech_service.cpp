/*
 * Finds out whether the desktop wants speech and opens the connection that speaks.
 * DesktopSpeechStart only packs functions into a SpeechStart; the work happens when they are
 * called. The setting check runs gsettings as a child process and reads its answer through a pipe,
 * while the connecting function wraps a libspeechd connection in a SpeechClient. Explanations from
 * the service and the answer from gsettings both pass through OneLine.
 */
#include "devices/sdl/speech_service.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "devices/sdl/session_bus.h"

#if THERMO_HAVE_SPEECHD
#include <libspeechd.h>
#endif

extern char** environ;

namespace sdl {

namespace {

// How long the screen-reader setting may take to read before it counts as off.
constexpr int kSettingTimeoutMs = 2000;

#if THERMO_HAVE_SPEECHD
class SpeechDispatcherClient final : public SpeechClient {
 public:
  // Takes over the connection: the destructor closes it, and copying is deleted so that it is
  // closed once.
  explicit SpeechDispatcherClient(SPDConnection* connection) : connection_(connection) {}
  ~SpeechDispatcherClient() override { spd_close(connection_); }
  SpeechDispatcherClient(const SpeechDispatcherClient&) = delete;
  SpeechDispatcherClient& operator=(const SpeechDispatcherClient&) = delete;

  void Cancel() override { spd_cancel(connection_); }
  // Text priority: what a screen reader's own messages interrupt.
  void Say(const std::string& text) override { spd_say(connection_, SPD_TEXT, text.c_str()); }

 private:
  SPDConnection* connection_;
};
#endif

// The reason on one line: the service's own explanation spans several.
std::string OneLine(const char* text) {
  std::string line;
  for (const char* c = text; *c != '\0'; ++c) {
    const bool blank = *c == '\n' || *c == '\r' || *c == ' ' || *c == '\t';
    if (blank) {
      // Leading blanks are dropped because the line is still empty, and a run of blanks becomes
      // one space: "\n a \n\n b" gives "a b".
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else {
      line += *c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

std::unique_ptr<SpeechClient> ConnectSpeechDispatcher(std::string* reason) {
#if THERMO_HAVE_SPEECHD
  char* error = nullptr;
  SPDConnection* connection =
      spd_open2("thermo", "main", nullptr, SPD_MODE_SINGLE, nullptr, /*autospawn=*/1, &error);
  if (connection == nullptr) {
    *reason = error != nullptr ? OneLine(error) : "speech-dispatcher did not answer";
    std::free(error);
    return nullptr;
  }
  std::free(error);
  return std::make_unique<SpeechDispatcherClient>(connection);
#else
  *reason = "this thermo was built without speech-dispatcher";
  return nullptr;
#endif
}

bool ScreenReaderSettingOn() {
  int out[2];
  // Close-on-exec keeps both pipe ends out of the child; the dup2 action below gives it the write
  // end again as its standard output.
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // gsettings must not start a session bus of its own (session_bus.h).
  std::vector<char*> env;
  // Only the pointers are copied, so the process's environment must not change until the spawn has
  // returned.
  for (char** e = environ; *e != nullptr; ++e) env.push_back(*e);
  static char no_bus[] = "DBUS_SESSION_BUS_ADDRESS=disabled:";
  if (!SessionBusFindable()) env.push_back(no_bus);
  env.push_back(nullptr);
  static char program[] = "gsettings";
  static char verb[] = "get";
  static char schema[] = "org.gnome.desktop.a11y.applications";
  static char key[] = "screen-reader-enabled";
  char* argv[] = {program, verb, schema, key, nullptr};
  pid_t pid = 0;
  // Not installed: no setting to honour.
  const bool spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, env.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to go before the reading starts: while it is open, the pipe never
  // reports end of file.
  close(out[1]);
  std::string answer;
  if (spawned) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kSettingTimeoutMs);
    bool answered = false;  // the whole answer read: gsettings closed its output
    for (;;) {
      // Worked out anew each round, so that output arriving in pieces cannot stretch the wait: 500
      // ms in, the next poll gets at most 1500.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd readable{out[0], POLLIN, 0};
      if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[64];
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) {
        answered = n == 0;
        break;
      }
      // Past 256 bytes the output is still read but dropped, so a full pipe does not hold the
      // child up and end of file can still be reached.
      if (answer.size() < 256) answer.append(buffer, static_cast<size_t>(n));
    }
    // After a timeout or a read error the child may still be running, and the waitpid that reaps
    // it would block until it ended by itself.
    if (!answered) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(out[0]);
  // Takes off the newline after the value. With nothing spawned the answer is empty and counts as
  // off; the exit status is not looked at.
  return OneLine(answer.c_str()) == "true";
}

SpeechStart DesktopSpeechStart(bool always) {
  SpeechStart start;
  if (!always) start.wanted = ScreenReaderSettingOn;
  start.connect = ConnectSpeechDispatcher;
  start.report = [](const std::string& reason) {
    std::fprintf(stderr, "thermo: no speech: %s\n", reason.c_str());
  };
  return start;
}

}  // namespace sdl
