// The button bar: up to six push buttons at the foot of every activity screen, in two
// rows of three numbered 1 2 3 (upper) and 4 5 6 (lower). One bar exists at a time; these
// variables always describe it. A screen fills ButtonLabel, ButtonActive and EscapeButton, sets
// or keeps the focus, draws the bar once with DrawButtonBar(ButtonLabel, ButtonActive) and then
// calls PollButtonBar once per turn of its loop. The three ready-made bars serve page turning.
//
// One click acts once: a mouse button already down when DrawButtonBar runs counts for
// this bar only after all buttons have been up once. Within one bar a held press repeats like a
// keyboard key: its button is reported once on the press, then after 0.4 s held ten times a
// second (held "HEAVIER"/"LIGHTER" keep counting, at the same rate with the sound on or off).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/types.h"

namespace ui {

inline constexpr int kButtonCount = 6;       // buttons 1..6
inline constexpr int kButtonFlagCount = 10;  // ButtonActive has entries 1..10; 7..10 unused

// Flags 1..10 (index 0 unused): 1 = the button exists, 0 = it is not drawn and cannot be chosen.
using ButtonFlags = std::array<int16_t, kButtonFlagCount + 1>;
// Rectangles 1..6 (index 0 unused).
using ButtonRects = std::array<BoxRect, kButtonCount + 1>;

// --- Bar variables ---
// Captions 1..6 (7..16 never shown); written by the screens and the ready-made bars.
inline TextLines ButtonLabel;
// Which buttons exist; written by the screens and the ready-made bars. Drawing and the mouse test
// take any non-zero value as active, the focus keys look for exactly 1.
inline ButtonFlags ButtonActive{};
// The buttons' rectangles; computed by DrawButtonBar only.
inline ButtonRects ButtonRect{};
// The button Enter and Space press; changed by the screens, ResetButtonFocus, the ready-made bars
// with a fixed focus, the focus keys and presses (ShowButtonPress). Kept from bar to bar.
inline int16_t ButtonFocus = 3;
// The button currently drawn in the focus look; changed by SetButtonFocus, ShowButtonPress,
// ResetButtonFocus and the ready-made bars with a fixed focus.
inline int16_t ShownFocus = 3;
// The button Esc presses; written by the screens and the ready-made bars (5).
inline int16_t EscapeButton = 5;
// Whether the last PollButtonBar came while a mouse press that had already reported its button
// was still held: its result is then a held press's repeat (or a key typed during one), not a
// fresh press. Written by PollButtonBar only; a button that must act once per press (PAUSE)
// ignores results while it is set.
inline bool ButtonPressRepeating = false;

// --- Style variables: filled once by SetButtonColors at start-up and afterwards only read, except
// ButtonFont and ButtonFontSize, which a screen (the van der Waals explorer) may change while its
// bar is up and must set back to 0 and 2 when it leaves ---
inline int16_t ButtonFillColor = 11;
inline int16_t ButtonFrameColor = 1;
inline int16_t ButtonTextColor = 3;
inline int16_t PressedFillColor = 9;
inline int16_t PressedFrameColor = 12;
inline int16_t PressedTextColor = 15;
inline int16_t PressedFrameWidth = 3;
inline int16_t FocusFillColor = 11;
inline int16_t FocusTextColor = 15;
inline int16_t FocusFrameColor = 15;
inline int16_t FocusFrameWidth = 3;
inline int16_t ButtonLineStyle = 0;
inline int16_t ButtonFrameWidth = 1;
inline FillPattern ButtonFillPattern = SolidPattern;
inline int16_t ButtonFont = 0;
inline int16_t ButtonFontSize = 2;

// Gives the style variables above their start-up values (called once at start-up).
void SetButtonColors();

// Computes ButtonRect, clears the bar's area (from y 376 when button 1 is active, the strip
// (10, 428)-(629, 479) when button 5 is), draws every active button, the status line, and the
// focus look on ButtonFocus (one click). Discards stale keys; keys typed meanwhile stay for the
// bar. The repeats of a key held from the screen before do not count for this bar. Every caller
// passes ButtonLabel and ButtonActive themselves.
void DrawButtonBar(TextLines labels, ButtonFlags active);
// Never waits: at most one mouse press and one key. Returns 0 (nothing), 1..6 (a button was
// pressed by mouse, or a held press repeated, or Enter, Space or Esc) or 65..127 (a typed
// character, letters upper-cased).
// Handles the focus keys, PgUp/PgDn, F1 (help box) and Ctrl+S (sound toggle) itself. A poll that
// drew leaves the drawing state as the last look left it.
int16_t PollButtonBar();
// Moves the focus look from ShownFocus to button n and clicks.
void SetButtonFocus(int n);
// Flashes button n in the pressed look, clicks, leaves it in the focus look and makes it the focus.
void ShowButtonPress(int n);
// ButtonFocus and ShownFocus := 3 without drawing; call before DrawButtonBar.
void ResetButtonFocus();

// The sentence said on entering an activity screen: which button has the focus and the keys that
// move and press it ("QUIT/EXIT has the focus: the arrow keys move it, Enter presses it.").
std::string FocusSentence();

// Fills and shows a whole bar: captions of buttons 1..6 (an empty caption leaves its button out
// and its old caption unwritten), the button Esc presses, and the focus (a button number, or
// kKeepFocus for the one the last bar had); then DrawButtonBar.
using ButtonCaptions = std::array<std::string_view, kButtonCount>;
inline constexpr int kKeepFocus = 0;
void ShowButtonBar(const ButtonCaptions& captions, int16_t escape_button, int focus);

// The ready-made page-turning bars (lower row only, EscapeButton 5, clear only the strip from
// y 428):
// 5 "Escape", 6 "Ahead"; focus on 6.
void ShowEscapeAheadBar();
// 4 "Back", 5 "Escape", 6 "Ahead"; focus left where it was.
void ShowBackEscapeAheadBar();
// 4 "Back", 5 "Escape"; focus on 5.
void ShowBackEscapeBar();

}  // namespace ui
