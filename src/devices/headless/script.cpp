/*
 * Turns the text of a script into a flat list of checked commands; nothing here carries them out.
 * ReadScriptFile brings in the text within a size limit, and ParseScript walks it line by line,
 * letting the first word choose the branch that checks the arguments and appends commands. The
 * first bad line ends the parse: the commands gathered so far are dropped and an error with the
 * line number is returned. Text from the script or a path is passed through Quoted before it
 * enters a message.
 */
#include "devices/headless/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

#include "devices/headless/atomic_file.h"

namespace headless {

namespace {

using Kind = ScriptCommand::Kind;
namespace keys = platform::keys;

// A minute between typed keys and ten minutes of holding one are more than any script needs.
constexpr int64_t kLongestPaceMs = 60'000;
constexpr int64_t kLongestHoldMs = 600'000;

// For an extended key, code is the second byte, sent after kExtended; for the others it is the
// only byte.
struct NamedKey {
  std::string_view name;
  bool extended;
  int code;
};

// Names match in any letter case. F1 to F10 and Ctrl with a letter are worked out in
// KeyCodesFromName instead of being listed.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", false, keys::kEnter},  {"Esc", false, keys::kEscape},
    {"Space", false, keys::kSpace},  {"Tab", false, keys::kTab},
    {"Backspace", false, keys::kBackspace},
    {"Up", true, keys::kUp},         {"Down", true, keys::kDown},
    {"Left", true, keys::kLeft},     {"Right", true, keys::kRight},
    {"PgUp", true, keys::kPgUp},     {"PgDn", true, keys::kPgDn},
    {"Home", true, keys::kHome},     {"End", true, keys::kEnd},
    {"Ins", true, keys::kIns},       {"Del", true, keys::kDel},
};

// The sizes are compared first because std::equal would otherwise read past the end of a shorter
// b. The casts matter too: tolower is undefined for a negative char.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The words are views into s, so they last only as long as its text. Runs of blanks never produce
// an empty word.
std::vector<std::string_view> SplitWords(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// Every number of the language is a count or a size, none below zero, and is written the same
// way in every command: decimal digits only, no sign (so "-0" and "+1" are refused like "-1").
std::optional<int64_t> ParseInteger(std::string_view word, int64_t min, int64_t max) {
  // from_chars accepts a minus sign by itself, so the digits are checked beforehand. Leading zeros
  // pass: "007" is 7.
  if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      })) {
    return std::nullopt;
  }
  int64_t value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // A number too large for 64 bits sets ec and is refused instead of wrapping round.
  if (ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

std::optional<platform::TimeOfDay> ParseTime(std::string_view word) {
  // HH:MM:SS.CC, each field exactly two digits.
  if (word.size() != 11 || word[2] != ':' || word[5] != ':' || word[8] != '.') return std::nullopt;
  int fields[4];
  const size_t starts[4] = {0, 3, 6, 9};
  for (int i = 0; i < 4; ++i) {
    const char a = word[starts[i]], b = word[starts[i] + 1];
    if (!std::isdigit(static_cast<unsigned char>(a)) ||
        !std::isdigit(static_cast<unsigned char>(b))) {
      return std::nullopt;
    }
    fields[i] = (a - '0') * 10 + (b - '0');
  }
  // The hundredths need no check, since two digits cannot exceed 99.
  if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
  return platform::TimeOfDay{fields[0], fields[1], fields[2], fields[3]};
}

// A file name may hold any byte but these: a NUL would cut it short at the system call, and the
// rest would reach terminals and file listings.
bool HasControlCharacter(std::string_view s) {
  // Bytes of 128 and above pass, so names in UTF-8 are accepted.
  return std::any_of(s.begin(), s.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
  });
}

}  // namespace

// Each byte outside printable ASCII becomes four characters: a tab turns into \x09, the high half
// of the byte giving the first digit and the low half the second.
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
      printable += kHex[byte >> 4];
      printable += kHex[byte & 15];
    }
  }
  return printable;
}

// The limit counts bytes before escaping, so the result can be about four times as long. A text of
// 300 bytes with a limit of 200 shows its first 200, then "... (300 bytes)".
std::string Quoted(std::string_view s, std::size_t max_bytes) {
  std::string quoted = "'" + Printable(s.substr(0, max_bytes)) + "'";
  if (s.size() > max_bytes) quoted += "... (" + std::to_string(s.size()) + " bytes)";
  return quoted;
}

// On false, text may hold padding or part of a file, so look at the result before using it.
bool ReadScriptFile(const std::string& path, std::string* text, std::string* error) {
  const std::string name = Quoted(path, kEchoedPathBytes);
  auto fail = [&](const std::string& reason) {
    *error = "cannot read " + name + ": " + reason;
    return false;
  };
  // Not blocking, so that a pipe with no writer is refused instead of waited for.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  // Closes the descriptor on every way out below, the failures included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asking about the open descriptor, not the path, makes the checks apply to the very file that
  // is read.
  if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail(NotARegularFile(st.st_mode));
  const std::string too_big =
      "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes, the most a script may hold";
  if (static_cast<uint64_t>(st.st_size) > kMaxScriptBytes) return fail(too_big);
  // Read one byte past the limit, in case the file grew since fstat.
  text->assign(kMaxScriptBytes + 1, '\0');
  size_t size = 0;
  // A read may return less than was asked for, so the pieces are added up until the end of the
  // file or a full buffer. A read interrupted by a signal is simply tried again.
  while (size < text->size()) {
    const ssize_t got = ::read(fd, text->data() + size, text->size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(std::strerror(errno));
    if (got == 0) break;
    size += static_cast<size_t>(got);
  }
  // The extra byte was filled, so the file holds more than the limit whatever fstat said.
  if (size > kMaxScriptBytes) return fail(too_big);
  text->resize(size);
  return true;
}

// Gives one byte for a plain key, two for an extended one and none for an unknown name. The name
// must not be empty, as name[0] is read without a check; SplitWords ensures that for script words.
// Single characters keep their case: "a" is 97 and "A" is 65.
std::vector<int> KeyCodesFromName(std::string_view name) {
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    if (c > 32 && c < 127) return {c};
    return {};
  }
  for (const NamedKey& key : kNamedKeys) {
    if (EqualsIgnoringCase(name, key.name)) {
      if (key.extended) return {keys::kExtended, key.code};
      return {key.code};
    }
  }
  if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
    if (auto n = ParseInteger(name.substr(1), 1, 10)) {
      // The function keys have consecutive codes, so F10 is kF1 + 9.
      return {keys::kExtended, keys::kF1 + static_cast<int>(*n) - 1};
    }
  }
  if (name.size() == 6 && EqualsIgnoringCase(name.substr(0, 5), "Ctrl+")) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])));
    // Letters map to 1 to 26 in either case: Ctrl+C and ctrl+c both give 'C' - 'A' + 1 = 3.
    if (letter >= 'A' && letter <= 'Z') return {letter - 'A' + 1};
  }
  return {};
}

ParsedScript ParseScript(std::string_view text) {
  ParsedScript script;
  // A byte order mark, as some editors save UTF-8, is the start of the file, not of line 1.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  int line_number = 0;
  size_t pos = 0;
  // With <= an empty text still makes one pass, as a single blank line. "key a" is read to the end
  // whether or not a newline follows it.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    // The carriage return of a CRLF ending has to leave raw as well as line, because type sends
    // raw and would refuse it as unprintable.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == '#') {
      if (end == text.size()) break;
      continue;
    }

    // Clearing the list keeps a caller from running the first part of a script that is wrong
    // further down.
    auto fail = [&](const std::string& reason) {
      script.commands.clear();
      script.error = "line " + std::to_string(line_number) + ": " + reason;
      return script;
    };

    // The line is not blank at this point, so there is at least one word and words[0] exists.
    const std::vector<std::string_view> words = SplitWords(line);
    const std::string_view verb = words[0];
    const size_t argc = words.size() - 1;
    ScriptCommand command;
    command.line = line_number;

    if (verb == "key") {
      if (argc != 1) return fail("key needs exactly one key name");
      command.kind = Kind::kKey;
      command.codes = KeyCodesFromName(words[1]);
      if (command.codes.empty()) return fail("unknown key " + Quoted(words[1]));
      script.commands.push_back(command);
    } else if (verb == "type") {
      // The text is the rest of the line after "type" and one blank, blanks kept.
      std::string_view rest = raw.substr(raw.find("type") + 4);
      // Only one blank separates the verb from the text, so "type" with two blanks before "ab"
      // sends a blank, a and b. Blanks at the end of the line are sent too.
      if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      if (rest.empty()) return fail("type needs some text");
      // Each character becomes a key command of its own with the same line number, so typing "Hi"
      // adds two commands, with codes 72 and 105.
      for (char c : rest) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126) return fail("type can only send printable characters");
        command.kind = Kind::kKey;
        command.codes = {u};
        script.commands.push_back(command);
      }
    } else if (verb == "mouse" || verb == "click") {
      const bool click = verb == "click";
      if (argc != 2 && argc != 3) return fail(std::string(verb) + " needs X Y and optional buttons");
      auto x = ParseInteger(words[1], 0, platform::kScreenWidth - 1);
      auto y = ParseInteger(words[2], 0, platform::kScreenHeight - 1);
      // The limits in these two messages are written out, while the checks use the screen
      // constants: change them together.
      if (!x) return fail("x must be a whole number 0 to 639, not " + Quoted(words[1]));
      if (!y) return fail("y must be a whole number 0 to 479, not " + Quoted(words[2]));
      // Without a third argument a click uses button value 1 and mouse holds none. A click may not
      // name 0, since it would press nothing.
      std::optional<int64_t> buttons = click ? 1 : 0;
      if (argc == 3) buttons = ParseInteger(words[3], click ? 1 : 0, 3);
      // This can be empty only when a third argument was given, so words[3] exists.
      if (!buttons) {
        return fail(std::string("buttons must be ") + (click ? "1, 2 or 3" : "0, 1, 2 or 3") +
                    ", not " + Quoted(words[3]));
      }
      command.kind = click ? Kind::kClick : Kind::kMouse;
      command.x = static_cast<int>(*x);
      command.y = static_cast<int>(*y);
      command.buttons = static_cast<int>(*buttons);
      script.commands.push_back(command);
    } else if (verb == "wait") {
      if (argc > 1) return fail("wait takes at most one count");
      command.kind = Kind::kWait;
      // With no count, polls keeps the value a new ScriptCommand starts with.
      if (argc == 1) {
        auto n = ParseInteger(words[1], 1, 100'000'000);
        if (!n) return fail("wait count must be a whole number 1 to 100000000, not " +
                            Quoted(words[1]));
        command.polls = *n;
      }
      script.commands.push_back(command);
    } else if (verb == "time") {
      if (argc != 1) return fail("time needs HH:MM:SS.CC");
      auto t = ParseTime(words[1]);
      if (!t) return fail("time must be HH:MM:SS.CC, not " + Quoted(words[1]));
      command.kind = Kind::kTime;
      command.time = *t;
      script.commands.push_back(command);
    } else if (verb == "heap") {
      if (argc != 1) return fail("heap needs a number of bytes");
      auto bytes = ParseInteger(words[1], 0, std::numeric_limits<int64_t>::max());
      if (!bytes) return fail("heap must be a whole number of bytes, not " + Quoted(words[1]));
      command.kind = Kind::kHeap;
      command.bytes = static_cast<size_t>(*bytes);
      script.commands.push_back(command);
    } else if (verb == "pace") {
      if (argc != 1) return fail("pace needs a number of milliseconds");
      // Zero is accepted here, while a hold must last at least 1 ms.
      auto ms = ParseInteger(words[1], 0, kLongestPaceMs);
      if (!ms) {
        return fail("pace must be a whole number of milliseconds 0 to " +
                    std::to_string(kLongestPaceMs) + ", not " + Quoted(words[1]));
      }
      command.kind = Kind::kPace;
      command.ms = *ms;
      script.commands.push_back(command);
    } else if (verb == "hold") {
      if (argc != 2) return fail("hold needs a key name and a number of milliseconds");
      command.kind = Kind::kHold;
      command.codes = KeyCodesFromName(words[1]);
      if (command.codes.empty()) return fail("unknown key " + Quoted(words[1]));
      auto ms = ParseInteger(words[2], 1, kLongestHoldMs);
      if (!ms) {
        return fail("hold time must be a whole number of milliseconds 1 to " +
                    std::to_string(kLongestHoldMs) + ", not " + Quoted(words[2]));
      }
      command.ms = *ms;
      script.commands.push_back(command);
    } else if (verb == "snap" || verb == "tones" || verb == "texts") {
      if (argc == 0) return fail(std::string(verb) + " needs a file name");
      command.kind = verb == "snap" ? Kind::kSnap : (verb == "tones" ? Kind::kTones : Kind::kTexts);
      // The path is the rest of the line, not the second word, so a name may hold blanks: "snap my
      // page" writes to "my page". Quotation marks would become part of the name.
      command.path = std::string(Trim(line.substr(verb.size())));
      if (HasControlCharacter(command.path)) {
        return fail(std::string(verb) + " file name must not hold control characters, not " +
                    Quoted(command.path, kEchoedPathBytes));
      }
      script.commands.push_back(command);
    } else {
      // Verbs are matched exactly, unlike key names, so "Key" ends up here.
      return fail("unknown command " + Quoted(verb));
    }
    if (end == text.size()) break;
  }
  // A script of nothing but blank lines and # lines gets here too, with no commands and no error
  // set.
  return script;
}

}  // namespace headless
