#include "ui/help_box.h"

#include "ui/arrows.h"
#include "ui/platform/graphics.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/memory_blocks.h"
#include "ui/platform/screen_description.h"
#include "ui/screen.h"
#include "ui/tones.h"

namespace ui {

using namespace platform;

namespace {
constexpr const char* kKeysLine = "Keys  ,  ,  ,   - to select button.";
constexpr int kArrowLength = 14;
}  // namespace

void HelpBox() {
  BeginDraw();
  SetTextStyle(kSmallFont, 0, 6);
  SetTextJustify(kCenterText, kCenterText);
  const int w = TextWidth(kKeysLine) + 40;
  const int lh = TextHeight("I");
  const int h = 18 * lh;
  const int cx = GetMaxX() / 2;
  const int x1 = cx - w / 2;
  const int y1 = GetMaxY() / 2 - h / 2;
  const int x2 = cx + w / 2;
  const int y2 = GetMaxY() / 2 + h / 2;

  const unsigned size = ImageSize(x1, y1, x2, y2);
  void* saved = AllocateBlock(size);
  if (saved == nullptr) {
    LowTone();
    EndDraw();
    return;
  }
  GetImage(x1, y1, x2, y2, saved);

  SetFillStyle(kSolidFill, 9);
  Bar(x1, y1, x2, y2);
  SetColor(11);
  int y = y1;
  y += lh;
  OutTextXY(cx, y, "HELP");
  y += 2 * lh;
  // The four arrows sit in the blank gaps of the keys line; drawing them leaves colour 15, in
  // which the keys line and every later line are written.
  const int x0 = cx - TextWidth(kKeysLine) / 2;
  DrawArrowDown(x0 + 50, y - 5, kArrowLength, 15);
  DrawArrowLeft(x0 + 85, y + 2, kArrowLength, 15);
  DrawArrowUp(x0 + 110, y + 9, kArrowLength, 15);
  DrawArrowRight(x0 + 135, y + 2, kArrowLength, 15);
  OutTextXY(cx, y, kKeysLine);
  // The arrows read in their gaps as the keys they stand for.
  const int head = ArrowHeadSize(kArrowLength);
  platform::description::AddSymbol(x0 + 50 - head, y, 2 * head + 1, "\u2193");
  platform::description::AddSymbol(x0 + 85 - kArrowLength, y, kArrowLength + 1, "\u2190");
  platform::description::AddSymbol(x0 + 110 - head, y, 2 * head + 1, "\u2191");
  platform::description::AddSymbol(x0 + 135, y, kArrowLength + 1, "\u2192");
  const char* const rest[] = {"ENTER - to press select button.", "OR",
                              "Move the mouse cursor to a box", "and press a mouse button.",
                              "CTRL+S - Sound ON / OFF"};
  for (const char* line : rest) {
    y += 2 * lh;
    OutTextXY(cx, y, line);
  }
  y += 4 * lh;
  OutTextXY(cx, y, "Press any key ... ");

  // Neither F1 held down nor the key that closes the box repeats into the control beneath.
  StartControlKeys();
  ReadKey();
  StartControlKeys();
  PutImage(x1, y1, saved, kCopyPut);
  FreeBlock(saved);
  EndDraw();
}

}  // namespace ui
