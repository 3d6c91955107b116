/*
 * Escapes bytes one at a time, whatever the locale or encoding, and builds quoted, shortened
 * echoes on top of that.
 */
#include "ui/platform/printable_text.h"

namespace platform {

std::string Printable(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string printable;
  printable.reserve(s.size());
  for (const char c : s) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      printable += c;
    } else {
      printable += "\\x";
      // High four bits first: byte 27 becomes \x1b.
      printable += kHex[byte >> 4];
      printable += kHex[byte & 15];
    }
  }
  return printable;
}

std::string Quoted(std::string_view s, std::size_t max_bytes) {
  // The cut counts bytes before escaping, so 40 may become 160 characters.
  std::string quoted = "'" + Printable(s.substr(0, max_bytes)) + "'";
  if (s.size() > max_bytes) quoted += "... (" + std::to_string(s.size()) + " bytes)";
  return quoted;
}

}  // namespace platform
