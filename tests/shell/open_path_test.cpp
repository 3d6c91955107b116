// Links to a screen: the path's checks and refusals, thermo-script --open reaching a menu, a
// notice and each activity, --mass on the Maxwell introduction, and Esc climbing the menus from
// a linked screen as if the user had walked down.
#include "shell/open_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "maxwell/experiment.h"
#include "support/screen_fixture.h"
#include "support/script_process.h"
#include "ui/platform/screen_description.h"

namespace {

namespace fs = std::filesystem;

TEST(OpenPath, GoodPathsGiveTheirLines) {
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"5", {5}},           {"5.4", {5, 4}},      {"5.4.2", {5, 4, 2}}, {"2.4", {2, 4}},
      {"2.3.3", {2, 3, 3}}, {"1.1.5", {1, 1, 5}}, {"1.4.3", {1, 4, 3}},
  };
  for (const auto& [text, lines] : cases) {
    std::vector<int> got;
    std::string error;
    EXPECT_TRUE(shell::ParseOpenPath(text, &got, &error)) << text << ": " << error;
    EXPECT_EQ(got, lines) << text;
  }
}

TEST(OpenPath, BadPathsAreRefusedWithTheirReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "empty path"},
      {"6", "the main menu has lines 1 to 5, not 6"},  // 6 leaves the program
      {"0", "the main menu has lines 1 to 5, not 0"},
      {"5.6", "menu STATISTICAL MECHANICS has lines 1 to 5, not 6"},
      {"5.4.3", "menu MAXWELL'S SPEED DISTRIBUTION has lines 1 to 2, not 3"},
      {"5.4.2.1", "line 2 opens no menu"},
      {"2.4.1", "line 4 opens no menu"},
      {"5..4", "line numbers joined by dots"},
      {"5.4.", "line numbers joined by dots"},
      {"+5", "line numbers joined by dots"},
      {"5.x", "line numbers joined by dots"},
      {"99999999999", "line numbers joined by dots"},
  };
  for (const auto& [text, reason] : cases) {
    std::vector<int> got;
    std::string error;
    EXPECT_FALSE(shell::ParseOpenPath(text, &got, &error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
  }
}

// The description's line of a role, "" when there is none.
std::string FirstLineOf(const std::string& description, const std::string& role) {
  std::istringstream lines(description);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(role + " ", 0) == 0) return line;
  }
  return "";
}

// Esc from the Maxwell introduction climbs the three menus that lead to it, each with the line
// of the way down in focus, and the path of the screen in view follows.
TEST(OpenPath, EscClimbsTheMenusFromALinkedScreen) {
  testing_support::ProgramDriver driver;
  shell::SetOpenPath({5, 4, 2});
  platform::description::Start();
  std::vector<std::string> paths, titles, focus;
  const auto look = [&] {
    paths.push_back(shell::ScreenPath());
    const std::string description = platform::description::DescriptionLines();
    titles.push_back(FirstLineOf(description, "title"));
    focus.push_back(FirstLineOf(description, "focus"));
  };
  driver.Check(look).Key(27).Check(look).Key(27).Check(look).Key(27).Check(look).Key(27);
  EXPECT_EQ(driver.Run(), 0);
  platform::description::Stop();
  ASSERT_EQ(paths.size(), 4u);
  EXPECT_EQ(paths, (std::vector<std::string>{"5.4.2", "5.4", "5", ""}));
  EXPECT_NE(titles[0].find("MAXWELL'S  SPEED  DISTRIBUTION"), std::string::npos) << titles[0];
  EXPECT_NE(focus[1].find("2. Experiment"), std::string::npos) << focus[1];
  EXPECT_NE(focus[2].find("4. MAXWELL'S"), std::string::npos) << focus[2];
  EXPECT_NE(focus[3].find("5. STATISTICAL"), std::string::npos) << focus[3];
  EXPECT_FALSE(shell::Opening());
}

class OpenRun : public script_process::ScriptProcessTest {
 protected:
  // Runs thermo-script with the options on a script; the exit code, standard error in *err.
  int Run(const std::string& options, const std::string& script, std::string* err) {
    const script_process::RunResult result = RunWithOptions(options, script);
    *err = result.err;
    return result.exit_code;
  }
};

TEST_F(OpenRun, OpenStartsAtAMenuANoticeAndEachActivity) {
  const std::pair<const char*, const char*> cases[] = {
      {"5.4", "MAXWELL'S  SPEED  DISTRIBUTION"},
      {"2.4", "WATER  CHANGE OF PHASE"},
      {"5.4.2", "MAXWELL'S  SPEED  DISTRIBUTION"},
      {"2.3.3", "PLOTS  OF  THE  VAN  DER  WAALS  EQUATION"},
      {"1.1.5", "FLUID  EXPANSION  PROBLEM"},
  };
  for (const auto& [path, title] : cases) {
    std::string err;
    EXPECT_EQ(Run(std::string("--open ") + path, "texts t.txt\n", &err), 3) << path << err;
    const std::string texts = Read("t.txt");
    EXPECT_NE(FirstLineOf(texts, "title").find(title), std::string::npos) << path << "\n" << texts;
  }
  // The menu is the experiment's, with its first line in focus; the activity is its page.
  std::string err;
  Run("--open 5.4", "texts t.txt\n", &err);
  EXPECT_NE(FirstLineOf(Read("t.txt"), "focus").find("1. Theory"), std::string::npos);
  Run("--open 5.4.2", "texts t.txt\n", &err);
  EXPECT_NE(Read("t.txt").find("You will see a box"), std::string::npos);
}

TEST_F(OpenRun, MassPresetsTheIntroductionAtEveryEntry) {
  std::string err;
  // The page, then Esc to the menu and line 2 again: the mass is the preset one both times.
  EXPECT_EQ(Run("--open 5.4.2 --mass 50", "texts a.txt\nkey Esc\nkey 2\ntexts b.txt\n", &err), 3)
      << err;
  for (const char* name : {"a.txt", "b.txt"}) {
    EXPECT_NE(Read(name).find("Big  Molecule  Mass =   50"), std::string::npos) << Read(name);
  }
}

TEST_F(OpenRun, BadPathOrMassIsRefusedBeforeAnythingRuns) {
  const std::pair<const char*, const char*> cases[] = {
      {"--open 5.9", "cannot open '5.9': menu STATISTICAL MECHANICS has lines 1 to 5, not 9"},
      {"--open 2.3.3.1", "cannot open '2.3.3.1': line 3 opens no menu"},
      {"--mass 201", "--mass must be a whole number 1 to 200, not '201'"},
      {"--mass x", "--mass must be a whole number 1 to 200, not 'x'"},
  };
  for (const auto& [options, message] : cases) {
    std::string err;
    EXPECT_EQ(Run(options, "snap s.png\n", &err), 2) << options;
    EXPECT_NE(err.find(message), std::string::npos) << options << ": " << err;
    EXPECT_FALSE(fs::exists(dir_ / "s.png")) << options;
  }
}

}  // namespace
