// The thermo-script language: key names, good commands and every kind of bad line.
#include "script/script.h"

#include <gtest/gtest.h>

namespace {

using script::KeyCodesFromName;
using script::ParseScript;
using Kind = script::ScriptCommand::Kind;

// A key becomes the codes a DOS program would read for it: one code for a character, or 0 followed
// by a scan code for a key without one. F1 to F10 run from 59 to 68, and Ctrl with a letter gives
// the letter's place in the alphabet, so Ctrl+S is 19. A name that is not a key gives an empty
// list rather than an error.
TEST(ScriptKeys, NamesBecomeDosCodes) {
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"a", {'a'}},      {"5", {'5'}},       {"?", {'?'}},      {"Enter", {13}},
      {"Esc", {27}},     {"Space", {32}},    {"Tab", {9}},      {"Backspace", {8}},
      {"F1", {0, 59}},   {"F10", {0, 68}},   {"Up", {0, 72}},   {"Down", {0, 80}},
      {"Left", {0, 75}}, {"Right", {0, 77}}, {"PgUp", {0, 73}}, {"PgDn", {0, 81}},
      {"Home", {0, 71}}, {"End", {0, 79}},   {"Ins", {0, 82}},  {"Del", {0, 83}},
      {"Ctrl+A", {1}},   {"Ctrl+S", {19}},   {"Ctrl+Z", {26}},  {"F11", {}},
      {"F0", {}},        {"Ctrl+1", {}},     {"Shift", {}},     {"", {}},
  };
  // EXPECT rather than ASSERT, so one wrong name does not hide the results of those after it.
  for (const auto& [name, codes] : cases) EXPECT_EQ(KeyCodesFromName(name), codes) << name;
}

TEST(ScriptParse, GoodScriptKeepsOrderAndLineNumbers) {
  // The literals join into one text, so adding or moving a line here shifts both the indices and
  // the line numbers checked below.
  const auto script = ParseScript(
      "# comment\n"
      "\n"
      "key F1\n"
      "type 1 2\n"
      "mouse 10 20\n"
      "click 639 479 2\n"
      "wait\n"
      "wait 30\n"
      "time 08:15:30.25\n"
      "heap 4096\n"
      "snap out/menu shot.png\n"
      "tones tones.txt\r\n"
      "pace 60\n"
      "hold Down 2000\n");
  ASSERT_TRUE(script.ok()) << script.error;
  const auto& c = script.commands;
  // Twelve command lines give fourteen commands, because "type 1 2" becomes three: '1', the blank
  // and '2'. This has to be an ASSERT, since the checks below index up to c[13].
  ASSERT_EQ(c.size(), 14u);
  EXPECT_EQ(c[0].kind, Kind::kKey);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].codes, (std::vector<int>{0, 59}));
  // "type" sends every character of the rest of the line, blanks included.
  EXPECT_EQ(c[1].codes, std::vector<int>{'1'});
  EXPECT_EQ(c[2].codes, std::vector<int>{' '});
  EXPECT_EQ(c[3].codes, std::vector<int>{'2'});
  // The commands made from one "type" share its line number, so an error in any of them would
  // point to the same place.
  EXPECT_EQ(c[3].line, 4);
  EXPECT_EQ(c[4].kind, Kind::kMouse);
  // Without a buttons argument, mouse means no button held, while click means the left one.
  EXPECT_EQ(c[4].buttons, 0);
  EXPECT_EQ(c[5].kind, Kind::kClick);
  // 639 is the largest x accepted; 640 is among the bad lines below.
  EXPECT_EQ(c[5].x, 639);
  EXPECT_EQ(c[5].buttons, 2);
  // A bare "wait" counts as one poll.
  EXPECT_EQ(c[6].polls, 1);
  EXPECT_EQ(c[7].polls, 30);
  EXPECT_EQ(c[8].time.hour, 8);
  EXPECT_EQ(c[8].time.hundredths, 25);
  EXPECT_EQ(c[9].bytes, 4096u);
  // The path is the rest of the line, so a blank inside a file name needs no quoting.
  EXPECT_EQ(c[10].path, "out/menu shot.png");
  // This line ends in \r\n; the carriage return must not become part of the file name.
  EXPECT_EQ(c[11].path, "tones.txt");
  EXPECT_EQ(c[12].kind, Kind::kPace);
  EXPECT_EQ(c[12].ms, 60);
  EXPECT_EQ(c[13].kind, Kind::kHold);
  EXPECT_EQ(c[13].codes, (std::vector<int>{0, 80}));
  EXPECT_EQ(c[13].ms, 2000);
}

// The text also has no newline at its end, so the last line must be parsed without one.
TEST(ScriptParse, ClickDefaultsToTheLeftButton) {
  const auto script = ParseScript("click 5 6");
  ASSERT_TRUE(script.ok());
  EXPECT_EQ(script.commands[0].buttons, 1);
}

TEST(ScriptParse, EveryBadLineNamesItsNumber) {
  // Where a range is tested, the value is mostly the first one outside it, such as 640 for x or
  // 60001 for pace, so a limit moved by one shows up here.
  const std::pair<const char*, const char*> cases[] = {
      {"jump 1", "line 2: unknown command 'jump'"},
      {"key", "line 2: key needs exactly one key name"},
      {"key a b", "line 2: key needs exactly one key name"},
      {"key Shift", "line 2: unknown key 'Shift'"},
      {"type", "line 2: type needs some text"},
      {"mouse 10", "line 2: mouse needs X Y and optional buttons"},
      {"mouse 1 2 3 4", "line 2: mouse needs X Y and optional buttons"},
      {"mouse 640 0", "line 2: x must be a whole number 0 to 639, not '640'"},
      {"mouse -1 0", "line 2: x must be a whole number 0 to 639, not '-1'"},
      {"mouse 0 480", "line 2: y must be a whole number 0 to 479, not '480'"},
      {"mouse 1x 0", "line 2: x must be a whole number 0 to 639, not '1x'"},
      {"mouse 0 0 4", "line 2: buttons must be 0, 1, 2 or 3, not '4'"},
      {"click 0 0 0", "line 2: buttons must be 1, 2 or 3, not '0'"},
      {"wait 0", "line 2: wait count must be a whole number 1 to 100000000, not '0'"},
      {"wait x", "line 2: wait count must be a whole number 1 to 100000000, not 'x'"},
      {"wait 1 2", "line 2: wait takes at most one count"},
      {"time 12:00", "line 2: time must be HH:MM:SS.CC, not '12:00'"},
      {"time 24:00:00.00", "line 2: time must be HH:MM:SS.CC, not '24:00:00.00'"},
      {"time 12:60:00.00", "line 2: time must be HH:MM:SS.CC, not '12:60:00.00'"},
      {"time", "line 2: time needs HH:MM:SS.CC"},
      {"heap -5", "line 2: heap must be a whole number of bytes, not '-5'"},
      {"heap", "line 2: heap needs a number of bytes"},
      {"snap", "line 2: snap needs a file name"},
      {"tones", "line 2: tones needs a file name"},
      {"texts", "line 2: texts needs a file name"},
      {"speech", "line 2: speech needs a file name"},
      {"pace", "line 2: pace needs a number of milliseconds"},
      {"pace -1", "line 2: pace must be a whole number of milliseconds 0 to 60000, not '-1'"},
      {"pace 60001", "line 2: pace must be a whole number of milliseconds 0 to 60000, not '60001'"},
      {"hold Esc", "line 2: hold needs a key name and a number of milliseconds"},
      {"hold Shift 100", "line 2: unknown key 'Shift'"},
      {"hold Esc 0",
       "line 2: hold time must be a whole number of milliseconds 1 to 600000, not '0'"},
      {"hold Esc 1s",
       "line 2: hold time must be a whole number of milliseconds 1 to 600000, not '1s'"},
      // A number is decimal digits only, the same in every command: no sign, not even on 0.
      {"mouse -0 0", "line 2: x must be a whole number 0 to 639, not '-0'"},
      {"mouse 0 0 -0", "line 2: buttons must be 0, 1, 2 or 3, not '-0'"},
      {"wait -0", "line 2: wait count must be a whole number 1 to 100000000, not '-0'"},
      {"wait +1", "line 2: wait count must be a whole number 1 to 100000000, not '+1'"},
      {"heap -0", "line 2: heap must be a whole number of bytes, not '-0'"},
      {"pace -0", "line 2: pace must be a whole number of milliseconds 0 to 60000, not '-0'"},
      {"hold Esc -0",
       "line 2: hold time must be a whole number of milliseconds 1 to 600000, not '-0'"},
      // A byte order mark counts only at the very start of the file.
      {"\xEF\xBB\xBFkey a", "line 2: unknown command '\\xef\\xbb\\xbfkey'"},
  };
  for (const auto& [line, error] : cases) {
    const auto script = ParseScript(std::string("key a\n") + line + "\nkey b\n");
    EXPECT_FALSE(script.ok()) << line;
    EXPECT_EQ(script.error, error) << line;
    // The good "key a" before the bad line must be dropped as well.
    EXPECT_TRUE(script.commands.empty()) << "nothing runs from a bad script: " << line;
  }
}

// Leading zeros do not make a number octal: 0010 is 10 polls, not 8. The number in a function
// key's name follows suit, so F01 gives the codes of F1.
TEST(ScriptParse, NumbersWithLeadingZerosAreThemselves) {
  const auto script = ParseScript("mouse 007 0 01\nwait 0010\nkey F01\n");
  ASSERT_TRUE(script.ok()) << script.error;
  EXPECT_EQ(script.commands[0].x, 7);
  EXPECT_EQ(script.commands[0].buttons, 1);
  EXPECT_EQ(script.commands[1].polls, 10);
  EXPECT_EQ(script.commands[2].codes, (std::vector<int>{0, 59}));
}

// Some editors start a UTF-8 file with a byte order mark: it is not part of line 1.
TEST(ScriptParse, AByteOrderMarkStartsTheFile) {
  // A hex escape in a literal takes in all the hex digits that follow it. 'k' and '#' end it here,
  // but a text starting with a letter from a to f would need the literal split after the mark.
  for (const char* text : {"\xEF\xBB\xBFkey a\nkey b\n", "\xEF\xBB\xBF# comment\nkey a\nkey b\n"}) {
    const auto script = ParseScript(text);
    ASSERT_TRUE(script.ok()) << script.error;
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].codes, std::vector<int>{'a'});
    EXPECT_EQ(script.commands[1].line, script.commands[0].line + 1);
  }
  // A file holding nothing but the mark is an empty script, not a bad one.
  EXPECT_TRUE(ParseScript("\xEF\xBB\xBF").ok());
  EXPECT_EQ(ParseScript("\xEF\xBB\xBF\xEF\xBB\xBFkey a").error,
            "line 1: unknown command '\\xef\\xbb\\xbfkey'")
      << "only one mark is the file's";
}

// A bad script has no commands either, so ok() is what tells the two apart.
TEST(ScriptParse, EmptyScriptIsGoodAndHasNoCommands) {
  const auto script = ParseScript("# nothing\n\n");
  EXPECT_TRUE(script.ok());
  EXPECT_TRUE(script.commands.empty());
}

}  // namespace
