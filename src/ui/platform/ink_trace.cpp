// The ink trace: a screen-sized map of owners, the table of calls they point into, the saved
// owners of screen blocks, and the contact search.
#include "ui/platform/ink_trace.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "ui/platform/graphics_state.h"

namespace platform {

namespace gfx {

uint32_t* ink_owner = nullptr;
uint32_t ink_call = 0;

namespace {

struct SavedOwners {
  int64_t width = 0;
  int64_t height = 0;
  std::vector<uint32_t> owners;  // row-major; 0 where the block lay off the screen
};

struct Trace {
  std::unique_ptr<uint32_t[]> owners;
  std::vector<ink::Call> calls{ink::Call{}};  // entry 0 is the ground
  std::map<const void*, SavedOwners> blocks;
  int group_depth = 0;
  uint32_t group = 0;
};

Trace& trace() {
  static Trace t;
  return t;
}

uint32_t NewCall(ink::Call call) {
  trace().calls.push_back(std::move(call));
  return static_cast<uint32_t>(trace().calls.size() - 1);
}

}  // namespace

void BeginInkCall(bool text, std::string_view label, int x1, int y1, int x2, int y2) {
  Trace& t = trace();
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
  SavedOwners saved{width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), 0)};
  for (int64_t r = 0; r < height; ++r) {
    for (int64_t c = 0; c < width; ++c) {
      if (OnScreen(left + c, top + r)) {
        saved.owners[static_cast<size_t>(r * width + c)] =
            ink_owner[(top + r) * kScreenWidth + left + c];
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
  for (int64_t r = 0; r < height; ++r) {
    for (int64_t c = 0; c < width; ++c) {
      if (!OnScreen(x + c, y + r)) continue;
      ink_owner[(y + r) * kScreenWidth + x + c] =
          restore ? found->second.owners[static_cast<size_t>(r * width + c)] : 0;
    }
  }
  if (found != t.blocks.end()) t.blocks.erase(found);
}

void InkClearScreen() {
  if (ink_owner == nullptr) return;
  Trace& t = trace();
  std::fill(ink_owner, ink_owner + kScreenWidth * kScreenHeight, 0u);
  // With nothing on the screen and no saved block pointing into the table, it can start afresh;
  // this keeps a long traced run from growing it without end.
  if (t.blocks.empty() && t.group_depth == 0) t.calls.resize(1);
}

}  // namespace gfx

namespace ink {

using gfx::trace;

void StartTrace() {
  auto& t = trace();
  if (!t.owners) t.owners = std::make_unique<uint32_t[]>(kScreenWidth * kScreenHeight);
  gfx::ink_owner = t.owners.get();
  t.blocks.clear();
  t.group_depth = 0;
  gfx::InkClearScreen();
}

void StopTrace() { gfx::ink_owner = nullptr; }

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

}  // namespace ink

}  // namespace platform
