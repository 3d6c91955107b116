// What both programs (thermo and thermo-script) do first, before their own work: make sure that
// descriptors 0, 1 and 2 are open, and answer --version and --help in a way that fails when the
// answer cannot be written.
#pragma once

#include <string>

namespace shell {

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that the program was started
// without (as by `>&-`), so that no file opened later takes that number and receives what is
// meant for standard output or error (a message, the line of a stop signal). Returns which ones
// were closed: bit N for descriptor N.
unsigned OpenClosedStandardDescriptors();

// Writes `text` to standard output, for --version and --help. Returns 0 when all of it was
// written, else 1 after saying on standard error why ("PROGRAM: cannot write to standard output:
// No space left on device"); standard output that was closed at the start counts as one that
// cannot be written.
int AnswerOnStandardOutput(const char* program, const std::string& text, bool stdout_was_closed);

}  // namespace shell
