/*
 * Turns the text of a script into a flat list of commands, and holds the file reader and the key
 * name lookup that go with it. ParseScript cuts the text into lines, finds the verb's parser in a
 * table and hands it the line and the command list; the parser appends commands or returns a
 * reason. The first reason ends the parse and empties the list, so a caller gets either the whole
 * script or only an error. The lines and words are views into the caller's text, while the
 * commands own what they keep.
 */
#include "script/script.h"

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

#include "script/atomic_file.h"
#include "ui/platform/frame.h"
#include "ui/platform/key_codes.h"

namespace script {

namespace {

using Kind = ScriptCommand::Kind;
namespace keys = platform::keys;

// A minute between typed keys and ten minutes of holding one are more than any script needs.
constexpr int64_t kLongestPaceMs = 60'000;
constexpr int64_t kLongestHoldMs = 600'000;

struct NamedKey {
  std::string_view name;
  // When set, the key is sent as two codes, keys::kExtended and then the code below.
  bool extended;
  int code;
};

// Names are matched here without regard to case. F1 to F10 and the Ctrl letters are not listed
// because KeyCodesFromName computes them. A name must hold no blank, since script lines are split
// at blanks before the lookup.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", false, keys::kEnter},
    {"Esc", false, keys::kEscape},
    {"Space", false, keys::kSpace},
    {"Tab", false, keys::kTab},
    {"Backspace", false, keys::kBackspace},
    {"Up", true, keys::kUp},
    {"Down", true, keys::kDown},
    {"Left", true, keys::kLeft},
    {"Right", true, keys::kRight},
    {"PgUp", true, keys::kPgUp},
    {"PgDn", true, keys::kPgDn},
    {"Home", true, keys::kHome},
    {"End", true, keys::kEnd},
    {"Ins", true, keys::kIns},
    {"Del", true, keys::kDel},
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal is given no end for b and would read past a
  // shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter: tolower is undefined for a negative char, which a byte above 127
           // can be.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // Still a view into the caller's characters; it is empty when s holds nothing but blanks.
  return s;
}

std::vector<std::string_view> SplitWords(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    const size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    // Blanks at the end of s leave start at the end too, and this test keeps them from adding an
    // empty word.
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

// Every number of the language is a count or a size, none below zero, and is written the same
// way in every command: decimal digits only, no sign (so "-0" and "+1" are refused like "-1").
std::optional<int64_t> ParseInteger(std::string_view word, int64_t min, int64_t max) {
  // The empty test is needed because all_of is true for no characters. The digit test is what
  // refuses "-1", which from_chars would accept.
  if (word.empty() || !std::all_of(word.begin(), word.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      })) {
    return std::nullopt;
  }
  int64_t value = 0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // Both limits are inclusive. A number too large for int64_t comes back as an error in ec and is
  // refused like one out of range; leading zeros are fine, so "007" is 7.
  if (ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
  return value;
}

std::optional<platform::TimeOfDay> ParseTime(std::string_view word) {
  // HH:MM:SS.CC, each field exactly two digits.
  if (word.size() != 11 || word[2] != ':' || word[5] != ':' || word[8] != '.') return std::nullopt;
  int fields[4];
  // Where each field starts in HH:MM:SS.CC: "23:59:58.07" gives 23, 59, 58 and 7.
  const size_t starts[4] = {0, 3, 6, 9};
  for (int i = 0; i < 4; ++i) {
    const char a = word[starts[i]], b = word[starts[i] + 1];
    if (!std::isdigit(static_cast<unsigned char>(a)) ||
        !std::isdigit(static_cast<unsigned char>(b))) {
      return std::nullopt;
    }
    fields[i] = (a - '0') * 10 + (b - '0');
  }
  // The hundredths need no test, as two digits cannot exceed 99.
  if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59) return std::nullopt;
  return platform::TimeOfDay{fields[0], fields[1], fields[2], fields[3]};
}

// A file name may hold any byte but these: a NUL would cut it short at the system call, and the
// rest would reach terminals and file listings.
bool HasControlCharacter(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 128 up pass, so names in UTF-8 are accepted.
    return byte < 32 || byte == 127;
  });
}

}  // namespace

// Use the text only when this returns true: after a failed read or an oversized file it still
// holds the padded buffer.
bool ReadScriptFile(const std::string& path, std::string* text, std::string* error) {
  const std::string name = Quoted(path, kEchoedPathBytes);
  auto fail = [&](const std::string& reason) {
    *error = "cannot read " + name + ": " + reason;
    return false;
  };
  // Not blocking, so that a pipe with no writer is refused instead of waited for.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  // Closes the descriptor on each return below, the failing ones included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks about the open descriptor, not the path, so the file checked is the very file that is
  // read, even if the name is changed meanwhile.
  if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail(NotARegularFile(st.st_mode));
  const std::string too_big =
      "it is larger than " + std::to_string(kMaxScriptBytes) + " bytes, the most a script may hold";
  if (static_cast<uint64_t>(st.st_size) > kMaxScriptBytes) return fail(too_big);
  // Read one byte past the limit, in case the file grew since fstat.
  text->assign(kMaxScriptBytes + 1, '\0');
  size_t size = 0;
  // A read may return less than asked for, so it goes on until the end of the file or a full
  // buffer. A full buffer means one byte more than the limit.
  while (size < text->size()) {
    const ssize_t got = ::read(fd, text->data() + size, text->size() - size);
    // A signal interrupted the read before it got any data; try again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(std::strerror(errno));
    if (got == 0) break;
    size += static_cast<size_t>(got);
  }
  if (size > kMaxScriptBytes) return fail(too_big);
  // Cuts off the zero bytes that the buffer was filled with beyond what was read.
  text->resize(size);
  return true;
}

// Tries a single character first, then the table, then F1 to F10, then Ctrl with a letter. Only
// the single character is case sensitive: "a" and "A" give different codes, while "enter" and
// "Enter" give the same.
std::vector<int> KeyCodesFromName(std::string_view name) {
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    // A lone "F" ends here as the letter and never reaches the function keys. The space character
    // is left out; its name is "Space".
    if (c > 32 && c < 127) return {c};
    return {};
  }
  for (const NamedKey& key : kNamedKeys) {
    if (EqualsIgnoringCase(name, key.name)) {
      if (key.extended) return {keys::kExtended, key.code};
      return {key.code};
    }
  }
  if (!name.empty() && (name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
    if (auto n = ParseInteger(name.substr(1), 1, 10)) {
      // Relies on the codes of F1 to F10 being consecutive: "F10" gives kF1 + 9. "F11" fails the
      // range above and ends as unknown.
      return {keys::kExtended, keys::kF1 + static_cast<int>(*n) - 1};
    }
  }
  if (name.size() == 6 && EqualsIgnoringCase(name.substr(0, 5), "Ctrl+")) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])));
    // Ctrl+A is 1 and Ctrl+Z is 26, so "Ctrl+S" and "ctrl+s" both give 19. Anything but a letter
    // after the plus is unknown.
    if (letter >= 'A' && letter <= 'Z') return {letter - 'A' + 1};
  }
  return {};
}

namespace {

// One script line as the verbs read it.
struct ScriptLine {
  int number = 0;
  std::string_view raw;                 // as written, without its line end
  std::string_view text;                // without the blanks around it
  std::vector<std::string_view> words;  // words[0] is the verb
  // The words after the verb. There must be at least one word or the subtraction wraps around;
  // ParseScript skips blank lines before any parser runs.
  std::size_t argc() const { return words.size() - 1; }
  // Starts a command with its kind and line number set and the other fields at their defaults, for
  // the parser to fill in.
  ScriptCommand Command(Kind kind) const {
    ScriptCommand command;
    command.kind = kind;
    command.line = number;
    return command;
  }
};

// A verb's parser adds the line's commands, or returns why the line is bad (empty when good).
using VerbParser = std::string (*)(const ScriptLine& line, std::vector<ScriptCommand>& out);

std::string ParseKeyLine(const ScriptLine& line, std::vector<ScriptCommand>& out) {
  if (line.argc() != 1) return "key needs exactly one key name";
  ScriptCommand command = line.Command(Kind::kKey);
  command.codes = KeyCodesFromName(line.words[1]);
  if (command.codes.empty()) return "unknown key " + Quoted(line.words[1]);
  out.push_back(std::move(command));
  return {};
}

// Adds one key command per character, so "type ab" gives two with the same line number. Only
// blanks can stand before the verb in raw, so the first "type" found is the verb itself. Reading
// raw instead of text keeps blanks at the end of the line.
std::string ParseTypeLine(const ScriptLine& line, std::vector<ScriptCommand>& out) {
  // The text is the rest of the line after "type" and one blank, blanks kept.
  std::string_view rest = line.raw.substr(line.raw.find("type") + 4);
  // Only one blank is the separator: with two blanks after the verb, the second is typed.
  if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  if (rest.empty()) return "type needs some text";
  for (char c : rest) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Tabs and bytes beyond ASCII are refused as well. Commands for the characters before the bad
    // one are already in the list; ParseScript clears them.
    if (u < 32 || u > 126) return "type can only send printable characters";
    ScriptCommand command = line.Command(Kind::kKey);
    command.codes = {u};
    out.push_back(std::move(command));
  }
  return {};
}

std::string ParsePointerLine(const ScriptLine& line, std::vector<ScriptCommand>& out) {
  const std::string_view verb = line.words[0];
  const bool click = verb == "click";
  if (line.argc() != 2 && line.argc() != 3) {
    return std::string(verb) + " needs X Y and optional buttons";
  }
  // The messages below spell out these limits as text, so they have to change together with the
  // screen constants.
  auto x = ParseInteger(line.words[1], 0, platform::kScreenWidth - 1);
  auto y = ParseInteger(line.words[2], 0, platform::kScreenHeight - 1);
  if (!x) return "x must be a whole number 0 to 639, not " + Quoted(line.words[1]);
  if (!y) return "y must be a whole number 0 to 479, not " + Quoted(line.words[2]);
  // Without a third argument the lowest accepted value is used: "click 10 20" gets 1, "mouse 10
  // 20" gets 0. The value can therefore be missing only when words[3] exists, which the message
  // below depends on.
  std::optional<int64_t> buttons = click ? 1 : 0;
  if (line.argc() == 3) buttons = ParseInteger(line.words[3], click ? 1 : 0, 3);
  if (!buttons) {
    return std::string("buttons must be ") + (click ? "1, 2 or 3" : "0, 1, 2 or 3") + ", not " +
           Quoted(line.words[3]);
  }
  ScriptCommand command = line.Command(click ? Kind::kClick : Kind::kMouse);
  command.x = static_cast<int>(*x);
  command.y = static_cast<int>(*y);
  command.buttons = static_cast<int>(*buttons);
  out.push_back(std::move(command));
  return {};
}

std::string ParseWaitLine(const ScriptLine& line, std::vector<ScriptCommand>& out) {
  if (line.argc() > 1) return "wait takes at most one count";
  ScriptCommand command = line.Command(Kind::kWait);
  // Without a count, polls keeps its default of 1.
  if (line.argc() == 1) {
    auto n = ParseInteger(line.words[1], 1, 100'000'000);
    if (!n) return "wait count must be a whole number 1 to 100000000, not " + Quoted(line.words[1]);
    command.polls = *n;
  }
  out.push_back(std::move(command));
  return {};
}

std::string ParseTimeLine(const ScriptLine& line, std::vector<ScriptCommand>& out) {
  if (line.argc() != 1) return "time needs HH:MM:SS.CC";
  auto t = ParseTime(line.words[1]);
  if (!t) return "time must be HH:MM:SS.CC, not " + Quoted(line.words[1]);
  ScriptCommand command = line.Command(Kind::kTime);
  command.time = *t;
  out.push_back(std::move(command));
  return {};
}

std::string ParseHeapLine(const ScriptLine& line, std::vector<ScriptCommand>& out) {
  if (line.argc() != 1) return "heap needs a number of bytes";
  // The only upper limit is that of int64_t; a larger number overflows in ParseInteger and gets
  // the same message as a word that is not a number.
  auto bytes = ParseInteger(line.words[1], 0, std::numeric_limits<int64_t>::max());
  if (!bytes) return "heap must be a whole number of bytes, not " + Quoted(line.words[1]);
  ScriptCommand command = line.Command(Kind::kHeap);
  command.bytes = static_cast<size_t>(*bytes);
  out.push_back(std::move(command));
  return {};
}

std::string ParsePaceLine(const ScriptLine& line, std::vector<ScriptCommand>& out) {
  if (line.argc() != 1) return "pace needs a number of milliseconds";
  // Zero is accepted here, unlike for hold, because it selects the default pace.
  auto ms = ParseInteger(line.words[1], 0, kLongestPaceMs);
  if (!ms) {
    return "pace must be a whole number of milliseconds 0 to " + std::to_string(kLongestPaceMs) +
           ", not " + Quoted(line.words[1]);
  }
  ScriptCommand command = line.Command(Kind::kPace);
  command.ms = *ms;
  out.push_back(std::move(command));
  return {};
}

std::string ParseHoldLine(const ScriptLine& line, std::vector<ScriptCommand>& out) {
  if (line.argc() != 2) return "hold needs a key name and a number of milliseconds";
  ScriptCommand command = line.Command(Kind::kHold);
  command.codes = KeyCodesFromName(line.words[1]);
  // The key is checked before the time, so a line wrong in both reports the key.
  if (command.codes.empty()) return "unknown key " + Quoted(line.words[1]);
  auto ms = ParseInteger(line.words[2], 1, kLongestHoldMs);
  if (!ms) {
    return "hold time must be a whole number of milliseconds 1 to " +
           std::to_string(kLongestHoldMs) + ", not " + Quoted(line.words[2]);
  }
  command.ms = *ms;
  out.push_back(std::move(command));
  return {};
}

// snap, tones, texts, speech and data: the file name is the rest of the line.
std::string ParseFileLine(const ScriptLine& line, std::vector<ScriptCommand>& out) {
  const std::string_view verb = line.words[0];
  if (line.argc() == 0) return std::string(verb) + " needs a file name";
  // The last case takes whatever verb is left, so a new verb sent to this parser needs its own
  // case or it becomes kTexts.
  ScriptCommand command = line.Command(verb == "snap"     ? Kind::kSnap
                                       : verb == "tones"  ? Kind::kTones
                                       : verb == "speech" ? Kind::kSpeech
                                       : verb == "data"   ? Kind::kData
                                                          : Kind::kTexts);
  // Taken from the line instead of the words, so blanks inside the name survive: "snap my
  // file.png" gives "my file.png".
  command.path = std::string(Trim(line.text.substr(verb.size())));
  if (HasControlCharacter(command.path)) {
    return std::string(verb) + " file name must not hold control characters, not " +
           Quoted(command.path, kEchoedPathBytes);
  }
  out.push_back(std::move(command));
  return {};
}

struct Verb {
  std::string_view name;
  VerbParser parse;
};

// Verbs are matched exactly, in lower case, unlike key names. Several verbs can share a parser,
// which then tells them apart by words[0].
constexpr Verb kVerbs[] = {
    {"key", ParseKeyLine},       {"type", ParseTypeLine},  {"mouse", ParsePointerLine},
    {"click", ParsePointerLine}, {"wait", ParseWaitLine},  {"time", ParseTimeLine},
    {"heap", ParseHeapLine},     {"pace", ParsePaceLine},  {"hold", ParseHoldLine},
    {"snap", ParseFileLine},     {"tones", ParseFileLine}, {"texts", ParseFileLine},
    {"speech", ParseFileLine},   {"data", ParseFileLine},
};

}  // namespace

ParsedScript ParseScript(std::string_view text) {
  ParsedScript script;
  // A byte order mark, as some editors save UTF-8, is the start of the file, not of line 1.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // substr shortens its length to what is there, so a text shorter than the mark is simply
  // unequal.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  ScriptLine line;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    line.raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++line.number;
    // Removes the rest of a CR LF line end, which would otherwise make every "type" line fail as
    // unprintable.
    if (!line.raw.empty() && line.raw.back() == '\r') line.raw.remove_suffix(1);
    line.text = Trim(line.raw);
    // Past this test the line has at least one word, which the parsers need. A '#' starts a
    // comment only as the first non-blank character, so "key #" is a key.
    if (!line.text.empty() && line.text.front() != '#') {
      line.words = SplitWords(line.text);
      const Verb* verb = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                      [&](const Verb& v) { return v.name == line.words[0]; });
      const std::string reason = verb == std::end(kVerbs)
                                     ? "unknown command " + Quoted(line.words[0])
                                     : verb->parse(line, script.commands);
      // Dropping the commands of the earlier good lines too keeps a caller from running half a
      // script.
      if (!reason.empty()) {
        script.commands.clear();
        script.error = "line " + std::to_string(line.number) + ": " + reason;
        return script;
      }
    }
    // The last line has no newline after it. A text that ends in a newline gets one more, empty
    // line, which is skipped.
    if (end == text.size()) break;
  }
  return script;
}

}  // namespace script
