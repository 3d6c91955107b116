// Text from outside the program (script lines, file names, command-line words) as a message
// echoes it: every byte that is not printable ASCII written as \xNN, so that the message reads
// whole and cannot upset the terminal. Used by thermo-script's messages and by both programs'
// command lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Between single quotes, every byte that is not printable ASCII (a NUL, an escape sequence, half
// of a UTF-8 character) written as \xNN, and cut after `max_bytes` bytes, saying how long it was.
inline constexpr std::size_t kEchoedWordBytes = 40;
inline constexpr std::size_t kEchoedPathBytes = 240;
std::string Quoted(std::string_view text, std::size_t max_bytes = kEchoedWordBytes);
// The same escaping without quotes or cut, for reasons that come from libraries.
std::string Printable(std::string_view text);

}  // namespace platform
