// Build-time generator of the stroked fonts' tables.
//
//   hershey_to_cpp OUT.cpp TRIPLEX.jhf SMALL.jhf SANS.jhf GREEK.jhf
//
// Reads Hershey glyph files in the .jhf layout and writes the tables declared in
// src/ui/platform/hershey_tables.h. The three Latin files each hold the 96 glyphs of character
// codes 32..127 in order; from the Greek file, which follows the same layout with the Greek
// letters on the Latin letters' places (A alpha, B beta, C gamma, D delta, ...), the sans-serif
// face takes the capital delta for code 131 and the small beta for code 153. No set holds an
// approximately-equal sign, so the sans-serif face gets one at code 247 (its place in the PC's
// character set) made from its own strokes: the tilde's first stroke at half its height, once on
// each of the two lines of its "=".
//
// A .jhf record is a 5-character glyph number, a 3-character vertex count, then that many
// two-character vertices, each coordinate stored as a character offset from 'R'. The first vertex
// is the glyph's left and right bound; the pair " R" lifts the pen. Long records may continue on
// the following lines, so a record is read until it holds all of its vertices.
//
// The glyph data was digitised by Dr. A. V. Hershey at the U.S. National Bureau of Standards;
// the data format is by James Hurt, Cognition, Inc.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kFirstCode = 32;
constexpr int kGlyphsPerFile = 96;
constexpr int kPenUp = -128;
constexpr int kGreekCapitalDelta = 'D' - kFirstCode;
constexpr int kGreekSmallBeta = 'b' - kFirstCode;
constexpr int kCapitalDeltaCode = 131;
constexpr int kSmallBetaCode = 153;
constexpr int kApproxEqualCode = 247;

struct Vertex {
  int x;
  int y;
};

struct GlyphRecord {
  int left = 0;
  int right = 0;
  std::vector<Vertex> vertices;  // pen-up marks have x == kPenUp
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
  throw std::runtime_error(file + ":" + std::to_string(line) + ": " + what);
}

int number_field(const std::string& text, const std::string& file, int line) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    fail(file, line, "bad number field '" + text + "'");
  }
  for (size_t i = used; i < text.size(); ++i) {
    if (text[i] != ' ') fail(file, line, "bad number field '" + text + "'");
  }
  return value;
}

std::vector<GlyphRecord> read_jhf(const std::string& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("cannot open " + file);

  std::vector<GlyphRecord> glyphs;
  std::string line;
  int line_number = 0;
  while (std::getline(in, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    if (line.size() < 8) fail(file, line_number, "record too short");
    const int start_line = line_number;
    const int count = number_field(line.substr(5, 3), file, start_line);
    if (count < 1) fail(file, start_line, "record without bounds");

    std::string data = line.substr(8);
    const size_t wanted = 2 * static_cast<size_t>(count);
    while (data.size() < wanted) {
      std::string more;
      if (!std::getline(in, more)) fail(file, start_line, "record ends early");
      ++line_number;
      if (!more.empty() && more.back() == '\r') more.pop_back();
      data += more;
    }
    if (data.size() > wanted && data.find_first_not_of(' ', wanted) != std::string::npos) {
      fail(file, start_line, "record longer than its vertex count");
    }

    GlyphRecord glyph;
    glyph.left = data[0] - 'R';
    glyph.right = data[1] - 'R';
    if (glyph.right < glyph.left) fail(file, start_line, "right bound left of left bound");
    bool pen_down = false;
    for (int i = 1; i < count; ++i) {
      const char cx = data[2 * i];
      const char cy = data[2 * i + 1];
      if (cx == ' ' && cy == 'R') {
        if (pen_down) glyph.vertices.push_back({kPenUp, 0});
        pen_down = false;
        continue;
      }
      if (cx < ' ' || cx > '~' || cy < ' ' || cy > '~') fail(file, start_line, "bad vertex");
      glyph.vertices.push_back({cx - 'R', cy - 'R'});
      pen_down = true;
    }
    if (!glyph.vertices.empty() && glyph.vertices.back().x == kPenUp) glyph.vertices.pop_back();
    glyphs.push_back(std::move(glyph));
  }
  return glyphs;
}

std::vector<GlyphRecord> read_latin(const std::string& file) {
  std::vector<GlyphRecord> glyphs = read_jhf(file);
  if (glyphs.size() != kGlyphsPerFile) {
    throw std::runtime_error(file + ": expected " + std::to_string(kGlyphsPerFile) +
                             " glyphs for codes 32..127, found " + std::to_string(glyphs.size()));
  }
  if (!glyphs[0].vertices.empty()) throw std::runtime_error(file + ": code 32 is not blank");
  return glyphs;
}

// The vertices of a glyph's first stroke.
std::vector<Vertex> first_stroke(const GlyphRecord& glyph) {
  std::vector<Vertex> stroke;
  for (const Vertex& v : glyph.vertices) {
    if (v.x == kPenUp) break;
    stroke.push_back(v);
  }
  return stroke;
}

// Two waves where the equals sign has its two lines, as wide as the equals sign.
GlyphRecord approx_equal_glyph(const GlyphRecord& tilde, const GlyphRecord& equals) {
  const std::vector<Vertex> wave = first_stroke(tilde);
  std::vector<int> line_heights;
  for (size_t i = 0; i < equals.vertices.size(); ++i) {
    if (i == 0 || equals.vertices[i - 1].x == kPenUp) line_heights.push_back(equals.vertices[i].y);
  }
  if (wave.size() < 2 || line_heights.size() != 2) {
    throw std::runtime_error(
        "tilde or equals sign not as expected for the approximately-equal sign");
  }
  GlyphRecord glyph;
  glyph.left = equals.left;
  glyph.right = equals.right;
  for (const int line_y : line_heights) {
    if (!glyph.vertices.empty()) glyph.vertices.push_back({kPenUp, 0});
    for (const Vertex& v : wave) {
      // Half the height, halves away from zero, so the wave keeps its shape around the line.
      const int half = v.y >= 0 ? (v.y + 1) / 2 : -((1 - v.y) / 2);
      glyph.vertices.push_back({v.x, line_y + half});
    }
  }
  return glyph;
}

// One face as a 256-entry table by character code; codes without a glyph stay undefined.
using FaceRecords = std::vector<const GlyphRecord*>;

FaceRecords latin_face(const std::vector<GlyphRecord>& glyphs) {
  FaceRecords face(256, nullptr);
  for (int i = 0; i < kGlyphsPerFile; ++i) face[kFirstCode + i] = &glyphs[i];
  return face;
}

void write_face(std::ostream& out, const std::string& name, const FaceRecords& face) {
  std::vector<Vertex> vertices;
  std::ostringstream glyph_rows;
  for (int code = 0; code < 256; ++code) {
    const GlyphRecord* glyph = face[code];
    if (glyph == nullptr) {
      glyph_rows << "    {false, 0, 0, 0, 0},\n";
      continue;
    }
    glyph_rows << "    {true, " << glyph->left << ", " << (glyph->right - glyph->left) << ", "
               << vertices.size() << ", " << glyph->vertices.size() << "},  // " << code << "\n";
    vertices.insert(vertices.end(), glyph->vertices.begin(), glyph->vertices.end());
  }
  if (vertices.size() > 65535) throw std::runtime_error(name + ": too many vertices");

  out << "const Vertex k" << name << "Vertices[] = {";
  for (size_t i = 0; i < vertices.size(); ++i) {
    out << (i % 10 == 0 ? "\n    " : " ") << "{" << vertices[i].x << ", " << vertices[i].y << "},";
  }
  out << "\n};\n\n";
  out << "const Glyph k" << name << "Glyphs[256] = {\n" << glyph_rows.str() << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: hershey_to_cpp OUT.cpp TRIPLEX.jhf SMALL.jhf SANS.jhf GREEK.jhf\n";
    return 2;
  }
  try {
    const std::vector<GlyphRecord> triplex = read_latin(argv[2]);
    const std::vector<GlyphRecord> small = read_latin(argv[3]);
    const std::vector<GlyphRecord> sans = read_latin(argv[4]);
    const std::vector<GlyphRecord> greek = read_latin(argv[5]);

    FaceRecords sans_face = latin_face(sans);
    sans_face[kCapitalDeltaCode] = &greek[kGreekCapitalDelta];
    sans_face[kSmallBetaCode] = &greek[kGreekSmallBeta];
    const GlyphRecord approx_equal =
        approx_equal_glyph(sans['~' - kFirstCode], sans['=' - kFirstCode]);
    sans_face[kApproxEqualCode] = &approx_equal;

    std::ostringstream out;
    out << "// Generated by tools/hershey_to_cpp from Hershey glyph data. Do not edit.\n"
           "// The glyphs were digitised by Dr. A. V. Hershey at the U.S. National Bureau of\n"
           "// Standards; the data format is by James Hurt, Cognition, Inc.\n\n"
           "#include \"ui/platform/hershey_tables.h\"\n\n"
           "namespace platform::fonts::hershey {\n\n"
           "namespace {\n\n";
    write_face(out, "Triplex", latin_face(triplex));
    write_face(out, "Small", latin_face(small));
    write_face(out, "Sans", sans_face);
    out << "}  // namespace\n\n"
           "const Face kTriplexFace = {kTriplexGlyphs, kTriplexVertices};\n"
           "const Face kSmallFace = {kSmallGlyphs, kSmallVertices};\n"
           "const Face kSansFace = {kSansGlyphs, kSansVertices};\n\n"
           "}  // namespace platform::fonts::hershey\n";

    // Write through a temporary name so that a failed run leaves no half-written table behind.
    const std::string path = argv[1];
    const std::string temp = path + ".tmp";
    {
      std::ofstream file(temp, std::ios::binary | std::ios::trunc);
      file << out.str();
      if (!file) throw std::runtime_error("cannot write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
      throw std::runtime_error("cannot rename " + temp + " to " + path);
    }
  } catch (const std::exception& e) {
    std::cerr << "hershey_to_cpp: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
