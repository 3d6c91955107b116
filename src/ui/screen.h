// Screen set-up, the screen layer's globals and style variables, the one save slot of the
// drawing helpers, clearing and the keyboard flush.
#pragma once

#include "ui/types.h"

namespace ui {

// --- Globals of the screen layer ---
// Set by InitScreen; never changes afterwards.
inline bool MousePresent = false;
// Tones play only while true; Ctrl+S in every control toggles it.
inline bool SoundOn = true;
// Background given to the graphics system at set-up and the colour the controls erase a box
// with; set by start-up, changed by the answer panel while it draws.
inline int BackgroundColor = 0;
// Drawing colour at set-up and colour of the sound status line; set by start-up.
inline int ForegroundColor = 15;
// Extra pixels after every character of spaced text; the answer panel changes it.
inline int CharSpacing = 1;
// Which success tune the answer panel plays next.
inline int TuneNumber = 1;
// Set by start-up when the user asks for reduced motion: decorative animations (the menu's
// closing wipe) then show their last frame at once and take the same time, so every tone
// still plays when it would. The Maxwell gas moves either way; it is the experiment.
inline bool ReducedMotion = false;

// --- Style variables, filled by InitScreen and afterwards only read ---
inline TitleStyle TitleBarStyle;
inline TextStyle HeadingText;
inline TextStyle BodyText;
inline TextStyle BodyTextBold;
inline TextStyle SmallText;
inline TextStyle SmallTextBold;
inline TextStyle SansText;
inline TextStyle SansTextBold;  // the fluid problem turns it red for one message and back
inline FrameStyle BoxFrame;
inline ChoiceStyle PanelStyle;

// Sets up the graphics screen (640x480, 16 colours, the pale palette), detects the mouse and
// fills the style variables. Ends the program with exit code 1 after two lines on standard
// output when no screen can be opened.
void InitScreen();
// Clears the screen and leaves graphics mode.
void CloseScreen();

// BeginDraw hides the pointer and saves the line, fill and text settings in the single save
// slot; EndDraw restores them, shows the pointer and discards stale keys (FlushKeyboard).
void BeginDraw();
void EndDraw();

// The whole screen in the background colour, pointer hidden meanwhile.
void ClearScreen();
// A rectangle in the background colour.
void ClearRect(int x1, int y1, int x2, int y2);
// Discards stale keys: the key an input poll reported that the program left unread, and the rest
// of a half-read extended key. Keys typed while the program drew or waited are type-ahead and
// stay for the next screen (keyboard.h). Never waits and never polls the device.
void FlushKeyboard();

}  // namespace ui
