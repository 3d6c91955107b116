// Runs the real thermo-script binary (or thermo) in a scratch folder of its own (so that relative
// file names land there), with its standard output and error captured through pipes (or standard
// output sent to a file, or some of the standard descriptors closed), optional limits on the size
// of files it may write and on its memory, a time limit, optionally as another user, and its peak
// resident memory read back.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace script_process {

namespace fs = std::filesystem;

struct RunResult {
  int exit_code = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string out;
  std::string err;
  long peak_rss_kb = 0;
};

struct User {
  uid_t uid;
  gid_t gid;
};

struct RunLimits {
  rlim_t file_bytes = RLIM_INFINITY;     // RLIMIT_FSIZE of the run
  rlim_t address_space = RLIM_INFINITY;  // RLIMIT_AS of the run (as by ulimit -v)
  unsigned timeout_s = 120;              // the run is killed (SIGALRM) after this
  std::optional<User> as_user = {};      // run as this user (and group, with no others) instead
  std::string stdout_file = {};          // standard output appended to this file instead of a pipe
  std::vector<int> closed = {};          // descriptors the run starts without (as by `>&-`)
  std::string binary = {};               // the program to run; thermo-script when empty
  // Called once the run has started, before its output is read (to send it a signal, say).
  std::function<void(pid_t)> started = {};
};

inline constexpr User kNobody{65534, 65534};

// The signals that end thermo-script after removing its temporary files (atomic_file.h).
inline constexpr int kStopSignals[] = {SIGTERM, SIGINT,  SIGHUP,  SIGQUIT, SIGPIPE,
                                       SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

// Sets or clears a folder's append-only attribute (chattr +a): names can be added there but not
// removed or replaced, even by root, so an existing file can only be written in place. Needs root
// and a filesystem that has the attribute; false with the reason otherwise.
inline bool SetAppendOnly(const std::string& folder, bool on, std::string* why) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  int flags = 0;
  bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  if (!done) *why = std::string("cannot make a folder append-only: ") + std::strerror(errno);
  if (fd >= 0) ::close(fd);
  return done;
}

class ScriptProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test) c = c == '/' ? '-' : c;
    dir_ = fs::temp_directory_path() / ("thermo-" + test + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name), std::ios::binary) << text;
  }

  // The names in the scratch folder, to see that nothing was left behind.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename());
    return names;
  }

  // Writes the script to script.txt and runs it with the options given as blank-separated
  // words; standard error is also kept in stderr.txt, for the test's messages.
  RunResult RunWithOptions(const std::string& options, const std::string& script) {
    std::vector<std::string> words;
    std::istringstream in(options);
    for (std::string word; in >> word;) words.push_back(word);
    RunResult result = Run(script, words);
    Write("stderr.txt", result.err);
    return result;
  }

  // Writes the script to script.txt and runs it.
  RunResult Run(const std::string& script, const std::vector<std::string>& options = {},
                RunLimits limits = {}) {
    Write("script.txt", script);
    std::vector<std::string> args = options;
    args.push_back("script.txt");
    return RunArgs(args, limits);
  }

  // thermo-script ARGS..., in the scratch folder.
  RunResult RunArgs(const std::vector<std::string>& args, RunLimits limits = {}) const {
    int out_pipe[2], err_pipe[2];
    RunResult result;
    if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) {
      ADD_FAILURE() << "no pipes";
      return result;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(out_pipe[1], 1);
      ::dup2(err_pipe[1], 2);
      for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) ::close(fd);
      const int null_in = ::open("/dev/null", O_RDONLY);
      ::dup2(null_in, 0);
      if (!limits.stdout_file.empty()) {
        const int log = ::open(limits.stdout_file.c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
        if (log < 0) ::_exit(126);
        ::dup2(log, 1);
      }
      if (limits.as_user && (::setgroups(0, nullptr) != 0 || ::setgid(limits.as_user->gid) != 0 ||
                             ::setuid(limits.as_user->uid) != 0)) {
        ::_exit(125);
      }
      if (::chdir(dir_.c_str()) != 0) ::_exit(126);
      // The run starts with the stop signals as a terminal gives them, even when the tests were
      // started in the background (where SIGINT is ignored) or with signals held.
      sigset_t stop_signals;
      sigemptyset(&stop_signals);
      for (const int s : kStopSignals) {
        ::signal(s, SIG_DFL);
        sigaddset(&stop_signals, s);
      }
      ::sigprocmask(SIG_UNBLOCK, &stop_signals, nullptr);
      const rlimit file_limit{limits.file_bytes, limits.file_bytes};
      ::setrlimit(RLIMIT_FSIZE, &file_limit);
      const rlimit memory_limit{limits.address_space, limits.address_space};
      ::setrlimit(RLIMIT_AS, &memory_limit);
      ::alarm(limits.timeout_s);
      for (const int fd : limits.closed) ::close(fd);
      std::vector<char*> argv;
      std::string binary = limits.binary.empty() ? THERMO_SCRIPT_BINARY : limits.binary;
      argv.push_back(binary.data());
      std::vector<std::string> copies = args;
      for (std::string& arg : copies) argv.push_back(arg.data());
      argv.push_back(nullptr);
      ::execv(binary.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    if (limits.started) limits.started(pid);
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_pipes = 2;
    while (open_pipes > 0 && ::poll(fds, 2, -1) > 0) {
      for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0 || fds[i].revents == 0) continue;
        char buffer[4096];
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        if (got > 0) {
          sinks[i]->append(buffer, static_cast<size_t>(got));
        } else {
          ::close(fds[i].fd);
          fds[i].fd = -1;
          --open_pipes;
        }
      }
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.peak_rss_kb = usage.ru_maxrss;
    return result;
  }

  // A user who is not root for the runs that need one: this process's own user when it is not
  // root, else "nobody" when that user can run the binary; nothing, with the reason, otherwise.
  std::optional<User> OrdinaryUser(std::string* why) const {
    if (::geteuid() != 0) return User{::geteuid(), ::getegid()};
    RunLimits as_nobody;
    as_nobody.as_user = kNobody;
    const RunResult r = RunArgs({"--version"}, as_nobody);
    if (r.exit_code == 0) return kNobody;
    *why = "running as root, and the user nobody cannot run " THERMO_SCRIPT_BINARY " (exit code " +
           std::to_string(r.exit_code) + ")";
    return std::nullopt;
  }

  // Hands the scratch folder and everything in it to `user`.
  void GiveTo(const User& user) const {
    if (::geteuid() != 0) return;
    ASSERT_EQ(::chown(dir_.c_str(), user.uid, user.gid), 0);
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      ASSERT_EQ(::lchown(entry.path().c_str(), user.uid, user.gid), 0) << entry.path();
    }
  }

  fs::path dir_;
};

}  // namespace script_process
