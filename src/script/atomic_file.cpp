#include "script/atomic_file.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace script {

namespace {

std::string Reason(int err) { return err != 0 ? std::strerror(err) : "cannot write"; }

constexpr char kLinkRefused[] =
    "it is a symbolic link, and writing through one could replace a file elsewhere";

// --- What the stop signals clean up -------------------------------------------------------------

// Every signal whose default action ends the process and that is sent to stop it rather than
// raised by a fault: from a terminal (Ctrl+C, Ctrl+\, a hang-up), from kill, from a reader that
// went away (SIGPIPE) and from the CPU time and file size limits.
struct StopSignal {
  int number;
  const char* name;
};
constexpr StopSignal kStopSignals[] = {
    {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"},   {SIGHUP, "SIGHUP"},   {SIGQUIT, "SIGQUIT"},
    {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"}, {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"},
    {SIGXCPU, "SIGXCPU"}, {SIGXFSZ, "SIGXFSZ"},
};
constexpr int kStopSignalCount = sizeof kStopSignals / sizeof kStopSignals[0];

// The named temporary file of the write in progress, for the signal handler to remove. The
// handler reads them only while `armed` is set, and they change only with the signals held.
volatile sig_atomic_t g_temporary_armed = 0;
int g_temporary_folder = -1;
char g_temporary_name[32];
// "PROGRAM: stopped by SIGTERM\n" and so on, made before any signal can arrive.
char g_stop_lines[kStopSignalCount][96];

void OnStopSignal(int signal_number) {
  const int saved = errno;
  if (g_temporary_armed != 0) ::unlinkat(g_temporary_folder, g_temporary_name, 0);
  for (int i = 0; i < kStopSignalCount; ++i) {
    if (kStopSignals[i].number != signal_number) continue;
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
    for (const StopSignal& s : kStopSignals) sigaddset(&set, s.number);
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

// --- The steps of a write -----------------------------------------------------------------------

bool Refuse(std::string* why, std::string reason) {
  *why = std::move(reason);
  return false;
}

// Where a write goes: the folder that the path names, opened once so that everything after is
// relative to it (no change of the name meanwhile sends the file elsewhere), the name in that
// folder, and the regular file that stands at the name now.
struct Target {
  Descriptor folder;
  std::string name;
  Descriptor existing;  // opened for writing, never through a link; -1 when nothing is there
  // The permission bits its replacement keeps: the existing file's read, write and execute bits
  // where it belongs to the user running the script; otherwise none are kept, and the new file
  // gets the mode of any new one. Someone else's file (planted in a shared folder, say) must not
  // choose who may read, change or run the caller's output.
  bool keep_mode = false;
  mode_t mode = 0;
};
// Opens the folder of `path`, the only part looked up by name. A path that names a folder
// ("shots/", ".") or nothing that could be one is refused.
bool OpenFolder(const std::string& path, Target* target, std::string* why) {
  std::string folder_path;
  SplitPath(path, &folder_path, &target->name);
  const std::string& name = target->name;
  if (name.empty() || name == "." || name == "..") {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Refuse(why, Reason(errno));
    return Refuse(why, NotARegularFile(st.st_mode));
  }
  // A folder that may be searched but not listed can still be opened as a path.
  target->folder.fd = ::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (target->folder.fd < 0 && errno == EACCES) {
    target->folder.fd = ::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (target->folder.fd < 0) return Refuse(why, Reason(errno));
  return true;
}

// What stands at the name now: nothing, or a regular file that is opened (never through a link)
// to see that the caller may write it, and to be written in place if it comes to that.
bool OpenExisting(Target* target, std::string* why) {
  struct stat st {};
  if (::fstatat(target->folder.fd, target->name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return true;  // the file is new
    return Refuse(why, Reason(errno));
  }
  if (!S_ISREG(st.st_mode)) return Refuse(why, NotARegularFile(st.st_mode));
  target->existing.fd = ::openat(target->folder.fd, target->name.c_str(),
                                 O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (target->existing.fd < 0) return Refuse(why, errno == ELOOP ? kLinkRefused : Reason(errno));
  if (::fstat(target->existing.fd, &st) != 0) return Refuse(why, Reason(errno));
  if (!S_ISREG(st.st_mode)) return Refuse(why, NotARegularFile(st.st_mode));
  // Never the set-user-ID, set-group-ID or sticky bits: a copy of them on the caller's file
  // would hand out the caller's rights.
  target->keep_mode = st.st_uid == ::geteuid();
  target->mode = st.st_mode & 0777;
  return true;
}

// The whole of what `write` writes, in memory. False with errno set (0 when `write` failed
// without saying why).
bool WriteToMemory(const std::function<bool(std::FILE*)>& write, std::string* contents) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* file = ::open_memstream(&buffer, &size);
  if (file == nullptr) return false;
  errno = 0;
  const bool written = write(file) && std::fflush(file) == 0 && std::ferror(file) == 0;
  const int err = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) contents->assign(buffer, size);
  std::free(buffer);
  errno = written && !closed ? ENOMEM : err;
  return written && closed;
}

// Room for `size` bytes from the start of the file `fd`, its contents and size left as they are:
// false with errno set where the disk, a quota or the file size limit has no room, so that the
// file is not touched. A filesystem that cannot reserve room counts as having it.
bool ReserveRoom(int fd, off_t size) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur) {
    errno = EFBIG;
    return false;
  }
  if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return true;
  return errno == EOPNOTSUPP || errno == ENOSYS;
}

// Overwrites the file `fd` with `contents` from its start, cuts it there and puts it on disk.
// Returns how many bytes of `contents` were written, all of them on success; errno is set when
// fewer were.
std::size_t Overwrite(int fd, const std::string& contents, bool* on_disk) {
  std::size_t done = 0;
  *on_disk = false;
  while (done < contents.size()) {
    const ssize_t n =
        ::pwrite(fd, contents.data() + done, contents.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return done;
    }
    done += static_cast<std::size_t>(n);
  }
  *on_disk = ::ftruncate(fd, static_cast<off_t>(done)) == 0 && ::fsync(fd) == 0;
  return done;
}

// Where the folder refused to let the file be replaced (`refused` is EACCES or EPERM), an
// existing file is written in place instead. The new contents are made in memory first and room
// is reserved for them, so that a write that cannot be finished (a full disk, a size limit, a
// failing writer) mostly fails before the file is touched; the writing itself happens with the
// stop signals held, so that they cannot leave it half written. A file with other names (hard
// links) is refused: writing it in place would change it under those names too.
bool WriteInPlace(const Target& target, int refused, const std::function<bool(std::FILE*)>& write,
                  std::string* in_place, std::string* why) {
  if (target.existing.fd < 0 || (refused != EACCES && refused != EPERM)) {
    return Refuse(why, Reason(refused));
  }
  const std::string kept = "; written in place, it keeps its old contents";
  std::string contents;
  if (!WriteToMemory(write, &contents)) return Refuse(why, Reason(errno) + kept);
  const int fd = target.existing.fd;
  StopSignalsHeld held;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Refuse(why, Reason(errno));
  if (st.st_nlink > 1) {
    return Refuse(why, "it has " + std::to_string(st.st_nlink) +
                           " hard links, and writing it in place would change it under its other "
                           "names too");
  }
  if (!ReserveRoom(fd, static_cast<off_t>(contents.size()))) {
    return Refuse(why, Reason(errno) + kept);
  }
  if (in_place != nullptr) *in_place = Reason(refused);
  // What another user's set-ID file would keep when written by root, which the kernel does not
  // clear for it; a file the caller may not change the mode of has them cleared by the write.
  if ((st.st_mode & (S_ISUID | S_ISGID)) != 0) {
    ::fchmod(fd, st.st_mode & 0777 & ~static_cast<mode_t>(S_ISUID | S_ISGID));
  }
  bool on_disk = false;
  const std::size_t written = Overwrite(fd, contents, &on_disk);
  if (written == contents.size() && on_disk) return true;
  const int err = errno;
  if (written == contents.size()) {
    return Refuse(why, Reason(err) +
                           "; written in place, it holds the new contents, which may "
                           "not all be on disk");
  }
  std::string holds = "; written in place, it is left holding the first " +
                      std::to_string(written) + " of the new contents' " +
                      std::to_string(contents.size()) + " bytes";
  if (static_cast<off_t>(written) < st.st_size) holds += ", then the rest of its old contents";
  return Refuse(why, Reason(err) + holds);
}

// The file the bytes go to first, in the target's folder; `name` is empty while it has none.
struct TemporaryFile {
  Descriptor file;
  std::string name;
};

// An unnamed temporary file where one is asked for and the filesystem has them, else a named
// one. False with errno set.
bool CreateTemporary(int folder, Temporary kind, TemporaryFile* temp) {
  if (kind == Temporary::kUnnamed) {
    temp->file.fd = CreateUnnamedTemporary(folder);
    if (temp->file.fd >= 0) return true;
    if (!NoUnnamedFilesHere(errno)) return false;
  }
  temp->file.fd = CreateNamedTemporary(folder, &temp->name);
  return temp->file.fd >= 0;
}

// Writes the complete new file, with the permission bits of the one it replaces where they are
// kept (see Target), and puts it on disk. False with errno set.
bool FillTemporary(const Target& target, const TemporaryFile& temp,
                   const std::function<bool(std::FILE*)>& write) {
  if (target.existing.fd >= 0 && target.keep_mode && ::fchmod(temp.file.fd, target.mode) != 0) {
    return false;
  }
  return WriteContents(temp.file.fd, write);
}

// Removes a named temporary file; an unnamed one goes with its descriptor.
void DiscardTemporary(int folder, const TemporaryFile& temp) {
  if (temp.name.empty()) return;
  StopSignalsHeld held;
  ::unlinkat(folder, temp.name.c_str(), 0);
  DisarmTemporary();
}

// Gives the unnamed temporary file a hidden name beside the target, for the rename, and arms the
// stop signals to remove it. Call with the stop signals held.
bool NameTemporary(int folder, TemporaryFile* temp, std::string* why) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp->name = TemporaryName();
    if (LinkUnnamed(temp->file.fd, folder, temp->name)) {
      ArmTemporary(folder, temp->name);
      return true;
    }
    const int err = errno;
    temp->name.clear();
    if (err != EEXIST) return Refuse(why, Reason(err));
  }
  return Refuse(why, Reason(EEXIST));
}

// Puts the complete temporary file in the target's place, with the stop signals held so that
// they find the old file or the new one there, never neither.
bool PutInPlace(const Target& target, TemporaryFile* temp,
                const std::function<bool(std::FILE*)>& write, std::string* in_place,
                std::string* why) {
  const int folder = target.folder.fd;
  int refused = 0;  // why the rename failed: the file is then written in place, signals free
  {
    StopSignalsHeld held;
    // A new target is the unnamed file itself given the name: the name then holds the complete
    // file or nothing, and there is no moment with a second name to clean up.
    if (temp->name.empty() && target.existing.fd < 0) {
      if (LinkUnnamed(temp->file.fd, folder, target.name)) {
        ::fsync(folder);
        return true;
      }
      // Something took the name while the file was written: replace it as an existing file.
      if (errno != EEXIST) return Refuse(why, Reason(errno));
    }
    if (temp->name.empty() && !NameTemporary(folder, temp, why)) return false;
    // The name may have changed while the file was written: a rename would replace a link
    // itself, not what it names, but a link or a folder put there is left alone all the same.
    struct stat st {};
    if (::fstatat(folder, target.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(st.st_mode)) {
      DiscardTemporary(folder, *temp);
      return Refuse(why, NotARegularFile(st.st_mode));
    }
    if (::renameat(folder, temp->name.c_str(), folder, target.name.c_str()) != 0) {
      refused = errno;
      DiscardTemporary(folder, *temp);
    } else {
      DisarmTemporary();
    }
  }
  // Writing in place makes the new contents first, which the stop signals need not wait for.
  if (refused != 0) return WriteInPlace(target, refused, write, in_place, why);
  ::fsync(folder);
  return true;
}

// A folder whose names can be added but never removed or replaced (chattr +a, +i): there a
// complete temporary file could neither take an existing target's place nor be removed again.
bool FolderKeepsItsNames(int folder) {
  int flags = 0;
  return ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 &&
         (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

// The bytes go to a temporary file, which takes the target's place once it is complete; where
// the folder allows no new file, or no replacing, an existing target is written in place.
bool WriteThroughTemporary(const Target& target, const std::function<bool(std::FILE*)>& write,
                           std::string* in_place, Temporary kind, std::string* why) {
  if (target.existing.fd >= 0 && FolderKeepsItsNames(target.folder.fd)) {
    return WriteInPlace(target, EPERM, write, in_place, why);
  }
  TemporaryFile temp;
  if (!CreateTemporary(target.folder.fd, kind, &temp)) {
    return WriteInPlace(target, errno, write, in_place, why);
  }
  if (!FillTemporary(target, temp, write)) {
    const int err = errno;
    DiscardTemporary(target.folder.fd, temp);
    return Refuse(why, Reason(err));
  }
  return PutInPlace(target, &temp, write, in_place, why);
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
  std::string why;  // empty unless a step refused or failed
  Target target;
  const bool written = OpenFolder(path, &target, &why) && OpenExisting(&target, &why) &&
                       WriteThroughTemporary(target, write, in_place, temporary, &why);
  if (error != nullptr && !why.empty()) *error = std::move(why);
  return written;
}

void ExitOnStopSignals(const char* program) {
  for (int i = 0; i < kStopSignalCount; ++i) {
    std::snprintf(g_stop_lines[i], sizeof g_stop_lines[i], "%s: stopped by %s\n", program,
                  kStopSignals[i].name);
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  for (const StopSignal& s : kStopSignals) sigaddset(&action.sa_mask, s.number);
  for (const StopSignal& s : kStopSignals) {
    struct sigaction before {};
    // A signal the process was started with ignored (nohup, a background job) stays ignored.
    if (::sigaction(s.number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(s.number, &action, nullptr);
  }
}

}  // namespace script
