#include "ui/platform/program_exit.h"

#include <cstdio>

namespace platform {

void Halt(int code) { throw ProgramExit{code}; }

void WriteLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace platform
