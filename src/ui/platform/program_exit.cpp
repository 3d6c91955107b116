/*
 * Ends the program by exception or, without exceptions, through a handler, and prints flushed
 * lines.
 */
#include "ui/platform/program_exit.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
HaltHandler g_halt_handler = nullptr;
}  // namespace

void SetHaltHandler(HaltHandler handler) { g_halt_handler = handler; }

void Halt(int code) {
#if defined(__cpp_exceptions)
  throw ProgramExit{code};
#else
  if (g_halt_handler != nullptr) g_halt_handler(code);
  // Reached without a handler or if it returns; Halt itself must not return.
  std::abort();
#endif
}

void WriteLine(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace platform
