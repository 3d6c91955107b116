// The window's save key's files: a new name for every save (never a file replaced, never written
// through a link), the PNG in the colours shown, and the folders' fall-back to the home folder.
#include "devices/sdl/screen_saving.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "devices/colour_sets.h"

namespace {

namespace fs = std::filesystem;

// Runs the functions that write new files, build a PNG and look up user folders against real files
// in a scratch folder. SetUp names that folder from the process id and the test's name, so tests
// running side by side do not share one, and TearDown removes it with its contents. Results are
// read back through Read or libpng and compared with what went in.
class ScreenSaving : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("thermo-save-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // The colour set outlives a test: the picture test ends its loop on kProjector, and without
    // this reset later tests in the same process would start with it.
    devices::UseColourSet(devices::ColourSet::kDocumented);
    fs::remove_all(dir_);
  }
  std::string Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path dir_;
};

TEST_F(ScreenSaving, EverySaveTakesANewNameAndNoLinkIsFollowed) {
  std::string error;
  const std::string first = sdl::WriteNewFile(dir_.string(), "shot", ".csv", "one", &error);
  const std::string second = sdl::WriteNewFile(dir_.string(), "shot", ".csv", "two", &error);
  EXPECT_EQ(first, (dir_ / "shot.csv").string());
  EXPECT_EQ(second, (dir_ / "shot-2.csv").string());
  EXPECT_EQ(Read(first), "one") << "the first file is kept";
  EXPECT_EQ(Read(second), "two");
  // A link where the next name would be is passed over, its target untouched.
  std::ofstream(dir_ / "target") << "keep";
  fs::create_symlink(dir_ / "target", dir_ / "shot-3.csv");
  EXPECT_EQ(sdl::WriteNewFile(dir_.string(), "shot", ".csv", "four", &error),
            (dir_ / "shot-4.csv").string());
  EXPECT_EQ(Read(dir_ / "target"), "keep");
  // A folder that cannot be written to is reported, with nothing left behind.
  EXPECT_EQ(sdl::WriteNewFile((dir_ / "missing").string(), "shot", ".csv", "x", &error), "");
  EXPECT_NE(error.find("missing/shot.csv"), std::string::npos) << error;
}

TEST_F(ScreenSaving, ThePictureIsInTheColoursShown) {
  platform::Frame frame;
  // Entry i is (i, 2i, 3), so entry 5 is (5, 10, 3) and no two entries match; a wrong index shows
  // up as a wrong colour.
  for (int i = 0; i < 16; ++i) frame.colors[i] = platform::Rgb{uint8_t(i), uint8_t(2 * i), 3};
  frame.pixels[0] = 5;
  frame.pixels[640 * 480 - 1] = 15;
  for (const bool projector : {false, true}) {
    devices::UseColourSet(projector ? devices::ColourSet::kProjector
                                    : devices::ColourSet::kDocumented);
    const std::string png = sdl::PngOfFrame(frame);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_memory(&image, png.data(), png.size()), 0);
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it: 640 * 480 * 3 = 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0);
    const auto& shown = devices::ShownColours(frame);
    const auto at = [&](std::size_t pixel) {
      return platform::Rgb{rgb[pixel * 3], rgb[pixel * 3 + 1], rgb[pixel * 3 + 2]};
    };
    EXPECT_EQ(at(0), shown[5]) << projector;
    // Pixel 1 was not set above, so this relies on a new Frame holding index 0 there.
    EXPECT_EQ(at(1), shown[0]) << projector;
    EXPECT_EQ(at(640 * 480 - 1), shown[15]) << projector;
  }
}

TEST_F(ScreenSaving, WithoutTheUserFoldersTheHomeFolderServes) {
  const char* old_path = std::getenv("PATH");
  const char* old_home = std::getenv("HOME");
  // Copied because the setenv calls below may invalidate the pointers getenv returned.
  const std::string path = old_path != nullptr ? old_path : "";
  const std::string home = old_home != nullptr ? old_home : "";
  ::setenv("PATH", dir_.c_str(), 1);  // no xdg-user-dir there
  ::setenv("HOME", dir_.c_str(), 1);
  EXPECT_EQ(sdl::UserFolder("PICTURES"), dir_.string());
  ::setenv("HOME", (dir_ / "gone").c_str(), 1);
  // The folder "gone" is not created, so HOME names no existing folder and the current one is the
  // last resort.
  EXPECT_EQ(sdl::UserFolder("DOCUMENTS"), ".");
  ::setenv("PATH", path.c_str(), 1);
  ::setenv("HOME", home.c_str(), 1);
}

}  // namespace
