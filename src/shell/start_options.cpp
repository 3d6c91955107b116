/*
 * Turns the --open and --mass options into a StartOptions record, and later puts that record into
 * force. Parsing changes nothing outside the caller's objects, so a refused command line leaves
 * the program's state alone; only ApplyStartOptions writes to the open path and the starting mass.
 */
#include "shell/start_options.h"

#include <string_view>

#include "maxwell/experiment.h"
#include "shell/open_path.h"

namespace shell {

namespace {

// A value as a refusal echoes it: bytes that are not printable ASCII become '?', so that the
// message cannot upset the terminal.
std::string Echoed(std::string_view text) {
  std::string echoed(text.substr(0, 40));
  for (char& c : echoed) {
    // The cast matters where char is signed: bytes from 128 up would otherwise compare as
    // negative.
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  }
  return "'" + echoed + (text.size() > 40 ? "...'" : "'");
}

}  // namespace

int16_t ParseHeavyMass(const std::string& text) {
  // Limiting the text to three digits also means stoi cannot throw: "1000" is refused here, while
  // "007" passes and gives 7.
  if (text.empty() || text.size() > 3 ||
      text.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  const int mass = std::stoi(text);
  if (mass < maxwell::kLightestHeavyMass || mass > maxwell::kHeaviestHeavyMass) return 0;
  return static_cast<int16_t>(mass);
}

OptionTaken TakeStartOption(int argc, const char* const* argv, int* i, StartOptions* options,
                            std::string* error) {
  const std::string_view arg = argv[*i];
  if (arg != "--open" && arg != "--mass") return OptionTaken::kNotOurs;
  if (*i + 1 >= argc) {
    *error = arg == "--open" ? "--open needs a path of line numbers, such as 5.4.2"
                             : "--mass needs the heavy mass, a whole number 1 to 200";
    return OptionTaken::kBad;
  }
  // Steps *i onto the value, so the caller's own ++i moves on to the next option.
  const std::string value = argv[++*i];
  if (arg == "--open") {
    std::string reason;
    if (!ParseOpenPath(value, &options->open_lines, &reason)) {
      *error = "cannot open " + Echoed(value) + ": " + reason;
      return OptionTaken::kBad;
    }
    return OptionTaken::kTaken;
  }
  options->mass = ParseHeavyMass(value);
  if (options->mass == 0) {
    *error = "--mass must be a whole number 1 to 200, not " + Echoed(value);
    return OptionTaken::kBad;
  }
  return OptionTaken::kTaken;
}

void ApplyStartOptions(const StartOptions& options) {
  SetOpenPath(options.open_lines);
  // 0 means that no mass was given, and EntryHeavyMass keeps its value.
  if (options.mass != 0) maxwell::EntryHeavyMass = options.mass;
}

}  // namespace shell
