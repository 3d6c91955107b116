// A paragraph drawn by DrawParagraph: the same pixels as its lines drawn one by one, and one text
// in the description that reads the lines joined, hidden by what hides the lines' middle.
#include "ui/paragraph.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/screen_fixture.h"
#include "ui/draw_helpers.h"
#include "ui/platform/graphics.h"
#include "ui/platform/screen_description.h"
#include "ui/screen.h"

namespace {

namespace description = platform::description;
using testing_support::ScreenTest;

class ParagraphTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    description::Start();
  }
  void TearDown() override { description::Stop(); }
};

TEST_F(ParagraphTest, SamePixelsAsItsLinesAndOneTextOfWholeSentences) {
  const ui::ParagraphLine lines[] = {
      {"PROBLEM:  ", 10, 225, &ui::BodyTextBold},
      {"           How much volume does the gasoline gain while it", 10, 225, &ui::BodyText},
      {"warms up?", 118, 242, &ui::BodyText},
  };
  for (const auto& line : lines) ui::DrawStyledText(line.text, line.x, line.y, *line.style);
  const std::vector<uint8_t> by_lines = Pixels();
  platform::ClearDevice();
  ui::DrawParagraph(lines);
  EXPECT_EQ(Pixels(), by_lines);
  const auto items = description::Describe();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "PROBLEM: How much volume does the gasoline gain while it warms up?");
  EXPECT_EQ(items[0].role, description::Role::kText);
  EXPECT_EQ(items[0].x, 10) << "from the first line's place";

  // A fill over the second line's middle hides the paragraph; one over a corner does not.
  platform::SetFillStyle(platform::kSolidFill, 0);
  platform::Bar(600, 250, 639, 260);
  EXPECT_EQ(description::Describe().size(), 1u);
  platform::Bar(0, 200, 639, 260);
  EXPECT_TRUE(description::Describe().empty());
}

TEST_F(ParagraphTest, GivenWordsReadInsteadOfTheLines) {
  const ui::ParagraphLine lines[] = {{"First I will plot", 10, 227, &ui::BodyText},
                                     {"and then", 10, 246, &ui::BodyText}};
  {
    const description::RoleScope figure(description::Role::kFigure);
    ui::DrawParagraph(lines, "Plan: plot, then pick.");
  }
  const auto items = description::Describe();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text, "Plan: plot, then pick.");
  EXPECT_EQ(items[0].role, description::Role::kFigure);
  EXPECT_EQ(ui::ParagraphWords(lines), "First I will plot and then");
}

}  // namespace
