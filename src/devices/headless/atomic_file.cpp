#include "devices/headless/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

namespace headless {

namespace {

std::string Reason(int err) { return err != 0 ? std::strerror(err) : "cannot write"; }

struct Target {
  std::string path;  // the file that is replaced (a link's destination)
  bool exists = false;
  mode_t mode = 0;  // its permission bits when it exists
};

// Where a write to `path` lands, or false with the reason it may not.
bool ResolveTarget(const std::string& path, Target* target, std::string* error) {
  target->path = path;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    *error = Reason(errno);
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
      *error = errno == ENOENT ? "it is a symbolic link to nothing" : Reason(errno);
      return false;
    }
    target->path = real;
    std::free(real);
    if (::stat(target->path.c_str(), &st) != 0) {
      *error = Reason(errno);
      return false;
    }
  }
  if (!S_ISREG(st.st_mode)) {
    *error = NotARegularFile(st.st_mode);
    return false;
  }
  if (::access(target->path.c_str(), W_OK) != 0) {
    *error = Reason(errno);
    return false;
  }
  target->exists = true;
  target->mode = st.st_mode & 07777;
  return true;
}

// Creates a new file beside `target` (same folder, a hidden name derived from the target's), with
// the mode a new file gets from the umask. Returns its descriptor, or -1 with errno set.
int CreateTemporary(const std::string& target, std::string* temp_path) {
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::random_device seed;
  std::mt19937 random(seed());
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string suffix(8, 'x');
    for (char& c : suffix) c = kLetters[random() % (sizeof(kLetters) - 1)];
    *temp_path = folder + "." + name + "." + suffix + ".tmp";
    const int fd =
        ::open(temp_path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

std::string NotARegularFile(unsigned mode) {
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISFIFO(mode)) return "it is a pipe, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

bool WriteFileAtomically(const std::string& path, const std::function<bool(std::FILE*)>& write,
                         std::string* error) {
  std::string reason;
  auto fail = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
  };

  Target target;
  if (!ResolveTarget(path, &target, &reason)) return fail(reason);

  std::string temp_path;
  const int fd = CreateTemporary(target.path, &temp_path);
  if (fd < 0) return fail(Reason(errno));
  auto discard = [&](int err, std::string why = {}) {
    ::unlink(temp_path.c_str());
    return fail(why.empty() ? Reason(err) : why);
  };
  if (target.exists && ::fchmod(fd, target.mode) != 0) {
    const int err = errno;
    ::close(fd);
    return discard(err);
  }
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int err = errno;
    ::close(fd);
    return discard(err);
  }
  errno = 0;
  bool written = write(file) && std::fflush(file) == 0 && std::ferror(file) == 0;
  int err = errno;
  if (written && ::fsync(fd) != 0) {
    written = false;
    err = errno;
  }
  if (std::fclose(file) != 0 && written) {
    written = false;
    err = errno;
  }
  if (!written) return discard(err);

  // The target may have changed while the file was written: look once more before replacing it.
  struct stat st {};
  if (::lstat(target.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    return discard(0, NotARegularFile(st.st_mode));
  }
  if (::rename(temp_path.c_str(), target.path.c_str()) != 0) return discard(errno);
  return true;
}

}  // namespace headless
