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

}  // namespace ui
