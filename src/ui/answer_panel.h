// The answer-choice panel: five answer choices in a column of numbered boxes, boxes 1-4 in a
// shuffled order and box 5 fixed, picked by mouse, digit key, or cursor keys and Enter. After the
// pick the caller marks it: PlayRewardTune for a right pick, ShowCorrectAnswer for a wrong one,
// both working on the state the last AskAnswer left. One panel exists at a time.
//
// One click acts once: a mouse button already down when the panel is drawn counts for it only
// after all buttons have been up once; within the panel a held press is seen on every poll.
//
// Contents: explanation lines; panel state; the caller's operations; the panel's steps.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/types.h"

namespace ui {

inline constexpr int kAnswerCount = 5;
inline constexpr int kExplainLines = 10;

// Ten lines numbered from 1, each of at most 255 characters; longer values are cut on assignment.
class ExplainLines {
 public:
  void Set(int number, std::string_view text) {
    if (number >= 1 && number <= kExplainLines) lines_[number] = CutText(text, kLongTextLength);
  }
  const std::string& operator[](int number) const {
    return number >= 1 && number <= kExplainLines ? lines_[number] : lines_[0];
  }
  void Clear() { lines_.fill(std::string()); }

 private:
  std::array<std::string, kExplainLines + 1> lines_{};  // [0] stays empty
};

// --- Panel state ---
// The choices' first and second lines (an empty second line makes a one-line choice). The caller
// fills entries 1..5; AskAnswer copies its lists in, shuffles and numbers them.
inline TextLines AnswerLine1;
inline TextLines AnswerLine2;
// The box (1..5) holding the correct choice; set by AskAnswer, followed through the shuffle and
// valid until the next AskAnswer.
inline int16_t AnswerCorrect = 1;
// Whether the last pick was the correct box; false until a pick. Set by AskAnswer.
inline bool AnswerRight = false;
// The box (1..5) the last pick chose; 0 until a pick. Set by AskAnswer.
inline int16_t AnswerPicked = 0;
// Rectangles of boxes 1..5 ([0] unused); computed by DrawAnswerPanel.
inline std::array<BoxRect, kAnswerCount + 1> AnswerBox{};
// The box Enter and Space pick; DrawAnswerPanel sets it to 1, the cursor keys move it.
inline int16_t AnswerFocus = 1;
// The one box drawn in the focus or chosen look; changed by ShowAnswerFocus and ShowAnswerChosen.
inline int16_t AnswerShown = 1;
// How labels are drawn: the colour of the box's look, the panel's font and size; set by the
// box drawing.
inline TextStyle AnswerLabelStyle;
// Explanation lines for ShowCorrectAnswer; filled by the caller.
inline ExplainLines AnswerExplain;
// The looks of the boxes; AskAnswer copies its style here (the system passes PanelStyle).
inline ChoiceStyle AnswerStyle;

// --- The caller's operations ---
// Shows the five choices of lines1/lines2 (entries 1..5, the correct one at position `correct`)
// with the panel's top-left corner at (x, y), waits for a pick and sets AnswerRight. Esc and
// other keys are ignored meanwhile; F1 shows the help box, Ctrl+S toggles the sound. Leaves
// BackgroundColor at the panel's fill colour.
void AskAnswer(int x, int y, TextLines lines1, TextLines lines2, int correct,
               const ChoiceStyle& style);
// The pick in words, from the state the last AskAnswer left: "You picked 3, 27 gallons: wrong.
// The right answer is 1, 108 gallons." or "You picked 1, 108 gallons: right."
std::string PickSentence();
// The sentence said when the panel appears: the focused box and the keys that pick.
std::string AnswerKeysSentence();
// After a wrong pick: frames the screen from (margin, top) to the status line in the frame
// style, writes line 1 centred, then moves the highlight from the picked box to the correct one
// and writes lines 2 onwards (up to the first two empty lines) centred, with one-second pauses
// between the steps, all in the text style. Plays the sweep tone first.
void ShowCorrectAnswer(int margin, int top, const ExplainLines& lines, const TextStyle& style,
                       const FrameStyle& frame);
// After a right pick: moves TuneNumber on (2, 3, 1, 2, ...; also while the sound is off) and
// plays that tune when the sound is on.
void PlayRewardTune();

// --- The panel's steps, which AskAnswer runs in this order ---
// Ten random exchanges among boxes 1..4, AnswerCorrect following its choice, then the "k. " and
// two-blank prefixes. Seeds the random generator from the time of day.
void ShuffleAnswers();
// Computes AnswerBox, draws the status line and the five boxes, gives box 1 the focus.
void DrawAnswerPanel(int x, int y);
// One look at the mouse and the keyboard, never waits: 0, or the number of the box picked.
int16_t PollAnswerPanel();
// Returns box AnswerShown to the normal look and draws box n chosen (or focused), then clicks.
// Neither changes AnswerFocus.
void ShowAnswerChosen(int n);
void ShowAnswerFocus(int n);

}  // namespace ui
