// Metrics and strokes of the four text fonts.
//
// The stroked fonts scale the Hershey glyphs with their own factors: a horizontal factor per
// class of character (blank, digits, capitals, lower case, comma, the slash, the operators + and
// =, other punctuation) in pixels per Hershey unit at size 4, times the size factor, and for the
// small font a narrower setting of its size 5, which labels figures and fills the answer boxes.
// The pages place pieces of text at fixed pixels next to other text (exponents and subscripts in
// the blanks of a formula, the help box's arrows in the blanks of its keys line, a readout in a
// patch it clears, labels beside an axis), so these factors are tuned to the widths and gaps
// those coordinates need (tests/platform/font_metrics_test.cpp pins them). A glyph's strokes use
// the same horizontal factor as its advance, so what is drawn fills what is measured.
//
// Vertically each font has a scale for its capitals, a depth for descenders (a share of that
// scale) and a height it reports to layouts (TextHeight) that may stand above the capitals:
// layouts that put a text's baseline one TextHeight below a frame line or under another line then
// leave a blank row between them. The small font's descenders are short so that lines of its
// size 5 set 13 pixels apart (the Maxwell figures) and a status line on the screen's last rows
// keep whole descenders.
//
// Codes a stroked font has no glyph for draw nothing and take no room.

#include "ui/platform/fonts.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ui/platform/hershey_tables.h"

namespace platform::fonts {

namespace {

constexpr int kBitmapFont = 0;
constexpr int kBitmapCell = 8;

// Size 1..10 as a multiple of the font's own scale (size 4).
constexpr std::array<double, kMaxSize> kSizeFactor = {3.0 / 5, 2.0 / 3, 3.0 / 4, 1.0, 4.0 / 3,
                                                      5.0 / 3, 2.0,     5.0 / 2, 3.0, 4.0};

enum CharClass {
  kBlank,
  kDigit,
  kCapital,
  kLowerCase,
  kComma,
  kSlash,
  kOperator,  // +, = and the approximately-equal sign, whose glyphs are as wide as capitals
  kPunctuation,
  kClassCount
};

struct StrokedFont {
  const hershey::Face* face;
  std::array<double, kClassCount> horizontal;  // pixels per Hershey unit at size 4, by class
  double narrow_size5;                         // extra horizontal factor at size 5
  double vertical;      // pixels per Hershey unit at size 4, capitals and above
  double descender;     // share of the vertical scale below the baseline
  int reported_height;  // Hershey units above the baseline that TextHeight reports
};

// Indexed by font number; entry 0 (the bitmap font) is unused.
const std::array<StrokedFont, kFontCount> kStrokedFonts = {{
    {nullptr, {}, 1.0, 0.0, 0.0, 0},
    // triplex (rowmant): narrowed so the longest title fits the screen
    {&hershey::kTriplexFace,
     {0.80, 0.80, 0.80, 0.80, 0.80, 0.80, 0.80, 0.80},
     1.0,
     1.15,
     1.0,
     hershey::kCapHeight},
    // small (rowmans): letters and digits narrower than the blank; reports the height of its
    // brackets, which stand above the capitals
    {&hershey::kSmallFace,
     {0.3575, 0.34, 0.33, 0.345, 0.55, 0.26, 0.21, 0.30},
     0.94,
     0.33,
     0.75,
     25},
    // sans-serif (futural): reports room for three more pixels above the capitals at size 1, so a
    // first line placed one TextHeight under a thick frame line clears it
    {&hershey::kSansFace, {0.90, 0.91, 0.91, 0.91, 0.91, 0.91, 0.91, 0.91}, 1.0, 0.93, 1.0, 27},
}};

CharClass char_class(unsigned char c) {
  if (c == ' ') return kBlank;
  if (c >= '0' && c <= '9') return kDigit;
  if ((c >= 'A' && c <= 'Z') || c == kSansCapitalDelta) return kCapital;
  if ((c >= 'a' && c <= 'z') || c == kSansSmallBeta) return kLowerCase;
  if (c == ',') return kComma;
  if (c == '/') return kSlash;
  if (c == '+' || c == '=' || c == kSansApproxEqual) return kOperator;
  return kPunctuation;
}

// Per glyph, precomputed once: the horizontal factor at size 4 and the advance it gives.
struct GlyphMetrics {
  double horizontal = 0.0;
  double advance = 0.0;
};

using FontMetrics = std::array<GlyphMetrics, 256>;

const std::array<FontMetrics, kFontCount>& metrics() {
  static const std::array<FontMetrics, kFontCount> table = [] {
    std::array<FontMetrics, kFontCount> result{};
    for (int font = 1; font < kFontCount; ++font) {
      const StrokedFont& stroked = kStrokedFonts[font];
      for (int code = 0; code < 256; ++code) {
        const hershey::Glyph& glyph = stroked.face->glyphs[code];
        if (!glyph.defined) continue;
        const double factor = stroked.horizontal[char_class(static_cast<unsigned char>(code))];
        result[font][code] = {factor, glyph.width * factor};
      }
    }
    return result;
  }();
  return table;
}

int clamp_font(int font) { return std::clamp(font, 0, kFontCount - 1); }
int clamp_size(int size) { return std::clamp(size, kMinSize, kMaxSize); }
int round_px(double v) { return static_cast<int>(std::lround(v)); }

// Pixels per Hershey unit of a stroked font at a size: across (times the class factor) and down.
double across_scale(int font, int size) {
  const double narrow = size == 5 ? kStrokedFonts[font].narrow_size5 : 1.0;
  return kSizeFactor[size - 1] * narrow;
}
double down_scale(int font, int size) {
  return kStrokedFonts[font].vertical * kSizeFactor[size - 1];
}

}  // namespace

int TextWidth(int font, int size, std::string_view text) {
  font = clamp_font(font);
  size = clamp_size(size);
  if (font == kBitmapFont) return kBitmapCell * size * static_cast<int>(text.size());
  const FontMetrics& glyphs = metrics()[font];
  double total = 0.0;
  for (unsigned char c : text) total += glyphs[c].advance;
  return round_px(total * across_scale(font, size));
}

PenWalk::PenWalk(int font, int size)
    : font_(clamp_font(font)), scale_(across_scale(font_, clamp_size(size))) {}

int PenWalk::Pen() const { return round_px(advanced_ * scale_); }

void PenWalk::Pass(unsigned char c) { advanced_ += metrics()[font_][c].advance; }

int TextHeight(int font, int size) {
  font = clamp_font(font);
  size = clamp_size(size);
  if (font == kBitmapFont) return kBitmapCell * size;
  return round_px(kStrokedFonts[font].reported_height * down_scale(font, size));
}

int CapHeight(int font, int size) {
  font = clamp_font(font);
  size = clamp_size(size);
  if (font == kBitmapFont) return kBitmapCell * size;
  return round_px(hershey::kCapHeight * down_scale(font, size));
}

void DrawStrokes(int font, int size, int x, int baseline_y, std::string_view text, StrokeSink sink,
                 void* context) {
  font = clamp_font(font);
  size = clamp_size(size);
  if (font == kBitmapFont) return;
  const StrokedFont& stroked = kStrokedFonts[font];
  const FontMetrics& glyphs = metrics()[font];
  const double size_factor = across_scale(font, size);
  const double vertical = down_scale(font, size);
  const double below = vertical * stroked.descender;

  double advanced = 0.0;  // at size 4
  for (unsigned char c : text) {
    const hershey::Glyph& glyph = stroked.face->glyphs[c];
    const int pen_x = x + round_px(advanced * size_factor);
    advanced += glyphs[c].advance;
    if (!glyph.defined) continue;

    const double horizontal = glyphs[c].horizontal * size_factor;
    const hershey::Vertex* vertex = stroked.face->vertices + glyph.first;
    const hershey::Vertex* end = vertex + glyph.count;
    bool have_last = false;
    int last_x = 0;
    int last_y = 0;
    for (; vertex != end; ++vertex) {
      if (vertex->x == hershey::kPenUp) {
        have_last = false;
        continue;
      }
      const int px = pen_x + round_px((vertex->x - glyph.left) * horizontal);
      const int down = vertex->y - hershey::kBaseline;
      const int py = baseline_y + round_px(down * (down > 0 ? below : vertical));
      if (have_last) sink(context, last_x, last_y, px, py);
      last_x = px;
      last_y = py;
      have_last = true;
    }
  }
}

}  // namespace platform::fonts
