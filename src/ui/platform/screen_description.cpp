// The screen's description: the recorded texts, how drawing removes them, the saved blocks'
// texts, and the reading: pieces joined into their texts, symbols in Unicode, reading order.
#include "ui/platform/screen_description.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

#include "ui/platform/fonts.h"
#include "ui/platform/graphics.h"
#include "ui/platform/graphics_state.h"

namespace platform {

namespace description {

namespace {

// One text as drawn. A plain record is one text call, whose characters' places follow from its
// font; a composed one (AddText) is already UTF-8; a symbol only ever joins another text, in its
// blanks, and a mark (AddMark) only ever joins the text beside it, at its end.
struct Record {
  enum class Kind : uint8_t { kPlain, kComposed, kSymbol, kMark };
  Kind kind = Kind::kPlain;
  Role role = Role::kText;
  bool quiet = false;
  int font = 0;
  int size = 1;
  int64_t x = 0;  // pen position of the first character
  int64_t baseline = 0;
  int64_t left = 0, top = 0, right = 0, bottom = 0;  // the box, inclusive
  std::string chars;                                 // plain: the bytes drawn; otherwise UTF-8
  std::function<std::string()> make;                 // composed: makes the words, for chars

  // Pen positions of the characters of a plain record, and the one after the last.
  std::vector<int64_t> Positions() const {
    std::vector<int64_t> pos(chars.size() + 1, x);
    for (size_t i = 1; i <= chars.size(); ++i) {
      pos[i] = x + fonts::TextWidth(font, size, std::string_view(chars).substr(0, i));
    }
    return pos;
  }
};

// Whether character c draws no ink in a font: a blank, or a code the font has no glyph for.
bool Blank(int font, unsigned char c) {
  if (c == ' ' || c < 32) return true;
  if (c < 127) return false;
  return !(font == kSansSerifFont && (c == fonts::kSansCapitalDelta || c == fonts::kSansSmallBeta ||
                                      c == fonts::kSansApproxEqual));
}

// Character c as UTF-8 in a font; empty for codes that draw nothing.
std::string_view ShownChar(int font, unsigned char c) {
  static const std::array<std::string, 128> kAscii = [] {
    std::array<std::string, 128> table;
    for (int i = 32; i < 127; ++i)
      table[static_cast<size_t>(i)] = std::string(1, static_cast<char>(i));
    return table;
  }();
  if (c < 128) return kAscii[c];
  if (font != kSansSerifFont) return {};
  if (c == fonts::kSansCapitalDelta) return "\xCE\x94";     // Δ
  if (c == fonts::kSansSmallBeta) return "\xCE\xB2";        // β
  if (c == fonts::kSansApproxEqual) return "\xE2\x89\x88";  // ≈
  return {};
}

struct State {
  bool on = false;
  int unrecorded = 0;
  Role role = Role::kText;
  bool quiet = false;
  std::vector<Record> records;
  struct SavedBlock {
    int64_t left = 0, top = 0, width = 0, height = 0;
    std::vector<Record> records;
    uint64_t saved_as = 0;
  };
  std::map<const void*, SavedBlock> blocks;
  uint64_t saves = 0;  // blocks saved so far, for their age
  uint64_t generation = 0;
  // Which bands of rows some record's box reaches, as of generation banded_as: most fills and
  // puts (the gas's molecules) touch none, and then no record need be looked at.
  std::array<bool, kScreenHeight / 8> band_used{};
  uint64_t banded_as = ~uint64_t{0};
};

State& recorder() {
  static State s;
  return s;
}

// Saved blocks that were never put back (a picture drawn many times) are forgotten oldest first.
constexpr size_t kMaxSavedBlocks = 64;

bool Intersect(int64_t a1, int64_t a2, int64_t b1, int64_t b2) { return a1 <= b2 && b1 <= a2; }

// Whether a rectangle painted over a record's box hides it: it covers the box's centre or half
// of it.
bool Covers(const Record& r, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const int64_t cx = (r.left + r.right) / 2;
  const int64_t cy = (r.top + r.bottom) / 2;
  if (x1 <= cx && cx <= x2 && y1 <= cy && cy <= y2) return true;
  const int64_t w = std::min(x2, r.right) - std::max(x1, r.left) + 1;
  const int64_t h = std::min(y2, r.bottom) - std::max(y1, r.top) + 1;
  if (w <= 0 || h <= 0) return false;
  return 2 * w * h >= (r.right - r.left + 1) * (r.bottom - r.top + 1);
}

// The runs of a record's ink across the line: its non-blank characters, or its whole box.
std::vector<std::pair<int64_t, int64_t>> InkRuns(const Record& r) {
  std::vector<std::pair<int64_t, int64_t>> runs;
  if (r.kind != Record::Kind::kPlain) {
    runs.emplace_back(r.left, r.right + 1);
    return runs;
  }
  const std::vector<int64_t> pos = r.Positions();
  for (size_t i = 0; i < r.chars.size(); ++i) {
    if (Blank(r.font, static_cast<unsigned char>(r.chars[i])) || pos[i + 1] <= pos[i]) continue;
    if (!runs.empty() && runs.back().second == pos[i]) {
      runs.back().second = pos[i + 1];
    } else {
      runs.emplace_back(pos[i], pos[i + 1]);
    }
  }
  return runs;
}

// Pieces placed at fixed pixels next to a text may run this far into its characters' cells
// (the fonts serve those places within a few pixels).
constexpr int64_t kPlacementSlack = 4;

// Whether one text is written over another: their lines share at least half the smaller one's
// height and their ink (not merely their boxes) shares more than the placement slack.
bool WrittenOver(const Record& a, const Record& b) {
  const int64_t shared = std::min(a.bottom, b.bottom) - std::max(a.top, b.top) + 1;
  const int64_t smaller = std::min(a.bottom - a.top, b.bottom - b.top) + 1;
  if (2 * shared < smaller || !Intersect(a.left, a.right, b.left, b.right)) return false;
  const auto runs_a = InkRuns(a);
  const auto runs_b = InkRuns(b);
  for (const auto& [a1, a2] : runs_a) {
    for (const auto& [b1, b2] : runs_b) {
      if (std::min(a2, b2) - std::max(a1, b1) > kPlacementSlack) return true;
    }
  }
  return false;
}

bool SameText(const Record& a, const Record& b) {
  return a.kind == b.kind && a.chars == b.chars && a.font == b.font && a.size == b.size &&
         a.baseline == b.baseline && std::llabs(a.x - b.x) <= 1;
}

// The focus is where it was drawn last: a control that draws its focus takes it from the one
// before (the answer panel's marked choice once the bar below it is up).
void TakeFocus(const Record* keep) {
  for (Record& r : recorder().records) {
    if (&r != keep && r.role == Role::kFocus) r.role = Role::kChoice;
  }
}

// A new record: the same text again at its place keeps the one item (taking the new role);
// otherwise texts whose ink it runs into leave.
void Add(Record record) {
  State& s = recorder();
  for (Record& old : s.records) {
    if (!SameText(old, record)) continue;
    if (record.make) {
      // The same place's words, made from the new figures.
      old.make = std::move(record.make);
      ++s.generation;
    }
    if (old.role != record.role || old.quiet != record.quiet) {
      old.role = record.role;
      old.quiet = record.quiet;
      if (old.role == Role::kFocus) TakeFocus(&old);
      ++s.generation;
    }
    return;
  }
  if (record.role == Role::kFocus) TakeFocus(nullptr);
  const auto drawn_beside = [](const Record& r) {
    return r.kind == Record::Kind::kSymbol || r.kind == Record::Kind::kMark;
  };
  if (!drawn_beside(record)) {
    std::erase_if(s.records, [&](const Record& old) {
      return !drawn_beside(old) && WrittenOver(old, record);
    });
  }
  s.records.push_back(std::move(record));
  ++s.generation;
}

// --- Reading -------------------------------------------------------------------------------------

// A character raised or lowered by a piece: its superscript or subscript, or the character after
// ^ or _ where Unicode has none.
std::string Shifted(std::string_view c, bool raised) {
  static const std::map<char, const char*> kUp = {
      {'0', "⁰"}, {'1', "¹"}, {'2', "²"}, {'3', "³"}, {'4', "⁴"}, {'5', "⁵"},
      {'6', "⁶"}, {'7', "⁷"}, {'8', "⁸"}, {'9', "⁹"}, {'+', "⁺"}, {'-', "⁻"},
      {'=', "⁼"}, {'(', "⁽"}, {')', "⁾"}, {'n', "ⁿ"}, {'i', "ⁱ"}};
  // The pages write the nought of V₀ and T₀ as a lowered letter o.
  static const std::map<char, const char*> kDown = {
      {'0', "₀"}, {'1', "₁"}, {'2', "₂"}, {'3', "₃"}, {'4', "₄"}, {'5', "₅"}, {'6', "₆"},
      {'7', "₇"}, {'8', "₈"}, {'9', "₉"}, {'+', "₊"}, {'-', "₋"}, {'=', "₌"}, {'(', "₍"},
      {')', "₎"}, {'o', "₀"}, {'a', "ₐ"}, {'e', "ₑ"}, {'x', "ₓ"}};
  if (c.size() == 1) {
    const auto& table = raised ? kUp : kDown;
    if (const auto found = table.find(c[0]); found != table.end()) return found->second;
  }
  return std::string(raised ? "^" : "_") + std::string(c);
}

// How far a piece's baseline must stand from its text's to count as raised or lowered.
constexpr int64_t kShiftPixels = 3;

struct Piece {
  size_t record;  // index of the piece's record
  size_t host;    // index of the text it joins
};

// The text a plain or symbol record joins, if any: one it lies in the blanks of, or, raised or
// lowered, one it follows at the end.
std::optional<size_t> HostOf(const std::vector<Record>& records, size_t p,
                             const std::vector<std::vector<int64_t>>& positions) {
  const Record& piece = records[p];
  if (piece.kind == Record::Kind::kComposed || piece.kind == Record::Kind::kMark) {
    return std::nullopt;
  }
  const auto piece_runs = InkRuns(piece);
  if (piece_runs.empty()) return std::nullopt;
  const int64_t ink_left = piece_runs.front().first;
  const int64_t ink_right = piece_runs.back().second;
  std::optional<size_t> best;
  int64_t best_shift = 0;
  for (size_t h = 0; h < records.size(); ++h) {
    const Record& host = records[h];
    if (h == p || host.kind != Record::Kind::kPlain) continue;
    if (piece.kind == Record::Kind::kPlain && host.chars.size() <= piece.chars.size()) continue;
    if (!Intersect(piece.top, piece.bottom, host.top, host.bottom)) continue;
    const std::vector<int64_t>& pos = positions[h];
    const int64_t shift = std::llabs(piece.baseline - host.baseline);
    bool joins = false;
    if (ink_left >= pos.front() - 2 && ink_left < pos.back() - 1) {
      // Every character of the host under the piece's ink is a blank.
      joins = true;
      for (size_t i = 0; i < host.chars.size() && joins; ++i) {
        const bool under =
            std::min(pos[i + 1], ink_right) - std::max(pos[i], ink_left) > kPlacementSlack;
        if (under && !Blank(host.font, static_cast<unsigned char>(host.chars[i]))) joins = false;
      }
    } else if (shift >= kShiftPixels) {
      joins = ink_left >= pos.back() - 3 && ink_left <= pos.back() + 5;
    }
    if (joins && (!best || shift < best_shift)) {
      best = h;
      best_shift = shift;
    }
  }
  return best;
}

// A piece's own text: trimmed, and raised or lowered against its host's baseline.
std::string PieceText(const Record& piece, const Record& host) {
  std::vector<std::string> chars;
  if (piece.kind == Record::Kind::kSymbol) {
    chars.push_back(piece.chars);
  } else {
    for (const char c : piece.chars)
      chars.emplace_back(ShownChar(piece.font, static_cast<unsigned char>(c)));
  }
  while (!chars.empty() && (chars.back().empty() || chars.back() == " ")) chars.pop_back();
  size_t first = 0;
  while (first < chars.size() && (chars[first].empty() || chars[first] == " ")) ++first;
  // A symbol stands on its text's line.
  const int64_t shift = piece.kind == Record::Kind::kSymbol ? 0 : piece.baseline - host.baseline;
  std::string text;
  for (size_t i = first; i < chars.size(); ++i) text += chars[i];
  if (shift <= -kShiftPixels) return ShiftedText(text, true);
  if (shift >= kShiftPixels) return ShiftedText(text, false);
  return text;
}

// One stretch of a text being read: where it starts and what it says.
struct Segment {
  int64_t x;
  std::string text;
};

Item Compose(const std::vector<Record>& records, size_t h, const std::vector<int64_t>& pos,
             const std::vector<size_t>& pieces) {
  const Record& host = records[h];
  const size_t n = host.chars.size();
  std::vector<Segment> cells(n);
  for (size_t i = 0; i < n; ++i) {
    cells[i] = {pos[i],
                std::string(ShownChar(host.font, static_cast<unsigned char>(host.chars[i])))};
  }
  // Pieces go in before the character at their place, taking the blanks under their ink.
  std::vector<std::vector<Segment>> inserted(n + 1);
  std::vector<size_t> ordered = pieces;
  std::sort(ordered.begin(), ordered.end(),
            [&](size_t a, size_t b) { return records[a].left < records[b].left; });
  for (const size_t p : ordered) {
    const Record& piece = records[p];
    const auto runs = InkRuns(piece);
    const int64_t ink_left = runs.front().first;
    const int64_t ink_right = runs.back().second;
    const auto blank = [&](size_t i) {
      return i < n && Blank(host.font, static_cast<unsigned char>(host.chars[i]));
    };
    // A symbol takes the whole gap it stands in and reads as a word of its own there.
    if (piece.kind == Record::Kind::kSymbol) {
      const int64_t centre = (ink_left + ink_right) / 2;
      size_t g = 0;
      while (g < n && pos[g + 1] <= centre) ++g;
      if (blank(g)) {
        size_t first = g, last = g;
        while (first > 0 && blank(first - 1)) --first;
        while (blank(last + 1)) ++last;
        for (size_t i = first; i <= last; ++i) cells[i].text.clear();
        const bool punctuation =
            last + 1 < n &&
            std::string_view(",.;:").find(host.chars[last + 1]) != std::string_view::npos;
        inserted[first].push_back({ink_left, " " + piece.chars + (punctuation ? "" : " ")});
        continue;
      }
    }
    // It goes before the first character whose middle is not left of it, and takes each blank
    // from there that its ink covers at least half of.
    size_t k = 0;
    while (k < n && pos[k] + pos[k + 1] < 2 * (ink_left - 1)) ++k;
    size_t j = k;
    for (; j < n && Blank(host.font, static_cast<unsigned char>(host.chars[j])); ++j) {
      const int64_t covered = std::min(ink_right, pos[j + 1]) - std::max(ink_left, pos[j]);
      if (2 * covered < pos[j + 1] - pos[j]) break;
      cells[j].text.clear();
    }
    // A run of blanks before a word keeps one when the piece covers it all: the piece ends a
    // word (C⁻¹ for) unless it sat in a single blank (H₂O).
    if (j > k + 1 && j < n && !Blank(host.font, static_cast<unsigned char>(host.chars[j])) &&
        Blank(host.font, static_cast<unsigned char>(host.chars[j - 1]))) {
      cells[j - 1].text = " ";
    }
    inserted[k].push_back({ink_left, PieceText(piece, host)});
  }
  std::vector<Segment> segments;
  for (size_t i = 0; i <= n; ++i) {
    for (Segment& s : inserted[i]) segments.push_back(std::move(s));
    if (i < n && !cells[i].text.empty()) segments.push_back(std::move(cells[i]));
  }
  Item item{host.role, 0, static_cast<int>(host.baseline), {}, host.quiet};
  bool started = false;
  for (const Segment& s : segments) {
    if (!started && (s.text.empty() || s.text == " ")) continue;
    if (!started) item.x = static_cast<int>(s.x);
    started = true;
    item.text += s.text;
  }
  while (!item.text.empty() && item.text.back() == ' ') item.text.pop_back();
  return item;
}

// The text a mark stands beside: of the texts (not pieces) its rows run through, the one sharing
// most of them, the nearer of two alike.
std::optional<size_t> MarkedText(const std::vector<Record>& records, size_t m,
                                 const std::vector<std::optional<size_t>>& host) {
  const Record& mark = records[m];
  std::optional<size_t> best;
  int64_t best_rows = 0, best_gap = 0;
  for (size_t h = 0; h < records.size(); ++h) {
    const Record& r = records[h];
    if (host[h] || (r.kind != Record::Kind::kPlain && r.kind != Record::Kind::kComposed)) continue;
    const int64_t rows = std::min(mark.bottom, r.bottom) - std::max(mark.top, r.top) + 1;
    if (rows <= 0) continue;
    const int64_t gap = r.left > mark.right ? r.left - mark.right : mark.left - r.right;
    if (!best || rows > best_rows || (rows == best_rows && gap < best_gap)) {
      best = h;
      best_rows = rows;
      best_gap = gap;
    }
  }
  return best;
}

int RoleRank(Role role) {
  switch (role) {
    case Role::kTitle:
      return 0;
    case Role::kText:
      return 1;
    case Role::kChoice:
    case Role::kFocus:
      return 2;
    case Role::kFigure:
      return 3;
  }
  return 1;
}

}  // namespace

std::string ShownText(int font, std::string_view text) {
  std::string shown;
  for (const char c : text) shown += ShownChar(font, static_cast<unsigned char>(c));
  return shown;
}

std::string ShiftedText(std::string_view utf8, bool raised) {
  std::string shifted;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t length = 1;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    const std::string_view c = utf8.substr(i, length);
    shifted += c == " " ? std::string(c) : Shifted(c, raised);
    i += length;
  }
  return shifted;
}

std::string_view RoleName(Role role) {
  switch (role) {
    case Role::kTitle:
      return "title";
    case Role::kText:
      return "text";
    case Role::kChoice:
      return "choice";
    case Role::kFocus:
      return "focus";
    case Role::kFigure:
      return "figure";
  }
  return "text";
}

void Start() {
  State& s = recorder();
  s.on = true;
  s.records.clear();
  s.blocks.clear();
  ++s.generation;
  gfx::describing = true;
}

void Stop() {
  recorder().on = false;
  gfx::describing = false;
}

bool Recording() { return recorder().on; }

RoleScope::RoleScope(Role role, bool quiet)
    : outer_role_(recorder().role), outer_quiet_(recorder().quiet) {
  recorder().role = role;
  recorder().quiet = quiet;
}

RoleScope::~RoleScope() {
  recorder().role = outer_role_;
  recorder().quiet = outer_quiet_;
}

Unrecorded::Unrecorded() { ++recorder().unrecorded; }
Unrecorded::~Unrecorded() { --recorder().unrecorded; }

// A composed text in the current role, its words still to be given.
static Record ComposedRecord(int x, int baseline, int left, int top, int right, int bottom) {
  const State& s = recorder();
  Record record;
  record.kind = Record::Kind::kComposed;
  record.role = s.role;
  record.quiet = s.quiet;
  record.x = x;
  record.baseline = baseline;
  record.left = left;
  record.top = top;
  record.right = right;
  record.bottom = bottom;
  return record;
}

void AddText(int x, int baseline, std::string_view utf8, int left, int top, int right, int bottom) {
  if (!recorder().on || utf8.find_first_not_of(' ') == std::string_view::npos) return;
  Record record = ComposedRecord(x, baseline, left, top, right, bottom);
  record.chars = std::string(utf8);
  Add(std::move(record));
}

void AddTextMadeLater(int x, int baseline, std::function<std::string()> make, int left, int top,
                      int right, int bottom) {
  if (!recorder().on || !make) return;
  Record record = ComposedRecord(x, baseline, left, top, right, bottom);
  record.make = std::move(make);
  Add(std::move(record));
}

void AddMark(int left, int top, int right, int bottom, std::string_view utf8) {
  State& s = recorder();
  if (!s.on || utf8.empty()) return;
  Record record;
  record.kind = Record::Kind::kMark;
  record.x = left;
  record.baseline = bottom;
  record.left = std::min(left, right);
  record.right = std::max(left, right);
  record.top = std::min(top, bottom);
  record.bottom = std::max(top, bottom);
  record.chars = std::string(utf8);
  Add(std::move(record));
}

void AddSymbol(int x, int y, int width, std::string_view utf8) {
  State& s = recorder();
  if (!s.on || utf8.empty()) return;
  Record record;
  record.kind = Record::Kind::kSymbol;
  record.x = x;
  record.baseline = y;
  record.left = x;
  record.right = x + std::max(width, 1) - 1;
  record.top = y;
  record.bottom = y;
  record.chars = std::string(utf8);
  Add(std::move(record));
}

// Figures stacked in a column (the same left end, lines close below each other) belong
// together: the Maxwell run shows the heavy molecules' mass, speed and energy in one column and
// the light ones' beside it, and read row by row the two kinds would alternate with nothing to
// tell them apart. Each such column is read top to bottom where its first line comes in the
// row-by-row order; lone figures keep their place.
static void ReadFigureColumns(std::vector<Item>& items) {
  constexpr int kColumnLineGap = 20;  // baselines at most this far apart continue a column
  const auto first = std::find_if(items.begin(), items.end(),
                                  [](const Item& item) { return item.role == Role::kFigure; });
  const auto last =
      std::find_if(first, items.end(), [](const Item& item) { return item.role != Role::kFigure; });
  std::vector<Item> figures(std::make_move_iterator(first), std::make_move_iterator(last));
  std::vector<bool> taken(figures.size(), false);
  std::vector<Item> read;
  read.reserve(figures.size());
  for (size_t i = 0; i < figures.size(); ++i) {
    if (taken[i]) continue;
    taken[i] = true;
    read.push_back(figures[i]);
    int below = figures[i].y;
    for (size_t j = i + 1; j < figures.size(); ++j) {
      if (taken[j] || figures[j].x != figures[i].x) continue;
      if (figures[j].y - below > kColumnLineGap) break;
      if (figures[j].y == below) continue;
      taken[j] = true;
      read.push_back(figures[j]);
      below = figures[j].y;
    }
  }
  std::move(read.begin(), read.end(), first);
}

std::vector<Item> Describe() {
  const std::vector<Record>& records = recorder().records;
  std::vector<std::vector<int64_t>> positions(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].kind == Record::Kind::kPlain) positions[i] = records[i].Positions();
  }
  std::vector<std::optional<size_t>> host(records.size());
  for (size_t i = 0; i < records.size(); ++i) host[i] = HostOf(records, i, positions);
  // A text that others join is read whole, never as a piece of a third.
  for (size_t i = 0; i < records.size(); ++i) {
    if (host[i] && host[*host[i]]) host[*host[i]].reset();
  }
  for (size_t i = 0; i < records.size(); ++i) {
    if (host[i] && host[*host[i]]) host[i].reset();
  }
  std::vector<std::vector<size_t>> pieces(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    if (host[i]) pieces[*host[i]].push_back(i);
  }
  std::vector<std::string> marked(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].kind != Record::Kind::kMark) continue;
    if (const auto beside = MarkedText(records, i, host)) {
      marked[*beside] += ", " + records[i].chars;
    }
  }

  std::vector<Item> items;
  for (size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    if (host[i] || r.kind == Record::Kind::kSymbol || r.kind == Record::Kind::kMark) continue;
    Item item;
    if (r.kind == Record::Kind::kPlain) {
      item = Compose(records, i, positions[i], pieces[i]);
    } else {
      // A composed text may be padded with blanks to a fixed length (a figure redrawn with a few
      // more or fewer characters then holds the same memory); they are not read.
      std::string text = r.make ? r.make() : r.chars;
      text.erase(std::min(text.size(), text.find_last_not_of(' ') + 1));
      item = Item{r.role, static_cast<int>(r.x), static_cast<int>(r.baseline), std::move(text),
                  r.quiet};
    }
    if (item.text.empty()) continue;
    item.text += marked[i];
    items.push_back(std::move(item));
  }
  // A title below the screen's first choice with figures below it heads those figures (the
  // marking under an answer panel): it reads in its place among them, not with the screen's title.
  int first_choice_y = INT_MAX;
  int last_figure_y = INT_MIN;
  for (const Item& item : items) {
    if (item.role == Role::kChoice || item.role == Role::kFocus) {
      first_choice_y = std::min(first_choice_y, item.y);
    }
    if (item.role == Role::kFigure) last_figure_y = std::max(last_figure_y, item.y);
  }
  const auto rank = [first_choice_y, last_figure_y](const Item& item) {
    const bool heads_figures =
        item.role == Role::kTitle && item.y > first_choice_y && item.y < last_figure_y;
    return heads_figures ? RoleRank(Role::kFigure) : RoleRank(item.role);
  };
  std::stable_sort(items.begin(), items.end(), [&rank](const Item& a, const Item& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    if (a.y != b.y) return a.y < b.y;
    return a.x < b.x;
  });
  ReadFigureColumns(items);
  return items;
}

std::string DescriptionLines() {
  std::string lines;
  for (const Item& item : Describe()) {
    lines += RoleName(item.role);
    lines += ' ' + std::to_string(item.x) + ' ' + std::to_string(item.y) + ' ' + item.text + '\n';
  }
  return lines;
}

uint64_t Generation() { return recorder().generation; }

uint64_t TitlesFingerprint() {
  // FNV-1a over each title record's place and bytes.
  uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](uint64_t value) {
    hash ^= value;
    hash *= 1099511628211ull;
  };
  for (const Record& r : recorder().records) {
    if (r.role != Role::kTitle) continue;
    mix(static_cast<uint64_t>(r.x));
    mix(static_cast<uint64_t>(r.baseline));
    for (const char c : r.chars) mix(static_cast<unsigned char>(c));
    mix(0x100);  // the end of one title
  }
  return hash;
}

}  // namespace description

namespace gfx {

bool describing = false;

using description::Record;
using description::recorder;

void DescribeText(int64_t left, int64_t baseline, std::string_view text) {
  auto& s = recorder();
  if (s.unrecorded > 0) return;
  const int font = gfx::state.text.font;
  size_t shown = 0;
  for (const char c : text) {
    if (!description::Blank(font, static_cast<unsigned char>(c))) ++shown;
  }
  if (shown == 0) return;  // no ink: nothing is drawn over
  Record record;
  record.role = s.role;
  record.quiet = s.quiet;
  record.font = font;
  record.size = gfx::state.text.size;
  record.x = left;
  record.baseline = baseline;
  record.chars = std::string(text);
  const int width = fonts::TextWidth(font, record.size, text);
  record.left = left;
  record.right = left + std::max(width, 1) - 1;
  if (font == kDefaultFont) {
    // The bitmap cell: seven rows above the baseline's row, one below.
    record.top = baseline - 7 * int64_t{record.size} + 1;
    record.bottom = baseline + record.size;
  } else {
    const int cap = fonts::CapHeight(font, record.size);
    record.top = baseline - cap;
    record.bottom = baseline + cap / 4;
  }
  description::Add(std::move(record));
}

void DescribeCover(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  auto& s = recorder();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  constexpr int64_t kBands = kScreenHeight / 8;
  const auto band = [](int64_t y) { return std::clamp<int64_t>(y / 8, 0, kBands - 1); };
  if (s.banded_as != s.generation) {
    s.band_used.fill(false);
    for (const Record& r : s.records) {
      for (int64_t b = band(r.top); b <= band(r.bottom); ++b)
        s.band_used[static_cast<size_t>(b)] = true;
    }
    s.banded_as = s.generation;
  }
  if (y2 < 0 || y1 >= kScreenHeight) return;
  bool reaches = false;
  for (int64_t b = band(y1); b <= band(y2) && !reaches; ++b)
    reaches = s.band_used[static_cast<size_t>(b)];
  if (!reaches) return;
  const size_t before = s.records.size();
  std::erase_if(s.records, [&](const Record& r) { return description::Covers(r, x1, y1, x2, y2); });
  if (s.records.size() != before) ++s.generation;
}

void DescribeSaveBlock(const void* buffer, int64_t left, int64_t top, int64_t width,
                       int64_t height) {
  auto& s = recorder();
  description::State::SavedBlock block{left, top, width, height, {}, ++s.saves};
  for (const Record& r : s.records) {
    if (description::Covers(r, left, top, left + width - 1, top + height - 1)) {
      block.records.push_back(r);
    }
  }
  if (s.blocks.size() >= description::kMaxSavedBlocks && !s.blocks.contains(buffer)) {
    s.blocks.erase(std::min_element(
        s.blocks.begin(), s.blocks.end(),
        [](const auto& a, const auto& b) { return a.second.saved_as < b.second.saved_as; }));
  }
  s.blocks[buffer] = std::move(block);
}

void DescribePutBlock(const void* buffer, int64_t x, int64_t y, int64_t width, int64_t height,
                      bool copy) {
  auto& s = recorder();
  DescribeCover(x, y, x + width - 1, y + height - 1);
  const auto found = s.blocks.find(buffer);
  if (found == s.blocks.end()) return;
  const auto& block = found->second;
  if (copy && block.left == x && block.top == y && block.width == width && block.height == height &&
      !block.records.empty()) {
    for (const Record& r : block.records) s.records.push_back(r);
    ++s.generation;
  }
  s.blocks.erase(found);
}

void DescribeClearScreen() {
  auto& s = recorder();
  if (s.records.empty()) return;
  s.records.clear();
  ++s.generation;
}

}  // namespace gfx

}  // namespace platform
