// Font 0: our 8x8 bitmap font for ASCII 32..126.
//
// Each glyph is drawn below as eight rows of eight cells ('X' ink, '.' blank), turned into bytes
// (bit 7 the leftmost pixel) at compile time. The design keeps to columns 0..6, leaving the right
// column blank as the gap between characters; capitals and digits stand on rows 0..6 and
// descenders use row 7. Vertical strokes are two pixels wide so the glyphs stay legible when the
// graphics layer scales them up.

#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/platform/fonts.h"

namespace platform::fonts {

namespace {

// Code of the first entry in kGlyphArt. The art is found by position alone, so entry n belongs to
// code 32 + n: 'A' (65) must be entry 33. An entry inserted, removed or moved shifts the picture
// of every code after it, and the character noted at the end of each line is not checked by
// anything.
constexpr int kFirstCode = 32;
// Inclusive: '~' is the last code with art. Raising it calls for one more entry in kGlyphArt for
// each added code.
constexpr int kLastCode = 126;
// 126 - 32 + 1 = 95 entries; the + 1 is there because both ends are drawn. As the array's bound it
// catches a wrong number of entries: one too many does not compile, and one too few leaves null
// row pointers at the end, which row_bits cannot read while the table is built at compile time.
constexpr int kGlyphCount = kLastCode - kFirstCode + 1;
// Height only: the number of strings in an entry and of bytes in a GlyphRows. The width is the
// separate 8 in row_bits, fixed by one byte holding one row, so changing this value does not make
// glyphs wider.
constexpr int kRows = 8;

// clang-format off
constexpr const char* kGlyphArt[kGlyphCount][kRows] = {
  {"........","........","........","........","........","........","........","........"},  // ' '
  {"..XX....","..XX....","..XX....","..XX....","..XX....","........","..XX....","........"},  // '!'
  {".XX.XX..",".XX.XX..",".X..X...","........","........","........","........","........"},  // '"'
  {".XX.XX..",".XX.XX..","XXXXXXX.",".XX.XX..","XXXXXXX.",".XX.XX..",".XX.XX..","........"},  // '#'
  {"...X....",".XXXXX..","XX.X....",".XXXXX..","...X.XX.",".XXXXX..","...X....","........"},  // '$'
  {"XX....X.","XX...XX.","....XX..","...XX...","..XX....",".XX..XX.","XX...XX.","........"},  // '%'
  {"..XXX...",".XX.XX..","..XXX...",".XXX.XX.","XX.XXX..","XX..XX..",".XXX.XX.","........"},  // '&'
  {"...XX...","...XX...","..XX....","........","........","........","........","........"},  // '''
  {"....XX..","...XX...","..XX....","..XX....","..XX....","...XX...","....XX..","........"},  // '('
  {"..XX....","...XX...","....XX..","....XX..","....XX..","...XX...","..XX....","........"},  // ')'
  {"........",".XX.XX..","..XXX...","XXXXXXX.","..XXX...",".XX.XX..","........","........"},  // '*'
  {"........","..XX....","..XX....","XXXXXX..","..XX....","..XX....","........","........"},  // '+'
  {"........","........","........","........","........","..XX....","..XX....",".XX....."},  // ','
  {"........","........","........","XXXXXX..","........","........","........","........"},  // '-'
  {"........","........","........","........","........","..XX....","..XX....","........"},  // '.'
  {"........",".....XX.","....XX..","...XX...","..XX....",".XX.....","XX......","........"},  // '/'
  {".XXXXX..","XX...XX.","XX..XXX.","XX.X.XX.","XXX..XX.","XX...XX.",".XXXXX..","........"},  // '0'
  {"..XX....",".XXX....","..XX....","..XX....","..XX....","..XX....","XXXXXX..","........"},  // '1'
  {".XXXXX..","XX...XX.",".....XX.","...XXX..",".XXX....","XX......","XXXXXXX.","........"},  // '2'
  {".XXXXX..","XX...XX.",".....XX.","..XXXX..",".....XX.","XX...XX.",".XXXXX..","........"},  // '3'
  {"....XX..","...XXX..","..XXXX..",".XX.XX..","XXXXXXX.","....XX..","....XX..","........"},  // '4'
  {"XXXXXXX.","XX......","XXXXXX..",".....XX.",".....XX.","XX...XX.",".XXXXX..","........"},  // '5'
  {"..XXXX..",".XX.....","XX......","XXXXXX..","XX...XX.","XX...XX.",".XXXXX..","........"},  // '6'
  {"XXXXXXX.","XX...XX.","....XX..","...XX...","..XX....","..XX....","..XX....","........"},  // '7'
  {".XXXXX..","XX...XX.","XX...XX.",".XXXXX..","XX...XX.","XX...XX.",".XXXXX..","........"},  // '8'
  {".XXXXX..","XX...XX.","XX...XX.",".XXXXXX.",".....XX.","....XX..",".XXXX...","........"},  // '9'
  {"........","..XX....","..XX....","........","........","..XX....","..XX....","........"},  // ':'
  {"........","..XX....","..XX....","........","........","..XX....","..XX....",".XX....."},  // ';'
  {"....XX..","...XX...","..XX....",".XX.....","..XX....","...XX...","....XX..","........"},  // '<'
  {"........","........","XXXXXX..","........","XXXXXX..","........","........","........"},  // '='
  {".XX.....","..XX....","...XX...","....XX..","...XX...","..XX....",".XX.....","........"},  // '>'
  {".XXXXX..","XX...XX.",".....XX.","...XXX..","..XX....","........","..XX....","........"},  // '?'
  {".XXXXX..","XX...XX.","XX.XXXX.","XX.XXXX.","XX.XXX..","XX......",".XXXXX..","........"},  // '@'
  {"..XXX...",".XX.XX..","XX...XX.","XX...XX.","XXXXXXX.","XX...XX.","XX...XX.","........"},  // 'A'
  {"XXXXXX..","XX...XX.","XX...XX.","XXXXXX..","XX...XX.","XX...XX.","XXXXXX..","........"},  // 'B'
  {".XXXXX..","XX...XX.","XX......","XX......","XX......","XX...XX.",".XXXXX..","........"},  // 'C'
  {"XXXXX...","XX..XX..","XX...XX.","XX...XX.","XX...XX.","XX..XX..","XXXXX...","........"},  // 'D'
  {"XXXXXXX.","XX......","XX......","XXXXXX..","XX......","XX......","XXXXXXX.","........"},  // 'E'
  {"XXXXXXX.","XX......","XX......","XXXXXX..","XX......","XX......","XX......","........"},  // 'F'
  {".XXXXX..","XX...XX.","XX......","XX.XXXX.","XX...XX.","XX...XX.",".XXXXXX.","........"},  // 'G'
  {"XX...XX.","XX...XX.","XX...XX.","XXXXXXX.","XX...XX.","XX...XX.","XX...XX.","........"},  // 'H'
  {".XXXX...","..XX....","..XX....","..XX....","..XX....","..XX....",".XXXX...","........"},  // 'I'
  {"...XXXX.",".....XX.",".....XX.",".....XX.",".....XX.","XX...XX.",".XXXXX..","........"},  // 'J'
  {"XX...XX.","XX..XX..","XX.XX...","XXXX....","XX.XX...","XX..XX..","XX...XX.","........"},  // 'K'
  {"XX......","XX......","XX......","XX......","XX......","XX......","XXXXXXX.","........"},  // 'L'
  {"XX...XX.","XXX.XXX.","XXXXXXX.","XX.X.XX.","XX...XX.","XX...XX.","XX...XX.","........"},  // 'M'
  {"XX...XX.","XXX..XX.","XXXX.XX.","XX.XXXX.","XX..XXX.","XX...XX.","XX...XX.","........"},  // 'N'
  {".XXXXX..","XX...XX.","XX...XX.","XX...XX.","XX...XX.","XX...XX.",".XXXXX..","........"},  // 'O'
  {"XXXXXX..","XX...XX.","XX...XX.","XXXXXX..","XX......","XX......","XX......","........"},  // 'P'
  {".XXXXX..","XX...XX.","XX...XX.","XX...XX.","XX.X.XX.","XX..XX..",".XXX.XX.","........"},  // 'Q'
  {"XXXXXX..","XX...XX.","XX...XX.","XXXXXX..","XX.XX...","XX..XX..","XX...XX.","........"},  // 'R'
  {".XXXXX..","XX...XX.","XX......",".XXXXX..",".....XX.","XX...XX.",".XXXXX..","........"},  // 'S'
  {"XXXXXX..","..XX....","..XX....","..XX....","..XX....","..XX....","..XX....","........"},  // 'T'
  {"XX...XX.","XX...XX.","XX...XX.","XX...XX.","XX...XX.","XX...XX.",".XXXXX..","........"},  // 'U'
  {"XX...XX.","XX...XX.","XX...XX.","XX...XX.",".XX.XX..","..XXX...","...X....","........"},  // 'V'
  {"XX...XX.","XX...XX.","XX...XX.","XX.X.XX.","XXXXXXX.","XXX.XXX.","XX...XX.","........"},  // 'W'
  {"XX...XX.","XX...XX.",".XX.XX..","..XXX...",".XX.XX..","XX...XX.","XX...XX.","........"},  // 'X'
  {"XX..XX..","XX..XX..","XX..XX..",".XXXX...","..XX....","..XX....",".XXXX...","........"},  // 'Y'
  {"XXXXXXX.",".....XX.","....XX..","...XX...","..XX....",".XX.....","XXXXXXX.","........"},  // 'Z'
  {".XXXX...",".XX.....",".XX.....",".XX.....",".XX.....",".XX.....",".XXXX...","........"},  // '['
  {"........","XX......",".XX.....","..XX....","...XX...","....XX..",".....XX.","........"},  // '\'
  {".XXXX...","...XX...","...XX...","...XX...","...XX...","...XX...",".XXXX...","........"},  // ']'
  {"...X....","..XXX...",".XX.XX..","XX...XX.","........","........","........","........"},  // '^'
  {"........","........","........","........","........","........","........","XXXXXXXX"},  // '_'
  {"..XX....","...XX...","....X...","........","........","........","........","........"},  // '`'
  {"........","........",".XXXX...",".....XX.",".XXXXXX.","XX...XX.",".XXXXXX.","........"},  // 'a'
  {"XX......","XX......","XXXXXX..","XX...XX.","XX...XX.","XX...XX.","XXXXXX..","........"},  // 'b'
  {"........","........",".XXXXX..","XX...XX.","XX......","XX...XX.",".XXXXX..","........"},  // 'c'
  {".....XX.",".....XX.",".XXXXXX.","XX...XX.","XX...XX.","XX...XX.",".XXXXXX.","........"},  // 'd'
  {"........","........",".XXXXX..","XX...XX.","XXXXXXX.","XX......",".XXXXX..","........"},  // 'e'
  {"...XXX..","..XX.XX.","..XX....","XXXXX...","..XX....","..XX....","..XX....","........"},  // 'f'
  {"........","........",".XXXXXX.","XX...XX.","XX...XX.",".XXXXXX.",".....XX.",".XXXXX.."},  // 'g'
  {"XX......","XX......","XXXXXX..","XX...XX.","XX...XX.","XX...XX.","XX...XX.","........"},  // 'h'
  {"..XX....","........",".XXX....","..XX....","..XX....","..XX....",".XXXX...","........"},  // 'i'
  {".....XX.","........","....XXX.",".....XX.",".....XX.",".....XX.","XX...XX.",".XXXXX.."},  // 'j'
  {"XX......","XX......","XX..XX..","XX.XX...","XXXX....","XX.XX...","XX..XX..","........"},  // 'k'
  {".XXX....","..XX....","..XX....","..XX....","..XX....","..XX....",".XXXX...","........"},  // 'l'
  {"........","........","XXX.XX..","XXXXXXX.","XX.X.XX.","XX.X.XX.","XX...XX.","........"},  // 'm'
  {"........","........","XXXXXX..","XX...XX.","XX...XX.","XX...XX.","XX...XX.","........"},  // 'n'
  {"........","........",".XXXXX..","XX...XX.","XX...XX.","XX...XX.",".XXXXX..","........"},  // 'o'
  {"........","........","XXXXXX..","XX...XX.","XX...XX.","XXXXXX..","XX......","XX......"},  // 'p'
  {"........","........",".XXXXXX.","XX...XX.","XX...XX.",".XXXXXX.",".....XX.",".....XX."},  // 'q'
  {"........","........","XX.XXX..","XXX..XX.","XX......","XX......","XX......","........"},  // 'r'
  {"........","........",".XXXXXX.","XX......",".XXXXX..",".....XX.","XXXXXX..","........"},  // 's'
  {"..XX....","..XX....","XXXXXX..","..XX....","..XX....","..XX.XX.","...XXX..","........"},  // 't'
  {"........","........","XX...XX.","XX...XX.","XX...XX.","XX...XX.",".XXXXXX.","........"},  // 'u'
  {"........","........","XX...XX.","XX...XX.","XX...XX.",".XX.XX..","..XXX...","........"},  // 'v'
  {"........","........","XX...XX.","XX.X.XX.","XX.X.XX.","XXXXXXX.",".XX.XX..","........"},  // 'w'
  {"........","........","XX...XX.",".XX.XX..","..XXX...",".XX.XX..","XX...XX.","........"},  // 'x'
  {"........","........","XX...XX.","XX...XX.","XX...XX.",".XXXXXX.",".....XX.",".XXXXX.."},  // 'y'
  {"........","........","XXXXXXX.","....XX..","..XX....",".XX.....","XXXXXXX.","........"},  // 'z'
  {"...XXX..","..XX....","..XX....","XXX.....","..XX....","..XX....","...XXX..","........"},  // '{'
  {"..XX....","..XX....","..XX....","..XX....","..XX....","..XX....","..XX....","........"},  // '|'
  {"XXX.....","..XX....","..XX....","...XXX..","..XX....","..XX....","XXX.....","........"},  // '}'
  {".XXX.XX.","XX.XXX..","........","........","........","........","........","........"},  // '~'
};
// clang-format on

using GlyphRows = std::array<uint8_t, kRows>;

// Not constexpr: reached while the table is built at compile time, it stops compilation.
void MalformedGlyphRow_RowsAreEightCellsOfXOrDot() {}

// Turns one row of art into a byte; a malformed row stops compilation.
constexpr uint8_t row_bits(const char* row) {
  // Starts as a blank row, so only ink has to be written and a '.' needs no action; "........"
  // comes out as 0.
  uint8_t bits = 0;
  // Walks the cells from left to right and checks each before going on. That order keeps a short
  // row from being read past its end: its terminator is neither 'X' nor '.', so the check below
  // stops the build there.
  for (int i = 0; i < 8; ++i) {
    // Calling a function that is not constexpr is what makes the evaluation fail, and its long
    // name then shows up in the compiler's message as the explanation. Making that function
    // constexpr would let malformed art through.
    if (row[i] != 'X' && row[i] != '.') MalformedGlyphRow_RowsAreEightCellsOfXOrDot();
    // Cell i sets the bit 0x80 >> i, so column 0 gives 0x80 and column 6 gives 0x02. The row
    // "XX...XX." has ink in columns 0, 1, 5 and 6: 0x80 | 0x40 | 0x04 | 0x02 = 0xC6. The | works
    // in int, hence the cast back; no bit above 7 is ever set, so it loses nothing.
    if (row[i] == 'X') bits = static_cast<uint8_t>(bits | (0x80 >> i));
  }
  // Catches a row that is too long, which the loop cannot see: nine cells leave an 'X' or '.' here
  // in place of the terminator. Reading index 8 is within the string because the loop has already
  // found eight cells before it.
  if (row[8] != '\0') MalformedGlyphRow_RowsAreEightCellsOfXOrDot();
  return bits;
}

// Spreads the 95 drawn glyphs over a table with a place for every byte value, so that BitmapGlyph
// can index it by character code with no range check and no subtraction.
constexpr std::array<GlyphRows, 256> build_glyphs() {
  // The braces zero the whole table. Codes 0..31 and 127..255 are not written below, so they stay
  // eight blank rows: a character without art shows as empty space.
  std::array<GlyphRows, 256> glyphs{};
  // g counts entries of the art, not character codes; the highest, 94, lands on code 126, well
  // inside the 256 places.
  for (int g = 0; g < kGlyphCount; ++g) {
    // Row r of the art becomes byte r, top row first. For 'A', g is 33, so its bytes go to place
    // 65: 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0x00.
    for (int r = 0; r < kRows; ++r) glyphs[kFirstCode + g][r] = row_bits(kGlyphArt[g][r]);
  }
  return glyphs;
}

// The constexpr on this variable is what forces the table to be built by the compiler, and so what
// gives the checks in row_bits their force. In a build at run time the malformed-row function
// would be an ordinary empty call and a bad row would pass unnoticed. The result is 256 * 8 = 2048
// constant bytes.
constexpr std::array<GlyphRows, 256> kGlyphs = build_glyphs();

}  // namespace

// Points at the eight row bytes of c inside the constant table: never null, valid for the whole
// run, and not to be freed. Zero bytes are blank rows, not an end mark, so a caller counts eight
// rows. The unsigned parameter keeps the index in 0..255; a plain char holding -1 arrives as 255
// and gets a blank glyph.
const uint8_t* BitmapGlyph(unsigned char c) { return kGlyphs[c].data(); }

}  // namespace platform::fonts
