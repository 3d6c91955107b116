// The mouse, beside the keyboard: the program's one mouse model (mouse_model.h), the driver calls
// the program makes and the controls' start and read. Positions are screen pixels; buttons bit 0
// left, bit 1 right.
#pragma once

#include "ui/platform/mouse_model.h"
#include "ui/platform/mouse_reading.h"

namespace platform {

// The program's one mouse, set back to its start when a device is installed. The devices feed
// it at their input polls and read it to draw the pointer.
MouseModel& Mouse();

// The driver calls. ResetMouse puts the model back at its start and says whether a mouse is
// there (with its button count in *buttons). A move, or a range that moves the pointer, also
// moves a window's real pointer (Device::WarpPointer).
bool ResetMouse(int* buttons);
void ShowMouse();
void HideMouse();
void SetMousePosition(int x, int y);
void SetMouseYRange(int min_y, int max_y);
void ReleaseMouseY();  // the whole screen's height again

// One click acts once: each control calls StartControlMouse when it is drawn and then reads the
// mouse through ReadMouse, which reports only the presses that count for it (mouse_model.h).
void StartControlMouse();
MouseReading ReadMouse();

// A press counts as a click in the controls only with exactly one button down.
inline bool IsClick(int buttons) { return buttons == 1 || buttons == 2; }

}  // namespace platform
