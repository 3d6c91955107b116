// A run stopped while it writes a file leaves nothing beside the target: killed (SIGKILL) in the
// middle of a large tone log, or stopped by any stop signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT,
// SIGPIPE and the rest), which also end it with exit code 128 + the signal after one line on
// standard error. The target then holds its old contents or the complete new ones, also when the
// run was started with standard output and error closed, and when the file is written in place.
// The same holds for the named temporary file used where a filesystem has no unnamed ones.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "script/atomic_file.h"
#include "support/script_process.h"

namespace {

namespace fs = std::filesystem;
using script::Temporary;
using script_process::RunLimits;
using script_process::RunResult;
using script_process::SetAppendOnly;
using script_process::User;

struct Stop {
  int signal;
  const char* name;
};
constexpr Stop kCatchable[] = {
    {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"},   {SIGHUP, "SIGHUP"},   {SIGQUIT, "SIGQUIT"},
    {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"}, {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"},
    {SIGXCPU, "SIGXCPU"}, {SIGXFSZ, "SIGXFSZ"},
};
// Those a person or a pipe most often sends, for the slower runs of the whole program.
constexpr Stop kCommon[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"},   {SIGHUP, "SIGHUP"},
                            {SIGQUIT, "SIGQUIT"}, {SIGPIPE, "SIGPIPE"}, {SIGKILL, "SIGKILL"}};

// Keys 5, 4, 2 open the Maxwell introduction, where a press held on "LIGHTER" at its limit plays
// about 800000 tones: a tone log of about 11 MB, slow enough to write to be stopped part way.
constexpr char kManyTones[] = "key 5\nkey 4\nkey 2\nmouse 118 404 1\nwait 8000\n";

class StoppedWrites : public script_process::ScriptProcessTest {
 protected:
  // The complete log of kManyTones, as a run that is not stopped writes it (made once, in the
  // scratch folder of the first test that asks).
  const std::string& CompleteLog() {
    static std::string complete;
    if (complete.empty()) {
      const RunResult r = Run(std::string(kManyTones) + "tones big.txt\n");
      EXPECT_EQ(r.exit_code, 3) << r.err;
      complete = Read("big.txt");
      fs::remove(Path("big.txt"));
    }
    return complete;
  }
  // The runs of a test: as the test's own user and, when that is root, as an ordinary user too.
  std::vector<std::optional<User>> Users() {
    std::vector<std::optional<User>> users = {std::nullopt};
    std::string why;
    if (::geteuid() != 0) return users;
    if (const std::optional<User> user = OrdinaryUser(&why)) {
      users.push_back(user);
    } else {
      std::printf("runs as an ordinary user skipped: %s\n", why.c_str());
    }
    return users;
  }
};

// A file the process `pid` has open in `folder` other than the target and the script: the
// temporary file of a write in progress ("/folder/#123 (deleted)" for an unnamed one).
bool WritingTemporary(pid_t pid, const std::string& folder) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  DIR* dir = ::opendir(fds.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    char target[4096];
    const ssize_t n = ::readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    const std::string link(target, static_cast<size_t>(n));
    if (link.rfind(folder + "/", 0) == 0 && link != folder + "/big.txt" &&
        link != folder + "/script.txt") {
      found = true;
    }
  }
  ::closedir(dir);
  return found;
}

TEST_F(StoppedWrites, ASignalInTheMiddleOfALargeToneLogLeavesNothingBesideIt) {
  const std::string& complete = CompleteLog();
  ASSERT_GT(complete.size(), 5'000'000u);
  RunResult r;

  // Twenty writes of the log in a row, then a long wait, so the signal finds a write under way
  // (the test waits until it sees the temporary file open) and the run still going after it.
  std::string script = kManyTones;
  for (int i = 0; i < 20; ++i) script += "tones big.txt\n";
  script += "wait 100000000\n";

  for (const Stop& stop : kCommon) {
    for (const bool existed : {false, true}) {
      SCOPED_TRACE(std::string(stop.name) +
                   (existed ? ", the log there before" : ", no log before"));
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      if (existed) Write("big.txt", "the old log\n");
      bool seen_writing = false;
      RunLimits limits;
      limits.started = [&](pid_t pid) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!seen_writing && std::chrono::steady_clock::now() < give_up) {
          seen_writing = WritingTemporary(pid, dir_.string());
          if (!seen_writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ::kill(pid, seen_writing ? stop.signal : SIGKILL);
      };
      r = Run(script, {}, limits);
      ASSERT_TRUE(seen_writing) << "the run never wrote its tone log";
      if (stop.signal == SIGKILL) {
        EXPECT_EQ(r.signal, SIGKILL);
        EXPECT_EQ(r.err, "");
      } else {
        EXPECT_EQ(r.exit_code, 128 + stop.signal);
        EXPECT_EQ(r.err, std::string("thermo-script: stopped by ") + stop.name + "\n");
      }
      std::set<std::string> entries = Entries();
      if (entries.count("big.txt") != 0) {
        const std::string log = Read("big.txt");
        EXPECT_TRUE(log == complete || (existed && log == "the old log\n"))
            << "the log is old or complete, not " << log.size() << " bytes of something else";
      } else {
        EXPECT_FALSE(existed) << "the old log was lost";
      }
      entries.erase("big.txt");
      EXPECT_EQ(entries, std::set<std::string>{"script.txt"}) << "nothing beside the log";
    }
  }
}

// Started with standard output and error closed (`>&- 2>&-`), a run must not let the folder or
// the target take their numbers: the stop line would then go into the first bytes of the file it
// was about to replace. Stopped while it writes, it leaves the old log or the complete one.
TEST_F(StoppedWrites, ClosedStandardOutputAndErrorTakeNoFile) {
  const std::string& complete = CompleteLog();
  ASSERT_GT(complete.size(), 5'000'000u);
  std::string script = kManyTones;
  for (int i = 0; i < 20; ++i) script += "tones big.txt\n";
  script += "wait 100000000\n";
  for (const std::optional<User>& user : Users()) {
    SCOPED_TRACE(user ? "as an ordinary user" : "as the test's own user");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("big.txt", "the old log\n");
    if (user) GiveTo(*user);
    bool seen_writing = false;
    RunLimits limits;
    limits.as_user = user;
    limits.closed = {1, 2};
    limits.started = [&](pid_t pid) {
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!seen_writing && std::chrono::steady_clock::now() < give_up) {
        seen_writing = WritingTemporary(pid, dir_.string());
        if (!seen_writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      ::kill(pid, seen_writing ? SIGTERM : SIGKILL);
    };
    const RunResult r = Run(script, {}, limits);
    ASSERT_TRUE(seen_writing) << "the run never wrote its tone log";
    EXPECT_EQ(r.exit_code, 128 + SIGTERM);
    EXPECT_EQ(r.out + r.err, "");
    const std::string log = Read("big.txt");
    EXPECT_TRUE(log == complete || log == "the old log\n")
        << "the log is old or complete, not " << log.size() << " bytes: " << log.substr(0, 40);
    EXPECT_EQ(Entries(), (std::set<std::string>{"big.txt", "script.txt"}));
  }
}

// A file written in place (its folder append-only, or one an ordinary user may not write) that a
// stop signal finds half written is finished before the run ends: the signal waits for it.
TEST_F(StoppedWrites, AStopSignalWaitsForAFileWrittenInPlace) {
  const std::string& complete = CompleteLog();
  ASSERT_GT(complete.size(), 5'000'000u);
  // Longer than the new log, so that a write cut short leaves the old file's end behind it.
  const std::string old(complete.size() * 2, 'x');
  const std::string script = std::string(kManyTones) + "tones shut/big.txt\nwait 100000000\n";
  const Stop stops[] = {{SIGQUIT, "SIGQUIT"}, {SIGPIPE, "SIGPIPE"}, {SIGTERM, "SIGTERM"}};
  for (const std::optional<User>& user : Users()) {
    for (const Stop& stop : stops) {
      SCOPED_TRACE(std::string(stop.name) + (user ? ", an ordinary user" : ", the test's user"));
      std::string why;
      SetAppendOnly(Path("shut"), false, &why);
      fs::remove_all(dir_);
      fs::create_directories(Path("shut"));
      Write("shut/big.txt", old);
      if (user) GiveTo(*user);
      // Root may replace a file in any folder it can write but one that is append-only.
      const bool append_only = SetAppendOnly(Path("shut"), true, &why);
      if (!append_only) {
        if (::geteuid() == 0) {
          std::printf("skipped: %s\n", why.c_str());
          return;
        }
        ASSERT_EQ(::chmod(Path("shut").c_str(), 0555), 0);
      }
      bool seen_writing = false;
      RunLimits limits;
      limits.as_user = user;
      limits.started = [&](pid_t pid) {
        // The write has begun when the old file's first bytes are no longer all 'x'.
        const int fd = ::open(Path("shut/big.txt").c_str(), O_RDONLY);
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        char head[8];
        while (!seen_writing && std::chrono::steady_clock::now() < give_up) {
          seen_writing = ::pread(fd, head, sizeof head, 0) == sizeof head &&
                         std::string(head, sizeof head) != std::string(sizeof head, 'x');
          if (!seen_writing) std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        ::close(fd);
        ::kill(pid, seen_writing ? stop.signal : SIGKILL);
      };
      const RunResult r = Run(script, {}, limits);
      if (append_only) SetAppendOnly(Path("shut"), false, &why);
      ::chmod(Path("shut").c_str(), 0755);
      ASSERT_TRUE(seen_writing) << "the run never wrote its tone log";
      EXPECT_EQ(r.exit_code, 128 + stop.signal);
      // The signal ends the run as soon as the write is done, before a note that it was written
      // in place.
      EXPECT_EQ(r.err, std::string("thermo-script: stopped by ") + stop.name + "\n");
      const std::string log = Read("shut/big.txt");
      EXPECT_TRUE(log == complete)
          << "begun, the write is finished, not left at " << log.size() << " bytes";
    }
  }
}

// The same in the writing itself, with either kind of temporary file: the signal arrives while
// the bytes are being written (`raise` inside the writer), in a child process so that it may end.
struct Stopped {
  int exit_code = -1;
  std::string err;
};

Stopped WriteAndStop(const std::string& path, Temporary temporary, int signal_number,
                     bool ignored_before) {
  int err_pipe[2];
  Stopped result;
  if (::pipe(err_pipe) != 0) return result;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(err_pipe[1], 2);
    ::close(err_pipe[0]);
    ::close(err_pipe[1]);
    // As a terminal gives it, or ignored as under nohup, whatever the tests were started with.
    ::signal(signal_number, ignored_before ? SIG_IGN : SIG_DFL);
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, signal_number);
    ::sigprocmask(SIG_UNBLOCK, &held, nullptr);
    script::ExitOnStopSignals("writer");
    std::string error;
    const bool ok = script::WriteFileAtomically(
        path,
        [&](std::FILE* file) {
          for (int i = 0; i < 1000; ++i) {
            std::fputs("new contents\n", file);
            if (i == 500) {
              std::fflush(file);
              ::raise(signal_number);
            }
          }
          return true;
        },
        &error, nullptr, temporary);
    ::_exit(ok ? 0 : 1);
  }
  ::close(err_pipe[1]);
  char buffer[256];
  ssize_t got = 0;
  while ((got = ::read(err_pipe[0], buffer, sizeof buffer)) > 0) {
    result.err.append(buffer, static_cast<size_t>(got));
  }
  ::close(err_pipe[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

TEST_F(StoppedWrites, ACatchableSignalRemovesEitherKindOfTemporary) {
  std::string complete;
  for (int i = 0; i < 1000; ++i) complete += "new contents\n";
  for (const Temporary temporary : {Temporary::kUnnamed, Temporary::kNamed}) {
    for (const Stop& stop : kCatchable) {
      for (const bool existed : {false, true}) {
        SCOPED_TRACE(std::string(temporary == Temporary::kNamed ? "named, " : "unnamed, ") +
                     stop.name + (existed ? ", over a file" : ", a new file"));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        if (existed) Write("target", "old\n");
        const Stopped r = WriteAndStop(Path("target"), temporary, stop.signal, false);
        EXPECT_EQ(r.exit_code, 128 + stop.signal);
        EXPECT_EQ(r.err, std::string("writer: stopped by ") + stop.name + "\n");
        EXPECT_EQ(Entries(), existed ? std::set<std::string>{"target"} : std::set<std::string>{});
        EXPECT_EQ(Read("target"), existed ? "old\n" : "") << "the old file, or none";
      }
      // A signal the process was started with ignored (as under nohup) stays ignored.
      SCOPED_TRACE(std::string(stop.name) + " ignored from the start");
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      const Stopped r = WriteAndStop(Path("target"), temporary, stop.signal, true);
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(r.err, "");
      EXPECT_EQ(Read("target"), complete);
      EXPECT_EQ(Entries(), std::set<std::string>{"target"});
    }
  }
}

// The named temporary file, used where the filesystem has no unnamed ones, behaves as the
// unnamed one does: a new file as the umask says, a replaced one with its permission bits, and a
// failed write leaves the target as it was with nothing beside it.
TEST_F(StoppedWrites, ANamedTemporaryReplacesOrLeavesTheTargetAlone) {
  const mode_t umask_now = ::umask(022);
  ::umask(umask_now);
  for (const Temporary temporary : {Temporary::kUnnamed, Temporary::kNamed}) {
    SCOPED_TRACE(temporary == Temporary::kNamed ? "named" : "unnamed");
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("kept", "old\n");
    fs::permissions(Path("kept"), fs::perms(0604));
    auto write_new = [](std::FILE* file) { return std::fputs("new\n", file) >= 0; };
    std::string error;
    for (const char* name : {"kept", "made"}) {
      EXPECT_TRUE(script::WriteFileAtomically(Path(name), write_new, &error, nullptr, temporary))
          << error;
      EXPECT_EQ(Read(name), "new\n");
    }
    struct stat st {};
    ASSERT_EQ(::stat(Path("kept").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    ASSERT_EQ(::stat(Path("made").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666u & ~umask_now);

    auto write_half = [](std::FILE* file) {
      std::fputs("half", file);
      return false;
    };
    EXPECT_FALSE(script::WriteFileAtomically(Path("kept"), write_half, &error, nullptr, temporary));
    EXPECT_EQ(Read("kept"), "new\n");
    EXPECT_EQ(Entries(), (std::set<std::string>{"kept", "made"}));
  }
}

}  // namespace
