/*
 * Opens and closes the graphics screen, sets the layer's starting styles and globals, and brackets
 * drawing so that helpers leave the line, fill and text settings as they found them. InitScreen
 * has to run first, since it decides MousePresent, which the other functions test before hiding or
 * showing the pointer. BeginDraw and EndDraw share one save slot, and EndDraw also flushes stale
 * keys.
 */
#include "ui/screen.h"

#include "ui/platform/graphics.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/mouse.h"
#include "ui/platform/program_exit.h"

namespace ui {

namespace {

// Mode 2 of the display driver: 640x480 in 16 colours.
constexpr int kVgaHighMode = 2;

// The single save slot of BeginDraw/EndDraw.
struct SavedSettings {
  platform::LineSettings line;
  platform::FillSettings fill;
  platform::TextSettings text;
};
// Not a stack: a second BeginDraw before the matching EndDraw overwrites the outer caller's
// settings.
SavedSettings saved_settings;

void FillStyleVariables() {
  TitleBarStyle = TitleStyle{1, 11, 14, 0, 3, platform::kTriplexFont, 4, false, HalfTonePattern};
  HeadingText = TextStyle{1, platform::kSansSerifFont, 2, 0, 1, false};
  BodyText = TextStyle{15, platform::kSmallFont, 6, 0, 1, false};
  BodyTextBold = TextStyle{15, platform::kSmallFont, 6, 0, 1, true};
  SmallText = TextStyle{15, platform::kSmallFont, 5, 0, 1, false};
  SmallTextBold = TextStyle{15, platform::kSmallFont, 5, 0, 1, true};
  SansText = TextStyle{15, platform::kSansSerifFont, 1, 0, 1, false};
  SansTextBold = TextStyle{15, platform::kSansSerifFont, 1, 0, 1, true};
  BoxFrame = FrameStyle{12, 0, 3, 8, HalfTonePattern};
  PanelStyle = ChoiceStyle{7, 15, 1, platform::kSmallFont, 5, 1, 9, 11, 1, 10, 8, SolidPattern};
}

}  // namespace

void InitScreen() {
  // The display driver and the fonts are compiled in: there is nothing to register.
  int driver = 0;
  int mode = 1;
  platform::InitGraph(&driver, &mode, "");
  // GraphResult clears the error it reports, so each result is read once.
  int result = platform::GraphResult();
  if (result == platform::grOk) {
    platform::SetGraphMode(kVgaHighMode);
    result = platform::GraphResult();
  }
  if (result != platform::grOk) {
    platform::WriteLine("ERROR.  I could not find a VGA screen.");
    platform::WriteLine("Program aborted.");
    platform::Halt(1);
  }

  platform::SetColor(ForegroundColor);
  platform::SetBkColor(BackgroundColor);
  // Entries 0 and 15 trade colours, so drawing code keeps using 0 as ground and 15 as ink while
  // the screen shows them exchanged.
  platform::SetPalette(0, 15);
  platform::SetPalette(15, 0);

  MousePresent = false;
  int buttons = 0;
  // Both resets are stored before the test, so || cannot skip the second; one success is enough.
  const bool first = platform::ResetMouse(&buttons);
  const bool second = platform::ResetMouse(&buttons);
  if (first || second) MousePresent = true;
  if (MousePresent) platform::ShowMouse();

  FillStyleVariables();
  SoundOn = true;
  CharSpacing = 1;
  TuneNumber = 1;
}

void CloseScreen() {
  platform::ClearDevice();
  platform::CloseGraph();
}

void BeginDraw() {
  if (MousePresent) platform::HideMouse();
  saved_settings.line = platform::GetLineSettings();
  saved_settings.fill = platform::GetFillSettings();
  saved_settings.text = platform::GetTextSettings();
}

void EndDraw() {
  platform::SetLineStyle(saved_settings.line.style, saved_settings.line.pattern,
                         saved_settings.line.thickness);
  // A saved user pattern cannot be restored this way; the fill then stays as it is.
  platform::SetFillStyle(saved_settings.fill.pattern, saved_settings.fill.color);
  // Font, direction and size come back; a text justification or drawing colour changed since
  // BeginDraw stays changed.
  platform::SetTextStyle(saved_settings.text.font, saved_settings.text.direction,
                         saved_settings.text.size);
  if (MousePresent) platform::ShowMouse();
  FlushKeyboard();
}

void ClearScreen() {
  if (MousePresent) platform::HideMouse();
  platform::ClearDevice();
  if (MousePresent) platform::ShowMouse();
}

void ClearRect(int x1, int y1, int x2, int y2) {
  if (MousePresent) platform::HideMouse();
  // This takes the save slot, so ClearRect must not be called between a caller's own BeginDraw and
  // EndDraw. The pointer is hidden twice and shown twice, keeping the calls paired.
  BeginDraw();
  platform::SetFillStyle(platform::kEmptyFill, 0);
  platform::Bar(x1, y1, x2, y2);
  EndDraw();
  if (MousePresent) platform::ShowMouse();
}

void FlushKeyboard() { platform::DiscardStaleKeys(); }

}  // namespace ui
