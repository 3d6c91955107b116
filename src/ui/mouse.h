// The mouse driver wrapper. Positions are screen pixels; buttons bit 0 left, bit 1 right. A
// press counts as a click in the controls only when the state is exactly 1 or exactly 2.
#pragma once

namespace ui {

bool ResetMouse(int* buttons);  // true when a mouse driver answered
void ShowMouse();
void HideMouse();
void ReadMouse(int* x, int* y, int* buttons);
void SetMousePosition(int x, int y);
void SetMouseYRange(int min_y, int max_y);
void LimitMouseY(int min_y, int max_y);
void ReleaseMouseY();

inline bool IsClick(int buttons) { return buttons == 1 || buttons == 2; }

// One click acts once. A press that is still held when a new control starts (the screen after a
// click is drawn long before the finger lets go) must not act on the new control: each control
// calls StartControlMouse when it is drawn, and reads the mouse through ReadControlMouse, which
// reports no buttons until all buttons have been up once. Within one control a held press keeps
// reporting as usual.
void StartControlMouse();
void ReadControlMouse(int* x, int* y, int* buttons);

}  // namespace ui
