#include "script/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

namespace script {

namespace {

std::string Reason(int err) { return err != 0 ? std::strerror(err) : "cannot write"; }

constexpr char kLinkRefused[] =
    "it is a symbolic link, and writing through one could replace a file elsewhere";

// --- What the stop signals clean up -------------------------------------------------------------

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The named temporary file of the write in progress, for the signal handler to remove. The
// handler reads them only while `armed` is set, and they change only with the signals held.
volatile sig_atomic_t g_temporary_armed = 0;
int g_temporary_folder = -1;
char g_temporary_name[32];
// "PROGRAM: stopped by SIGTERM\n" and so on, made before any signal can arrive.
char g_stop_lines[3][96];

void OnStopSignal(int signal_number) {
  const int saved = errno;
  if (g_temporary_armed != 0) ::unlinkat(g_temporary_folder, g_temporary_name, 0);
  for (int i = 0; i < 3; ++i) {
    if (kStopSignals[i] != signal_number) continue;
    const ssize_t ignored = ::write(STDERR_FILENO, g_stop_lines[i], std::strlen(g_stop_lines[i]));
    (void)ignored;
  }
  errno = saved;
  ::_exit(128 + signal_number);
}

// Holds the stop signals back for its lifetime; one that arrives meanwhile acts when it ends.
class StopSignalsHeld {
 public:
  StopSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kStopSignals) sigaddset(&set, s);
    ::sigprocmask(SIG_BLOCK, &set, &before_);
  }
  ~StopSignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// Call with the stop signals held.
void ArmTemporary(int folder, const std::string& name) {
  g_temporary_folder = folder;
  std::strncpy(g_temporary_name, name.c_str(), sizeof g_temporary_name - 1);
  g_temporary_armed = 1;
}
void DisarmTemporary() { g_temporary_armed = 0; }

// --- Files relative to the target's folder ------------------------------------------------------

struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  explicit Descriptor(int f) : fd(f) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
};

// A hidden name for a temporary file, short so that a target of the longest legal name still
// has room for its temporary beside it.
std::string TemporaryName() {
  static std::mt19937 random{std::random_device{}()};
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix(8, 'x');
  for (char& c : suffix) c = kLetters[random() % (sizeof(kLetters) - 1)];
  return ".thermo-" + suffix + ".tmp";
}

// Creates a named temporary file in `folder` with the mode a new file gets from the umask, and
// arms the stop signals to remove it. Returns its descriptor, or -1 with errno set.
int CreateNamedTemporary(int folder, std::string* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    *name = TemporaryName();
    StopSignalsHeld held;
    const int fd =
        ::openat(folder, name->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) ArmTemporary(folder, *name);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// An unnamed file in `folder`, or -1 with errno set. A process that is not root can give it a
// name only through /proc, so without /proc it counts as not supported.
int CreateUnnamedTemporary(int folder) {
  if (::geteuid() != 0 && ::access("/proc/self/fd", X_OK) != 0) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

bool NoUnnamedFilesHere(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

// Gives the unnamed file `fd` the name `name` in `folder`; fails with EEXIST if the name is taken.
bool LinkUnnamed(int fd, int folder, const std::string& name) {
  if (::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno != ENOENT && errno != EPERM) return false;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Writes through `write` from the start of `fd`, cuts the file at the end of what was written and
// puts it on disk. False with errno set (0 when `write` failed without saying why).
bool WriteContents(int fd, const std::function<bool(std::FILE*)>& write) {
  if (::lseek(fd, 0, SEEK_SET) != 0) return false;
  const int copy = ::dup(fd);
  if (copy < 0) return false;
  std::FILE* file = ::fdopen(copy, "wb");
  if (file == nullptr) {
    const int err = errno;
    ::close(copy);
    errno = err;
    return false;
  }
  errno = 0;
  bool written = write(file) && std::fflush(file) == 0 && std::ferror(file) == 0;
  int err = errno;
  if (written) {
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(fd, end) != 0 || ::fsync(fd) != 0) {
      written = false;
      err = errno;
    }
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    err = errno;
  }
  errno = err;
  return written;
}

// The part of `path` after its last slash, and the folder before it ("." when there is none).
void SplitPath(const std::string& path, std::string* folder, std::string* name) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    *folder = ".";
    *name = path;
  } else {
    *folder = slash == 0 ? "/" : path.substr(0, slash);
    *name = path.substr(slash + 1);
  }
}

}  // namespace

std::string NotARegularFile(unsigned mode) {
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISFIFO(mode)) return "it is a pipe, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  if (S_ISLNK(mode)) return kLinkRefused;
  return "it is not a regular file";
}

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                         std::string* error, std::string* in_place, Temporary temporary) {
  auto fail = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
  };

  std::string folder_path, name;
  SplitPath(path, &folder_path, &name);
  if (name.empty() || name == "." || name == "..") {
    // The path names a folder ("shots/", "."), or nothing that could be one.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return fail(Reason(errno));
    return fail(NotARegularFile(st.st_mode));
  }
  // Only the folder is looked up by name; from here on everything is relative to it. A folder
  // that may be searched but not listed can still be opened as a path.
  Descriptor folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd < 0 && errno == EACCES) {
    folder.fd = ::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (folder.fd < 0) return fail(Reason(errno));

  // What stands at the name now: nothing, or a regular file that is opened (never through a
  // link) to see that the caller may write it, and to be written in place if it comes to that.
  Descriptor existing;
  mode_t mode = 0;
  struct stat st {};
  if (::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return fail(Reason(errno));
  } else {
    if (!S_ISREG(st.st_mode)) return fail(NotARegularFile(st.st_mode));
    existing.fd = ::openat(folder.fd, name.c_str(),
                           O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (existing.fd < 0) return fail(errno == ELOOP ? kLinkRefused : Reason(errno));
    if (::fstat(existing.fd, &st) != 0) return fail(Reason(errno));
    if (!S_ISREG(st.st_mode)) return fail(NotARegularFile(st.st_mode));
    mode = st.st_mode & 07777;
  }

  // Where the folder does not allow the replacing, an existing file is written in place, with
  // the stop signals held so that they cannot leave it half written.
  auto write_in_place = [&](int refused) {
    if (existing.fd < 0 || (refused != EACCES && refused != EPERM)) return fail(Reason(refused));
    if (in_place != nullptr) *in_place = Reason(refused);
    StopSignalsHeld held;
    if (!WriteContents(existing.fd, write)) return fail(Reason(errno));
    return true;
  };

  std::string temp_name;  // empty while the temporary file has no name
  Descriptor temp;
  if (temporary == Temporary::kUnnamed) {
    temp.fd = CreateUnnamedTemporary(folder.fd);
    if (temp.fd < 0 && !NoUnnamedFilesHere(errno)) return write_in_place(errno);
  }
  if (temp.fd < 0) {
    temp.fd = CreateNamedTemporary(folder.fd, &temp_name);
    if (temp.fd < 0) return write_in_place(errno);
  }
  auto discard = [&](int err, std::string why = {}) {
    if (!temp_name.empty()) {
      StopSignalsHeld held;
      ::unlinkat(folder.fd, temp_name.c_str(), 0);
      DisarmTemporary();
    }
    return fail(why.empty() ? Reason(err) : why);
  };

  if (existing.fd >= 0 && ::fchmod(temp.fd, mode) != 0) return discard(errno);
  if (!WriteContents(temp.fd, write)) return discard(errno);

  {
    StopSignalsHeld held;
    // A new target is the unnamed file itself given the name: the name then holds the complete
    // file or nothing, and there is no moment with a second name to clean up.
    if (temp_name.empty() && existing.fd < 0) {
      if (LinkUnnamed(temp.fd, folder.fd, name)) {
        ::fsync(folder.fd);
        return true;
      }
      // Something took the name while the file was written: replace it as an existing file.
      if (errno != EEXIST) return fail(Reason(errno));
    }
    if (temp_name.empty()) {
      for (int attempt = 0; attempt < 100; ++attempt) {
        temp_name = TemporaryName();
        if (LinkUnnamed(temp.fd, folder.fd, temp_name)) break;
        const int err = errno;
        temp_name.clear();
        if (err != EEXIST) return fail(Reason(err));
      }
      if (temp_name.empty()) return fail(Reason(EEXIST));
      ArmTemporary(folder.fd, temp_name);
    }
    // The name may have changed while the file was written: a rename would replace a link
    // itself, not what it names, but a link or a folder put there is left alone all the same.
    if (::fstatat(folder.fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
      return discard(0, NotARegularFile(st.st_mode));
    }
    if (::renameat(folder.fd, temp_name.c_str(), folder.fd, name.c_str()) != 0) {
      const int err = errno;
      discard(err);
      return write_in_place(err);
    }
    DisarmTemporary();
  }
  ::fsync(folder.fd);
  return true;
}

void ExitOnStopSignals(const char* program) {
  for (int i = 0; i < 3; ++i) {
    const char* name = kStopSignals[i] == SIGTERM  ? "SIGTERM"
                       : kStopSignals[i] == SIGINT ? "SIGINT"
                                                   : "SIGHUP";
    std::snprintf(g_stop_lines[i], sizeof g_stop_lines[i], "%s: stopped by %s\n", program, name);
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (const int s : kStopSignals) sigaddset(&action.sa_mask, s);
  for (const int s : kStopSignals) {
    struct sigaction before {};
    // A signal the process was started with ignored (nohup, a background job) stays ignored.
    if (::sigaction(s, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(s, &action, nullptr);
  }
}

}  // namespace script
