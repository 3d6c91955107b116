// The screen's description: every text the program has drawn that still shows, with its place
// and role, so that a screen reader (the web page) or a script (thermo-script's `texts`) can read
// a page's words instead of its pixels.
//
// The graphics layer records each text call (OutTextXY, OutText) as one item: its left end, its
// baseline, its box and its characters. A text leaves the description when it is drawn over:
// a clear of the screen; a fill (Bar, FloodFill) or a put screen block covering its centre or
// half its box; a new text whose ink runs into its ink. Drawing the same text again at the same
// place (a bold copy one pixel to the left, a redraw) keeps the one item. A saved screen block
// (GetImage) keeps the items it covered, and a copy PutImage of that block back at its place gives
// them back, so a help box closed over a page leaves the page's description whole.
//
// Roles come from the controls and pages that draw: a RoleScope gives every text drawn while it
// lives its role (default: text); the control that knows the focus draws the focused choice as
// kFocus.
//
// The description is read in reading order: the title, the body text, the choices, the figures,
// each from the top down and left to right; a title below the choices with figures below it
// heads those figures and reads in its place among them. Pieces drawn at fixed pixels into another
// text's blanks or at its end (exponents, subscripts, labels over leading blanks, symbols) join the
// text they belong to: raised ones as superscripts (n²), lowered ones as subscripts (H₂O). The
// sans-serif font's codes for a delta, a beta and an approximately-equal sign read as Δ, β
// and ≈.
//
// Off by default; while off, every hook costs one untaken branch.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::description {

enum class Role : uint8_t { kTitle, kText, kChoice, kFocus, kFigure };

// "title", "text", "choice", "focus", "figure".
std::string_view RoleName(Role role);

// Starting forgets what was drawn before: the screen counts as blank.
void Start();
void Stop();
bool Recording();

// Texts drawn while a scope lives take its role; scopes nest, the innermost wins. A quiet scope
// marks its texts as read with the screen but never announced as news (announcements.h): figures
// that change by themselves (a running experiment's), the status line.
class RoleScope {
 public:
  explicit RoleScope(Role role, bool quiet = false);
  ~RoleScope();
  RoleScope(const RoleScope&) = delete;
  RoleScope& operator=(const RoleScope&) = delete;

 private:
  Role outer_role_;
  bool outer_quiet_;
};

// While one lives, text calls are not recorded: the caller draws a text in pieces (one character
// at a time, raised and lowered) and records the whole with AddText.
class Unrecorded {
 public:
  Unrecorded();
  ~Unrecorded();
  Unrecorded(const Unrecorded&) = delete;
  Unrecorded& operator=(const Unrecorded&) = delete;
};

// One text composed by its caller, already in UTF-8, in the current role: x and baseline say
// where it reads from, left..right and top..bottom the box its ink lies in.
void AddText(int x, int baseline, std::string_view utf8, int left, int top, int right, int bottom);

// The same for words that are made only when the description is read: a figure redrawn many
// times a second, whose words may well be replaced before anyone reads them (a running
// experiment's averages), hands over what they are made from (a copy of its figures, in `make`)
// instead of making them at every redraw. Drawing such a text again at its place hands over the
// new maker; `make` is called by Describe, on the thread that reads the description.
void AddTextMadeLater(int x, int baseline, std::function<std::string()> make, int left, int top,
                      int right, int bottom);

// A symbol drawn with lines that stands in a text's blanks (the help box's arrows): it joins that
// text at its place. x..x + width - 1 is the part of the line it takes, y a row of that line.
void AddSymbol(int x, int y, int width, std::string_view utf8);

// A mark drawn with lines beside a text (a menu line's red arrow): the text whose line runs
// through the mark's rows, left..right and top..bottom, reads with ", " and the mark's words after
// it ("4. MAXWELL'S  SPEED  DISTRIBUTION, activity"). It stays while its box is not drawn over.
void AddMark(int left, int top, int right, int bottom, std::string_view utf8);

// Text drawn in a font as UTF-8: the sans-serif font's delta, beta and approximately-equal sign
// as Δ, β and ≈, codes that draw nothing left out.
std::string ShownText(int font, std::string_view text);
// UTF-8 text raised (superscript) or lowered (subscript) character by character; a character
// Unicode has no such form for is written after ^ or _.
std::string ShiftedText(std::string_view utf8, bool raised);

struct Item {
  Role role = Role::kText;
  int x = 0;         // left end of the first character shown
  int y = 0;         // baseline
  std::string text;  // UTF-8, as shown; runs of blanks kept, none at either end
  bool quiet = false;
};

// The screen's description as it stands, in reading order.
std::vector<Item> Describe();
// The same as lines "ROLE X Y TEXT".
std::string DescriptionLines();
// Moves on whenever the description may have changed; equal values mean an equal description.
uint64_t Generation();
// Changes whenever a text in the title role is drawn, moved or removed; a scan of what is recorded,
// without composing a description, for a reader that needs only the screen's title (the window's
// title follows it while the running gas changes its figures on every redraw).
uint64_t TitlesFingerprint();

}  // namespace platform::description
