// Ending the program and writing the few text lines it prints outside graphics mode.
#pragma once

#include <string_view>

namespace platform {

// Thrown to end the program with an exit code: by the program's own exit (Halt) and by a device
// whose window was closed or whose script ran out. Caught once, where the program was started.
struct ProgramExit {
  int code = 0;
};

// Ends the program with an exit code by unwinding to where it was started. A build without
// exceptions (the web page: they would make it a third larger) cannot unwind; there Halt hands
// the code to the handler set here, which must not return.
[[noreturn]] void Halt(int code);
using HaltHandler = void (*)(int code);
void SetHaltHandler(HaltHandler handler);

// One line of text to standard output.
void WriteLine(std::string_view text);

}  // namespace platform
