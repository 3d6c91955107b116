// The notice page of menu leaves that have no content: the leaf's title, a message and an OK
// box; any key or a click anywhere ends it.
#pragma once

#include <string_view>

namespace shell {

// Draws the page and returns at once.
void ShowDisabledNotice(std::string_view title);
// Returns when a key is waiting (left unread) or a mouse button state of exactly 1 or 2 is seen.
void WaitKeyOrClick();

}  // namespace shell
