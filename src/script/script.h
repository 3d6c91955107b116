// The thermo-script language: one command a line, blank lines and lines starting with '#'
// ignored; a UTF-8 byte order mark at the start of the text is skipped, and every number is
// written in decimal digits without a sign. Parsing checks every line before anything runs; a
// bad line is reported as "line N: reason".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/printable_text.h"
#include "ui/platform/time_of_day.h"

namespace script {

struct ScriptCommand {
  enum class Kind {
    kKey,
    kMouse,
    kClick,
    kWait,
    kTime,
    kHeap,
    kSnap,
    kTones,
    kTexts,
    kPace,
    kHold,
    kSpeech,
    kData
  };
  Kind kind = Kind::kKey;
  int line = 0;
  std::vector<int> codes;         // kKey, kHold: the bytes of one key (two for an extended key)
  int x = 0, y = 0, buttons = 0;  // kMouse, kClick
  int64_t polls = 1;              // kWait
  platform::TimeOfDay time;       // kTime
  std::size_t bytes = 0;          // kHeap
  std::string path;               // kSnap, kTones, kTexts, kData, kSpeech
  int64_t ms = 0;                 // kPace: time between keys (0: the default); kHold: how long
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::string error;  // empty when the whole script is good
  bool ok() const { return error.empty(); }
};

ParsedScript ParseScript(std::string_view text);

// The largest script file thermo-script reads. Parsing holds about 150 bytes per key of a `type`
// line, so the biggest script stays well under 100 MB.
inline constexpr std::size_t kMaxScriptBytes = 512 * 1024;

// Reads a script file, which must be a regular file of at most kMaxScriptBytes (a directory, a
// device such as /dev/zero or a pipe is refused without reading it). False with a one-line reason
// that names the file otherwise.
bool ReadScriptFile(const std::string& path, std::string* text, std::string* error);

// Text as a message echoes it, quoted and cut (see printable_text.h).
using platform::kEchoedPathBytes;
using platform::kEchoedWordBytes;
using platform::Printable;
using platform::Quoted;

// The bytes of a key name ("a", "Enter", "F1", "Ctrl+S", ...); empty when the name is unknown.
std::vector<int> KeyCodesFromName(std::string_view name);

}  // namespace script
