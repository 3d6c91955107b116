// The ink trace: which drawing calls' ink touches, what counts as one call, and what erases or
// restores the record.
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
