// The button bar: geometry, start-up look, the three looks and their fonts, clearing rules, the
// poll's keys and mouse rules, focus movement, the ready-made bars, and one click acting once
// across a change of screen while a press held within one bar keeps reporting.
#include "ui/button_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "devices/headless/headless_device.h"
#include "shell/main_menu.h"
#include "support/screen_fixture.h"
#include "ui/menu.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/program_exit.h"
#include "ui/platform/timing.h"
#include "ui/screen.h"

namespace {

namespace keys = platform::keys;

// A headless device that lets a test look at the screen when a tone starts: the pressed look
// is on the screen only for the length of the click.
class SpyDevice : public headless::HeadlessDevice {
 public:
  std::function<void()> on_tone;
  void ToneStart(int freq_hz) override {
    if (on_tone) on_tone();
    HeadlessDevice::ToneStart(freq_hz);
  }
};

// The six captions and flags of the Maxwell set-up bar, drawn with the focus on 3.
void FillSetupBar() {
  const char* captions[] = {"LIGHTER", "HEAVIER", "GO  AHEAD", "", "QUIT-EXIT", ""};
  const int flags[] = {1, 1, 1, 0, 1, 0};
  for (int n = 1; n <= 6; ++n) {
    ui::ButtonLabel.Set(n, captions[n - 1]);
    ui::ButtonActive[n] = static_cast<int16_t>(flags[n - 1]);
  }
  ui::EscapeButton = 5;
  ui::ResetButtonFocus();
}

class ButtonBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.SetMousePresent(WithMouse());
    platform::InstallDevice(&device);
    ui::BackgroundColor = 0;
    ui::ForegroundColor = 15;
    ui::InitScreen();
    ui::SetMenuColors();
    ui::SetButtonColors();
    ui::SoundOn = true;
    ui::ButtonLabel.Clear();
    ui::ButtonActive.fill(0);
    ui::ButtonFocus = 3;
    ui::ShownFocus = 3;
    ui::EscapeButton = 5;
  }
  void TearDown() override {
    ui::ButtonFont = 0;
    ui::ButtonFontSize = 2;
    ui::SoundOn = true;
  }
  virtual bool WithMouse() const { return true; }

  void DrawSetupBar() {
    FillSetupBar();
    ui::DrawButtonBar(ui::ButtonLabel, ui::ButtonActive);
    device.ClearTones();
  }
  // A bar of five buttons (2 missing), for the focus keys.
  void DrawFiveButtonBar(int focus) {
    const int flags[] = {1, 0, 1, 1, 1, 1};
    for (int n = 1; n <= 6; ++n) {
      ui::ButtonLabel.Set(n, std::string("B") + std::to_string(n));
      ui::ButtonActive[n] = static_cast<int16_t>(flags[n - 1]);
    }
    ui::EscapeButton = 6;
    ui::ButtonFocus = static_cast<int16_t>(focus);
    ui::DrawButtonBar(ui::ButtonLabel, ui::ButtonActive);
    device.ClearTones();
  }

  int Pixel(int x, int y) const { return platform::GetPixel(x, y); }
  std::vector<uint8_t> Pixels() const {
    const auto& p = platform::CurrentFrame().pixels;
    return std::vector<uint8_t>(p.begin(), p.end());
  }
  std::vector<uint8_t> Region(int x1, int y1, int x2, int y2) const {
    std::vector<uint8_t> out;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) out.push_back(static_cast<uint8_t>(Pixel(x, y)));
    return out;
  }
  bool AllPixels(int x1, int y1, int x2, int y2, int color) const {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (Pixel(x, y) != color) return false;
    return true;
  }
  // A button's whole area with the one-pixel margin a thick outline reaches.
  std::vector<uint8_t> ButtonArea(int n) const {
    const ui::BoxRect& r = ui::ButtonRect[n];
    return Region(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
  }
  // A pixel of the interior that no caption reaches, and one of the top outline.
  int FillAt(int n) const { return Pixel(ui::ButtonRect[n].Left + 5, ui::ButtonRect[n].Top + 5); }
  int FrameAt(int n) const { return Pixel(ui::ButtonRect[n].Left + 20, ui::ButtonRect[n].Top); }
  // The pixel just inside the top outline: part of a thick outline, background under a thin one.
  int InnerFrameAt(int n) const {
    return Pixel(ui::ButtonRect[n].Left + 20, ui::ButtonRect[n].Top + 1);
  }
  // Buttons drawn in the focus look (thick black outline).
  std::vector<int> FocusLooks() const {
    std::vector<int> found;
    for (int n = 1; n <= 6; ++n)
      if (ui::ButtonActive[n] != 0 && FrameAt(n) == 15 && InnerFrameAt(n) == 15) found.push_back(n);
    return found;
  }
  void ExpectOneClick() {
    ASSERT_EQ(device.Tones().size(), 2u);
    EXPECT_EQ(device.Tones()[0].freq_hz, 1000);
    EXPECT_EQ(device.Tones()[0].duration_ms, 15);
    EXPECT_EQ(device.Tones()[1].freq_hz, 500);
    EXPECT_EQ(device.Tones()[1].duration_ms, 15);
  }

  SpyDevice device;
};

// --- Geometry, start-up look, drawing ------------------------------------------------------------

TEST_F(ButtonBarTest, GeometryIsTwoRowsOfThree) {
  DrawSetupBar();
  const int tops[] = {390, 390, 390, 432, 432, 432};
  const int lefts[] = {39, 237, 435, 39, 237, 435};
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(ui::ButtonRect[n].Top, tops[n - 1]) << n;
    EXPECT_EQ(ui::ButtonRect[n].Bottom, tops[n - 1] + 28) << n;
    EXPECT_EQ(ui::ButtonRect[n].Left, lefts[n - 1]) << n;
    EXPECT_EQ(ui::ButtonRect[n].Right, lefts[n - 1] + 159) << n;
  }
}

TEST_F(ButtonBarTest, StartUpGivesTheStyleVariablesTheirValues) {
  ui::ButtonFillColor = ui::ButtonFrameColor = ui::ButtonTextColor = -1;
  ui::PressedFillColor = ui::PressedFrameColor = ui::PressedTextColor = -1;
  ui::PressedFrameWidth = ui::FocusFrameWidth = ui::ButtonFrameWidth = -1;
  ui::FocusFillColor = ui::FocusTextColor = ui::FocusFrameColor = -1;
  ui::ButtonLineStyle = ui::ButtonFont = ui::ButtonFontSize = -1;
  ui::ButtonFillPattern.fill(0);
  ui::SetButtonColors();
  EXPECT_EQ(ui::ButtonFillColor, 11);
  EXPECT_EQ(ui::ButtonFrameColor, 1);
  EXPECT_EQ(ui::ButtonTextColor, 3);
  EXPECT_EQ(ui::PressedFillColor, 9);
  EXPECT_EQ(ui::PressedFrameColor, 12);
  EXPECT_EQ(ui::PressedTextColor, 15);
  EXPECT_EQ(ui::PressedFrameWidth, 3);
  EXPECT_EQ(ui::FocusFillColor, 11);
  EXPECT_EQ(ui::FocusTextColor, 15);
  EXPECT_EQ(ui::FocusFrameColor, 15);
  EXPECT_EQ(ui::FocusFrameWidth, 3);
  EXPECT_EQ(ui::ButtonLineStyle, 0);
  EXPECT_EQ(ui::ButtonFrameWidth, 1);
  for (uint8_t byte : ui::ButtonFillPattern) EXPECT_EQ(byte, 255);
  EXPECT_EQ(ui::ButtonFont, 0);
  EXPECT_EQ(ui::ButtonFontSize, 2);
}

TEST(ButtonBarStartUp, RunTutorialFillsTheStyleVariables) {
  ui::ButtonFillColor = -1;
  ui::FocusFrameWidth = -1;
  ui::ButtonFillPattern.fill(0);
  testing_support::ProgramDriver driver;
  bool checked = false;
  driver
      .Check([&] {
        checked = true;
        EXPECT_EQ(ui::ButtonFillColor, 11);
        EXPECT_EQ(ui::FocusFrameWidth, 3);
        EXPECT_EQ(ui::ButtonFillPattern[0], 255);
      })
      .Key(keys::kEscape);  // the main menu's last line: quit
  EXPECT_EQ(driver.Run(), 0);
  EXPECT_TRUE(checked);
}

TEST_F(ButtonBarTest, DrawsNormalButtonsAndTheFocusLookOnTheFocus) {
  DrawSetupBar();
  for (int n : {1, 2, 5}) {
    EXPECT_EQ(FillAt(n), 11) << n;
    EXPECT_EQ(FrameAt(n), 1) << n;
    EXPECT_EQ(InnerFrameAt(n), 0) << n;
  }
  EXPECT_EQ(FillAt(3), 11);
  EXPECT_EQ(FrameAt(3), 15);
  EXPECT_EQ(InnerFrameAt(3), 15);
  EXPECT_EQ(ui::ShownFocus, 3);
  // Inactive buttons are not drawn.
  EXPECT_TRUE(AllPixels(39, 432, 198, 460, 0));
  EXPECT_TRUE(AllPixels(435, 432, 594, 460, 0));
  // The caption is centred: cyan pixels on both sides of the centre of button 1.
  bool left = false, right = false;
  for (int x = 40; x < 198; ++x) {
    if (Pixel(x, 404) == 3) (x < 118 ? left : right) = true;
  }
  EXPECT_TRUE(left && right);
  // The status line at the foot.
  EXPECT_TRUE(AllPixels(0, 467, 5, 479, 0));
  bool status_text = false;
  for (int x = 200; x < 440 && !status_text; ++x)
    for (int y = 468; y < 480; ++y) status_text = status_text || Pixel(x, y) == 15;
  EXPECT_TRUE(status_text);
}

TEST_F(ButtonBarTest, DrawClicksOnceDiscardsStaleKeysKeepsTypeAheadAndBalancesThePointer) {
  FillSetupBar();
  const int shown = device.Mouse().ShowCount();
  device.PushKey('a');
  ASSERT_TRUE(platform::KeyPressed());  // 'a' reported and left unread: stale
  device.PushExtendedKey(keys::kLeft);  // typed while the bar draws: type-ahead
  device.ClearTones();
  ui::DrawButtonBar(ui::ButtonLabel, ui::ButtonActive);
  ExpectOneClick();
  EXPECT_EQ(device.Mouse().ShowCount(), shown);
  EXPECT_TRUE(device.Mouse().Visible());
  EXPECT_EQ(ui::PollButtonBar(), 0) << "Left, not 'A'";
  EXPECT_EQ(ui::ButtonFocus, 2);
  EXPECT_EQ(ui::PollButtonBar(), 0);
}

TEST_F(ButtonBarTest, DrawRestoresTheDrawingSettings) {
  FillSetupBar();
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormWidth);
  platform::SetTextStyle(platform::kTriplexFont, 0, 1);
  ui::DrawButtonBar(ui::ButtonLabel, ui::ButtonActive);
  EXPECT_EQ(platform::GetLineSettings().thickness, 1);
  EXPECT_EQ(platform::GetTextSettings().font, platform::kTriplexFont);
  EXPECT_EQ(platform::GetTextSettings().size, 1);
}

// --- Clearing rules
// -------------------------------------------------------------------------------

class ButtonBarClearTest : public ButtonBarTest {
 protected:
  // Page colour over everything from y = 300 down.
  void PaintPage() {
    platform::SetFillStyle(platform::kSolidFill, 7);
    platform::Bar(0, 300, 639, 479);
  }
};

TEST_F(ButtonBarClearTest, ReadyMadeBarLeavesTextAbove428) {
  PaintPage();
  ui::ShowEscapeAheadBar();
  EXPECT_TRUE(AllPixels(0, 300, 639, 427, 7));
  // The strip (10, 428)-(629, 479) is cleared, its sides are not.
  EXPECT_EQ(Pixel(10, 428), 0);
  EXPECT_EQ(Pixel(629, 429), 0);
  EXPECT_EQ(Pixel(120, 462), 0);
  EXPECT_TRUE(AllPixels(0, 428, 9, 466, 7));
  EXPECT_TRUE(AllPixels(630, 428, 639, 466, 7));
  // Button 4 was not drawn: its place is cleared background.
  EXPECT_TRUE(AllPixels(39, 432, 198, 460, 0));
}

TEST_F(ButtonBarClearTest, BarWithButtonOneClearsFrom376) {
  PaintPage();
  DrawSetupBar();
  EXPECT_TRUE(AllPixels(0, 300, 639, 375, 7));
  EXPECT_TRUE(AllPixels(0, 376, 639, 388, 0));
  EXPECT_TRUE(AllPixels(0, 376, 38, 466, 0));
  EXPECT_TRUE(AllPixels(600, 376, 639, 466, 0));
}

TEST_F(ButtonBarClearTest, BarWithoutButtonsOneAndFiveClearsNothing) {
  PaintPage();
  for (int n = 1; n <= 6; ++n) ui::ButtonLabel.Set(n, n == 3 ? "ONLY" : "");
  ui::ButtonActive[3] = 1;
  ui::ButtonActive[6] = 1;
  ui::ButtonFocus = 3;
  ui::DrawButtonBar(ui::ButtonLabel, ui::ButtonActive);
  EXPECT_TRUE(AllPixels(0, 300, 639, 387, 7));
  EXPECT_TRUE(AllPixels(0, 376, 30, 466, 7));
  EXPECT_TRUE(AllPixels(39, 432, 198, 460, 7));  // where button 4 would be
}

// --- The idle poll
// --------------------------------------------------------------------------------

TEST_F(ButtonBarTest, IdlePollReadsOnceAndDrawsNothing) {
  DrawSetupBar();
  device.SetMouse(118, 404, 0);  // over button 1, no button down
  const std::vector<uint8_t> before = Pixels();
  const int64_t reads = device.MouseReads();
  const int64_t polls = device.InputPolls();
  EXPECT_EQ(ui::PollButtonBar(), 0);
  EXPECT_EQ(device.MouseReads(), reads + 1);
  EXPECT_EQ(device.InputPolls(), polls + 1);
  EXPECT_EQ(Pixels(), before);
  EXPECT_TRUE(device.Tones().empty());
}

class NoMouseButtonBarTest : public ButtonBarTest {
  bool WithMouse() const override { return false; }
};

TEST_F(NoMouseButtonBarTest, WithoutMouseOnlyTheKeyboardIsRead) {
  ASSERT_FALSE(ui::MousePresent);
  DrawSetupBar();
  device.SetMouse(118, 404, 1);
  EXPECT_EQ(ui::PollButtonBar(), 0);
  EXPECT_EQ(device.MouseReads(), 0);
  device.PushKey(keys::kEnter);
  EXPECT_EQ(ui::PollButtonBar(), 3);
}

// --- Keys ---------------------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  bool extended;
  int code;
  int expect_result;
  int expect_focus;
};

class ButtonBarKeyTest : public ButtonBarTest, public ::testing::WithParamInterface<KeyCase> {};

// On the Maxwell set-up bar (1, 2, 3, 5 active, Esc presses 5), focus on 2.
TEST_P(ButtonBarKeyTest, KeyGivesItsResult) {
  const KeyCase& c = GetParam();
  FillSetupBar();
  ui::ButtonFocus = 2;
  ui::DrawButtonBar(ui::ButtonLabel, ui::ButtonActive);
  device.ClearTones();
  if (c.extended) {
    device.PushExtendedKey(c.code);
  } else {
    device.PushKey(c.code);
  }
  EXPECT_EQ(ui::PollButtonBar(), c.expect_result);
  EXPECT_FALSE(platform::Keys().Waiting()) << "one key per poll, an extended key counts as one";
  EXPECT_EQ(ui::ButtonFocus, c.expect_focus);
  EXPECT_EQ(ui::ShownFocus, c.expect_focus);
  EXPECT_EQ(FocusLooks(), std::vector<int>{c.expect_focus});
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ButtonBarKeyTest,
    ::testing::Values(
        KeyCase{"LowerH", false, 'h', 72, 2}, KeyCase{"UpperH", false, 'H', 72, 2},
        KeyCase{"LowerA", false, 'a', 65, 2}, KeyCase{"LowerZ", false, 'z', 90, 2},
        KeyCase{"Bracket", false, '[', 91, 2}, KeyCase{"Backquote", false, '`', 96, 2},
        KeyCase{"Brace", false, '{', 123, 2}, KeyCase{"Del127", false, 127, 127, 2},
        KeyCase{"At64", false, '@', 0, 2}, KeyCase{"Digit", false, '1', 0, 2},
        KeyCase{"Question", false, '?', 0, 2}, KeyCase{"Tab", false, keys::kTab, 0, 2},
        KeyCase{"EnterPressesFocus", false, keys::kEnter, 2, 2},
        KeyCase{"SpacePressesFocus", false, keys::kSpace, 2, 2},
        KeyCase{"EscPressesEscapeButton", false, keys::kEscape, 5, 5},
        KeyCase{"RightMoves", true, keys::kRight, 0, 3},
        KeyCase{"DownMoves", true, keys::kDown, 0, 3},
        KeyCase{"LeftMoves", true, keys::kLeft, 0, 1}, KeyCase{"UpMoves", true, keys::kUp, 0, 1},
        KeyCase{"PgUpToFirst", true, keys::kPgUp, 0, 1},
        KeyCase{"PgDnToLast", true, keys::kPgDn, 0, 5},
        KeyCase{"HomeIgnored", true, keys::kHome, 0, 2}, KeyCase{"F2Ignored", true, 60, 0, 2},
        KeyCase{"ExtendedHIsNoLetter", true, 'H', 0, 1}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

struct FocusCase {
  const char* name;
  int scan;
  int from;
  int to;
};

class ButtonBarFocusTest : public ButtonBarTest, public ::testing::WithParamInterface<FocusCase> {};

// Buttons 1, 3, 4, 5, 6 active: the focus keys skip 2 and wrap, whatever the rows.
TEST_P(ButtonBarFocusTest, FocusKeysSkipAndWrap) {
  const FocusCase& c = GetParam();
  DrawFiveButtonBar(c.from);
  device.PushExtendedKey(c.scan);
  EXPECT_EQ(ui::PollButtonBar(), 0);
  EXPECT_EQ(ui::ButtonFocus, c.to);
  EXPECT_EQ(FocusLooks(), std::vector<int>{c.to});
  ExpectOneClick();
}

INSTANTIATE_TEST_SUITE_P(Focus, ButtonBarFocusTest,
                         ::testing::Values(FocusCase{"RightFrom1To3", keys::kRight, 1, 3},
                                           FocusCase{"RightFrom6WrapsTo1", keys::kRight, 6, 1},
                                           FocusCase{"LeftFrom1WrapsTo6", keys::kLeft, 1, 6},
                                           FocusCase{"LeftFrom3To1", keys::kLeft, 3, 1},
                                           FocusCase{"DownFrom3To4", keys::kDown, 3, 4},
                                           FocusCase{"UpFrom4To3", keys::kUp, 4, 3},
                                           FocusCase{"PgUpTo1", keys::kPgUp, 5, 1},
                                           FocusCase{"PgDnTo6", keys::kPgDn, 3, 6}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ButtonBarTest, FocusKeysLookForAFlagOfExactlyOne) {
  // Button 2 has flag 2: drawn and clickable, but the focus keys pass it by.
  for (int n = 1; n <= 6; ++n) ui::ButtonLabel.Set(n, "X");
  ui::ButtonActive[1] = 1;
  ui::ButtonActive[2] = 2;
  ui::ButtonActive[3] = 1;
  ui::ButtonFocus = 1;
  ui::DrawButtonBar(ui::ButtonLabel, ui::ButtonActive);
  EXPECT_EQ(FillAt(2), 11);
  EXPECT_EQ(FrameAt(2), 1);
  device.PushExtendedKey(keys::kRight);
  ui::PollButtonBar();
  EXPECT_EQ(ui::ButtonFocus, 3);
  device.SetMouse(316, 404, 1);
  EXPECT_EQ(ui::PollButtonBar(), 2);
}

TEST_F(ButtonBarTest, FocusKeyOnASingleButtonRedrawsAndClicks) {
  ui::ButtonLabel.Set(5, "ALONE");
  ui::ButtonActive[5] = 1;
  ui::ButtonFocus = 5;
  ui::DrawButtonBar(ui::ButtonLabel, ui::ButtonActive);
  device.ClearTones();
  device.PushExtendedKey(keys::kRight);
  EXPECT_EQ(ui::PollButtonBar(), 0);
  EXPECT_EQ(ui::ButtonFocus, 5);
  EXPECT_EQ(FocusLooks(), std::vector<int>{5});
  ExpectOneClick();
}

// The four strokes give the normal look back; only where the erased thick outline crosses the
// interior at the cut corners do a few interior pixels stay in the background colour.
TEST_F(ButtonBarTest, ReturningToNormalTakesFourStrokes) {
  DrawSetupBar();  // focus on 3; 1 and 2 normal
  const ui::BoxRect& r = ui::ButtonRect[1];
  const std::vector<uint8_t> fresh = ButtonArea(1);
  device.PushExtendedKey(keys::kPgUp);
  ui::PollButtonBar();
  EXPECT_NE(ButtonArea(1), fresh);
  device.PushExtendedKey(keys::kRight);
  ui::PollButtonBar();
  const std::vector<uint8_t> back = ButtonArea(1);
  const int width = r.Right - r.Left + 3;
  int differing = 0;
  for (std::size_t i = 0; i < back.size(); ++i) {
    if (back[i] == fresh[i]) continue;
    ++differing;
    const int x = r.Left - 1 + static_cast<int>(i) % width;
    const int y = r.Top - 1 + static_cast<int>(i) / width;
    const bool near_corner =
        (x - r.Left < 6 || r.Right - x < 6) && (y - r.Top < 6 || r.Bottom - y < 6);
    EXPECT_TRUE(near_corner) << x << "," << y;
    EXPECT_EQ(back[i], 0) << x << "," << y;
    EXPECT_EQ(fresh[i], 11) << x << "," << y;
  }
  EXPECT_LE(differing, 16);
  EXPECT_EQ(FillAt(1), 11);
  EXPECT_EQ(FrameAt(1), 1);
  EXPECT_EQ(InnerFrameAt(1), 0);
  EXPECT_EQ(Pixel(r.Left + 20, r.Top - 1), 0);
}

TEST_F(ButtonBarTest, CtrlSTogglesTheSoundAndRedrawsTheStatusLine) {
  DrawSetupBar();
  const std::vector<uint8_t> status_on = Region(0, 467, 639, 479);
  device.PushKey(keys::kCtrlS);
  EXPECT_EQ(ui::PollButtonBar(), 0);
  EXPECT_FALSE(ui::SoundOn);
  EXPECT_NE(Region(0, 467, 639, 479), status_on);
  device.PushKey(keys::kEnter);
  EXPECT_EQ(ui::PollButtonBar(), 3);
  EXPECT_TRUE(device.Tones().empty()) << "no tones while the sound is off";
  device.PushKey(keys::kCtrlS);
  ui::PollButtonBar();
  EXPECT_TRUE(ui::SoundOn);
  EXPECT_EQ(Region(0, 467, 639, 479), status_on);
}

TEST_F(ButtonBarTest, F1ShowsTheHelpBoxAndRestoresTheScreen) {
  DrawSetupBar();
  const std::vector<uint8_t> before = Pixels();
  device.PushExtendedKey(keys::kF1);
  device.PushKey('x');  // closes the help box; not a result of this poll
  bool help_shown = false;
  device.SetInputHook([&] { help_shown = help_shown || Pixel(320, 240) == 9; });
  EXPECT_EQ(ui::PollButtonBar(), 0);
  EXPECT_FALSE(platform::Keys().Waiting());
  EXPECT_EQ(Pixels(), before);
  device.SetInputHook(nullptr);
}

TEST_F(ButtonBarTest, EnterFlashesThePressedLookForTheLengthOfTheClick) {
  DrawSetupBar();
  std::vector<int> fills_at_tones;
  device.on_tone = [&] { fills_at_tones.push_back(FillAt(3) * 100 + FrameAt(3)); };
  device.PushKey(keys::kEnter);
  EXPECT_EQ(ui::PollButtonBar(), 3);
  // Both tones of the click sound over the pressed look: light blue inside, light red outline.
  EXPECT_EQ(fills_at_tones, (std::vector<int>{912, 912}));
  EXPECT_EQ(FillAt(3), 11);
  EXPECT_EQ(FrameAt(3), 15);
}

// --- Mouse rules
// ----------------------------------------------------------------------------------

struct MouseCase {
  const char* name;
  int x, y, buttons;
  int expect;
};

class ButtonBarMouseTest : public ButtonBarTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(ButtonBarMouseTest, PressCountsOnlyStrictlyInsideWithOneButton) {
  const MouseCase& c = GetParam();
  DrawSetupBar();
  device.SetMouse(c.x, c.y, c.buttons);
  EXPECT_EQ(ui::PollButtonBar(), c.expect);
  if (c.expect != 0) {
    EXPECT_EQ(ui::ButtonFocus, c.expect);
    ExpectOneClick();
  } else {
    EXPECT_EQ(ui::ButtonFocus, 3);
    EXPECT_TRUE(device.Tones().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, ButtonBarMouseTest,
    ::testing::Values(
        MouseCase{"LeftInside", 118, 404, 1, 1}, MouseCase{"RightInside", 316, 404, 2, 2},
        MouseCase{"BothNothing", 118, 404, 3, 0}, MouseCase{"JustInsideCorner", 40, 391, 1, 1},
        MouseCase{"JustInsideFarCorner", 197, 417, 1, 1}, MouseCase{"OnLeftOutline", 39, 404, 1, 0},
        MouseCase{"OnRightOutline", 198, 404, 1, 0}, MouseCase{"OnTopOutline", 118, 390, 1, 0},
        MouseCase{"OnBottomOutline", 118, 418, 1, 0}, MouseCase{"InactiveButton", 118, 446, 1, 0},
        MouseCase{"LowerRowActive", 316, 446, 1, 5}, MouseCase{"BetweenButtons", 217, 404, 1, 0}),
    [](const ::testing::TestParamInfo<MouseCase>& info) { return std::string(info.param.name); });

// Polls the bar with HEAVIER held for held_ms of virtual time, then released; the times of the
// reports, from the press.
std::vector<int64_t> HeavierReports(headless::HeadlessDevice& device, int64_t held_ms) {
  device.SetMouse(316, 404, 1);
  const int64_t start = platform::Millis();
  std::vector<int64_t> reports;
  while (platform::Millis() - start < held_ms) {
    const int64_t at = platform::Millis() - start;
    if (ui::PollButtonBar() == 2) reports.push_back(at);
  }
  device.SetMouse(316, 404, 0);
  for (int i = 0; i < 100; ++i) {
    if (ui::PollButtonBar() != 0) reports.push_back(-1);  // nothing once released
  }
  return reports;
}

TEST_F(ButtonBarTest, HeldPressStepsLikeAKeyboardKeySoundOnOrOff) {
  // One step on the press; after 0.4 s ten a second.
  const std::pair<int64_t, size_t> cases[] = {{100, 1}, {399, 1}, {450, 2}, {1400, 11}};
  for (bool sound : {true, false}) {
    for (const auto& [held_ms, steps] : cases) {
      DrawSetupBar();
      ui::SoundOn = sound;
      const std::vector<int64_t> reports = HeavierReports(device, held_ms);
      const std::string what = std::to_string(held_ms) + " ms, sound " + (sound ? "on" : "off");
      ASSERT_EQ(reports.size(), steps) << what;
      EXPECT_LE(reports[0], 7) << what << ": the press steps at once";
      for (size_t i = 1; i < reports.size(); ++i) {
        EXPECT_NEAR(reports[i], 300 + 100 * static_cast<int64_t>(i), 7) << what << ", step " << i;
      }
      EXPECT_EQ(device.Tones().size(), sound ? 2 * steps : 0u) << what << ": a click per step";
    }
  }
}

// A device that sleeps through idle polls as the desktop and the browser do: its clock jumps to
// the time the program gave, or, when it gave none, to the test's next input.
class SleepingDevice : public headless::HeadlessDevice {
 public:
  int64_t next_input_ms = 0;
  void InputPoll(int64_t quiet_until_ms) override {
    if (quiet_until_ms != platform::kPollsAreTime && !platform::Keys().Waiting()) {
      const int64_t until =
          quiet_until_ms == platform::kNothingDue ? next_input_ms : quiet_until_ms;
      if (until > Millis()) Wait(static_cast<int>(until - Millis()));
    }
    HeadlessDevice::InputPoll(quiet_until_ms);
  }
};

TEST(ButtonBarIdle, AHeldPressStepsOnTimeWhenIdlePollsSleepUntilItsNextStep) {
  SleepingDevice device;
  platform::InstallDevice(&device);
  ui::InitScreen();
  ui::SetButtonColors();
  FillSetupBar();
  ui::DrawButtonBar(ui::ButtonLabel, ui::ButtonActive);
  constexpr int64_t kHeldMs = 1400;
  device.SetMouse(316, 404, 1);  // HEAVIER
  const int64_t start = platform::Millis();
  device.next_input_ms = start + kHeldMs;  // the release
  const int64_t polls_before = device.InputPolls();
  std::vector<int64_t> reports;
  while (platform::Millis() - start < kHeldMs) {
    const int64_t at = platform::Millis() - start;
    platform::IdleUntilInput();
    if (ui::PollButtonBar() == 2) reports.push_back(at);
  }
  // The same steps as when every slot polls: one on the press, then ten a second after 0.4 s.
  ASSERT_EQ(reports.size(), 11u);
  EXPECT_LE(reports[0], 7);
  for (size_t i = 1; i < reports.size(); ++i) {
    EXPECT_NEAR(reports[i], 300 + 100 * static_cast<int64_t>(i), 7) << "step " << i;
  }
  // And the polls slept between the steps: two a step, not 150 a second.
  EXPECT_LE(device.InputPolls() - polls_before, 2 * static_cast<int64_t>(reports.size()) + 2);
}

TEST_F(ButtonBarTest, APressBelongsToTheButtonWhereItBegan) {
  DrawSetupBar();
  device.SetMouse(316, 404, 1);  // HEAVIER
  EXPECT_EQ(ui::PollButtonBar(), 2);
  device.SetMouse(118, 404, 1);  // slid onto LIGHTER, still held
  device.Wait(1000);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ui::PollButtonBar(), 0) << i;
  device.SetMouse(316, 404, 1);  // back on HEAVIER: that press has ended
  device.Wait(1000);
  EXPECT_EQ(ui::PollButtonBar(), 0);
  device.SetMouse(100, 300, 0);
  EXPECT_EQ(ui::PollButtonBar(), 0);
  device.SetMouse(100, 300, 1);  // a press that begins on no button
  EXPECT_EQ(ui::PollButtonBar(), 0);
  device.SetMouse(118, 404, 1);
  EXPECT_EQ(ui::PollButtonBar(), 0) << "slid onto a button: no press of it";
  device.SetMouse(118, 404, 0);
  EXPECT_EQ(ui::PollButtonBar(), 0);
  device.SetMouse(118, 404, 1);
  EXPECT_EQ(ui::PollButtonBar(), 1) << "a fresh press on LIGHTER";
}

TEST_F(ButtonBarTest, MousePressElsewhereLeavesExactlyOneFocusLook) {
  DrawFiveButtonBar(6);
  device.SetMouse(118, 446, 1);  // button 4
  EXPECT_EQ(ui::PollButtonBar(), 4);
  device.SetMouse(118, 446, 0);
  EXPECT_EQ(FocusLooks(), std::vector<int>{4});
  EXPECT_EQ(ui::ShownFocus, 4);
  device.PushExtendedKey(keys::kRight);
  EXPECT_EQ(ui::PollButtonBar(), 0);
  EXPECT_EQ(ui::ButtonFocus, 5);
  EXPECT_EQ(FocusLooks(), std::vector<int>{5});
}

TEST_F(ButtonBarTest, KeyInTheSamePollAsAPress) {
  DrawSetupBar();
  // Each a fresh press of LIGHTER with a key waiting.
  auto press_with = [&](std::vector<int> codes) {
    device.SetMouse(118, 404, 0);
    EXPECT_EQ(ui::PollButtonBar(), 0);
    device.SetMouse(118, 404, 1);
    for (int code : codes) device.PushKey(code);
    return ui::PollButtonBar();
  };
  EXPECT_EQ(press_with({'q'}), 'Q') << "a letter replaces the press";
  EXPECT_EQ(press_with({keys::kExtended, keys::kRight}), 1)
      << "a focus key leaves the press's result";
  EXPECT_EQ(ui::ButtonFocus, 2);
  EXPECT_EQ(press_with({keys::kEscape}), 5);
}

// --- Fonts
// ----------------------------------------------------------------------------------------

// The van der Waals explorer writes its captions in the small font at size 4: every look uses it.
TEST_F(ButtonBarTest, EveryLookHonoursTheButtonFont) {
  const std::string caption = "H Hotter";
  ui::ButtonLabel.Set(1, caption);
  ui::ButtonLabel.Set(3, "C Colder");
  ui::ButtonActive[1] = 1;
  ui::ButtonActive[3] = 1;
  ui::ButtonFocus = 3;
  ui::ButtonFont = platform::kSmallFont;
  ui::ButtonFontSize = 4;
  const ui::BoxRect r{390, 418, 39, 198};
  // The caption's pixels in a colour, inside the interior of button 1.
  auto mask = [&](int color) {
    std::vector<bool> m;
    // Clear of the outlines, also where a thick one cuts the corners.
    for (int y = r.Top + 2; y <= r.Bottom - 2; ++y)
      for (int x = r.Left + 6; x <= r.Right - 6; ++x) m.push_back(Pixel(x, y) == color);
    return m;
  };
  // What the caption looks like in the small font, drawn alone over a blank interior.
  auto expected = [&] {
    platform::SetFillStyle(platform::kSolidFill, 0);
    platform::Bar(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
    platform::SetColor(14);
    platform::SetTextStyle(platform::kSmallFont, 0, 4);
    platform::SetTextJustify(platform::kCenterText, platform::kCenterText);
    platform::OutTextXY(118, 404, caption);
    return mask(14);
  };

  ui::DrawButtonBar(ui::ButtonLabel, ui::ButtonActive);
  const std::vector<bool> normal = mask(3);
  std::vector<bool> pressed;
  device.on_tone = [&] {
    if (pressed.empty()) pressed = mask(15);
  };
  device.SetMouse(118, 404, 1);
  EXPECT_EQ(ui::PollButtonBar(), 1);
  device.on_tone = nullptr;
  device.SetMouse(118, 404, 0);
  const std::vector<bool> focus = mask(15);
  device.PushExtendedKey(keys::kRight);
  ui::PollButtonBar();
  const std::vector<bool> back_to_normal = mask(3);

  const std::vector<bool> small_font = expected();
  EXPECT_GT(std::count(small_font.begin(), small_font.end(), true), 50);
  EXPECT_EQ(normal, small_font);
  EXPECT_EQ(pressed, small_font);
  EXPECT_EQ(focus, small_font);
  EXPECT_EQ(back_to_normal, small_font);

  // And the default font really is different there.
  ui::ButtonFont = 0;
  ui::ButtonFontSize = 2;
  ui::DrawButtonBar(ui::ButtonLabel, ui::ButtonActive);
  EXPECT_NE(mask(3), small_font);
}

// --- Ready-made bars
// ------------------------------------------------------------------------------

TEST_F(ButtonBarTest, EscapeAheadBar) {
  ui::ButtonLabel.Set(4, "old");
  ui::ButtonActive.fill(1);
  ui::ButtonFocus = 2;
  ui::ShowEscapeAheadBar();
  EXPECT_EQ(ui::ButtonActive[4], 0);
  EXPECT_EQ(ui::ButtonActive[5], 1);
  EXPECT_EQ(ui::ButtonActive[6], 1);
  for (int n : {1, 2, 3}) EXPECT_EQ(ui::ButtonActive[n], 0);
  EXPECT_EQ(ui::ButtonLabel[5], "Escape");
  EXPECT_EQ(ui::ButtonLabel[6], "Ahead");
  EXPECT_EQ(ui::ButtonLabel[4], "old") << "captions not written keep their text";
  EXPECT_EQ(ui::EscapeButton, 5);
  EXPECT_EQ(ui::ButtonFocus, 6);
  EXPECT_EQ(ui::ShownFocus, 6);
  EXPECT_EQ(FocusLooks(), std::vector<int>{6});
  device.ClearTones();
  std::vector<int> escape_at_tones;
  device.on_tone = [&] { escape_at_tones.push_back(FillAt(5)); };
  device.PushKey(keys::kEscape);
  EXPECT_EQ(ui::PollButtonBar(), 5);
  EXPECT_EQ(escape_at_tones, (std::vector<int>{9, 9})) << "the Escape button flashes";
  EXPECT_EQ(FocusLooks(), std::vector<int>{5});
}

TEST_F(ButtonBarTest, BackEscapeAheadBarKeepsTheFocus) {
  for (int arrived_by : {4, 6}) {
    ui::ButtonFocus = static_cast<int16_t>(arrived_by);
    ui::ShownFocus = static_cast<int16_t>(arrived_by);
    ui::ShowBackEscapeAheadBar();
    EXPECT_EQ(ui::ButtonLabel[4], "Back");
    EXPECT_EQ(ui::ButtonLabel[5], "Escape");
    EXPECT_EQ(ui::ButtonLabel[6], "Ahead");
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(ui::ButtonActive[n], n >= 4 ? 1 : 0) << n;
    EXPECT_EQ(ui::EscapeButton, 5);
    EXPECT_EQ(ui::ButtonFocus, arrived_by);
    EXPECT_EQ(FocusLooks(), std::vector<int>{arrived_by});
  }
}

TEST_F(ButtonBarTest, BackEscapeBar) {
  ui::ButtonFocus = 6;
  ui::ShownFocus = 6;
  ui::ShowBackEscapeBar();
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(ui::ButtonActive[n], (n == 4 || n == 5) ? 1 : 0) << n;
  EXPECT_EQ(ui::ButtonLabel[4], "Back");
  EXPECT_EQ(ui::ButtonLabel[5], "Escape");
  EXPECT_EQ(ui::EscapeButton, 5);
  EXPECT_EQ(ui::ButtonFocus, 5);
  EXPECT_EQ(ui::ShownFocus, 5);
  EXPECT_EQ(FocusLooks(), std::vector<int>{5});
  EXPECT_TRUE(AllPixels(435, 432, 594, 460, 0)) << "no Ahead button";
  device.PushKey(keys::kEscape);
  EXPECT_EQ(ui::PollButtonBar(), 5);
}

TEST_F(ButtonBarTest, ResetButtonFocusDrawsNothing) {
  DrawFiveButtonBar(6);
  const std::vector<uint8_t> before = Pixels();
  ui::ResetButtonFocus();
  EXPECT_EQ(ui::ButtonFocus, 3);
  EXPECT_EQ(ui::ShownFocus, 3);
  EXPECT_EQ(Pixels(), before);
  EXPECT_TRUE(device.Tones().empty());
}

// --- One click acts once
// ---------------------------------------------------------------------------

// Drives the device like a script: each step runs at one input poll, in order; after the last
// one the program is stopped (exit code 3), as the script runner does.
class ScriptedPolls {
 public:
  explicit ScriptedPolls(SpyDevice& device) : device_(device) {
    device_.SetInputHook([this] { Step(); });
  }
  ~ScriptedPolls() { device_.SetInputHook(nullptr); }
  // mouse X Y B
  ScriptedPolls& Mouse(int x, int y, int buttons) {
    steps_.push_back([=, this] { device_.SetMouse(x, y, buttons); });
    steps_.push_back([] {});  // done after one more poll
    return *this;
  }
  ScriptedPolls& Click(int x, int y) {
    steps_.push_back([=, this] { device_.ClickMouse(x, y, 1); });
    steps_.push_back([this] { device_.ReleaseClick(); });
    return *this;
  }
  ScriptedPolls& Wait(int polls) {
    for (int i = 0; i < polls; ++i) steps_.push_back([] {});
    return *this;
  }

 private:
  void Step() {
    if (next_ >= steps_.size()) throw platform::ProgramExit{3};
    steps_[next_++]();
  }
  SpyDevice& device_;
  std::vector<std::function<void()>> steps_;
  std::size_t next_ = 0;
};

// A page-turning activity: pages 1..5 with the ready-made bars, "Ahead" and "Back" turn the
// page, "Escape" leaves. Returns the pages shown, in order.
std::vector<int> TurnPages() {
  std::vector<int> shown;
  int page = 1;
  try {
    while (true) {
      shown.push_back(page);
      if (page == 1) {
        ui::ShowEscapeAheadBar();
      } else if (page == 5) {
        ui::ShowBackEscapeBar();
      } else {
        ui::ShowBackEscapeAheadBar();
      }
      int choice = 0;
      while (choice < 4 || choice > 6) choice = ui::PollButtonBar();
      if (choice == 5) break;
      page += choice == 6 ? 1 : -1;
    }
  } catch (const platform::ProgramExit&) {
  }
  return shown;
}

constexpr int kAheadX = 514, kAheadY = 446;

TEST_F(ButtonBarTest, PressHeldAcrossAChangeOfScreenActsOnce) {
  ScriptedPolls script(device);
  script.Mouse(kAheadX, kAheadY, 1).Wait(30).Mouse(kAheadX, kAheadY, 0).Wait(5);
  EXPECT_EQ(TurnPages(), (std::vector<int>{1, 2}));
}

TEST_F(ButtonBarTest, EachNewPressActsAgainAfterARelease) {
  ScriptedPolls script(device);
  script.Mouse(kAheadX, kAheadY, 1).Wait(30).Mouse(kAheadX, kAheadY, 0).Wait(3);
  script.Mouse(kAheadX, kAheadY, 1).Wait(30).Mouse(kAheadX, kAheadY, 0).Wait(3);
  script.Mouse(118, 446, 1).Wait(30).Mouse(118, 446, 0).Wait(3);  // "Back"
  EXPECT_EQ(TurnPages(), (std::vector<int>{1, 2, 3, 2}));
}

TEST_F(ButtonBarTest, ScriptedClicksBehaveAsBefore) {
  ScriptedPolls script(device);
  script.Click(kAheadX, kAheadY).Click(kAheadX, kAheadY).Click(118, 446).Click(316, 446);
  EXPECT_EQ(TurnPages(), (std::vector<int>{1, 2, 3, 2}));
}

TEST_F(ButtonBarTest, PressHeldWithinOneBarKeepsCounting) {
  DrawSetupBar();
  ScriptedPolls script(device);
  // Hold HEAVIER for 150 polls: a second of poll slots and the steps' clicks.
  script.Mouse(316, 404, 1).Wait(150).Mouse(316, 404, 0).Wait(5);
  int heavier = 0;
  try {
    while (true) {
      if (ui::PollButtonBar() == 2) ++heavier;
    }
  } catch (const platform::ProgramExit&) {
  }
  // The press, then 400, 500, ... up to about 1.3 s (the clicks take time too).
  EXPECT_GE(heavier, 9);
  EXPECT_LE(heavier, 12);
}

TEST_F(ButtonBarTest, PressHeldWhenTheBarIsDrawnCountsOnlyAfterARelease) {
  device.SetMouse(316, 404, 1);
  DrawSetupBar();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ui::PollButtonBar(), 0) << i;
  EXPECT_TRUE(device.Tones().empty());
  device.SetMouse(316, 404, 0);
  EXPECT_EQ(ui::PollButtonBar(), 0);
  device.SetMouse(316, 404, 1);
  EXPECT_EQ(ui::PollButtonBar(), 2);
  EXPECT_EQ(ui::PollButtonBar(), 0) << "held, it repeats only after 0.4 s";
}

TEST_F(ButtonBarTest, KeysActWhileAHeldPressIsIgnored) {
  device.SetMouse(316, 404, 1);
  DrawSetupBar();
  device.PushKey(keys::kEnter);
  EXPECT_EQ(ui::PollButtonBar(), 3);
}

}  // namespace
