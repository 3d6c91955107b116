// The answer-choice panel: the shuffle's invariants, geometry and looks, the poll's keys and mouse
// rules (one click acts once included), AskAnswer's result, the marking of a wrong pick with its
// timing, and the reward tunes.
#include "ui/answer_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "ui/markup_text.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_buffer.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/program_exit.h"
#include "ui/screen.h"

namespace {

using testing_support::ScreenTest;
namespace keys = platform::keys;

// Small font size 5: TextHeight("I") = 11 (boxes 44 high, 49 apart), TextWidth("0") = 9.
constexpr int kTops[] = {0, 60, 109, 158, 207, 256};
// The first entry of kTops is a filler because boxes are numbered from 1. With this height box 1
// ends at 60 + 44 = 104 and box 2 starts at 109, so a few rows between two boxes belong to
// neither.
constexpr int kBoxHeight = 44;

// The panel keeps its state in globals of ui, shared by all tests of the program, so SetUp puts
// the labels, style and correct box back to known values. The pixel helpers find their places
// through ui::AnswerBox, so they need a drawn panel first.
class PanelTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ui::AnswerStyle = ui::PanelStyle;
    ui::AnswerLine1.Clear();
    ui::AnswerLine2.Clear();
    const char* labels[] = {"1. Alpha", "2. Beta", "3. Gamma", "4. Delta", "5. Epsilon"};
    for (int k = 1; k <= 5; ++k) {
      // The prefixes are written here as the shuffle would leave them, because many tests draw the
      // panel without shuffling. Boxes count from 1 and the array from 0, hence k - 1.
      ui::AnswerLine1.Set(k, labels[k - 1]);
      ui::AnswerLine2.Set(k, "  ");  // what the shuffle leaves for a one-line choice
    }
    ui::AnswerCorrect = 3;
  }
  // Drawing the panel makes one click of its own. Clearing the tones afterwards lets a test count
  // only what its own input caused.
  void Draw() {
    ui::DrawAnswerPanel(70, 60);
    device.ClearTones();
  }
  // A pixel of the box's interior that no label reaches.
  int FillOf(int n) const { return Pixel(ui::AnswerBox[n].Right - 6, ui::AnswerBox[n].Top + 6); }
  // Reads the top outline itself, so a box whose interior was repainted over its frame fails here.
  int FrameOf(int n) const { return Pixel(ui::AnswerBox[n].Left + 20, ui::AnswerBox[n].Top); }
  // The search area is inset from the outline, so the frame's color cannot be taken for label ink.
  // One pixel of the color is enough.
  bool LabelInk(int n, int color) const {
    const ui::BoxRect& r = ui::AnswerBox[n];
    return AnyPixel(r.Left + 8, r.Top + 3, r.Right - 8, r.Bottom - 3, color);
  }
  // Every box in the normal look except `shown`, which has the fill `fill`.
  void ExpectLooks(int shown, int fill) const {
    // Fill 7 is the normal look; callers pass 8 for the focus and 11 for a picked or correct box.
    // Checking all five boxes also catches a former highlight that was not taken back.
    for (int n = 1; n <= 5; ++n) {
      EXPECT_EQ(FillOf(n), n == shown ? fill : 7) << "box " << n;
      EXPECT_EQ(FrameOf(n), 1) << "box " << n;
    }
    EXPECT_EQ(ui::AnswerShown, shown);
  }
  // A click is recognised by its 1000 Hz, 15 ms tone; tones of other pitch or length are not
  // counted.
  size_t Clicks() const {
    size_t clicks = 0;
    for (const auto& t : device.Tones())
      if (t.freq_hz == 1000 && t.duration_ms == 15) ++clicks;
    return clicks;
  }
};

// --- Shuffle ---

TEST_F(PanelTest, ShuffleKeepsBoxFiveAndFollowsTheCorrectChoice) {
  // Collects where the correct choice ended up over all runs, to show at the end that each of the
  // four boxes can receive it.
  std::set<int> reached;
  for (int run = 0; run < 200; ++run) {
    for (int k = 1; k <= 5; ++k) {
      // The first line gets a capital and the second the same letter in lower case, so a choice
      // whose two lines were separated can be recognised: a box with "C" must also hold "c".
      ui::AnswerLine1.Set(k, std::string(1, static_cast<char>('A' + k - 1)));
      ui::AnswerLine2.Set(k, std::string(1, static_cast<char>('a' + k - 1)));
    }
    ui::AnswerCorrect = 1;
    // Every run gets its own time of day, so the shuffles do not all start from the same clock
    // reading. Run 75, for example, sets {12, 1, 15, 25}.
    device.SetTimeOfDay(platform::TimeOfDay{12, run / 60, run % 60, (run * 7) % 100});
    ui::ShuffleAnswers();
    ASSERT_GE(ui::AnswerCorrect, 1);
    ASSERT_LE(ui::AnswerCorrect, 4);
    reached.insert(ui::AnswerCorrect);
    EXPECT_EQ(ui::AnswerLine1[5], "5. E");
    EXPECT_EQ(ui::AnswerLine2[5], "  e");
    std::set<char> seen;
    for (int k = 1; k <= 4; ++k) {
      const std::string& first = ui::AnswerLine1[k];
      // Three characters of prefix and one letter. This must hold before first[3] is read below.
      ASSERT_EQ(first.size(), 4u);
      EXPECT_EQ(first.substr(0, 3), std::string(1, static_cast<char>('0' + k)) + ". ");
      // Both lines of a choice travel together.
      EXPECT_EQ(ui::AnswerLine2[k], std::string("  ") + static_cast<char>(first[3] - 'A' + 'a'));
      seen.insert(first[3]);
    }
    // Four different letters in four boxes mean that no choice was lost or doubled.
    EXPECT_EQ(seen.size(), 4u);
    // Choice 1, "A", was the correct one before the shuffle, so the updated AnswerCorrect must
    // point to the box that now holds it.
    EXPECT_EQ(ui::AnswerLine1[ui::AnswerCorrect].substr(3), "A");
  }
  EXPECT_EQ(reached, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(PanelTest, ShuffleLeavesACorrectFifthChoiceInBoxFiveAndCutsPrefixedLines) {
  // With its three-character prefix this label would have 52 characters, and as a second line with
  // two blanks 51; both are cut to 50.
  const std::string long_label(49, 'x');
  for (int k = 1; k <= 5; ++k) ui::AnswerLine1.Set(k, long_label);
  ui::AnswerLine2.Set(1, long_label);
  ui::AnswerCorrect = 5;
  ui::ShuffleAnswers();
  EXPECT_EQ(ui::AnswerCorrect, 5);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(ui::AnswerLine1[k].size(), 50u);
    EXPECT_EQ(ui::AnswerLine1[k].substr(0, 3), std::to_string(k) + ". ");
  }
  int long_seconds = 0;
  // The comparison adds 1 for a full-length second line. Only choice 1 had one, so exactly one of
  // the first four boxes must hold it, wherever it went.
  for (int k = 1; k <= 4; ++k) long_seconds += ui::AnswerLine2[k].size() == 50u;
  EXPECT_EQ(long_seconds, 1);
}

// --- Geometry and looks ---

TEST_F(PanelTest, BoxesFollowTheLongestVisibleLabel) {
  ui::AnswerLine1.Set(4, "4. A very|long label");  // 19 shown: W = 9 * 25
  ui::DrawAnswerPanel(70, 60);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(ui::AnswerBox[n].Left, 70);
    EXPECT_EQ(ui::AnswerBox[n].Right, 70 + 225);
    EXPECT_EQ(ui::AnswerBox[n].Top, kTops[n]);
    EXPECT_EQ(ui::AnswerBox[n].Bottom, kTops[n] + kBoxHeight);
  }
  // The same label without the marker: still 19 characters shown, so the width must stay 225.
  ui::AnswerLine1.Set(4, "4. A verylong label");
  ui::DrawAnswerPanel(70, 60);
  EXPECT_EQ(ui::AnswerBox[1].Right, 70 + 225) << "the marker does not count";
  // Second lines count for the width too, their leading blanks included: 9 * (32 + 6) = 342, which
  // puts the right edge at 412.
  ui::AnswerLine2.Set(2, "  A second line, longer than all");  // 32 shown
  ui::DrawAnswerPanel(70, 60);
  EXPECT_EQ(ui::AnswerBox[1].Right, 70 + 9 * 38);
}

TEST_F(PanelTest, DrawingShowsFiveBoxesWithTheFocusOnTheFirst) {
  // The focus and background start with values other than the expected ones, so the checks below
  // pass only if drawing sets them.
  ui::AnswerFocus = 4;
  ui::BackgroundColor = 0;
  // Drawing may hide the mouse pointer, but hides and shows must balance; otherwise the count
  // drifts with every panel drawn.
  const int shown = device.Mouse().ShowCount();
  ui::DrawAnswerPanel(70, 60);
  EXPECT_EQ(device.Mouse().ShowCount(), shown);
  ExpectLooks(1, 8);
  EXPECT_EQ(ui::AnswerFocus, 1);
  EXPECT_TRUE(LabelInk(1, 10)) << "focus label light green";
  EXPECT_TRUE(LabelInk(2, 15)) << "normal label black";
  EXPECT_EQ(ui::BackgroundColor, 7);
  EXPECT_EQ(Clicks(), 1u);
  EXPECT_TRUE(AnyPixel(200, 467, 440, 479, 15)) << "status line";
  EXPECT_TRUE(device.Mouse().Visible());
}

TEST_F(PanelTest, OneLineLabelsSitInTheMiddleAndTwoLineLabelsInTheHalves) {
  // Box 2 becomes a two-line choice while box 3 keeps its blank second line. Neither has the
  // focus, so both labels are in the normal color 15.
  ui::AnswerLine2.Set(2, "  second");
  Draw();
  // Text bottoms: one line at Top + 25, two lines at Top + 15 and Top + 35.
  const auto ink_rows = [&](int n, int y1, int y2) {
    const ui::BoxRect& r = ui::AnswerBox[n];
    return AnyPixel(r.Left + 8, r.Top + y1, r.Right - 8, r.Top + y2, 15);
  };
  EXPECT_TRUE(ink_rows(3, 16, 25));
  // The bands above and below the middle must be empty, which rules out a one-line label placed in
  // either half.
  EXPECT_FALSE(ink_rows(3, 3, 13));
  EXPECT_FALSE(ink_rows(3, 27, 37));
  EXPECT_TRUE(ink_rows(2, 6, 15));
  EXPECT_TRUE(ink_rows(2, 26, 35));
}

// --- The poll ---

struct PanelKeyCase {
  const char* name;
  // Selects PushExtendedKey instead of PushKey, as the arrow and paging keys need.
  bool extended;
  int code;
  int start_focus;
  // The box picked, or 0 when the key only moves the focus or is ignored.
  int expect_result;
  int expect_focus;
  int expect_shown;  // 0: unchanged
  // True for a pick, which shows the box with fill 11; false for a focus move, which shows it with
  // fill 8.
  bool chosen_look;
};

class PanelKeyTest : public PanelTest, public ::testing::WithParamInterface<PanelKeyCase> {};

TEST_P(PanelKeyTest, KeyPicksOrMovesTheFocus) {
  const PanelKeyCase& c = GetParam();
  Draw();
  ui::AnswerFocus = static_cast<int16_t>(c.start_focus);
  // Setting AnswerFocus alone would leave the highlight on box 1, so the box is shown as well. The
  // tones are cleared after this, so that only the key's own click is counted.
  ui::ShowAnswerFocus(c.start_focus);
  device.ClearTones();
  if (c.extended) {
    device.PushExtendedKey(c.code);
  } else {
    device.PushKey(c.code);
  }
  EXPECT_EQ(ui::PollAnswerPanel(), c.expect_result);
  // An ignored key must be taken out of the buffer as well, or it would still be waiting at the
  // next poll.
  EXPECT_FALSE(platform::Keys().Waiting());
  EXPECT_EQ(ui::AnswerFocus, c.expect_focus);
  if (c.expect_shown == 0) {
    ExpectLooks(c.start_focus, 8);
    EXPECT_EQ(Clicks(), 0u);
  } else {
    ExpectLooks(c.expect_shown, c.chosen_look ? 11 : 8);
    EXPECT_EQ(Clicks(), 1u);
  }
}

// Left acts as Up and Right as Down. Up from box 1 returns 0 with focus and highlight on 5,
// whereas '5' with the focus on 2 returns 5, highlights box 5 and leaves the focus on 2.
INSTANTIATE_TEST_SUITE_P(
    Keys, PanelKeyTest,
    ::testing::Values(PanelKeyCase{"DigitPicksWithoutMovingTheFocus", false, '4', 1, 4, 1, 4, true},
                      PanelKeyCase{"DigitFive", false, '5', 2, 5, 2, 5, true},
                      PanelKeyCase{"EnterPicksTheFocus", false, keys::kEnter, 3, 3, 3, 3, true},
                      PanelKeyCase{"SpacePicksTheFocus", false, keys::kSpace, 2, 2, 2, 2, true},
                      PanelKeyCase{"UpWrapsToFive", true, keys::kUp, 1, 0, 5, 5, false},
                      PanelKeyCase{"LeftMovesUp", true, keys::kLeft, 3, 0, 2, 2, false},
                      PanelKeyCase{"DownWrapsToOne", true, keys::kDown, 5, 0, 1, 1, false},
                      PanelKeyCase{"RightMovesDown", true, keys::kRight, 3, 0, 4, 4, false},
                      PanelKeyCase{"PgUpToOne", true, keys::kPgUp, 4, 0, 1, 1, false},
                      PanelKeyCase{"PgDnToFive", true, keys::kPgDn, 2, 0, 5, 5, false},
                      PanelKeyCase{"EscIgnored", false, keys::kEscape, 2, 0, 2, 0, false},
                      PanelKeyCase{"ZeroIgnored", false, '0', 2, 0, 2, 0, false},
                      PanelKeyCase{"SixIgnored", false, '6', 2, 0, 2, 0, false},
                      PanelKeyCase{"LetterIgnored", false, 'a', 2, 0, 2, 0, false},
                      PanelKeyCase{"HomeIgnored", true, keys::kHome, 2, 0, 2, 0, false}),
    [](const ::testing::TestParamInfo<PanelKeyCase>& info) {
      return std::string(info.param.name);
    });

struct PanelClickCase {
  const char* name;
  // The buttons are bits, as the cases use them: 1 is left, 2 is right and 3 is both together.
  int x, y, buttons;
  int expect;
};

class PanelClickTest : public PanelTest, public ::testing::WithParamInterface<PanelClickCase> {};

// The fixture's longest label, "5. Epsilon", shows 10 characters: W = 9 * (10 + 6) = 144, so
// box 2 is x 70..214, y 109..153.
TEST_P(PanelClickTest, OnlyOneButtonStrictlyInsideABoxPicks) {
  const PanelClickCase& c = GetParam();
  Draw();
  // The button goes down only after the panel is drawn, since a press already held at that moment
  // does not count until it is released.
  device.SetMouse(c.x, c.y, c.buttons);
  EXPECT_EQ(ui::PollAnswerPanel(), c.expect);
  EXPECT_EQ(ui::AnswerFocus, 1);
  if (c.expect != 0) {
    ExpectLooks(c.expect, 11);
  } else {
    ExpectLooks(1, 8);
    EXPECT_TRUE(device.Tones().empty());
  }
}

// The inside cases touch the first and last pixels that count, (71, 110) and (213, 152). The
// outline cases lie one pixel further out, on x 70 and 214 or y 109 and 153, and pick nothing.
INSTANTIATE_TEST_SUITE_P(Mouse, PanelClickTest,
                         ::testing::Values(PanelClickCase{"LeftInside", 71, 110, 1, 2},
                                           PanelClickCase{"RightInside", 213, 152, 2, 2},
                                           PanelClickCase{"BothButtons", 100, 125, 3, 0},
                                           PanelClickCase{"NoButton", 100, 125, 0, 0},
                                           PanelClickCase{"TopOutline", 100, 109, 1, 0},
                                           PanelClickCase{"BottomOutline", 100, 153, 1, 0},
                                           PanelClickCase{"LeftOutline", 70, 125, 1, 0},
                                           PanelClickCase{"RightOutline", 214, 125, 1, 0},
                                           PanelClickCase{"GapBetweenBoxes", 100, 155, 1, 0},
                                           PanelClickCase{"LastBox", 100, 280, 1, 5}),
                         [](const ::testing::TestParamInfo<PanelClickCase>& info) {
                           return std::string(info.param.name);
                         });

// The click cases use fixed coordinates that depend on the fixture's labels and font. If either
// changes, this test shows that the table must be worked out again.
TEST_F(PanelTest, BoxRightEdgeIsWhereTheClickTableSaysIt) {
  Draw();
  EXPECT_EQ(ui::AnswerBox[2].Right, 214);
  EXPECT_EQ(ui::AnswerBox[2].Top, 109);
}

TEST_F(PanelTest, KeyInTheSamePollDecidesOverTheMouse) {
  Draw();
  // The press and the key name different boxes, so the result tells which of them was obeyed.
  device.SetMouse(100, 125, 1);  // box 2
  device.PushKey('4');
  EXPECT_EQ(ui::PollAnswerPanel(), 4);
  ExpectLooks(4, 11);
}

TEST_F(PanelTest, NothingWaitingReturnsZeroAndDrawsNothing) {
  Draw();
  const auto before = Pixels();
  const int64_t polls = device.InputPolls();
  EXPECT_EQ(ui::PollAnswerPanel(), 0);
  // Exactly one look at the input: the poll returns at once instead of waiting for a key.
  EXPECT_EQ(device.InputPolls(), polls + 1);
  EXPECT_EQ(Pixels(), before);
  EXPECT_TRUE(device.Tones().empty());
}

TEST_F(PanelTest, PressHeldWhenThePanelIsDrawnCountsOnlyAfterARelease) {
  device.SetMouse(100, 125, 1);  // held on box 2 from the screen before
  Draw();
  // Many polls, because the held press must go on being ignored and not just at the first one.
  for (int i = 0; i < 30; ++i) ASSERT_EQ(ui::PollAnswerPanel(), 0) << "poll " << i;
  device.SetMouse(100, 125, 0);
  // This poll sees the button up, which is what makes the next press count.
  EXPECT_EQ(ui::PollAnswerPanel(), 0);
  device.SetMouse(100, 125, 1);
  // A new press repeats on every poll while it is held.
  EXPECT_EQ(ui::PollAnswerPanel(), 2);
  EXPECT_EQ(ui::PollAnswerPanel(), 2);
}

TEST_F(PanelTest, KeysStillWorkWhileAHeldPressIsIgnored) {
  device.SetMouse(100, 125, 1);
  Draw();
  device.PushKey('3');
  EXPECT_EQ(ui::PollAnswerPanel(), 3);
}

TEST_F(PanelTest, CtrlSAndHelpBoxPickNothing) {
  Draw();
  device.PushKey(keys::kCtrlS);
  EXPECT_EQ(ui::PollAnswerPanel(), 0);
  EXPECT_FALSE(ui::SoundOn);
  const auto before = Pixels();
  bool opened = false;
  // The first calls may come while F1 is still in the buffer. Only when the buffer is empty has F1
  // been taken and the help box been opened, so the closing key is held back until then, and
  // opened keeps it from being sent twice.
  device.SetInputHook([&] {
    if (!opened && !platform::Keys().Waiting()) {
      opened = true;
      EXPECT_EQ(Pixel(200, 126), 9) << "help box";
      device.PushKey('2');  // closes the box, picks nothing
    }
  });
  device.PushExtendedKey(keys::kF1);
  EXPECT_EQ(ui::PollAnswerPanel(), 0);
  // The hook refers to local variables of this test, so it is removed before they go out of scope.
  device.SetInputHook(nullptr);
  EXPECT_TRUE(opened);
  // Closing the help box must bring back every pixel it covered, and the next check shows that no
  // memory block stays in use.
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(device.Blocks().InUse(), 0u);
  // Ctrl+S switched this global off; later tests that count tones need it on.
  ui::SoundOn = true;
}

// --- AskAnswer ---

class AskTest : public PanelTest {
 protected:
  // Runs AskAnswer with the correct choice at position 1; `pick` chooses the keys to press once
  // the panel is up, from the shuffled position of the correct box.
  void Ask(std::function<std::vector<int>(int correct)> pick) {
    ui::TextLines first, second;
    for (int k = 1; k <= 5; ++k)
      first.Set(k, std::string("choice ") + static_cast<char>('A' + k - 1));
    bool pushed = false;
    int polls = 0;
    device.SetInputHook([&] {
      // AskAnswer does not return before a pick, so throwing out of the input hook is the way to
      // end a test that would otherwise hang.
      if (++polls > 1000) throw platform::ProgramExit{3};  // the panel never took the pick
      if (!pushed) {
        pushed = true;
        // The keys are chosen inside the hook because AskAnswer shuffles first: only once it polls
        // for input does AnswerCorrect hold the final box.
        for (int code : pick(ui::AnswerCorrect)) device.PushKey(code);
      }
    });
    ui::AskAnswer(70, 60, first, second, 1, ui::PanelStyle);
    device.SetInputHook(nullptr);
  }
};

TEST_F(AskTest, RightPickIsReported) {
  Ask([](int correct) { return std::vector<int>{'0' + correct}; });
  EXPECT_TRUE(ui::AnswerRight);
  EXPECT_EQ(ui::AnswerLine1[ui::AnswerCorrect].substr(3), "choice A");
  ExpectLooks(ui::AnswerCorrect, 11);
}

TEST_F(AskTest, EscAndWrongPickLeaveAnswerRightFalse) {
  // Starts as true, so the test fails if AskAnswer leaves the result of an earlier question
  // standing.
  ui::AnswerRight = true;
  // Esc is ignored; the pick is box 5, which never holds the correct choice here.
  Ask([](int) { return std::vector<int>{keys::kEscape, '5'}; });
  EXPECT_FALSE(ui::AnswerRight);
}

TEST_F(AskTest, ListsPassedFromThePanelItselfAreCopiedFirst) {
  ui::AnswerLine1.Clear();
  ui::AnswerLine2.Clear();
  for (int k = 1; k <= 5; ++k) ui::AnswerLine1.Set(k, std::to_string(k * 100) + " gallons");
  device.SetInputHook([&] { device.PushKey('5'); });
  // The arguments are the very lists the shuffle rewrites. Without a copy, preparing the panel
  // could clear or prefix the choices while they are still being read.
  ui::AskAnswer(70, 60, ui::AnswerLine1, ui::AnswerLine2, 1, ui::PanelStyle);
  device.SetInputHook(nullptr);
  EXPECT_EQ(ui::AnswerLine1[5], "5. 500 gallons");
  EXPECT_EQ(ui::AnswerLine2[5], "  ");
  EXPECT_FALSE(ui::AnswerRight);
}

// --- Marking a wrong pick ---

class CorrectAnswerTest : public PanelTest {
 protected:
  // Brings the panel to the state that ShowCorrectAnswer expects, with box 5 really picked and
  // highlighted while 3 is correct. The pick's click is dropped so that tone 0 in the tests is the
  // first of the sweep.
  void SetUp() override {
    PanelTest::SetUp();
    ui::AnswerCorrect = 3;
    Draw();
    device.PushKey('5');  // the wrong pick
    ASSERT_EQ(ui::PollAnswerPanel(), 5);
    device.ClearTones();
  }
  // Ink of the explanation style between the frame's sides in the band of line j.
  bool LineInk(int j) const {
    const int y = 325 + j * (15 + 5);  // sans-serif size 1: TextHeight 15
    return AnyPixel(8, y - 14, 631, y + 7, 4);
  }
  // Color 4 differs from the frame's 12, so a search for the text cannot find the frame instead.
  ui::TextStyle RedBold() const {
    ui::TextStyle style = ui::SansTextBold;
    style.Color = 4;
    return style;
  }
};

TEST_F(CorrectAnswerTest, FramesWritesAndMovesTheHighlightInTime) {
  ui::ExplainLines lines;
  lines.Set(1, "WRONG");
  lines.Set(2, "line two");
  lines.Set(3, "line three");
  lines.Set(4, "V|o line four");
  const int64_t start_ms = device.Millis();
  const int shown = device.Mouse().ShowCount();
  ui::ShowCorrectAnswer(5, 325, lines, RedBold(), ui::BoxFrame);
  EXPECT_EQ(device.Mouse().ShowCount(), shown);

  // Sweep 600..500 Hz, 8 ms a step; then, after 1000 ms, two clicks.
  const auto& tones = device.Tones();
  // From 600 down to 500 Hz in steps of 1 Hz makes 101 tones, both ends included; the two clicks
  // add two tones each.
  ASSERT_EQ(tones.size(), 101u + 4u);
  EXPECT_EQ(tones[0].freq_hz, 600);
  EXPECT_EQ(tones[100].freq_hz, 500);
  const int64_t sweep_end = tones[100].start_ms + 8;
  EXPECT_EQ(tones[101].start_ms, sweep_end + 1000);
  EXPECT_EQ(tones[101].freq_hz, 1000);
  EXPECT_EQ(tones[103].freq_hz, 1000);
  // The 101 sweep tones of 8 ms take 808 ms. With the wait of 1000, the clicks' 60 and another
  // 1000 the whole call takes 2868 ms.
  EXPECT_EQ(device.Millis() - start_ms, 808 + 1000 + 60 + 1000);

  // Thick light-red frame, not filled.
  EXPECT_EQ(Pixel(320, 325), 12);
  EXPECT_EQ(Pixel(320, 467), 12);
  EXPECT_EQ(Pixel(5, 400), 12);
  EXPECT_EQ(Pixel(634, 400), 12);
  // The first point is above the frame and the second inside it; both keep the background color 0,
  // so nothing was filled.
  EXPECT_EQ(Pixel(320, 300), 0);
  EXPECT_EQ(Pixel(600, 450), 0);

  // The picked box back to normal, the correct box chosen.
  ExpectLooks(3, 11);
  for (int j = 1; j <= 4; ++j) EXPECT_TRUE(LineInk(j)) << "line " << j;
  EXPECT_EQ(ui::CharSpacing, 1);
}

TEST_F(CorrectAnswerTest, LinesAreCentred) {
  ui::ExplainLines lines;
  lines.Set(1, "WRONG");
  lines.Set(2, "0000000000000000000000000000000000000000");
  ui::ShowCorrectAnswer(5, 325, lines, RedBold(), ui::BoxFrame);
  for (int j = 1; j <= 2; ++j) {
    const int y = 325 + j * (15 + 5);  // sans-serif size 1: TextHeight 15
    // Both start beyond the screen's edges, so a line without any ink leaves right below left and
    // fails the check after the loops.
    int left = 640, right = -1;
    for (int yy = y - 14; yy <= y + 2; ++yy)
      for (int x = 8; x <= 631; ++x)
        if (Pixel(x, yy) == 4) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, left) << "line " << j;
    // The screen's columns run from 0 to 639, with their middle at 319.5. The tolerance allows for
    // glyphs whose ink does not fill their cell evenly.
    EXPECT_NEAR((left + right) / 2.0, 319.5, 8.0) << "line " << j;
  }
}

struct ExplainCase {
  const char* name;
  // The numbers of the lines given a text; the others stay empty. The next field lists those that
  // must appear on the screen.
  std::vector<int> filled;
  std::vector<int> shown;
};

class ExplainCountTest : public CorrectAnswerTest,
                         public ::testing::WithParamInterface<ExplainCase> {};

TEST_P(ExplainCountTest, LinesEndAtTheFirstTwoEmptyOnes) {
  const ExplainCase& c = GetParam();
  ui::ExplainLines lines;
  for (int j : c.filled) lines.Set(j, "x" + std::to_string(j));
  ui::ShowCorrectAnswer(5, 120, lines, RedBold(), ui::BoxFrame);
  // Goes past the last filled line, so text drawn in the wrong band is noticed too.
  for (int j = 1; j <= 7; ++j) {
    const int y = 120 + j * 20;
    const bool want = std::find(c.shown.begin(), c.shown.end(), j) != c.shown.end();
    // The bands lie at the same height as the answer boxes, which end at x 214. Starting at x 300
    // keeps the boxes out of the search and still reaches the short centred texts.
    EXPECT_EQ(AnyPixel(300, y - 14, 631, y + 2, 4), want) << "line " << j;
  }
}

// Drawn from top 120 so that all seven bands stay clear of the panel's boxes on the right.
INSTANTIATE_TEST_SUITE_P(
    Counting, ExplainCountTest,
    ::testing::Values(ExplainCase{"FourLines", {1, 2, 3, 4}, {1, 2, 3, 4}},
                      ExplainCase{"SingleGapGoesOn", {1, 2, 4, 5}, {1, 2, 4, 5}},
                      ExplainCase{"TwoEmptyStop", {1, 2, 5}, {1, 2}},
                      ExplainCase{"EmptySecondAndThirdStop", {1, 4}, {1}}),
    [](const ::testing::TestParamInfo<ExplainCase>& info) { return std::string(info.param.name); });

// --- Reward tunes ---

TEST_F(ScreenTest, RewardTunesGoRoundTwoThreeOneAlsoWhileSilent) {
  struct Expect {
    int tune;
    size_t notes;
    int first_hz;
  };
  const Expect order[] = {{2, 6, 174}, {3, 16, 155}, {1, 6, 130}, {2, 6, 174}};
  // The number is advanced before playing, so starting from 1 the first tune heard is 2.
  EXPECT_EQ(ui::TuneNumber, 1);
  for (const Expect& e : order) {
    device.ClearTones();
    ui::PlayRewardTune();
    EXPECT_EQ(ui::TuneNumber, e.tune);
    ASSERT_EQ(device.Tones().size(), e.notes) << "tune " << e.tune;
    EXPECT_EQ(device.Tones()[0].freq_hz, e.first_hz);
  }
  // The loop ended on tune 2, so two silent calls must lead through 3 to 1 although no tone is
  // made.
  ui::SoundOn = false;
  device.ClearTones();
  ui::PlayRewardTune();
  ui::PlayRewardTune();
  EXPECT_TRUE(device.Tones().empty());
  EXPECT_EQ(ui::TuneNumber, 1);
  ui::SoundOn = true;
}

TEST_F(ScreenTest, TuneOneIsOneToneSteppingInPitchTheOthersSeparateNotes) {
  // After 3 the count goes round, so the next call plays tune 1.
  ui::TuneNumber = 3;
  ui::PlayRewardTune();
  const auto one = device.Tones();
  const int hz[] = {130, 146, 164, 174, 164, 146};
  ASSERT_EQ(one.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(one[i].freq_hz, hz[i]);
    EXPECT_EQ(one[i].duration_ms, 100);
    if (i > 0) {
      // Each tone starts exactly when the one before ends, which makes it sound like one tone
      // changing pitch.
      EXPECT_EQ(one[i].start_ms, one[i - 1].start_ms + 100);
    }
  }
  device.ClearTones();
  ui::PlayRewardTune();  // tune 2
  const int64_t durations[] = {200, 200, 200, 400, 200, 600};
  ASSERT_EQ(device.Tones().size(), 6u);
  int64_t total = 0;
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(device.Tones()[i].duration_ms, durations[i]);
    total += durations[i];
  }
  // The durations add up to 1800 ms. The time from the first start to the last end must be the
  // same, so no extra pause lies between the notes.
  EXPECT_EQ(device.Tones().back().start_ms + 600 - device.Tones()[0].start_ms, total);
}

TEST(ExplainLines, CutAt255AndNumberedFromOne) {
  ui::ExplainLines lines;
  lines.Set(1, std::string(300, 'a'));
  lines.Set(10, "last");
  lines.Set(11, "ignored");
  lines.Set(0, "ignored");
  EXPECT_EQ(lines[1].size(), 255u);
  EXPECT_EQ(lines[10], "last");
  EXPECT_EQ(lines[11], "");
  EXPECT_EQ(lines[0], "");
}

// The pick in words: the picked box's number and choice as shown (prefix, markup and runs of
// blanks left out), marked right or wrong, and after a wrong pick the right box.
TEST(AnswerWords, ThePickIsSaidWithTheRightAnswerAfterAWrongOne) {
  // This test has no fixture, so it clears the global lines itself, and at the end it sets the
  // pick back to 0.
  ui::AnswerLine1.Clear();
  ui::AnswerLine2.Clear();
  ui::AnswerLine1.Set(1, "1.   108 gallons");
  ui::AnswerLine1.Set(3, "3.    27 gallons");
  // The markup characters | and ~ must not be spoken, and the second line follows after a single
  // blank, giving "Vo + 2 liters at 10 C".
  ui::AnswerLine1.Set(4, "4. V|o + ~2 liters");
  ui::AnswerLine2.Set(4, "     at 10 C");
  struct Case {
    int picked;
    int correct;
    const char* said;
  };
  const Case cases[] = {
      {3, 1, "You picked 3, 27 gallons: wrong. The right answer is 1, 108 gallons."},
      {1, 1, "You picked 1, 108 gallons: right."},
      {4, 4, "You picked 4, Vo + 2 liters at 10 C: right."},
      {0, 1, "Nothing is picked."},
  };
  for (const Case& c : cases) {
    ui::AnswerPicked = static_cast<int16_t>(c.picked);
    ui::AnswerCorrect = static_cast<int16_t>(c.correct);
    // No poll runs here, so the flag that a pick would set is worked out by hand to match the two
    // numbers.
    ui::AnswerRight = c.picked == c.correct;
    EXPECT_EQ(ui::PickSentence(), c.said);
  }
  ui::AnswerPicked = 0;
}

}  // namespace
