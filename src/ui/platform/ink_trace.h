// Ink trace: a debug layer of the graphics layer that remembers which drawing call put each
// pixel of ink on the screen, so a test can ask whether two pieces of text, or a text and a line,
// run into each other. Off by default; while off, the raster code pays one untaken branch.
//
// Text calls are OutTextXY and OutText; line calls are Line, LineTo, LineRel, Rectangle and
// Circle. Fills, clears, single pixels and exclusive-or drawing erase ownership (they are ground,
// not ink). A saved screen block (GetImage) keeps its pixels' owners, and a copy PutImage of
// that block gives them back, so a help box closed over a page leaves the page's record whole.
//
// A Group makes everything drawn while it lives one call: a bold text's two copies, the
// characters of one markup string, the shaft and head of an arrow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ink {

// Starting forgets what was drawn before: the screen counts as blank ground.
void StartTrace();
void StopTrace();
bool Tracing();

class Group {
 public:
  explicit Group(std::string_view label = {});
  ~Group();
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;
};

enum class Kind : uint8_t { kLine, kText };

struct Call {
  Kind kind = Kind::kLine;
  std::string label;   // the text, a group's label, or empty for a bare line
  int x1 = 0, y1 = 0;  // where the call drew: text position, or a line's first end
  int x2 = 0, y2 = 0;  // a line's other end
  std::string Describe() const;
};

// Two calls whose ink touches: a pixel of one is one of the eight neighbours of a pixel of the
// other (or the same pixel, where one covered the other). At least one of them is text; lines
// meeting lines (ticks on an axis, curves crossing) are how figures are made.
struct Contact {
  Call first;  // drawn first
  Call second;
  int x = 0, y = 0;  // a pixel of the first call where they meet
};

// Every pair of calls in contact on the screen as it stands, each pair once, in screen order.
std::vector<Contact> FindContacts();

}  // namespace platform::ink
