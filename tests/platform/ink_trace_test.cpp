// The ink trace: which drawing calls' ink touches, what counts as one call, what erases or
// restores the record, and what lies behind each call's ink.
#include "ui/platform/ink_trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "ui/platform/fonts.h"
#include "ui/platform/graphics.h"

namespace {

using namespace platform;

class InkTraceTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ClearDevice();
    SetTextStyle(kSmallFont, 0, 6);
    SetTextJustify(kLeftText, kBottomText);
    SetColor(15);
    SetLineStyle(kSolidLine, 0, kNormWidth);
    ink::StartTrace();
  }
  void TearDown() override { ink::StopTrace(); }

  static std::vector<std::string> Pairs() {
    std::vector<std::string> pairs;
    for (const ink::Contact& c : ink::FindContacts()) {
      pairs.push_back(c.first.label + "|" + c.second.label);
    }
    return pairs;
  }
};

TEST_F(InkTraceTest, TextsThatTouchAreReportedOnceAndTextsApartAreNot) {
  OutTextXY(100, 100, "HI");
  OutTextXY(100, 104, "IH");  // a few rows lower: the strokes cross
  OutTextXY(300, 100, "far");
  OutTextXY(300 + TextWidth("far") + 3, 100, "away");
  EXPECT_EQ(Pairs(), std::vector<std::string>{"HI|IH"});
  const ink::Contact c = ink::FindContacts().front();
  EXPECT_EQ(c.first.Describe(), "\"HI\" at (100, 100)");
  EXPECT_GE(c.x, 100);
  EXPECT_LT(c.x, 100 + TextWidth("HIIH"));
}

// A diagonal neighbour is a touch; one blank column between is not. Single pixels are no call.
TEST_F(InkTraceTest, DiagonalNeighboursTouch) {
  const int caps = fonts::CapHeight(kSmallFont, 6);
  Line(50, 50, 50, 60);
  OutTextXY(49, 61 + caps, "I");  // the stem is column 51 from row 61 down
  Line(150, 50, 150, 60);
  OutTextXY(150, 61 + caps, "I");  // column 152
  PutPixel(151, 60, 15);
  EXPECT_EQ(Pairs(), std::vector<std::string>{"|I"});
}

TEST_F(InkTraceTest, GroupsMakeOneCallAndLinesMeetingLinesAreNoContact) {
  {
    const ink::Group bold("bold");
    OutTextXY(100, 100, "Bold");
    OutTextXY(99, 100, "Bold");
  }
  MoveTo(300, 100);
  LineTo(400, 100);  // a frame corner and a crossing: how figures are made
  LineTo(400, 200);
  Line(350, 50, 350, 150);
  EXPECT_TRUE(Pairs().empty());

  OutTextXY(100, 150, "Bold");
  OutTextXY(99, 150, "Bold");  // the same two copies, not grouped
  OutTextXY(345, 150, "T");    // text on a line is a contact
  const std::vector<std::string> pairs = Pairs();
  EXPECT_EQ(pairs.size(), 2u);
  EXPECT_NE(std::find(pairs.begin(), pairs.end(), "Bold|Bold"), pairs.end());
}

// Fills and clears are ground: ink they cover is gone from the record. A saved block keeps its
// owners, and putting it back by copy restores them.
TEST_F(InkTraceTest, FillsEraseAndASavedBlockRestoresItsOwners) {
  OutTextXY(100, 100, "old");
  SetFillStyle(kSolidFill, 7);
  Bar(90, 80, 200, 110);
  OutTextXY(100, 100, "new");
  EXPECT_TRUE(Pairs().empty()) << "the bar covered the old text";

  OutTextXY(300, 100, "AB");
  OutTextXY(300, 104, "CD");
  ASSERT_EQ(Pairs().size(), 1u);
  std::vector<uint8_t> block(ImageSize(250, 50, 400, 150));
  GetImage(250, 50, 400, 150, block.data());
  Bar(250, 50, 400, 150);
  OutTextXY(300, 130, "EF");
  OutTextXY(300, 134, "GH");
  EXPECT_EQ(Pairs(), std::vector<std::string>{"EF|GH"});
  PutImage(250, 50, block.data(), kCopyPut);
  EXPECT_EQ(Pairs(), std::vector<std::string>{"AB|CD"});

  ClearDevice();
  EXPECT_TRUE(Pairs().empty());
}

// What a call's ink is seen against: the ground painted before it next to its pixels, a
// patterned fill as a half-tone, and for texts and lines the marks under them; not a box drawn
// over it later, not another text or line, not ink in the ground's own index 0. Marked fills and
// pictures are ink for this, ground for contacts.
TEST_F(InkTraceTest, InkOnGroundIsWhatLiesBehindTheInk) {
  const auto described = [] {
    std::vector<std::string> found;
    for (const ink::InkOnGround& g : ink::FindInkOnGround()) {
      found.push_back(g.call.label + " " + std::to_string(g.ink) + " on " +
                      (g.halftone ? "half-tone " + std::to_string(g.fill) + " " +
                                        std::to_string(static_cast<int>(g.coverage * 64))
                                  : std::to_string(g.ground)));
    }
    std::sort(found.begin(), found.end());
    return found;
  };
  SetFillPattern(FillPattern{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, 11);
  Bar(90, 70, 200, 110);
  SetColor(3);
  OutTextXY(100, 100, "tone");
  SetColor(0);
  OutTextXY(300, 100, "rubbed out");
  SetColor(15);
  OutTextXY(400, 100, "covered");
  SetFillStyle(kSolidFill, 9);
  Bar(380, 60, 600, 95);  // over the top of "covered": in front of it, not behind
  {
    const ink::Mark bars("bars");
    SetFillStyle(kSolidFill, 7);
    Bar(100, 200, 110, 250);
    Bar(111, 220, 121, 250);  // touching: one mark, seen against the ground only
  }
  SetColor(1);
  OutTextXY(101, 240, "on a bar");
  EXPECT_TRUE(ink::FindContacts().empty()) << "a text over a marked bar is no contact";
  EXPECT_EQ(described(),
            (std::vector<std::string>{"bars 7 on 0", "covered 15 on 0", "on a bar 1 on 0",
                                      "on a bar 1 on 7", "tone 3 on half-tone 11 32"}));

  // A marked picture put by copy: its pixels of index 0 are the ground it was cut from, and
  // show as such around its ink wherever it is put.
  ClearDevice();
  SetFillStyle(kSolidFill, 4);
  Bar(10, 10, 12, 12);
  std::vector<uint8_t> picture(ImageSize(9, 9, 13, 13));
  GetImage(9, 9, 13, 13, picture.data());
  PutImage(9, 9, picture.data(), kXorPut);  // taken off the screen, as pictures are made
  SetFillStyle(kSolidFill, 14);
  Bar(0, 100, 639, 200);
  {
    const ink::Mark molecule("molecule");
    PutImage(50, 150, picture.data(), kCopyPut);
  }
  EXPECT_EQ(described(), std::vector<std::string>{"molecule 4 on 0"});
}

TEST_F(InkTraceTest, NothingIsRecordedWhileOff) {
  ink::StopTrace();
  OutTextXY(100, 100, "HI");
  OutTextXY(100, 104, "IH");
  EXPECT_FALSE(ink::Tracing());
  EXPECT_TRUE(ink::FindContacts().empty());
  ink::StartTrace();
  EXPECT_TRUE(ink::FindContacts().empty()) << "starting forgets what was drawn before";
}

}  // namespace
