// The help box shared by every control (F1): a modal box centred on the screen that explains
// the keys and the mouse, closed by any key, after which the screen under it comes back exactly.
// When there is no memory to save that screen area it plays the low tone and shows nothing.
#pragma once

namespace ui {

void HelpBox();

}  // namespace ui
