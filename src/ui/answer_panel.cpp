// Contents: box drawing and looks; AskAnswer and its steps; the poll; the marking effects.
#include "ui/answer_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "ui/draw_helpers.h"
#include "ui/help_box.h"
#include "ui/markup_text.h"
#include "ui/platform/announcements.h"
#include "ui/platform/graphics.h"
#include "ui/platform/key_codes.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/mouse.h"
#include "ui/platform/random.h"
#include "ui/platform/screen_description.h"
#include "ui/platform/speaker.h"
#include "ui/platform/timing.h"
#include "ui/screen.h"
#include "ui/sound_status.h"
#include "ui/tones.h"

namespace ui {

using namespace platform;

namespace {

constexpr int kBoxGap = 5;
constexpr int kShuffleExchanges = 10;
constexpr int kMarkingPauseMs = 1000;
constexpr int kTuneCount = 3;

namespace description = platform::description;

// The colours of a box, and whether its label is the description's focus.
struct BoxLook {
  int fill;
  int frame;
  int label;
  bool focus;
};

BoxLook NormalLook() { return {AnswerStyle.Fill, AnswerStyle.Frame, AnswerStyle.Text, false}; }
BoxLook ChosenLook() {
  return {AnswerStyle.ChosenFill, AnswerStyle.ChosenFrame, AnswerStyle.ChosenText, true};
}
BoxLook FocusLook() {
  return {AnswerStyle.FocusFill, AnswerStyle.FocusFrame, AnswerStyle.FocusText, true};
}

// Keeps an index inside the one-based box arrays: 0 becomes 1, and anything too large becomes the
// last box.
int ClampBox(int n) { return std::clamp(n, 1, kAnswerCount); }

// A second line of nothing but blanks (the shuffle's two-blank prefix of an empty line) shows
// nothing, so its choice is drawn as a one-line label in the middle of the box.
bool ShowsText(const std::string& line) { return line.find_first_not_of(' ') != std::string::npos; }

// Draws box n in a look; the caller has hidden the pointer. The labels go out without the
// drawing helpers' frame, whose one save slot DrawAnswerPanel's own drawing holds.
void DrawAnswerBox(int n, const BoxLook& look) {
  const BoxRect& r = AnswerBox[ClampBox(n)];
  SetFillPattern(AnswerStyle.Pattern, look.fill);
  Bar(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
  SetColor(look.frame);
  SetLineStyle(kSolidLine, 0, kThickWidth);
  DrawRoundedBox(r.Left, r.Top, r.Right, r.Bottom);
  SetColor(look.label);
  SetTextStyle(AnswerStyle.Font, 0, AnswerStyle.Size);
  AnswerLabelStyle.Color = look.label;
  const description::RoleScope label(look.focus ? description::Role::kFocus
                                                : description::Role::kChoice);
  // A box is four text heights tall, which is eight of these halves. With a text height of 8 the
  // box is 32 high and h2 is 4: two lines have their bottoms at 12 and 28, a single line at 20.
  const int h2 = TextHeight("I") / 2;
  // The y values are text bottoms: one line in the middle, two in the upper and lower halves.
  if (ShowsText(AnswerLine2[ClampBox(n)])) {
    OutMarkupText(AnswerLine1[ClampBox(n)], r.Left + 10, r.Top + 3 * h2, AnswerLabelStyle);
    OutMarkupText(AnswerLine2[ClampBox(n)], r.Left + 10, r.Top + 7 * h2, AnswerLabelStyle);
  } else {
    OutMarkupText(AnswerLine1[ClampBox(n)], r.Left + 10, r.Top + 5 * h2, AnswerLabelStyle);
  }
}

// Highlights one box and returns the previously highlighted one to normal. The normal look must be
// drawn first: when both are the same box, the second drawing is the one that stays. AnswerFocus
// is left alone, so callers that move the focus set it themselves.
void ShowAnswerLook(int n, const BoxLook& look) {
  if (MousePresent) HideMouse();
  DrawAnswerBox(AnswerShown, NormalLook());
  AnswerShown = static_cast<int16_t>(ClampBox(n));
  DrawAnswerBox(AnswerShown, look);
  if (MousePresent) ShowMouse();
  ClickTone();
}

// Blocks for the length of the note, then silences it, so two notes of equal pitch in a row are
// started separately.
void PlayNote(int freq_hz, int duration_ms) {
  Sound(freq_hz);
  Delay(duration_ms);
  NoSound();
}

struct Note {
  int freq_hz;
  int duration_ms;
};

constexpr Note kTuneOne[] = {{130, 100}, {146, 100}, {164, 100},
                             {174, 100}, {164, 100}, {146, 100}};
constexpr Note kTuneTwo[] = {{174, 200}, {220, 200}, {261, 200},
                             {349, 400}, {261, 200}, {349, 600}};
constexpr Note kTuneThree[] = {
    {155, 200}, {196, 400}, {196, 200}, {196, 200}, {174, 200}, {196, 200}, {207, 600}, {196, 400},
    {196, 200}, {174, 400}, {174, 200}, {174, 200}, {155, 200}, {174, 200}, {196, 600}, {155, 400}};

}  // namespace

// Runs one question from start to finish and returns only after a pick, leaving the outcome in
// AnswerPicked and AnswerRight. The order matters: shuffling moves AnswerCorrect along with its
// lines and adds the numbers, and the panel's width is measured from those finished lines. The
// spoken sentence needs the focus that DrawAnswerPanel sets.
void AskAnswer(int x, int y, TextLines lines1, TextLines lines2, int correct,
               const ChoiceStyle& style) {
  AnswerRight = false;
  AnswerPicked = 0;
  AnswerLine1 = std::move(lines1);
  AnswerLine2 = std::move(lines2);
  AnswerCorrect = static_cast<int16_t>(ClampBox(correct));
  AnswerStyle = style;
  ShuffleAnswers();
  DrawAnswerPanel(x, y);
  announcements::Say(AnswerKeysSentence());
  int16_t picked = 0;
  // A poll gives 0 for anything that is not a pick, such as an arrow key or a click outside the
  // boxes.
  while (picked == 0) {
    IdleUntilInput();
    picked = PollAnswerPanel();
  }
  AnswerPicked = picked;
  AnswerRight = picked == AnswerCorrect;
}

namespace {

// Box n's choice as read: "3, 27 gallons" (its number, then its lines without the "3. " prefix
// and the markup, runs of blanks as one).
std::string ChoiceWords(int n) {
  // For box 3 with lines "3. 27 gallons" and "  ", the prefix "3." is erased, the text is added to
  // "3,", and the trailing blank is dropped, which gives "3, 27 gallons".
  const int box = ClampBox(n);
  std::string shown = AnswerLine1[box] + " " + AnswerLine2[box];
  const std::string prefix = std::to_string(box) + ".";
  if (shown.starts_with(prefix)) shown.erase(0, prefix.size());
  std::string words = std::to_string(box) + ",";
  for (const char c : shown) {
    if (c == kRaiseMark || c == kLowerMark) continue;
    if (c == ' ' && words.back() == ' ') continue;
    words += c;
  }
  while (words.back() == ' ') words.pop_back();
  if (words.back() == ',') words.pop_back();  // a choice with no words: its number alone
  return words;
}

}  // namespace

// Meant for after AskAnswer: while a question is still open AnswerPicked is 0, and the sentence
// says that nothing is picked.
std::string PickSentence() {
  if (AnswerPicked < 1 || AnswerPicked > kAnswerCount) return "Nothing is picked.";
  const std::string picked = "You picked " + ChoiceWords(AnswerPicked);
  if (AnswerRight) return picked + ": right.";
  return picked + ": wrong. The right answer is " + ChoiceWords(AnswerCorrect) + ".";
}

std::string AnswerKeysSentence() {
  return "Choice " + std::to_string(ClampBox(AnswerFocus)) +
         " has the focus: the arrow keys move it, Enter picks it, or type the number of a choice, "
         "1 "
         "to 5.";
}

// Exchanges pairs of choices, then numbers them by their new places. Call it once for each set of
// lines, since a second call would put another number in front of the first.
void ShuffleAnswers() {
  Randomize();
  for (int i = 0; i < kShuffleExchanges; ++i) {
    const int p = 1 + Random(4);
    const int q = 1 + Random(4);
    // Both lines of p are copied before being overwritten. When p equals q, the exchange changes
    // nothing.
    const std::string first_p = AnswerLine1[p];
    const std::string second_p = AnswerLine2[p];
    AnswerLine1.Set(p, AnswerLine1[q]);
    AnswerLine2.Set(p, AnswerLine2[q]);
    AnswerLine1.Set(q, first_p);
    AnswerLine2.Set(q, second_p);
    // The right answer follows its text: if it is 2 and boxes 2 and 4 are exchanged, it becomes 4.
    // The else is needed, because a second independent test would move it straight back.
    if (AnswerCorrect == p) {
      AnswerCorrect = static_cast<int16_t>(q);
    } else if (AnswerCorrect == q) {
      AnswerCorrect = static_cast<int16_t>(p);
    }
  }
  for (int k = 1; k <= kAnswerCount; ++k) {
    // Numbering comes after the exchanges so that each number matches its box and the key that
    // picks it. The single character made here works only for numbers up to 9.
    AnswerLine1.Set(k, std::string(1, static_cast<char>('0' + k)) + ". " + AnswerLine1[k]);
    AnswerLine2.Set(k, "  " + AnswerLine2[k]);
  }
}

// Lays out the boxes, draws them, and gives the focus to box 1. The rectangles stored in AnswerBox
// are the same ones PollAnswerPanel tests clicks against.
void DrawAnswerPanel(int x, int y) {
  BeginDraw();
  // The font must be set before anything is measured, because the box height and width come from
  // its character sizes.
  SetTextStyle(AnswerStyle.Font, 0, AnswerStyle.Size);
  const int box_height = 4 * TextHeight("I");

  int longest = 0;
  for (int k = 1; k <= kAnswerCount; ++k) {
    longest = std::max<int>(longest, VisibleLength(AnswerLine1[k]));
    longest = std::max<int>(longest, VisibleLength(AnswerLine2[k]));
  }
  // Six character widths are added to the longest visible line, which covers the left inset of the
  // labels and leaves room at the right.
  const int box_width = TextWidth("0") * (longest + 6);
  for (int i = 1; i <= kAnswerCount; ++i) {
    BoxRect& r = AnswerBox[i];
    r.Left = static_cast<int16_t>(x);
    r.Right = static_cast<int16_t>(x + box_width);
    // With y = 100 and a box height of 32, the tops are 100, 137, 174 and so on, each box 5 below
    // the one before.
    r.Top = static_cast<int16_t>(y + (i - 1) * (box_height + kBoxGap));
    r.Bottom = static_cast<int16_t>(r.Top + box_height);
  }

  if (MousePresent) HideMouse();
  AnswerLabelStyle = TextStyle{AnswerStyle.Text, AnswerStyle.Font, AnswerStyle.Size, 0, 0, false};
  // Must name a valid box before ShowAnswerFocus runs below, since that call first redraws the box
  // named here in the normal look.
  AnswerShown = 1;
  AnswerFocus = 1;
  ShowSoundStatus();
  for (int i = 1; i <= kAnswerCount; ++i) DrawAnswerBox(i, NormalLook());
  if (MousePresent) {
    ShowMouse();
    StartControlMouse();
  }
  StartControlKeys();
  // Stays after the panel is gone: later controls erase with the panel's fill.
  BackgroundColor = AnswerStyle.Fill;
  ShowAnswerFocus(AnswerFocus);
  EndDraw();
}

void ShowAnswerChosen(int n) { ShowAnswerLook(n, ChosenLook()); }
void ShowAnswerFocus(int n) { ShowAnswerLook(n, FocusLook()); }

// Handles at most one click and one key without waiting, and returns the picked box or 0. Picks
// are shown in the chosen look before returning; focus moves, the sound switch and help are dealt
// with here and return no pick of their own.
int16_t PollAnswerPanel() {
  int16_t result = 0;
  if (MousePresent) {
    const MouseReading mouse = ReadMouse();
    const int x = mouse.x, y = mouse.y;
    if (IsClick(mouse.buttons)) {
      for (int i = 1; i <= kAnswerCount; ++i) {
        const BoxRect& r = AnswerBox[i];
        // The edges themselves do not count, and the boxes are 5 apart, so a click matches one box
        // at most.
        if (r.Left < x && x < r.Right && r.Top < y && y < r.Bottom) {
          result = static_cast<int16_t>(i);
          ShowAnswerChosen(i);
        }
      }
    }
  }
  if (result != 0) InputDueNow();
  // A key waiting during the same poll as a click is still read, and a pick made by key replaces
  // the clicked box.
  if (!KeyPressed()) return result;

  const int key = ReadKey();
  if (key >= '1' && key <= '0' + kAnswerCount) {
    result = static_cast<int16_t>(key - '0');
    ShowAnswerChosen(result);
  } else if (key == keys::kEnter || key == keys::kSpace) {
    result = AnswerFocus;
    ShowAnswerChosen(result);
  } else if (key == keys::kCtrlS) {
    ToggleSound();
  } else if (key == keys::kExtended) {
    // An extended key arrives as two reads. The second must be taken here, or the next poll would
    // treat it as an ordinary key.
    switch (ReadKey()) {
      case keys::kUp:
      case keys::kLeft:
        // Wraps round: up from box 1 goes to the last box, and down from the last goes to box 1.
        AnswerFocus = static_cast<int16_t>(AnswerFocus <= 1 ? kAnswerCount : AnswerFocus - 1);
        ShowAnswerFocus(AnswerFocus);
        break;
      case keys::kDown:
      case keys::kRight:
        AnswerFocus = static_cast<int16_t>(AnswerFocus >= kAnswerCount ? 1 : AnswerFocus + 1);
        ShowAnswerFocus(AnswerFocus);
        break;
      case keys::kPgUp:
        AnswerFocus = 1;
        ShowAnswerFocus(AnswerFocus);
        break;
      case keys::kPgDn:
        AnswerFocus = kAnswerCount;
        ShowAnswerFocus(AnswerFocus);
        break;
      case keys::kF1:
        HelpBox();
        break;
      default:
        break;
    }
  }
  return result;
}

// Frames the worked solution and shows its heading, pauses, marks the right box, pauses again,
// then writes the remaining lines. It relies on the panel's stored boxes and labels, so the
// question must have been asked first.
void ShowCorrectAnswer(int margin, int top, const ExplainLines& lines, const TextStyle& style,
                       const FrameStyle& frame) {
  BeginDraw();
  SweepTone();
  SetTextStyle(style.Font, 0, style.Size);
  const int h = TextHeight("I");

  // The explanation ends at the first pair of empty lines.
  int last = kExplainLines;
  for (int i = 2; i <= kExplainLines - 1; ++i) {
    if (lines[i].empty() && lines[i + 1].empty()) {
      last = i;
      break;
    }
  }

  SetColor(frame.FrameColor);
  SetLineStyle(frame.LineStyle, 0, frame.Thickness);
  Rectangle(margin, top, GetMaxX() - margin, GetMaxY() - 12);

  const int heading_width = TextWidth("0") * VisibleLength(lines[1]);
  SetColor(style.Color);
  {
    // Line 1 heads the worked solution.
    const description::RoleScope heading(description::Role::kTitle);
    DrawMarkupText(lines[1], GetMaxX() / 2 - heading_width / 2, top + h, style);
  }

  Delay(kMarkingPauseMs);
  ShowAnswerFocus(AnswerCorrect);
  ShowAnswerChosen(AnswerCorrect);

  Delay(kMarkingPauseMs);
  CharSpacing = 0;
  for (int j = 2; j <= last; ++j) {
    const std::string& line = lines[j];
    const int visible = VisibleLength(line);
    // A single empty line still leaves a gap, since the height below comes from j. Skipping it
    // also avoids dividing by a length of zero.
    if (visible <= 0) continue;
    // Marking the right box switched to the answer font, so the explanation's own font is set
    // again before measuring.
    SetTextStyle(style.Font, 0, style.Size);
    // The average width of the characters as written, markers included.
    const int average = static_cast<int>(
        std::round(static_cast<double>(TextWidth(line)) / static_cast<double>(line.size())));
    // For example, 11 characters measuring 88 give an average of 8; if two of them are markers,
    // the line is centred as 9 * 8 = 72 wide.
    const int w = average * visible;
    DrawMarkupText(line, GetMaxX() / 2 - w / 2, top + j * (h + 5), style);
  }
  // Leaves the spacing at 1, whatever it was on entry.
  CharSpacing = 1;
  EndDraw();
}

void PlayRewardTune() {
  // Goes 1, 2, 3 and back to 1; a value outside that range also starts at 1. This comes before the
  // sound test, so the turn advances even when nothing is played.
  TuneNumber = (TuneNumber >= 1 && TuneNumber < kTuneCount) ? TuneNumber + 1 : 1;
  if (!SoundOn) return;
  switch (TuneNumber) {
    case 1:
      // One continuous tone whose pitch steps from note to note.
      for (const Note& note : kTuneOne) {
        Sound(note.freq_hz);
        Delay(note.duration_ms);
      }
      NoSound();
      break;
    case 2:
      for (const Note& note : kTuneTwo) PlayNote(note.freq_hz, note.duration_ms);
      break;
    default:
      for (const Note& note : kTuneThree) PlayNote(note.freq_hz, note.duration_ms);
      break;
  }
}

}  // namespace ui
