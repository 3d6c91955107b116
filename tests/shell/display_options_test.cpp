// The display options of thermo and thermo-script: what each command line chooses, and the
// reason given for one that is malformed.
#include "shell/display_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using devices::ColourSet;
using shell::OptionTaken;

// What one command line came to. After a malformed word, ok is false and error is the field the
// test reads; options and others then hold only what came before the parse stopped.
struct Parsed {
  bool ok = true;
  shell::DisplayOptions options;
  std::vector<std::string> others;  // the words that were not display options
  std::string error;
};

// Takes args by value because it puts the program's name in front, as in a real argv, which is why
// the loop starts at 1. The first malformed option ends the parse.
Parsed Parse(std::vector<const char*> args, bool motion_option) {
  args.insert(args.begin(), "thermo");
  Parsed parsed;
  const int argc = static_cast<int>(args.size());
  for (int i = 1; i < argc; ++i) {
    // The index goes by pointer so that an option can step over its value: for "--colours
    // projector" the call at 1 has to leave i at 2, or "projector" would come round as a word of
    // its own and land in others. The vector has no null after its last word, so argc alone marks
    // the end.
    switch (shell::TakeDisplayOption(argc, args.data(), &i, motion_option, &parsed.options,
                                     &parsed.error)) {
      case OptionTaken::kTaken:
        break;
      case OptionTaken::kNotOurs:
        // Relies on i still pointing at the refused word.
        parsed.others.push_back(args[static_cast<size_t>(i)]);
        break;
      case OptionTaken::kBad:
        parsed.ok = false;
        return parsed;
    }
  }
  return parsed;
}

TEST(DisplayOptions, CommandLines) {
  struct Case {
    std::vector<const char*> args;
    bool motion_option;
    bool ok;
    // This and the next two fields are compared only in rows where ok is true.
    ColourSet colours;
    bool reduced_motion;
    std::vector<std::string> others;
    // Looked for anywhere in the message, and only in rows where ok is false.
    const char* error_piece;
  } cases[] = {
      {{}, true, true, ColourSet::kDocumented, false, {}, ""},
      {{"--colours", "projector"}, true, true, ColourSet::kProjector, false, {}, ""},
      {{"--colours", "projector", "--colours", "standard"},
       true,
       true,
       ColourSet::kDocumented,
       false,
       {},
       ""},
      {{"--reduced-motion", "--colours", "projector"},
       true,
       true,
       ColourSet::kProjector,
       true,
       {},
       ""},
      // thermo-script takes the colours but not the motion option, and its own words pass by.
      {{"--no-mouse", "--colours", "projector", "run.txt"},
       false,
       true,
       ColourSet::kProjector,
       false,
       {"--no-mouse", "run.txt"},
       ""},
      {{"--reduced-motion"}, false, true, ColourSet::kDocumented, false, {"--reduced-motion"}, ""},
      // The set's name is the next word, whatever it looks like.
      {{"--colours", "--reduced-motion"},
       true,
       false,
       ColourSet::kDocumented,
       false,
       {},
       "unknown colour set '--reduced-motion'"},
      {{"--colours", "Projector"},
       true,
       false,
       ColourSet::kDocumented,
       false,
       {},
       "unknown colour set 'Projector': projector or standard"},
      {{"--colours"},
       true,
       false,
       ColourSet::kDocumented,
       false,
       {},
       "--colours needs a colour set"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(" ") + a;
    SCOPED_TRACE(line);
    const Parsed parsed = Parse(c.args, c.motion_option);
    EXPECT_EQ(parsed.ok, c.ok) << parsed.error;
    if (c.ok) {
      EXPECT_EQ(parsed.options.colours, c.colours);
      EXPECT_EQ(parsed.options.reduced_motion, c.reduced_motion);
      EXPECT_EQ(parsed.others, c.others);
    } else {
      EXPECT_NE(parsed.error.find(c.error_piece), std::string::npos) << parsed.error;
    }
  }
}

}  // namespace
