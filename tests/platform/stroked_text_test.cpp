// Stroked text drawn through the graphics layer (from cached glyph pixels) lights exactly the
// pixels of the fonts module's strokes walked by the line drawing: every glyph of every stroked
// font at every size, whole and clipped at each edge of the screen, drawn first and again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/headless/headless_device.h"
#include "ui/platform/fonts.h"
#include "ui/platform/graphics.h"
#include "ui/platform/graphics_state.h"
#include "ui/platform/services.h"

namespace platform {
namespace {

constexpr uint8_t kInk = 14;

class StrokedText : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallDevice(&device_);
    int driver = 0, mode = 0;
    InitGraph(&driver, &mode, "");
    SetColor(kInk);
    SetTextJustify(kLeftText, kBottomText);  // (x, y) is the pen start and the baseline
  }

  static std::vector<uint8_t> Frame() {
    const auto& pixels = CurrentFrame().pixels;
    return std::vector<uint8_t>(pixels.begin(), pixels.end());
  }

  // The text's strokes as lines, the way the pixels are meant to come out.
  static std::vector<uint8_t> StrokesOf(int font, int size, int x, int y, std::string_view text) {
    ClearDevice();
    gfx::Pen pen{kInk, 0xFFFF, false, gfx::PenMode::kCopy};
    fonts::DrawStrokes(
        font, size, x, y, text,
        [](void* p, int x1, int y1, int x2, int y2) {
          gfx::DrawLine(x1, y1, x2, y2, *static_cast<const gfx::Pen*>(p));
        },
        &pen);
    return Frame();
  }

  static std::vector<uint8_t> DrawnText(int x, int y, std::string_view text) {
    ClearDevice();
    OutTextXY(x, y, text);
    return Frame();
  }

  headless::HeadlessDevice device_;
};

TEST_F(StrokedText, EveryGlyphAtEverySizeMatchesItsStrokesWholeAndClipped) {
  // All codes in pieces short enough to stay on the screen at the smaller sizes, a control code
  // and codes above 127 among them (nothing, or the sans-serif font's Greek letters).
  std::vector<std::string> pieces;
  std::string all;
  for (int c = 32; c < 127; ++c) all.push_back(static_cast<char>(c));
  for (size_t at = 0; at < all.size(); at += 12) pieces.push_back(all.substr(at, 12));
  pieces.push_back(std::string("a\x01") + static_cast<char>(131) + static_cast<char>(153) + "g");

  for (int font = 1; font < fonts::kFontCount; ++font) {
    for (int size = fonts::kMinSize; size <= fonts::kMaxSize; ++size) {
      SetTextStyle(font, 0, size);
      const int height = TextHeight("A");
      for (const std::string& piece : pieces) {
        const int width = TextWidth(piece);
        // On the screen; cut by the left, right, top and bottom edges; far off.
        const struct {
          int x, y;
        } places[] = {{10, 240},
                      {-width / 2, 240},
                      {kScreenWidth - width / 2, 240},
                      {10, height / 2},
                      {10, kScreenHeight + 2 - height / 4},
                      {-5000, 240}};
        for (const auto& place : places) {
          const std::vector<uint8_t> want = StrokesOf(font, size, place.x, place.y, piece);
          for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(DrawnText(place.x, place.y, piece), want)
                << "font " << font << " size " << size << " \"" << piece << "\" at " << place.x
                << "," << place.y << " pass " << pass;
          }
        }
      }
    }
  }
}

TEST_F(StrokedText, ALongTextMatchesItsStrokes) {
  std::string text;
  while (text.size() < 300) text += "Work = Q1 - Q2; ";
  SetTextStyle(kSmallFont, 0, 1);
  EXPECT_EQ(DrawnText(-900, 100, text), StrokesOf(kSmallFont, 1, -900, 100, text));
}

}  // namespace
}  // namespace platform
