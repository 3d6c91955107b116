// Ending the program and writing the few text lines it prints outside graphics mode.
#pragma once

#include <string_view>

namespace platform {

// Ends the program with an exit code by unwinding to where it was started.
[[noreturn]] void Halt(int code);

// One line of text to standard output.
void WriteLine(std::string_view text);

}  // namespace platform
