// The ink trace: screen-sized maps of owners and half-tones, the table of calls they point into,
// the saved owners of screen blocks, the contact search and the search of ink against ground.
#include "ui/platform/ink_trace.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <utility>

#include "ui/platform/graphics_state.h"

namespace platform {

namespace gfx {

uint32_t* ink_owner = nullptr;
uint32_t ink_call = 0;
uint8_t* ink_tone = nullptr;
uint32_t* ink_time = nullptr;
uint32_t ink_clock = 0;

namespace {

struct SavedOwners {
  int64_t width = 0;
  int64_t height = 0;
  std::vector<uint32_t> owners;  // row-major; 0 where the block lay off the screen
  std::vector<uint8_t> tones;
  std::vector<uint32_t> times;
};

// A patterned fill as ground: its colour where the pattern's bits are set (`bits` of the 64),
// index 0 elsewhere.
struct Tone {
  uint8_t fill = 0;
  uint8_t bits = 0;
};

struct Trace {
  std::unique_ptr<uint32_t[]> owners;
  std::unique_ptr<uint8_t[]> tones;
  std::unique_ptr<uint32_t[]> times;
  std::vector<ink::Call> calls{ink::Call{}};  // entry 0 is the ground
  std::vector<Tone> tone_table{Tone{}};       // entry 0 is a plain colour
  std::map<const void*, SavedOwners> blocks;
  std::map<std::string, uint32_t, std::less<>> marks;  // each mark label's call
  int group_depth = 0;
  uint32_t group = 0;
  int mark_depth = 0;
  uint32_t mark = 0;
};

Trace& trace() {
  static Trace t;
  return t;
}

uint32_t NewCall(ink::Call call) {
  trace().calls.push_back(std::move(call));
  return static_cast<uint32_t>(trace().calls.size() - 1);
}

// The half-tone of the current fill colour in an 8-row pattern, 0 when the pattern is plain
// (no bit or every bit set).
uint8_t ToneOf(const uint8_t* pattern) {
  int bits = 0;
  for (int r = 0; r < 8; ++r) bits += std::popcount(pattern[r]);
  if (bits == 0 || bits == 64) return 0;
  Trace& t = trace();
  const Tone tone{static_cast<uint8_t>(state.fill_color & 15), static_cast<uint8_t>(bits)};
  for (size_t i = 1; i < t.tone_table.size(); ++i) {
    if (t.tone_table[i].fill == tone.fill && t.tone_table[i].bits == tone.bits) {
      return static_cast<uint8_t>(i);
    }
  }
  if (t.tone_table.size() > 255) return 0;  // more half-tones than any screen shows
  t.tone_table.push_back(tone);
  return static_cast<uint8_t>(t.tone_table.size() - 1);
}

}  // namespace

void InkFillSpan(int y, int x1, int x2, const uint8_t* pattern_row) {
  Trace& t = trace();
  const uint32_t owner = t.mark_depth > 0 ? t.mark : 0;
  // pattern_row is row y mod 8 of an 8-row pattern.
  const uint8_t tone = owner == 0 && pattern_row != nullptr ? ToneOf(pattern_row - (y & 7)) : 0;
  const int at = y * kScreenWidth;
  std::fill(ink_owner + at + x1, ink_owner + at + x2 + 1, owner);
  std::fill(ink_tone + at + x1, ink_tone + at + x2 + 1, tone);
  std::fill(ink_time + at + x1, ink_time + at + x2 + 1, ++ink_clock);
}

void BeginInkCall(bool text, std::string_view label, int x1, int y1, int x2, int y2) {
  Trace& t = trace();
  ++ink_clock;
  const ink::Kind kind = text ? ink::Kind::kText : ink::Kind::kLine;
  if (t.group_depth == 0) {
    ink_call = NewCall(ink::Call{kind, std::string(label), x1, y1, x2, y2});
    return;
  }
  // The group takes the place of its first call and counts as text once it holds any.
  ink::Call& group = t.calls[t.group];
  if (ink_call != t.group) {
    group.x1 = x1;
    group.y1 = y1;
    group.x2 = x2;
    group.y2 = y2;
    if (group.label.empty()) group.label = label;
  }
  if (text) group.kind = ink::Kind::kText;
  ink_call = t.group;
}

void InkSaveBlock(const void* buffer, int64_t left, int64_t top, int64_t width, int64_t height) {
  if (ink_owner == nullptr) return;
  const size_t size = static_cast<size_t>(width * height);
  SavedOwners saved{width, height, std::vector<uint32_t>(size, 0), std::vector<uint8_t>(size, 0),
                    std::vector<uint32_t>(size, 0)};
  for (int64_t r = 0; r < height; ++r) {
    for (int64_t c = 0; c < width; ++c) {
      if (OnScreen(left + c, top + r)) {
        const int64_t at = (top + r) * kScreenWidth + left + c;
        saved.owners[static_cast<size_t>(r * width + c)] = ink_owner[at];
        saved.tones[static_cast<size_t>(r * width + c)] = ink_tone[at];
        saved.times[static_cast<size_t>(r * width + c)] = ink_time[at];
      }
    }
  }
  trace().blocks[buffer] = std::move(saved);
}

void InkPutBlock(const void* buffer, int64_t x, int64_t y, int64_t width, int64_t height,
                 bool copy) {
  if (ink_owner == nullptr) return;
  Trace& t = trace();
  const auto found = t.blocks.find(buffer);
  const bool restore = copy && found != t.blocks.end() && found->second.width == width &&
                       found->second.height == height;
  const uint32_t mark = copy && t.mark_depth > 0 ? t.mark : 0;
  ++ink_clock;
  for (int64_t r = 0; r < height; ++r) {
    for (int64_t c = 0; c < width; ++c) {
      if (!OnScreen(x + c, y + r)) continue;
      const int64_t at = (y + r) * kScreenWidth + x + c;
      const size_t saved_at = static_cast<size_t>(r * width + c);
      if (restore) {
        ink_owner[at] = found->second.owners[saved_at];
        ink_tone[at] = found->second.tones[saved_at];
        ink_time[at] = found->second.times[saved_at];
      } else {
        ink_owner[at] = state.frame.pixels[static_cast<size_t>(at)] != 0 ? mark : 0;
        ink_tone[at] = 0;
        ink_time[at] = ink_clock;
      }
    }
  }
  if (found != t.blocks.end()) t.blocks.erase(found);
}

void InkClearScreen() {
  if (ink_owner == nullptr) return;
  Trace& t = trace();
  std::fill(ink_owner, ink_owner + kScreenWidth * kScreenHeight, 0u);
  std::fill(ink_tone, ink_tone + kScreenWidth * kScreenHeight, uint8_t{0});
  std::fill(ink_time, ink_time + kScreenWidth * kScreenHeight, ++ink_clock);
  // With nothing on the screen and no saved block pointing into the table, it can start afresh;
  // this keeps a long traced run from growing it without end.
  if (t.blocks.empty() && t.group_depth == 0 && t.mark_depth == 0) {
    t.calls.resize(1);
    t.marks.clear();
  }
}

}  // namespace gfx

namespace ink {

using gfx::trace;

void StartTrace() {
  auto& t = trace();
  if (!t.owners) t.owners = std::make_unique<uint32_t[]>(kScreenWidth * kScreenHeight);
  if (!t.tones) t.tones = std::make_unique<uint8_t[]>(kScreenWidth * kScreenHeight);
  if (!t.times) t.times = std::make_unique<uint32_t[]>(kScreenWidth * kScreenHeight);
  gfx::ink_owner = t.owners.get();
  gfx::ink_tone = t.tones.get();
  gfx::ink_time = t.times.get();
  gfx::ink_clock = 0;
  t.blocks.clear();
  t.group_depth = 0;
  t.mark_depth = 0;
  gfx::InkClearScreen();
}

void StopTrace() {
  gfx::ink_owner = nullptr;
  gfx::ink_tone = nullptr;
  gfx::ink_time = nullptr;
}

bool Tracing() { return gfx::ink_owner != nullptr; }

Group::Group(std::string_view label) {
  if (!Tracing()) return;
  auto& t = trace();
  if (t.group_depth++ > 0) return;
  t.group = gfx::NewCall(Call{Kind::kLine, std::string(label)});
  gfx::ink_call = 0;  // the group's position comes from its first call
}

Group::~Group() {
  auto& t = trace();
  if (t.group_depth > 0) --t.group_depth;
}

Mark::Mark(std::string_view label) {
  if (!Tracing()) return;
  active_ = true;
  auto& t = trace();
  if (t.mark_depth++ > 0) return;
  const auto found = t.marks.find(label);
  if (found != t.marks.end()) {
    t.mark = found->second;
  } else {
    t.mark = gfx::NewCall(Call{Kind::kMark, std::string(label)});
    t.marks.emplace(std::string(label), t.mark);
  }
}

Mark::~Mark() {
  if (!active_) return;  // not tracing: the gas's every molecule passes here
  auto& t = trace();
  if (t.mark_depth > 0) --t.mark_depth;
}

std::string Call::Describe() const {
  if (kind == Kind::kText || !label.empty()) {
    return "\"" + label + "\" at (" + std::to_string(x1) + ", " + std::to_string(y1) + ")";
  }
  return "line (" + std::to_string(x1) + ", " + std::to_string(y1) + ")-(" + std::to_string(x2) +
         ", " + std::to_string(y2) + ")";
}

std::vector<Contact> FindContacts() {
  std::vector<Contact> found;
  if (!Tracing()) return found;
  const auto& t = trace();
  const uint32_t* owner = gfx::ink_owner;
  std::set<std::pair<uint32_t, uint32_t>> seen;
  const auto consider = [&](uint32_t a, uint32_t b, int x, int y, int bx, int by) {
    if (b == 0 || b == a) return;
    const Call& ca = t.calls[a];
    const Call& cb = t.calls[b];
    if (ca.kind != Kind::kText && cb.kind != Kind::kText) return;
    if (ca.kind == Kind::kMark || cb.kind == Kind::kMark) return;
    const bool a_first = a < b;
    if (!seen.insert({std::min(a, b), std::max(a, b)}).second) return;
    found.push_back(a_first ? Contact{ca, cb, x, y} : Contact{cb, ca, bx, by});
  };
  // Each neighbouring pair of pixels is looked at once: right, and the three below.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t a = owner[y * kScreenWidth + x];
      if (a == 0) continue;
      if (x + 1 < kScreenWidth) consider(a, owner[y * kScreenWidth + x + 1], x, y, x + 1, y);
      if (y + 1 >= kScreenHeight) continue;
      for (int dx = -1; dx <= 1; ++dx) {
        if (x + dx < 0 || x + dx >= kScreenWidth) continue;
        consider(a, owner[(y + 1) * kScreenWidth + x + dx], x, y, x + dx, y + 1);
      }
    }
  }
  return found;
}

std::vector<InkOnGround> FindInkOnGround() {
  std::vector<InkOnGround> found;
  if (!Tracing()) return found;
  const auto& t = trace();
  const uint32_t* owner = gfx::ink_owner;
  const uint8_t* tones = gfx::ink_tone;
  const uint32_t* times = gfx::ink_time;
  const auto& pixels = gfx::state.frame.pixels;
  // Ink in index 0, the page's own ground colour, is how the pages rub out a frame or a text.
  const auto IsGround = [&](int at) {
    return owner[at] == 0 ||
           (pixels[static_cast<size_t>(at)] == 0 && t.calls[owner[at]].kind != Kind::kMark);
  };
  // (call, ink colour, ground: a plain colour 0..15 or 16 + a half-tone).
  std::set<std::tuple<uint32_t, int, int>> seen;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int at = y * kScreenWidth + x;
      const uint32_t a = owner[at];
      if (IsGround(at)) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (!gfx::OnScreen(x + dx, y + dy)) continue;
          const int near = at + dy * kScreenWidth + dx;
          // Ground painted after the ink lies over it, not behind it (a box opened on a page).
          // A text or line drawn over a mark (a label on a bar) has the mark behind it.
          const bool behind = IsGround(near) || (t.calls[owner[near]].kind == Kind::kMark &&
                                                 t.calls[a].kind != Kind::kMark);
          if (!behind || times[near] > times[at]) continue;
          const uint8_t tone = IsGround(near) ? tones[near] : 0;
          const int ground = tone != 0 ? 16 + tone : pixels[static_cast<size_t>(near)];
          if (!seen.insert({a, pixels[static_cast<size_t>(at)], ground}).second) continue;
          InkOnGround g;
          g.call = t.calls[a];
          g.ink = pixels[static_cast<size_t>(at)];
          g.ground = pixels[static_cast<size_t>(near)];
          if (tone != 0) {
            g.halftone = true;
            g.fill = t.tone_table[tone].fill;
            g.coverage = t.tone_table[tone].bits / 64.0;
          }
          g.x = x;
          g.y = y;
          found.push_back(std::move(g));
        }
      }
    }
  }
  return found;
}

}  // namespace ink

}  // namespace platform
