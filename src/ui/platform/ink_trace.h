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
// characters of one markup string, the shaft and head of an arrow. A Mark makes the fills and
// copied pictures drawn while it lives the ink of one call of its label (a histogram's bars, a
// kind of molecule): they count for contrast, and stay ground for contacts.
//
// The trace also remembers which ground pixels belong to a patterned fill (a half-tone), so that
// the contrast of ink against what lies behind it can count such a fill as the mean of its
// colours, as the eye sees it.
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

class Mark {
 public:
  explicit Mark(std::string_view label);
  ~Mark();
  Mark(const Mark&) = delete;
  Mark& operator=(const Mark&) = delete;

 private:
  bool active_ = false;
};

enum class Kind : uint8_t { kLine, kText, kMark };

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
// Marks take no part: a bar or a molecule is ground here.
std::vector<Contact> FindContacts();

// What lies behind a call's ink: a pixel next to one of the call's pixels, painted before it, of
// the ground (no text, line or mark on it; ink in index 0, the page's ground colour, is how the
// pages rub things out, and counts as ground) or, behind a text or line, of a mark. Its colour is
// either the plain `ground`, or, when halftone, a patterned fill of colour `fill` over the
// fraction `coverage` of its pixels on index 0 elsewhere.
struct InkOnGround {
  Call call;
  uint8_t ink = 0;  // the colour index of the call's pixel
  uint8_t ground = 0;
  bool halftone = false;
  uint8_t fill = 0;
  double coverage = 0.0;
  int x = 0, y = 0;  // the first such ink pixel in screen order
};

// Every distinct pairing of a call's ink colour with the ground next to it on the screen as it
// stands, in screen order of first occurrence.
std::vector<InkOnGround> FindInkOnGround();

}  // namespace platform::ink
