// thermo-script end to end: the real binary run on small scripts, checked by exit code,
// standard error, snapshots at chosen pixels and tone logs.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devices/colour_sets.h"

namespace {

namespace fs = std::filesystem;

// Each test writes a script to a directory of its own, runs the binary on it through the shell and
// then judges what is left behind: the exit code, standard error and the files the script asked
// for. Run() returns the first two in this type, while ReadText() and ReadPng() fetch the files by
// the names used in the script. Exit code 0 means the program was left by its own menus, 3 that
// the script ended first, and 2 that the script or options were refused. A test may call Run()
// several times; files stay in the directory between calls unless a later run writes the same
// name.
struct RunResult {
  int exit_code = -1;
  std::string err;
};

class ScriptRun : public ::testing::Test {
 protected:
  // The process id and test name keep tests that run at the same time apart. Clearing the
  // directory first matters because a process id can come round again, and an old snapshot could
  // then pass for a new one.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("thermo-e2e-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // The script and stderr files are overwritten by each call, so read a result before running
  // again if it shares a name.
  RunResult Run(const std::string& script, const std::string& options = "") {
    const std::string script_path = Path("script.txt");
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the binary starts.
    std::ofstream(script_path) << script;
    const std::string err_path = Path("stderr.txt");
    // Changing into the directory makes relative names such as "main.png" land there. Paths are
    // quoted, but the options are not, so that "--colours grey" splits into two arguments.
    const std::string command = std::string("cd '") + dir_.string() + "' && '" +
                                THERMO_SCRIPT_BINARY + "' " + options + " '" + script_path +
                                "' >/dev/null 2>'" + err_path + "'";
    const int status = std::system(command.c_str());
    RunResult result;
    // Without a normal exit the code is -1, which equals none of the codes the tests expect.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(err_path);
    std::ostringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
  }

  // A file that cannot be opened reads as "", so a missing output fails in the comparison of its
  // text.
  std::string ReadText(const std::string& name) const {
    std::ifstream in(Path(name));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The snapshot's RGB pixels; empty when it cannot be read or is not 640x480.
  std::vector<uint8_t> ReadPng(const std::string& name) const {
    // libpng's simplified reader needs the structure zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, Path(name).c_str()) == 0) return {};
    if (image.width != 640 || image.height != 480) {
      // Once reading has begun, the image holds memory that finishing the read would release;
      // leaving early has to free it here.
      png_image_free(&image);
      return {};
    }
    // Has to be set before the buffer size is computed from it. Three bytes a pixel give 640 * 480
    // * 3 = 921600 bytes, the layout At() relies on.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps.
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
    return rgb;
  }

  // Does no range check, so callers first assert that the snapshot is not empty. Pixel (20, 221)
  // starts at byte (221 * 640 + 20) * 3 = 424380.
  static std::array<int, 3> At(const std::vector<uint8_t>& rgb, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }

  fs::path dir_;
};

using Color = std::array<int, 3>;
// The background, colour index 0 in the table of 16 further down; red, blue and yellow are indices
// 4, 1 and 14.
const Color kPale = {170, 170, 255};
const Color kRed = {170, 0, 0};
const Color kBlue = {0, 0, 170};
const Color kYellow = {255, 255, 85};

TEST_F(ScriptRun, EscInTheMainMenuEndsWithZero) {
  const RunResult r = Run("key Esc\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
}

TEST_F(ScriptRun, ThreeLineScreenshotOfTheMainMenu) {
  const RunResult r = Run("# the main menu as the user sees it\nsnap main.png\n");
  EXPECT_EQ(r.exit_code, 3) << "the script ends before the program";
  EXPECT_NE(r.err.find("script ended"), std::string::npos) << r.err;
  const auto rgb = ReadPng("main.png");
  ASSERT_FALSE(rgb.empty());
  EXPECT_EQ(At(rgb, 600, 150), kPale);
  EXPECT_EQ(At(rgb, 300, 2), kYellow) << "title band frame";
  for (int top : {209, 254, 389}) EXPECT_EQ(At(rgb, 20, top + 12), kRed) << "mark at " << top;
  EXPECT_EQ(At(rgb, 20, 299 + 12), kPale) << "line 3 has no mark";
}

// The projector colours are what the snapshot shows, pixel for pixel the same screen: every
// pixel of the standard snapshot's colour c has the projector set's colour of that index.
TEST_F(ScriptRun, ProjectorColoursAreWhatTheSnapshotShows) {
  // Separate file names keep the first snapshot from being overwritten by the second run.
  ASSERT_EQ(Run("snap standard.png\n", "--colours standard").exit_code, 3);
  ASSERT_EQ(Run("snap projector.png\n", "--colours projector").exit_code, 3);
  const auto standard = ReadPng("standard.png");
  const auto projector = ReadPng("projector.png");
  ASSERT_FALSE(standard.empty());
  ASSERT_FALSE(projector.empty());
  EXPECT_EQ(At(standard, 600, 150), kPale);
  // The documented colours of the 16 indices after set-up.
  const Color documented[16] = {{170, 170, 255}, {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                {170, 0, 0},     {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                {85, 85, 85},    {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {0, 0, 0}};
  // The 16 documented colours all differ, so a pixel is counted once at most. A total of 640 * 480
  // = 307200 therefore proves that no pixel had a colour outside the table and went uncompared.
  int compared = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const Color s = At(standard, x, y);
      for (int i = 0; i < 16; ++i) {
        if (s != documented[i]) continue;
        const platform::Rgb p = devices::kProjectorColours[static_cast<size_t>(i)];
        // ASSERT stops at the first wrong pixel, where EXPECT could report hundreds of thousands.
        // The parentheses keep the commas in the braces from splitting the macro's arguments.
        ASSERT_EQ(At(projector, x, y), (Color{p.r, p.g, p.b})) << "at " << x << ", " << y;
        ++compared;
      }
    }
  }
  EXPECT_EQ(compared, 640 * 480) << "every pixel in one of the 16 colours";
  // An unknown colour set is refused with code 2 before the script counts.
  EXPECT_EQ(Run("key Esc\n", "--colours grey").exit_code, 2);
}

TEST_F(ScriptRun, TypedDigitsReachANoticePage) {
  // The x ends the notice, and the two Esc keys leave GASES and then the main menu, hence exit
  // code 0.
  const RunResult r = Run("type 24\nsnap notice.png\nkey x\nkey Esc\nkey Esc\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const auto rgb = ReadPng("notice.png");
  ASSERT_FALSE(rgb.empty());
  EXPECT_EQ(At(rgb, 300, 429), kBlue) << "the OK box outline";
  EXPECT_EQ(At(rgb, 20, 221), kPale) << "no menu on the notice page";
}

// The screen's words as `texts` writes them, read on the way through a handful of screens: the
// main menu with its focus moved, a notice page, the fluid problem's data and worked solution,
// the equation page with its exponents and subscript, and the Maxwell run's figures.
TEST_F(ScriptRun, TextsDescribeEachScreenInReadingOrder) {
  // One run visits all the screens, so each part must bring the program back to the main menu for
  // the next. Three Esc keys do that after the fluid problem and after the equation page, since
  // both lie below two menus.
  const RunResult r =
      Run("key Down\ntexts main.txt\n"
          "type 24\ntexts notice.txt\nkey x\nkey Esc\n"
          "time 10:00:00.00\nkey 1\nkey 1\nkey 5\ntexts problem.txt\n"
          "key Enter\nkey 5\nwait 400\ntexts solution.txt\n"
          "key Esc\nkey Esc\nkey Esc\nkey 2\nkey 3\nkey 3\ntexts equation.txt\nkey Esc\nkey Esc\n"
          "key Esc\nkey 5\nkey 4\nkey 2\nkey Enter\nwait 50\ntexts maxwell.txt\n");
  EXPECT_EQ(r.exit_code, 3) << r.err;
  // Compared as a whole, so an extra line, a changed place or another order fails too.
  EXPECT_EQ(ReadText("main.txt"),
            "title 196 34 THERMODYNAMICS\n"
            "text 208 477 Sound ON. For help press <F1>.\n"
            "choice 157 231 1. HEAT  CAPACITY,  FLOW,  EXPANSION, activity\n"
            "focus 283 276 2. GASES, activity\n"
            "choice 114 321 3. THERMODYNAMIC  VARIABLES  AND  PROCESSES\n"
            "choice 132 366 4. LAWS OF THERMODYNAMICS  AND  ENGINES\n"
            "choice 206 411 5. STATISTICAL  MECHANICS, activity\n"
            "choice 291 456 6. Quit\n");
  EXPECT_EQ(ReadText("notice.txt"),
            "title 136 34 WATER  CHANGE OF PHASE\n"
            "text 30 206 Sorry, this section has been disabled.\n"
            "focus 310 448 OK\n");
  // Lines that must be among a screen's, with their places.
  const std::vector<std::pair<std::string, std::vector<std::string>>> screens = {
      {"problem.txt",
       {"title 160 31 FLUID  EXPANSION  PROBLEM\n",
        "text 10 81 A gasoline tank trucker wants to make a little extra money on the side. He "
        "loads up his truck with  22900 gallons of gasoline pumped from a cool underground tank "
        "at the temperature 10 Celsius. Then he drives around very slowly, delivering gas to "
        "retail gas stations on his route. It is a hot day, so the gas warms up to  21 Celsius "
        "before it is delivered.\n",
        "text 10 231 PROBLEM: How much volume does the gasoline gain while it warms up?\n",
        "text 10 278 DATA:   \u03b2 = 0.00096  C\u207b\u00b9 for gasoline.\n"}},
      {"solution.txt",
       {"focus 474 451 Ahead\n",
        "text 10 36 DATA: V\u2080 = 22900 gallons at T\u2080 = 10 Celsius, warmed to T_f = 21 "
        "Celsius; \u03b2 = 0.00096 per Celsius.\n",
        "title 292 340 WRONG\n", "figure 265 365 \u0394V = \u03b2 V\u2080 \u0394T\n",
        "figure 166 405 \u0394V = 241.824 gallons \u2248 242 gallons\n"}},
      {"equation.txt",
       {"text 10 71 For H\u2082O  vapor: a = 5.468 atm.liter\u00b2/mole\u00b2\n",
        "text 163 90 b = 0.03052 liter/mole\n",
        "text 100 138 (P + a n\u00b2/ V\u00b2) (V - n b)  =  n R T\n"}},
      {"maxwell.txt",
       {"title 20 25 MAXWELL'S  SPEED  DISTRIBUTION\n", "focus 442 409 QUIT/EXIT\n"}},
  };
  // Here only chosen lines must occur. Each ends in a newline, so extra text at its end fails as
  // well. The solution's figure follows from the problem's data: 0.00096 * 22900 * (21 - 10) =
  // 241.824, shown rounded as 242.
  for (const auto& [file, lines] : screens) {
    const std::string text = ReadText(file);
    for (const std::string& line : lines) {
      EXPECT_NE(text.find(line), std::string::npos) << file << " lacks " << line << text;
    }
  }
  // The run's figures, in reading order: the axis labels, then the heavy molecules' column
  // and the light molecules' column, each top to bottom and ending with its histogram in words.
  const std::string maxwell = ReadText("maxwell.txt");
  std::vector<std::string> figures;
  for (size_t at = maxwell.find("\nfigure "); at != std::string::npos;
       at = maxwell.find("\nfigure ", at + 1)) {
    // Starting from the newline, three searches step over the blanks after "figure", x and y, so
    // the name begins just behind the third.
    const size_t name = maxwell.find(' ', maxwell.find(' ', maxwell.find(' ', at + 1) + 1) + 1);
    // The name is cut at the first "=", ":" or line end, which leaves out changing values but
    // keeps trailing blanks, as in "Heavy mass  ".
    figures.push_back(maxwell.substr(name + 1, maxwell.find_first_of("=:\n", name + 1) - name - 1));
  }
  EXPECT_EQ(figures,
            (std::vector<std::string>{"Speed", "Speed", "Heavy mass  ", "Avg. Speed   ",
                                      "Avg. Energy ", "Heavy molecules by speed", "Light mass  ",
                                      "Avg. Speed   ", "Avg. Energy ", "Light molecules by speed"}))
      << maxwell;
}

TEST_F(ScriptRun, BadScriptStopsBeforeAnythingRuns) {
  // The fault is in the last line, yet the snap before it must not happen: the script is checked
  // as a whole first.
  const RunResult r = Run("snap never.png\nkey Esc\nmouse 700 3\n");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "line 3: x must be a whole number 0 to 639, not '700'\n");
  EXPECT_FALSE(fs::exists(Path("never.png")));
}

TEST_F(ScriptRun, MissingScriptOrBadOptionsAreErrors) {
  // These cases have no script to write, so they skip Run() and call the binary directly: a
  // missing file, an unknown option, then no arguments.
  std::string command = std::string("'") + THERMO_SCRIPT_BINARY + "' /nonexistent/x 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
  command = std::string("'") + THERMO_SCRIPT_BINARY + "' --bogus x 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
  command = std::string("'") + THERMO_SCRIPT_BINARY + "' 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
}

// What was announced, as `speech` writes it: one line each, "time_ms TEXT", in order; a second
// `speech` line writes the whole log again with what came since.
TEST_F(ScriptRun, SpeechWritesEveryAnnouncementSoFar) {
  const RunResult r =
      Run("key Down\nwait 2\nspeech first.txt\nkey Ctrl+S\nkey Ctrl+S\n"
          "pace 60\ntype 542\npace 0\nwait 5\nspeech speech.txt\n");
  EXPECT_EQ(r.exit_code, 3) << r.err;
  const std::string first = ReadText("first.txt");
  EXPECT_EQ(first, "66 2. GASES, activity, 2 of 6.\n");
  const std::string all = ReadText("speech.txt");
  // The second log must start with the first one unchanged; what follows that prefix is the new
  // part.
  ASSERT_EQ(all.rfind(first, 0), 0u) << all;
  std::istringstream lines(all.substr(first.size()));
  std::vector<std::pair<long, std::string>> said;
  for (std::string line; std::getline(lines, line);) {
    // Only the first blank separates time and text, as the text has blanks of its own.
    const size_t blank = line.find(' ');
    ASSERT_NE(blank, std::string::npos) << line;
    said.emplace_back(std::stol(line.substr(0, blank)), line.substr(blank + 1));
  }
  // Just the two sound messages and the final page: the menus passed while 542 was typed ahead
  // leave no entry.
  ASSERT_EQ(said.size(), 3u) << all;
  EXPECT_EQ(said[0].second, "Sound off.");
  EXPECT_EQ(said[1].second, "Sound on.");
  EXPECT_EQ(said[2].second.rfind("MAXWELL'S  SPEED  DISTRIBUTION. You will see a box", 0), 0u)
      << "the keys typed ahead end with the page they lead to: " << said[2].second;
  // Times must rise strictly, starting after the 66 ms of the first announcement.
  EXPECT_LT(66, said[0].first);
  EXPECT_LT(said[0].first, said[1].first);
  EXPECT_LT(said[1].first, said[2].first);
}

TEST_F(ScriptRun, ToneLogAndNoMouse) {
  // The first menu draws its focus with a click tone; a click on line 1 chooses it with another,
  // and the topic menu it opens draws its focus with a third.
  const std::string script = "click 300 225\ntones tones.txt\n";
  EXPECT_EQ(Run(script).exit_code, 3);
  const std::string with_mouse = ReadText("tones.txt");
  // A click is two entries, the second starting at 15, where the first, 15 long, ends. Three
  // clicks make the six lines counted next.
  EXPECT_EQ(with_mouse.rfind("0 1000 15\n15 500 15\n", 0), 0u) << with_mouse;
  EXPECT_EQ(std::count(with_mouse.begin(), with_mouse.end(), '\n'), 6) << with_mouse;

  EXPECT_EQ(Run(script, "--no-mouse").exit_code, 3);
  // The same script without a mouse: the click does nothing, so only the first menu's tone is left
  // in the rewritten file.
  EXPECT_EQ(ReadText("tones.txt"), "0 1000 15\n15 500 15\n");
}

TEST_F(ScriptRun, HeapLimitMakesTheHelpBoxPlayTheLowTone) {
  const RunResult r = Run("heap 100\nkey F1\nsnap help.png\ntones tones.txt\nkey Esc\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::string tones = ReadText("tones.txt");
  // The leading blank stands behind the start time, so the tone is found whenever it was played.
  EXPECT_NE(tones.find(" 300 40\n"), std::string::npos) << tones;
  const auto rgb = ReadPng("help.png");
  ASSERT_FALSE(rgb.empty());
  // With no box waiting for a key, the single Esc in the script goes to the main menu and ends the
  // program.
  EXPECT_NE(At(rgb, 200, 126), (Color{85, 85, 255})) << "no help box";
}

TEST_F(ScriptRun, HelpBoxWaitsForAKeyThenTheMenuGoesOn) {
  const RunResult r = Run("key F1\nsnap help.png\nkey q\nkey Down\nkey Enter\nkey Esc\nkey Esc\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const auto rgb = ReadPng("help.png");
  ASSERT_FALSE(rgb.empty());
  EXPECT_EQ(At(rgb, 200, 126), (Color{85, 85, 255})) << "the light blue help box";
}

}  // namespace
