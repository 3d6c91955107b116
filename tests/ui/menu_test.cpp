// The menu control: geometry, keys, mouse rules, looks, tones, status line, help box and wipe,
// with and without reduced motion.
#include "ui/menu.h"

#include <gtest/gtest.h>

#include "script/script_files.h"
#include "shell/main_menu.h"
#include "support/screen_fixture.h"
#include "ui/arrows.h"
#include "ui/draw_helpers.h"
#include "ui/help_box.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/keyboard.h"
#include "ui/screen.h"
#include "ui/sound_status.h"

namespace {

using testing_support::ScreenTest;
namespace keys = platform::keys;

class MenuTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    shell::SetMainMenu();
    ui::DrawTitleBar(ui::MenuTitle, ui::TitleBarStyle);
    ui::DrawMenu(ui::MenuItem);
    // Cleared last, so the tests count only tones caused by their own input.
    device.ClearTones();
  }
  // A pixel of the half-tone fill that no caption reaches: near the left end of the box.
  int FillAt(int line) const {
    const ui::BoxRect& r = ui::MenuRect[line];
    const int y = r.Top + 6;
    const int x = (r.Left + 8) + ((r.Left + 8 + y) % 2);  // (x + y) even: a pattern 1 bit
    return Pixel(x, y);
  }
  int FrameAt(int line) const {
    const ui::BoxRect& r = ui::MenuRect[line];
    return Pixel(r.Left + 20, r.Top);
  }
  void PressExtended(int scan) { device.PushExtendedKey(scan); }
};

TEST_F(MenuTest, SixLineGeometryIsAnchoredToTheBottom) {
  // Boxes repeat every 45 rows: 30 from top to bottom edge, then 15 to the next top. The last one
  // ends at 464, just above the status strip that starts at row 467.
  const int tops[] = {209, 254, 299, 344, 389, 434};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(ui::MenuRect[i].Top, tops[i - 1]) << "line " << i;
    EXPECT_EQ(ui::MenuRect[i].Bottom, tops[i - 1] + 30);
    EXPECT_EQ(ui::MenuRect[i].Left, 64);
    EXPECT_EQ(ui::MenuRect[i].Right, 575);
  }
  // Line 1 has the focus look, the others the normal one.
  EXPECT_EQ(FrameAt(1), 12);
  EXPECT_EQ(FillAt(1), 11);
  EXPECT_EQ(FrameAt(2), 1);
  EXPECT_EQ(FillAt(2), 11);
  EXPECT_EQ(ui::ShownChoice, 1);
}

struct KeyCase {
  const char* name;
  bool extended;
  // A scan code when extended is true, otherwise a plain character.
  int code;
  int start_choice;
  int expect_choice;
  // What PollMenu returns: the chosen line, or 0 when the key only moved the focus or was ignored.
  int expect_result;
  bool expect_chosen_look;  // the box drawn chosen rather than focused
  bool expect_click;
};

class MenuKeyTest : public MenuTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MenuKeyTest, KeyMovesFocusOrChooses) {
  const KeyCase& c = GetParam();
  ui::MenuChoice = c.start_choice;
  // MenuChoice alone changes no pixels. The focus is redrawn here so that screen and variable
  // agree before the key arrives, and the tone log is cleared afterwards so this preparation
  // cannot count as a click.
  ui::ShowItemFocus(c.start_choice);
  device.ClearTones();
  if (c.extended) {
    PressExtended(c.code);
  } else {
    device.PushKey(c.code);
  }
  EXPECT_EQ(ui::PollMenu(), c.expect_result);
  EXPECT_EQ(ui::MenuChoice, c.expect_choice);
  EXPECT_FALSE(platform::Keys().Waiting()) << "both bytes of an extended key are read in one call";
  EXPECT_EQ(ui::ShownChoice, c.expect_choice);
  EXPECT_EQ(FrameAt(c.expect_choice), 12);
  // Focused and chosen lines share frame colour 12, so the fill decides between them: 9 for
  // chosen, 11 for focused.
  EXPECT_EQ(FillAt(c.expect_choice), c.expect_chosen_look ? 9 : 11);
  if (c.expect_click) {
    // The click is a pair of tones, high then low. ASSERT stops the test here on a wrong count,
    // before the entries are indexed.
    ASSERT_EQ(device.Tones().size(), 2u);
    EXPECT_EQ(device.Tones()[0].freq_hz, 1000);
    EXPECT_EQ(device.Tones()[0].duration_ms, 15);
    EXPECT_EQ(device.Tones()[1].freq_hz, 500);
    EXPECT_EQ(device.Tones()[1].duration_ms, 15);
  } else {
    EXPECT_TRUE(device.Tones().empty());
  }
  // Only the two boxes concerned change: every other line keeps the normal look.
  for (int line = 1; line <= ui::MenuCount; ++line) {
    if (line != c.expect_choice) {
      EXPECT_EQ(FrameAt(line), 1) << "line " << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeyTest,
    ::testing::Values(KeyCase{"UpWrapsToLast", true, keys::kUp, 1, 6, 0, false, true},
                      KeyCase{"DownWrapsToFirst", true, keys::kDown, 6, 1, 0, false, true},
                      KeyCase{"LeftMovesUp", true, keys::kLeft, 3, 2, 0, false, true},
                      KeyCase{"RightMovesDown", true, keys::kRight, 3, 4, 0, false, true},
                      KeyCase{"PgUpToFirst", true, keys::kPgUp, 4, 1, 0, false, true},
                      KeyCase{"PgDnToLast", true, keys::kPgDn, 2, 6, 0, false, true},
                      KeyCase{"HomeIgnored", true, keys::kHome, 3, 3, 0, false, false},
                      KeyCase{"EndIgnored", true, keys::kEnd, 3, 3, 0, false, false},
                      KeyCase{"DigitChooses", false, '4', 2, 4, 4, true, true},
                      KeyCase{"LastDigitChooses", false, '6', 2, 6, 6, true, true},
                      KeyCase{"DigitAboveCountIgnored", false, '7', 2, 2, 0, false, false},
                      KeyCase{"ZeroIgnored", false, '0', 2, 2, 0, false, false},
                      KeyCase{"EscChoosesLast", false, keys::kEscape, 2, 6, 6, true, true},
                      KeyCase{"EnterChoosesFocus", false, keys::kEnter, 3, 3, 3, true, true},
                      KeyCase{"SpaceChoosesFocus", false, keys::kSpace, 5, 5, 5, true, true},
                      KeyCase{"LetterIgnored", false, 'a', 3, 3, 0, false, false}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(MenuTest, NothingWaitingReturnsZeroAndDrawsNothing) {
  const auto before = Pixels();
  const int64_t polls = device.InputPolls();
  EXPECT_EQ(ui::PollMenu(), 0);
  // An idle call still looks at the input exactly once.
  EXPECT_EQ(device.InputPolls(), polls + 1);
  EXPECT_EQ(Pixels(), before);
  EXPECT_TRUE(device.Tones().empty());
}

struct ClickCase {
  const char* name;
  // The buttons value is a bit mask: 1 or 2 is a single button, 3 is both together, 0 is none.
  int x, y, buttons;
  int expect;
};

class MenuClickTest : public MenuTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MenuClickTest, ClicksCountOnlyStrictlyInsideWithOneButton) {
  const ClickCase& c = GetParam();
  ui::MenuChoice = 1;
  device.SetMouse(c.x, c.y, c.buttons);
  EXPECT_EQ(ui::PollMenu(), c.expect);
  EXPECT_EQ(ui::MenuChoice, 1) << "a click does not move the focus";
  if (c.expect != 0) {
    // After a click the highlight and the focus differ: ShownChoice is 2 while MenuChoice stays 1.
    // A choice made by key moves both.
    EXPECT_EQ(ui::ShownChoice, c.expect);
    EXPECT_EQ(FillAt(c.expect), 9);
  } else {
    EXPECT_EQ(ui::ShownChoice, 1);
    EXPECT_TRUE(device.Tones().empty());
  }
}

// Line 2's box is x 64..575, y 254..284.
INSTANTIATE_TEST_SUITE_P(Mouse, MenuClickTest,
                         ::testing::Values(ClickCase{"LeftInside", 65, 255, 1, 2},
                                           ClickCase{"RightInside", 574, 283, 2, 2},
                                           ClickCase{"BothButtonsNoClick", 300, 270, 3, 0},
                                           ClickCase{"TopBorderRow", 300, 254, 1, 0},
                                           ClickCase{"BottomBorderRow", 300, 284, 1, 0},
                                           ClickCase{"LeftBorderColumn", 64, 270, 1, 0},
                                           ClickCase{"RightBorderColumn", 575, 270, 1, 0},
                                           ClickCase{"GapBetweenBoxes", 300, 290, 1, 0},
                                           ClickCase{"NoButton", 300, 270, 0, 0}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(MenuTest, KeyInTheSamePollReplacesTheClick) {
  device.SetMouse(300, 270, 1);  // line 2
  device.PushKey('4');
  // The click alone would have returned 2.
  EXPECT_EQ(ui::PollMenu(), 4);
}

TEST_F(MenuTest, WithoutMouseOnlyTheKeyboardIsRead) {
  ui::MousePresent = false;
  device.SetMouse(300, 270, 1);
  // Compared with a count taken beforehand, so the test proves the mouse is not even read, not
  // merely that its click is ignored.
  const int64_t reads = device.MouseReads();
  EXPECT_EQ(ui::PollMenu(), 0);
  EXPECT_EQ(device.MouseReads(), reads);
  // The flag is global and outlives this test.
  ui::MousePresent = true;
}

TEST_F(MenuTest, CtrlSFlipsTheStatusLineAndSilencesLaterTones) {
  const auto on = Pixels();
  device.PushKey(keys::kCtrlS);
  EXPECT_EQ(ui::PollMenu(), 0);
  EXPECT_FALSE(ui::SoundOn);
  const auto off = Pixels();
  EXPECT_NE(on, off);
  // Only the status strip at the foot changed.
  for (int y = 0; y < 467; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(on[y * 640 + x], off[y * 640 + x]) << x << "," << y;
  EXPECT_TRUE(AnyPixel(200, 467, 440, 479, 15)) << "status text is drawn in colour 15";

  // Down still moves the focus while sound is off; only its click is missing. The log has not been
  // cleared since set-up, so the empty list also shows that Ctrl+S itself made no tone.
  PressExtended(keys::kDown);
  ui::PollMenu();
  EXPECT_TRUE(device.Tones().empty());

  device.PushKey(keys::kCtrlS);
  ui::PollMenu();
  EXPECT_TRUE(ui::SoundOn);
  PressExtended(keys::kDown);
  ui::PollMenu();
  // Exactly one click pair in the whole log: the last Down's. Switching the sound back on adds
  // nothing.
  EXPECT_EQ(device.Tones().size(), 2u);
}

TEST_F(MenuTest, DrawingHelpersFlushStaleKeysWithoutPolling) {
  device.PushKey('x');
  ASSERT_TRUE(platform::KeyPressed());  // reported and left unread: stale
  device.PushExtendedKey(keys::kDown);  // typed while the menu draws: type-ahead
  const int64_t polls = device.InputPolls();
  // Drawing must drop the reported 'x' but keep the Down queued after it. If 'x' stayed, the
  // single PollMenu below would read it first; if everything were flushed, there would be nothing
  // to read. Either way MenuChoice would remain 1.
  ui::DrawMenu(ui::MenuItem);
  EXPECT_EQ(device.InputPolls(), polls);
  EXPECT_EQ(ui::PollMenu(), 0);
  EXPECT_EQ(ui::MenuChoice, 2) << "the Down typed ahead moved the focus";
}

TEST_F(MenuTest, HelpBoxRestoresTheScreenExactly) {
  // Both passes use the same menu, so the second also relies on the first having left screen and
  // focus as they were.
  for (bool extended_close : {false, true}) {
    SCOPED_TRACE(extended_close ? "closed by an extended key" : "closed by a plain key");
    const auto before = Pixels();
    std::vector<uint8_t> shown;
    device.SetInputHook([&] {
      // The hook must not act while F1 itself is still unread, hence the check for an empty key
      // buffer. Once the screen has been captured, shown is no longer empty, so only one closing
      // key is ever sent.
      if (shown.empty() && !platform::Keys().Waiting()) {  // the box waits for its key
        shown = Pixels();
        if (extended_close) {
          device.PushExtendedKey(keys::kDown);
        } else {
          device.PushKey('q');
        }
      }
    });
    device.PushExtendedKey(keys::kF1);
    EXPECT_EQ(ui::PollMenu(), 0);
    // The hook refers to locals of this loop pass, so it has to be removed before they go out of
    // scope.
    device.SetInputHook(nullptr);
    ASSERT_FALSE(shown.empty()) << "the help box waits for a key";
    // The box is light blue, centred on the screen.
    EXPECT_EQ(shown[126 * 640 + 200], 9);
    // Columns 200 and 440 lie equally far, 120 pixels, from the middle column 320.
    EXPECT_EQ(shown[126 * 640 + 440], 9);
    EXPECT_EQ(Pixels(), before);
    EXPECT_FALSE(platform::Keys().Waiting()) << "the rest of an extended key is thrown away";
    EXPECT_EQ(ui::MenuChoice, 1) << "the key that closes the box does not act on the menu";
    // No block taken from the device's heap is still held after the box closes.
    EXPECT_EQ(device.Blocks().InUse(), 0u);
  }
}

TEST_F(MenuTest, HelpBoxWithoutMemoryPlaysTheLowToneAndShowsNothing) {
  // Too little for the help box to get the memory it needs, which forces the failure path.
  device.SetHeapLimit(1000);
  const auto before = Pixels();
  device.PushExtendedKey(keys::kF1);
  EXPECT_EQ(ui::PollMenu(), 0);  // without a hook, waiting for a key would end the test run
  EXPECT_EQ(Pixels(), before);
  // A single 300 Hz tone sets the failure apart from the two-tone click.
  ASSERT_EQ(device.Tones().size(), 1u);
  EXPECT_EQ(device.Tones()[0].freq_hz, 300);
  EXPECT_EQ(device.Tones()[0].duration_ms, 40);
}

TEST_F(MenuTest, HelpBoxArrowsAndTextsAreDrawnInBlack) {
  // The checks run inside the hook because the box is on screen only while it waits for its key.
  // Colour 15 counts as black since the start-up palette maps it to RGB 0, 0, 0.
  device.SetInputHook([&] {
    if (!platform::Keys().Waiting()) {
      // "HELP" in light cyan, the rest (arrows included) in colour 15.
      EXPECT_TRUE(AnyPixel(290, 123, 350, 150, 11));
      EXPECT_TRUE(AnyPixel(160, 150, 480, 180, 15));
      EXPECT_TRUE(AnyPixel(160, 300, 480, 360, 15));
      device.PushKey(' ');
    }
  });
  device.PushExtendedKey(keys::kF1);
  ui::PollMenu();
  device.SetInputHook(nullptr);
}

class WipeTest : public ScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(WipeTest, ClearsFromAboveTheFirstBoxToTheBottomAndTakesItsTime) {
  const int count = GetParam();
  ui::MenuItem.Clear();
  // Menu lines are numbered from 1, not 0.
  for (int i = 1; i <= count; ++i) ui::MenuItem.Set(i, "LINE");
  ui::MenuCount = count;
  ui::MenuChoice = 1;
  ui::MenuTitle = "TITLE";
  ui::DrawTitleBar(ui::MenuTitle, ui::TitleBarStyle);
  ui::DrawMenu(ui::MenuItem);
  // The first box's top depends on the number of lines, because the menu is anchored to the
  // bottom. With six lines it is 209, so the cleared area starts at row 204.
  const int top = ui::MenuRect[1].Top;
  const int64_t start_ms = device.Millis();
  ui::CloseMenu();
  EXPECT_EQ(device.Millis() - start_ms, ui::kMenuWipeMs);
  // The area reaches five pixels past the boxes on either side (64 - 5 and 575 + 5) and down to
  // the last row, so the status line goes as well.
  EXPECT_TRUE(AllPixels(59, top - 5, 580, 479, 0));
  EXPECT_TRUE(AnyPixel(0, 0, 639, 20, 11)) << "the title band stays";
}

// The wipe must last equally long for one line as for ten, although the area differs greatly.
INSTANTIATE_TEST_SUITE_P(MenuSizes, WipeTest, ::testing::Values(1, 6, 10));

// Reduced motion for the length of a test.
struct ReducedMotionOn {
  explicit ReducedMotionOn(bool on) { ui::ReducedMotion = on; }
  // Runs even when an ASSERT leaves the test early. It sets false rather than the earlier value,
  // so these objects must not be nested.
  ~ReducedMotionOn() { ui::ReducedMotion = false; }
};

// The screen as it stood at each of the device's waits, the moments a device shows a frame.
class WaitWatchingDevice : public headless::HeadlessDevice {
 public:
  struct Seen {
    int ms;
    std::vector<uint8_t> pixels;
  };
  void Wait(int ms) override {
    const auto& p = platform::CurrentFrame().pixels;
    // The pixels are copied because the live frame goes on changing after the wait. Recording
    // comes before the base call, so each entry holds what was on screen as the wait began.
    seen.push_back({ms, std::vector<uint8_t>(p.begin(), p.end())});
    HeadlessDevice::Wait(ms);
  }
  std::vector<Seen> seen;
};

// With reduced motion the wipe's last frame is the only one shown, for the wipe's whole time;
// without it the steps are shown one by one. Either way the screen ends the same.
TEST(ReducedMotion, TheWipeShowsItsLastFrameAtOnceAndTakesItsTime) {
  // Indexed by the bool: ends[0] is full motion, ends[1] reduced.
  std::vector<uint8_t> ends[2];
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    const ReducedMotionOn motion(reduced);
    // A new device for each pass. It is a local installed by pointer, so CloseScreen runs at the
    // end of the pass while it still exists.
    WaitWatchingDevice device;
    platform::InstallDevice(&device);
    ui::InitScreen();
    ui::SetMenuColors();
    shell::SetMainMenu();
    ui::DrawTitleBar(ui::MenuTitle, ui::TitleBarStyle);
    ui::DrawMenu(ui::MenuItem);
    // Drops waits recorded while the menu was being drawn, leaving only those of the wipe.
    device.seen.clear();
    const int64_t start_ms = device.Millis();
    ui::CloseMenu();
    EXPECT_EQ(device.Millis() - start_ms, ui::kMenuWipeMs);
    const auto& p = platform::CurrentFrame().pixels;
    ends[reduced] = std::vector<uint8_t>(p.begin(), p.end());
    ASSERT_FALSE(device.seen.empty());
    if (reduced) {
      ASSERT_EQ(device.seen.size(), 1u);
      // One wait covers the whole wipe, so the total time matches full motion, which spreads it
      // over more than five waits.
      EXPECT_EQ(device.seen[0].ms, ui::kMenuWipeMs);
      EXPECT_TRUE(device.seen[0].pixels == ends[reduced]) << "the last frame from the start";
    } else {
      EXPECT_GT(device.seen.size(), 5u);
      EXPECT_FALSE(device.seen[0].pixels == ends[reduced]) << "the first step is only a frame";
    }
    ui::CloseScreen();
  }
  EXPECT_TRUE(ends[0] == ends[1]);
}

// A session through menus, a notice page and the answer panel's marking plays the same tones at
// the same times with reduced motion as without.
TEST(ReducedMotion, TonesPlayAtTheirTimes) {
  std::string tones[2];
  for (const bool reduced : {false, true}) {
    // Set before the driver is built, so the setting holds for the driver's whole life.
    const ReducedMotionOn motion(reduced);
    testing_support::ProgramDriver driver;
    driver.Type("2").Type("1").Key(keys::kSpace).Key(keys::kEscape);
    driver.Type("115").Key(keys::kEnter).Key('1').Key(keys::kEnter);
    driver.Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape).Key(keys::kEscape);
    driver.Run();
    // The final clock reading goes into the text together with the tones, so the comparison covers
    // timing as well as pitch.
    tones[reduced] = script::ToneLogText(driver.device.Tones(), driver.device.Millis());
  }
  // Two empty logs would also be equal; this makes sure something was recorded.
  EXPECT_NE(tones[0].find('\n'), std::string::npos) << tones[0];
  EXPECT_EQ(tones[0], tones[1]);
}

TEST(ArrowHeadSize, QuarterOfTheLengthRoundedAndHeld) {
  // Halves round up and the result is held to 2..8: 30 / 4 = 7.5 gives 8, 10 / 4 = 2.5 gives 3, 4
  // / 4 = 1 is raised to 2, and 40 / 4 = 10 is cut to 8.
  const std::pair<int, int> cases[] = {{30, 8}, {14, 4}, {10, 3}, {6, 2},
                                       {4, 2},  {40, 8}, {33, 8}, {18, 5}};
  for (auto [length, size] : cases) EXPECT_EQ(ui::ArrowHeadSize(length), size) << length;
}

TEST_F(ScreenTest, TitleBandIsTwiceTheTextHeightWithAnInsetFrame) {
  ui::DrawTitleBar("THERMODYNAMICS", ui::TitleBarStyle);
  // TextHeight measures in the current font, so the title's font is selected before measuring. The
  // band then covers rows 0 to h inclusive.
  platform::SetTextStyle(platform::kTriplexFont, 0, 4);
  const int h = 2 * platform::TextHeight("THERMODYNAMICS");
  EXPECT_TRUE(AnyPixel(0, h, 639, h, 11)) << "last row of the band";
  EXPECT_TRUE(AllPixels(0, h + 1, 639, h + 1, 0)) << "first row below the band";
  EXPECT_EQ(Pixel(300, 2), 14);  // thick yellow frame, 2 pixels in
  EXPECT_EQ(Pixel(2, h / 2), 14);
  EXPECT_EQ(Pixel(0, 5) == 14, false);  // outside the frame: the band's fill
  EXPECT_TRUE(AnyPixel(250, 5, 380, h - 5, 1)) << "blue title text centred";
  platform::TextSettings text = platform::GetTextSettings();
  // Only the font was set since the title was drawn, so this centring is what DrawTitleBar leaves
  // for later text.
  EXPECT_EQ(text.horiz, platform::kCenterText);
  EXPECT_EQ(text.vert, platform::kCenterText);
}

TEST_F(ScreenTest, BoldStyledTextIsTwoCopiesOnePixelApart) {
  const std::string text = "Sorry, this section has been disabled.";
  ui::DrawStyledText(text, 30, 200, ui::BodyText);
  const auto plain = Pixels();
  ui::ClearScreen();
  ui::DrawStyledText(text, 29, 200, ui::BodyText);
  const auto shifted = Pixels();
  ui::ClearScreen();
  ui::DrawStyledText(text, 30, 200, ui::BodyTextBold);
  const auto bold = Pixels();
  for (size_t i = 0; i < bold.size(); ++i) {
    // Bold must be exactly the union of the two plain drawings. Ink at column 40 of the first is
    // at 39 in the second, so bold has both; everywhere else it must still be background 0.
    const uint8_t expect = (plain[i] == 15 || shifted[i] == 15) ? 15 : 0;
    ASSERT_EQ(bold[i], expect) << "pixel " << i % 640 << "," << i / 640;
  }
}

TEST_F(ScreenTest, StartUpPaletteShowsPaleBackgroundAndBlackText) {
  const auto& colors = platform::CurrentFrame().colors;
  // Pixels hold palette indexes, so a screen cleared to 0 appears pale blue.
  EXPECT_EQ(colors[0], (platform::Rgb{170, 170, 255}));
  EXPECT_EQ(colors[15], (platform::Rgb{0, 0, 0}));
  EXPECT_EQ(colors[11], (platform::Rgb{85, 255, 255}));
  EXPECT_EQ(platform::GetBkColor(), 0);
  EXPECT_TRUE(AllPixels(0, 0, 639, 479, 0));
  EXPECT_TRUE(ui::MousePresent);
  EXPECT_TRUE(device.Mouse().Visible());
}

class NoMouseScreenTest : public ScreenTest {
  bool WithMouse() const override { return false; }
};

TEST_F(NoMouseScreenTest, HelpersMakeNoMouseCalls) {
  EXPECT_FALSE(ui::MousePresent);
  const int shown = device.Mouse().ShowCount();
  ui::ClearScreen();
  ui::DrawTitleBar("X", ui::TitleBarStyle);
  ui::DrawStyledText("x", 10, 10, ui::BodyText);
  ui::ClearRect(0, 0, 10, 10);
  EXPECT_EQ(device.Mouse().ShowCount(), shown);
  // Compared with 0 rather than an earlier count, so the set-up must not have read the mouse
  // either.
  EXPECT_EQ(device.MouseReads(), 0);
}

TEST_F(ScreenTest, PointerHideAndShowBalanceAcrossHelpers) {
  const int shown = device.Mouse().ShowCount();
  ui::DrawTitleBar("X", ui::TitleBarStyle);
  ui::DrawStyledText("x", 10, 10, ui::BodyText);
  ui::ClearRect(0, 0, 10, 10);
  ui::ClearScreen();
  shell::SetMainMenu();
  ui::DrawMenu(ui::MenuItem);
  ui::CloseMenu();
  // A helper that hides the pointer has to show it again the same number of times. One missing
  // show would leave the count changed after this run through the helpers.
  EXPECT_EQ(device.Mouse().ShowCount(), shown);
  EXPECT_TRUE(device.Mouse().Visible());
}

}  // namespace
