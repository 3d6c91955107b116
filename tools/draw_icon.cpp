// Build-time generator of the application icon, drawn by the program's own graphics layer.
//
//   draw_icon SIZE|svg FILE [SIZE|svg FILE ...]
//
// The icon is a small picture of the Maxwell experiment: a box of heavy and light molecules over
// a speed histogram, on the tutorial's pale ground inside the octagonal frame its boxes use. It is
// drawn once at 480x480 pixels on the headless device, in the colours the tutorial shows, and
// each requested size is made from that picture by averaging the pixels each icon pixel covers,
// so the small sizes keep their shapes with soft edges. Outside the frame the icon is
// transparent. "svg" writes the same shapes, with the same coordinates and colours, as a
// scalable drawing. The output depends only on the drawing, so every build writes the same files.

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "devices/headless/headless_device.h"
#include "ui/platform/frame.h"
#include "ui/platform/graphics.h"
#include "ui/platform/services.h"

namespace {

constexpr int kMaster = 480;      // the drawing's side in pixels
constexpr int kTransparent = 8;   // the index left outside the frame (the drawing never uses it)
constexpr int kGround = 0;        // pale blue-grey
constexpr int kFrame = 1;         // blue
constexpr int kBox = 15;          // black
constexpr int kMoleculeEdge = 4;  // red
constexpr int kHeavyFill = 15;    // black
constexpr int kLightFill = 7;     // light grey
constexpr int kBarFill = 7;
constexpr int kMinSize = 8;
constexpr int kMaxSize = kMaster;

// The icon's four kinds of shape, in pixel coordinates of the drawing (ends included).
class Painter {
 public:
  virtual ~Painter() = default;
  // A filled octagon with cut corners, as the tutorial's boxes are outlined.
  virtual void Octagon(int x1, int y1, int x2, int y2, int cut, int color) = 0;
  // A rectangle's outline, `width` pixels wide inwards.
  virtual void Frame(int x1, int y1, int x2, int y2, int width, int color) = 0;
  virtual void Disc(int x, int y, int radius, int color) = 0;
  virtual void Bar(int x1, int y1, int x2, int y2, int color) = 0;
};

// Draws with the graphics layer into its framebuffer.
class RasterPainter : public Painter {
 public:
  void Octagon(int x1, int y1, int x2, int y2, int cut, int color) override {
    platform::SetColor(color);
    platform::MoveTo(x1 + cut, y1);
    platform::LineTo(x2 - cut, y1);
    platform::LineTo(x2, y1 + cut);
    platform::LineTo(x2, y2 - cut);
    platform::LineTo(x2 - cut, y2);
    platform::LineTo(x1 + cut, y2);
    platform::LineTo(x1, y2 - cut);
    platform::LineTo(x1, y1 + cut);
    platform::LineTo(x1 + cut, y1);
    platform::SetFillStyle(platform::kSolidFill, color);
    platform::FloodFill((x1 + x2) / 2, (y1 + y2) / 2, color);
  }
  void Frame(int x1, int y1, int x2, int y2, int width, int color) override {
    platform::SetColor(color);
    for (int i = 0; i < width; ++i) platform::Rectangle(x1 + i, y1 + i, x2 - i, y2 - i);
  }
  void Disc(int x, int y, int radius, int color) override {
    platform::SetColor(color);
    platform::Circle(x, y, radius);
    platform::SetFillStyle(platform::kSolidFill, color);
    platform::FloodFill(x, y, color);
  }
  void Bar(int x1, int y1, int x2, int y2, int color) override {
    platform::SetFillStyle(platform::kSolidFill, color);
    platform::Bar(x1, y1, x2, y2);
  }
};

// Writes the same shapes as SVG elements, a pixel (x, y) being the unit square from (x, y), in
// the colours the framebuffer's palette shows.
class SvgPainter : public Painter {
 public:
  explicit SvgPainter(const platform::Frame& frame) : frame_(frame) {}
  void Octagon(int x1, int y1, int x2, int y2, int cut, int color) override {
    const int r = x2 + 1, b = y2 + 1;
    Add("<polygon points=\"" +
        Points({{x1 + cut, y1},
                {r - cut, y1},
                {r, y1 + cut},
                {r, b - cut},
                {r - cut, b},
                {x1 + cut, b},
                {x1, b - cut},
                {x1, y1 + cut}}) +
        "\" fill=\"" + Color(color) + "\"/>");
  }
  void Frame(int x1, int y1, int x2, int y2, int width, int color) override {
    const double half = width / 2.0;
    Add("<rect x=\"" + Number(x1 + half) + "\" y=\"" + Number(y1 + half) + "\" width=\"" +
        Number(x2 + 1 - x1 - width) + "\" height=\"" + Number(y2 + 1 - y1 - width) +
        "\" fill=\"none\" stroke=\"" + Color(color) + "\" stroke-width=\"" + Number(width) +
        "\"/>");
  }
  void Disc(int x, int y, int radius, int color) override {
    Add("<circle cx=\"" + Number(x + 0.5) + "\" cy=\"" + Number(y + 0.5) + "\" r=\"" +
        Number(radius + 0.5) + "\" fill=\"" + Color(color) + "\"/>");
  }
  void Bar(int x1, int y1, int x2, int y2, int color) override {
    Add("<rect x=\"" + Number(x1) + "\" y=\"" + Number(y1) + "\" width=\"" + Number(x2 + 1 - x1) +
        "\" height=\"" + Number(y2 + 1 - y1) + "\" fill=\"" + Color(color) + "\"/>");
  }
  std::string Document() const {
    const std::string side = std::to_string(kMaster);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side +
           "\" viewBox=\"0 0 " + side + " " + side + "\">\n" + body_ + "</svg>\n";
  }

 private:
  static std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
  }
  static std::string Points(std::initializer_list<std::pair<int, int>> points) {
    std::string text;
    for (const auto& [x, y] : points) {
      if (!text.empty()) text += ' ';
      text += std::to_string(x) + "," + std::to_string(y);
    }
    return text;
  }
  std::string Color(int index) const {
    const platform::Rgb& c = frame_.colors[index];
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
  }
  void Add(const std::string& element) { body_ += "  " + element + "\n"; }

  const platform::Frame& frame_;
  std::string body_;
};

void DrawIcon(Painter& painter) {
  // Ground and frame.
  constexpr int kFrameWidth = 22;
  painter.Octagon(6, 6, kMaster - 7, kMaster - 7, 72, kFrame);
  painter.Octagon(6 + kFrameWidth, 6 + kFrameWidth, kMaster - 7 - kFrameWidth,
                  kMaster - 7 - kFrameWidth, 63, kGround);

  // The gas box and its molecules, two heavy and three light, outlined as the experiment draws
  // them.
  painter.Frame(70, 66, 409, 262, 10, kBox);
  struct Molecule {
    int x, y, fill;
  };
  const Molecule molecules[] = {{132, 132, kHeavyFill},
                                {318, 196, kHeavyFill},
                                {236, 120, kLightFill},
                                {160, 214, kLightFill},
                                {352, 118, kLightFill}};
  constexpr int kRadius = 34, kEdge = 9;
  for (const Molecule& m : molecules) {
    painter.Disc(m.x, m.y, kRadius, kMoleculeEdge);
    painter.Disc(m.x, m.y, kRadius - kEdge, m.fill);
  }

  // The speed histogram: bars of a two-dimensional Maxwell distribution over a thick axis.
  const int heights[] = {44, 104, 128, 110, 72, 36, 14};
  const int base_y = 402, bar_width = 40, first_x = 92;
  for (int k = 0; k < 7; ++k) {
    const int left = first_x + k * bar_width;
    painter.Bar(left, base_y - heights[k], left + bar_width - 6, base_y, kBarFill);
  }
  painter.Bar(70, base_y, 409, base_y + 14, kFrame);
  painter.Bar(70, 282, 84, base_y + 14, kFrame);
}

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

// The icon pixel (x, y) of a size-pixel icon: the area-weighted average of the drawing's pixels
// under it, transparent pixels counting for nothing but coverage.
Rgba AveragePixel(const platform::Frame& frame, int size, int x, int y) {
  const double scale = static_cast<double>(kMaster) / size;
  const double x0 = x * scale, x1 = (x + 1) * scale, y0 = y * scale, y1 = (y + 1) * scale;
  Rgba sum;
  for (int sy = static_cast<int>(y0); sy < y1 && sy < kMaster; ++sy) {
    const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
    for (int sx = static_cast<int>(x0); sx < x1 && sx < kMaster; ++sx) {
      const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
      const int index = frame.pixels[sy * platform::kScreenWidth + sx];
      if (index == kTransparent) continue;
      const platform::Rgb& c = frame.colors[index];
      sum.r += w * c.r;
      sum.g += w * c.g;
      sum.b += w * c.b;
      sum.a += w;
    }
  }
  if (sum.a > 0) {
    sum.r /= sum.a;
    sum.g /= sum.a;
    sum.b /= sum.a;
  }
  sum.a /= scale * scale;
  return sum;
}

uint8_t ToByte(double v) {
  const double clamped = v < 0 ? 0 : (v > 255 ? 255 : v);
  return static_cast<uint8_t>(clamped + 0.5);
}

bool WriteIcon(const platform::Frame& frame, int size, const std::string& path) {
  std::vector<uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Rgba p = AveragePixel(frame, size, x, y);
      uint8_t* out = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      const bool clear = ToByte(255 * p.a) == 0;
      out[0] = clear ? 0 : ToByte(p.r);
      out[1] = clear ? 0 : ToByte(p.g);
      out[2] = clear ? 0 : ToByte(p.b);
      out[3] = ToByte(255 * p.a);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGBA;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
    std::fprintf(stderr, "draw_icon: cannot write %s: %s\n", path.c_str(), image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (file != nullptr && std::fclose(file) != 0) ok = false;
  if (!ok) std::fprintf(stderr, "draw_icon: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 != 1) {
    std::fputs("usage: draw_icon SIZE|svg FILE [SIZE|svg FILE ...]\n", stderr);
    return 2;
  }
  std::vector<std::pair<int, std::string>> outputs;  // size 0: the scalable drawing
  for (int i = 1; i < argc; i += 2) {
    if (std::strcmp(argv[i], "svg") == 0) {
      outputs.emplace_back(0, argv[i + 1]);
      continue;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    if (*argv[i] == '\0' || *end != '\0' || size < kMinSize || size > kMaxSize) {
      std::fprintf(stderr, "draw_icon: size %s is not svg or a whole number from %d to %d\n",
                   argv[i], kMinSize, kMaxSize);
      return 2;
    }
    outputs.emplace_back(static_cast<int>(size), argv[i + 1]);
  }

  headless::HeadlessDevice device;
  platform::InstallDevice(&device);
  int driver = 0, mode = 1;
  platform::InitGraph(&driver, &mode, "");
  if (platform::GraphResult() != platform::grOk) {
    std::fputs("draw_icon: the graphics layer could not start\n", stderr);
    return 1;
  }
  // The tutorial's colours: index 0 shows pale blue-grey and 15 black.
  platform::SetPalette(0, 15);
  platform::SetPalette(15, 0);
  platform::SetFillStyle(platform::kSolidFill, kTransparent);
  platform::Bar(0, 0, platform::GetMaxX(), platform::GetMaxY());
  platform::SetLineStyle(platform::kSolidLine, 0, platform::kNormWidth);
  RasterPainter raster;
  DrawIcon(raster);

  const platform::Frame& frame = platform::CurrentFrame();
  SvgPainter svg(frame);
  DrawIcon(svg);
  for (const auto& [size, path] : outputs) {
    if (!(size == 0 ? WriteText(path, svg.Document()) : WriteIcon(frame, size, path))) return 1;
  }
  platform::CloseGraph();
  return 0;
}
