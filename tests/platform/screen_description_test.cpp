// The screen's description: what drawing over a text does to it, how pieces join their texts,
// and the roles and focus the drawing gives.
#include "ui/platform/screen_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "ui/help_box.h"
#include "ui/platform/graphics.h"

namespace {

using namespace platform;
using description::Role;

class ScreenDescriptionTest : public testing_support::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ClearDevice();
    SetTextStyle(kSmallFont, 0, 6);
    SetTextJustify(kLeftText, kBottomText);
    SetColor(15);
    description::Start();
  }
  void TearDown() override { description::Stop(); }

  // The description's texts in reading order.
  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& item : description::Describe()) texts.push_back(item.text);
    return texts;
  }
};

using Texts_ = std::vector<std::string>;

TEST_F(ScreenDescriptionTest, DrawingOverATextTakesItAwayAndAPartlyCoveredOneStays) {
  OutTextXY(10, 100, "first line");
  OutTextXY(10, 119, "second line");
  OutTextXY(300, 100, "beside");
  // A fill over the first line's box; the box of the line below merely touches it.
  SetFillStyle(kSolidFill, 0);
  Bar(5, 85, 200, 101);
  EXPECT_EQ(Texts(), (Texts_{"beside", "second line"}));
  // A narrow bar over the end of a text leaves most of it showing.
  Bar(300, 85, 305, 101);
  EXPECT_EQ(Texts(), (Texts_{"beside", "second line"}));
  // Written over by another text: the new one replaces it.
  OutTextXY(10, 119, "XXXXXXXX");
  EXPECT_EQ(Texts(), (Texts_{"beside", "XXXXXXXX"}));
  // A block put over it.
  const unsigned size = ImageSize(0, 0, 100, 40);
  std::vector<unsigned char> block(size);
  GetImage(0, 0, 100, 40, block.data());
  PutImage(0, 100, block.data(), kCopyPut);
  EXPECT_EQ(Texts(), (Texts_{"beside"}));
  ClearDevice();
  EXPECT_TRUE(Texts().empty());
  // Text without ink draws over nothing.
  OutTextXY(300, 100, "beside");
  OutTextXY(300, 100, "      ");
  EXPECT_EQ(Texts(), (Texts_{"beside"}));
}

TEST_F(ScreenDescriptionTest, SameTextAgainIsOneItemAndDescriptionMovesOnOnlyWithChanges) {
  OutTextXY(50, 100, "bold");
  const uint64_t once = description::Generation();
  OutTextXY(49, 100, "bold");  // the bold copy
  OutTextXY(50, 100, "bold");  // a redraw
  EXPECT_EQ(description::Generation(), once);
  EXPECT_EQ(description::DescriptionLines(), "text 50 100 bold\n");
}

// Words made later are made when read, from the maker the last drawing at their place gave.
TEST_F(ScreenDescriptionTest, WordsMadeLaterAreMadeWhenReadFromTheLatestFigures) {
  int made = 0;
  const auto maker = [&made](std::string words) {
    return [&made, words] {
      ++made;
      return words;
    };
  };
  const description::RoleScope figure(Role::kFigure, /*quiet=*/true);
  description::AddTextMadeLater(20, 300, maker("average 1.00"), 21, 290, 200, 302);
  const uint64_t first = description::Generation();
  description::AddTextMadeLater(20, 300, maker("average 1.50  "), 21, 290, 200, 302);
  EXPECT_EQ(made, 0);
  EXPECT_GT(description::Generation(), first);
  EXPECT_EQ(description::DescriptionLines(), "figure 20 300 average 1.50\n");
  EXPECT_EQ(made, 1);
  // Drawn over like any text.
  SetFillStyle(kSolidFill, 0);
  Bar(0, 280, 300, 310);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(made, 1);
}

// The titles' fingerprint moves with the titles alone: not with figures redrawn beside them.
TEST_F(ScreenDescriptionTest, TheTitlesFingerprintFollowsTheTitlesOnly) {
  const uint64_t none = description::TitlesFingerprint();
  {
    const description::RoleScope title(Role::kTitle);
    OutTextXY(10, 40, "GASES");
  }
  const uint64_t gases = description::TitlesFingerprint();
  EXPECT_NE(gases, none);
  {
    const description::RoleScope figure(Role::kFigure, /*quiet=*/true);
    OutTextXY(10, 200, "Avg. Speed = 12");
    OutTextXY(10, 200, "Avg. Speed = 13");
  }
  EXPECT_EQ(description::TitlesFingerprint(), gases);
  SetFillStyle(kSolidFill, 0);
  Bar(0, 20, 200, 45);  // the title drawn over
  EXPECT_EQ(description::TitlesFingerprint(), none);
}

TEST_F(ScreenDescriptionTest, AHelpBoxClosedGivesThePageItsTextsBack) {
  {
    const description::RoleScope title(Role::kTitle);
    OutTextXY(250, 30, "A PAGE");
  }
  OutTextXY(150, 240, "a line the help box covers");
  const std::string page = description::DescriptionLines();
  // While the box waits for its key, its own texts are there, the arrows read in their gap as
  // the keys they stand for, and the line it covers is not.
  std::string open;
  device.SetInputHook([&] {
    if (!open.empty()) return;
    open = description::DescriptionLines();
    device.PushKey(' ');
  });
  ui::HelpBox();
  device.SetInputHook(nullptr);
  EXPECT_NE(open.find("text 155 161 Keys \u2193, \u2190, \u2191, \u2192 - to select button.\n"),
            std::string::npos)
      << open;
  EXPECT_EQ(open.find("a line the help box covers"), std::string::npos) << open;
  EXPECT_NE(open.find("title 250 30 A PAGE"), std::string::npos) << open;
  EXPECT_EQ(description::DescriptionLines(), page);
}

// Pieces drawn at fixed pixels join the text whose blanks or end they stand in.
TEST_F(ScreenDescriptionTest, PiecesJoinTheirTextsAsSuperscriptsSubscriptsAndLabels) {
  struct Case {
    const char* host;    // small 6 from x = 10, baseline 71
    const char* before;  // the part of the host before the piece
    int piece_font, piece_size;
    const char* piece;
    int rise;  // how far the piece's baseline is above the host's
    const char* reads;
  };
  const Case cases[] = {
      // A raised exponent in a blank, and one after the end.
      {"atm.liter /mole", "atm.liter", kSmallFont, 5, "2", 5, "atm.liter²/mole"},
      {"a n", "a n", kSmallFont, 5, "-1", 8, "a n⁻¹"},
      // A lowered subscript in a single blank.
      {"For H O  vapor", "For H", kSmallFont, 5, "2", -4, "For H₂O  vapor"},
      // A label written over leading blanks, at the same baseline.
      {"           How much", "", kSmallFont, 6, "PROBLEM:  ", 0, "PROBLEM:  How much"},
      // The sans-serif font's beta in a gap.
      {"  = 0.5", "", kSansSerifFont, 1, "\x99", 2, "β = 0.5"},
  };
  for (const Case& c : cases) {
    ClearDevice();
    SetTextStyle(kSmallFont, 0, 6);
    OutTextXY(10, 71, c.host);
    const int piece_x = 10 + TextWidth(c.before);
    SetTextStyle(c.piece_font, 0, c.piece_size);
    OutTextXY(piece_x, 71 - c.rise, c.piece);
    EXPECT_EQ(Texts(), (Texts_{c.reads})) << c.host << " + " << c.piece;
  }
  // A text beside another on its line, or over its ink, is no piece of it.
  ClearDevice();
  SetTextStyle(kSmallFont, 0, 6);
  OutTextXY(10, 71, "left");
  OutTextXY(200, 71, "right");
  EXPECT_EQ(Texts(), (Texts_{"left", "right"}));
}

TEST_F(ScreenDescriptionTest, RolesGiveReadingOrderAndTheLastFocusDrawnIsTheFocus) {
  {
    const description::RoleScope figure(Role::kFigure);
    OutTextXY(10, 50, "T = 500");
  }
  {
    const description::RoleScope choice(Role::kChoice);
    OutTextXY(10, 300, "Lower");
    const description::RoleScope focus(Role::kFocus);
    OutTextXY(10, 200, "Upper");
  }
  OutTextXY(10, 400, "body text");
  {
    const description::RoleScope title(Role::kTitle);
    OutTextXY(10, 450, "TITLE");
  }
  EXPECT_EQ(description::DescriptionLines(),
            "title 10 450 TITLE\n"
            "text 10 400 body text\n"
            "focus 10 200 Upper\n"
            "choice 10 300 Lower\n"
            "figure 10 50 T = 500\n");
  // The focus drawn on another control takes it from the first.
  const description::RoleScope focus(Role::kFocus);
  OutTextXY(300, 300, "Ahead");
  const auto items = description::Describe();
  int focused = 0;
  for (const auto& item : items) focused += item.role == Role::kFocus ? 1 : 0;
  EXPECT_EQ(focused, 1);
  EXPECT_NE(description::DescriptionLines().find("focus 300 300 Ahead"), std::string::npos);
}

TEST_F(ScreenDescriptionTest, StackedFiguresReadAsColumnsAndLoneFiguresKeepTheirPlace) {
  const description::RoleScope figure(Role::kFigure);
  OutTextXY(250, 100, "Speed");
  OutTextXY(70, 120, "Heavy = 10");
  OutTextXY(300, 120, "Light = 1");
  OutTextXY(70, 133, "Heavy speed");
  OutTextXY(300, 133, "Light speed");
  OutTextXY(200, 200, "in between");
  // The same left end far below is a figure of its own, not the column's next line.
  OutTextXY(70, 300, "result");
  EXPECT_EQ(Texts(), (Texts_{"Speed", "Heavy = 10", "Heavy speed", "Light = 1", "Light speed",
                             "in between", "result"}));
}

}  // namespace
