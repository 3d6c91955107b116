/*
 * Repairs missing standard descriptors at start-up and reports whether an answer really reached
 * standard output. The mask returned by the first function supplies the second one's
 * stdout_was_closed: bit 1, value 2.
 */
#include "shell/program_start.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace shell {

unsigned OpenClosedStandardDescriptors() {
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one, since every one below it is open by now.
    const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) ::close(opened);
    closed |= 1u << fd;
  }
  return closed;
}

int AnswerOnStandardOutput(const char* program, const std::string& text, bool stdout_was_closed) {
  errno = 0;
  // A closed descriptor 1 now leads to /dev/null, where writing would seem to succeed, so the flag
  // is tested first. The flush brings out errors that buffering would hide, such as a full disk.
  const bool written = !stdout_was_closed &&
                       std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                       std::fflush(stdout) == 0;
  if (written) return 0;
  const char* reason = stdout_was_closed ? "it was closed"
                       : errno != 0      ? std::strerror(errno)
                                         : "cannot write";
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, reason);
  return 1;
}

}  // namespace shell
