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

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exit_code = -1;
  std::string err;
};

class ScriptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("thermo-e2e-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  RunResult Run(const std::string& script, const std::string& options = "") {
    const std::string script_path = Path("script.txt");
    std::ofstream(script_path) << script;
    const std::string err_path = Path("stderr.txt");
    const std::string command = std::string("cd '") + dir_.string() + "' && '" +
                                THERMO_SCRIPT_BINARY + "' " + options + " '" + script_path +
                                "' >/dev/null 2>'" + err_path + "'";
    const int status = std::system(command.c_str());
    RunResult result;
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(err_path);
    std::ostringstream text;
    text << err.rdbuf();
    result.err = text.str();
    return result;
  }

  std::string ReadText(const std::string& name) const {
    std::ifstream in(Path(name));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The snapshot's RGB pixels; empty when it cannot be read or is not 640x480.
  std::vector<uint8_t> ReadPng(const std::string& name) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, Path(name).c_str()) == 0) return {};
    if (image.width != 640 || image.height != 480) {
      png_image_free(&image);
      return {};
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) return {};
    return rgb;
  }

  static std::array<int, 3> At(const std::vector<uint8_t>& rgb, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * 640 + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }

  fs::path dir_;
};

using Color = std::array<int, 3>;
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

TEST_F(ScriptRun, TypedDigitsReachANoticePage) {
  const RunResult r = Run("type 24\nsnap notice.png\nkey x\nkey Esc\nkey Esc\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const auto rgb = ReadPng("notice.png");
  ASSERT_FALSE(rgb.empty());
  EXPECT_EQ(At(rgb, 300, 429), kBlue) << "the OK box outline";
  EXPECT_EQ(At(rgb, 20, 221), kPale) << "no menu on the notice page";
}

TEST_F(ScriptRun, BadScriptStopsBeforeAnythingRuns) {
  const RunResult r = Run("snap never.png\nkey Esc\nmouse 700 3\n");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err, "line 3: x must be a whole number 0 to 639, not '700'\n");
  EXPECT_FALSE(fs::exists(Path("never.png")));
}

TEST_F(ScriptRun, MissingScriptOrBadOptionsAreErrors) {
  std::string command = std::string("'") + THERMO_SCRIPT_BINARY + "' /nonexistent/x 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
  command = std::string("'") + THERMO_SCRIPT_BINARY + "' --bogus x 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
  command = std::string("'") + THERMO_SCRIPT_BINARY + "' 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 2);
}

TEST_F(ScriptRun, ToneLogAndNoMouse) {
  // The first menu draws its focus with a click tone; a click on line 1 chooses it with another,
  // and the topic menu it opens draws its focus with a third.
  const std::string script = "click 300 225\ntones tones.txt\n";
  EXPECT_EQ(Run(script).exit_code, 3);
  const std::string with_mouse = ReadText("tones.txt");
  EXPECT_EQ(with_mouse.rfind("0 1000 15\n15 500 15\n", 0), 0u) << with_mouse;
  EXPECT_EQ(std::count(with_mouse.begin(), with_mouse.end(), '\n'), 6) << with_mouse;

  EXPECT_EQ(Run(script, "--no-mouse").exit_code, 3);
  EXPECT_EQ(ReadText("tones.txt"), "0 1000 15\n15 500 15\n");
}

TEST_F(ScriptRun, HeapLimitMakesTheHelpBoxPlayTheLowTone) {
  const RunResult r = Run("heap 100\nkey F1\nsnap help.png\ntones tones.txt\nkey Esc\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::string tones = ReadText("tones.txt");
  EXPECT_NE(tones.find(" 300 40\n"), std::string::npos) << tones;
  const auto rgb = ReadPng("help.png");
  ASSERT_FALSE(rgb.empty());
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
