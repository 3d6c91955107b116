// The fluid problem's numbers: formatting, the random data, the gain, the five choices, the
// worked solution and the page texts that carry numbers.
#include "expansion/fluid_problem.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "expansion/number_text.h"
#include "support/screen_fixture.h"
#include "ui/answer_panel.h"
#include "ui/platform/random.h"
#include "ui/screen.h"

namespace {

using expansion::FluidProblem;

// Each symbol is one byte above 127, so the expected texts are compared byte for byte with the
// program's own strings. A UTF-8 literal would take several bytes for the same sign and never
// match.
const std::string kDelta(1, static_cast<char>(131));
const std::string kBeta(1, static_cast<char>(153));
const std::string kApprox(1, static_cast<char>(247));

// Builds a problem with a known load and end temperature in place of random draws. The start
// temperature and the coefficient keep the values FluidProblem gives them, and the 10 subtracted
// here has to agree with that start: an end of 35 gives a rise of 25. Gain is set last, because
// ComputeGain is handed the problem and needs the other fields in place.
FluidProblem Problem(int gallons, int end_temp) {
  FluidProblem p;
  p.Gallons = static_cast<int16_t>(gallons);
  p.EndTemp = static_cast<int16_t>(end_temp);
  p.TempRise = static_cast<int16_t>(end_temp - 10);
  p.Gain = expansion::ComputeGain(p);
  return p;
}

TEST(NumberText, RightAlignedNeverCutHalvesAwayFromZero) {
  struct IntCase {
    long long value;
    int width;
    const char* text;
  };
  // The width is a minimum: short numbers are padded with blanks on the left, and a number that is
  // too long is written whole, as 123456 in a width of 3.
  const IntCase ints[] = {{12300, 6, " 12300"}, {5000, 6, "  5000"}, {5000, 5, " 5000"},
                          {35, 3, " 35"},       {10, 2, "10"},       {123456, 3, "123456"},
                          {-5, 3, " -5"},       {7, 0, "7"}};
  for (const IntCase& c : ints) EXPECT_EQ(expansion::WriteInteger(c.value, c.width), c.text);

  struct RealCase {
    double value;
    int width, decimals;
    const char* text;
  };
  // The ties in this table, 147.5 and -0.25 to one decimal, are exact in binary, so they do test
  // rounding away from zero. A negative value that rounds to nothing loses its sign: -0.4 gives
  // "0", not "-0".
  const RealCase reals[] = {{0.00096, 6, 6, "0.000960"},
                            {295, 0, 4, "295.0000"},
                            {295, 5, 0, "  295"},
                            {147.5, 5, 0, "  148"},
                            {-147.5, 5, 0, " -148"},
                            {9.6, 5, 0, "   10"},
                            {12595, 6, 0, " 12595"},
                            {0.4, 0, 0, "0"},
                            {-0.4, 0, 0, "0"},
                            {-0.25, 6, 1, "  -0.3"},
                            {1234567.0, 3, 0, "1234567"},
                            {0.05, 0, 2, "0.05"}};
  for (const RealCase& c : reals) {
    EXPECT_EQ(expansion::WriteReal(c.value, c.width, c.decimals), c.text)
        << c.value << ":" << c.width << ":" << c.decimals;
  }
  // The decimals a number has, up to a limit: trailing zeros and a bare point are dropped.
  const RealCase trimmed[] = {{0.00096, 0, 5, "0.00096"},    {176.64, 0, 5, "176.64"},
                              {612.0000000001, 0, 5, "612"}, {28.512, 0, 5, "28.512"},
                              {0.123456, 0, 5, "0.12346"},   {-2.50, 0, 5, "-2.5"},
                              {0.000001, 0, 5, "0"}};
  for (const RealCase& c : trimmed) {
    EXPECT_EQ(expansion::WriteDecimals(c.value, c.decimals), c.text) << c.value;
  }
  EXPECT_EQ(expansion::RoundHalfAway(2.5), 3);
  EXPECT_EQ(expansion::RoundHalfAway(-2.5), -3);
}

// One problem with its expected texts. The choices hold only the padded number and solution_line3
// lacks its leading delta; the test adds the unit and the symbol. The result is a std::string
// because it is joined from kApprox at run time.
struct ChoiceCase {
  int gallons, end_temp;
  int gain;
  const char* choices[5];
  const char* solution_line3;
  std::string result;  // the solution's last line: the product, its unit, the rounded choice
};

class ChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChoiceTest, GainChoicesAndSolution) {
  const ChoiceCase& c = GetParam();
  const FluidProblem p = Problem(c.gallons, c.end_temp);
  EXPECT_EQ(p.Gain, c.gain);
  // Old text is planted in a line the new choices leave empty, so the check for "" below fails if
  // SetAnswerChoices does not clear what an earlier question wrote.
  ui::AnswerLine2.Set(3, "left over");
  expansion::SetAnswerChoices(p);
  // The panel's lines count from 1, the table's choices from 0, hence k - 1.
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(ui::AnswerLine1[k], std::string(c.choices[k - 1]) + " gallons") << "choice " << k;
    EXPECT_EQ(ui::AnswerLine2[k], "") << "choice " << k;
  }
  ui::AnswerExplain.Set(7, "left over");
  expansion::SetAnswerExplanation(p);
  EXPECT_EQ(ui::AnswerExplain[1], "WRONG");
  EXPECT_EQ(ui::AnswerExplain[2], kDelta + "V = " + kBeta + " V|o " + kDelta + "T");
  EXPECT_EQ(ui::AnswerExplain[3], kDelta + c.solution_line3);
  EXPECT_EQ(ui::AnswerExplain[4], kDelta + c.result);
  for (int j = 5; j <= 10; ++j) EXPECT_EQ(ui::AnswerExplain[j], "") << "line " << j;
}

// The choices run: the gain, twice the gain, the load plus the gain, half the gain, and the gain
// counted from 0 Celsius. For 5000 gallons at 12 Celsius the last is 0.00096 * 5000 * 12 = 57.6,
// shown as 58. Doubling and halving start from the rounded gain: 177 gives 354 and 89, while
// 176.64 would give 353 and 88.
INSTANTIATE_TEST_SUITE_P(
    Problems, ChoiceTest,
    ::testing::Values(
        // The worked example: 295.2 -> 295, 147.5 -> 148, 413.28 -> 413.
        ChoiceCase{12300,
                   35,
                   295,
                   {"  295", "  590", " 12595", "  148", "  413"},
                   "V  =  0.00096 * 12300 * (35 - 10 )",
                   "V = 295.2 gallons " + kApprox + " 295 gallons"},
        // Smallest and largest: 9.6 -> 10 and 612; four-digit loads get one more blank. A whole
        // product needs no rounded value after it.
        ChoiceCase{5000,
                   12,
                   10,
                   {"   10", "   20", "  5010", "    5", "   58"},
                   "V  =  0.00096 *  5000 * (12 - 10 )",
                   "V = 9.6 gallons " + kApprox + " 10 gallons"},
        ChoiceCase{25500,
                   35,
                   612,
                   {"  612", " 1224", " 26112", "  306", "  857"},
                   "V  =  0.00096 * 25500 * (35 - 10 )",
                   "V = 612 gallons"},
        // All the decimals the product has: 176.64, and 28.512 (whose half gain 14.5 rounds up).
        ChoiceCase{23000,
                   18,
                   177,
                   {"  177", "  354", " 23177", "   89", "  397"},
                   "V  =  0.00096 * 23000 * (18 - 10 )",
                   "V = 176.64 gallons " + kApprox + " 177 gallons"},
        ChoiceCase{9900,
                   13,
                   29,
                   {"   29", "   58", "  9929", "   15", "  124"},
                   "V  =  0.00096 *  9900 * (13 - 10 )",
                   "V = 28.512 gallons " + kApprox + " 29 gallons"},
        // At 20 Celsius the gain from 0 Celsius can equal twice the gain (53.76 -> 54, 108, and
        // 107.52 -> 108; 118.08 -> 118, 236, and 236.16 -> 236): box 2 then offers the gain of
        // one degree, 5.376 -> 5 and 11.808 -> 12. Where they differ (60.48 -> 60, 120, and
        // 120.96 -> 121) twice the gain stays.
        ChoiceCase{5600,
                   20,
                   54,
                   {"   54", "    5", "  5654", "   27", "  108"},
                   "V  =  0.00096 *  5600 * (20 - 10 )",
                   "V = 53.76 gallons " + kApprox + " 54 gallons"},
        ChoiceCase{12300,
                   20,
                   118,
                   {"  118", "   12", " 12418", "   59", "  236"},
                   "V  =  0.00096 * 12300 * (20 - 10 )",
                   "V = 118.08 gallons " + kApprox + " 118 gallons"},
        ChoiceCase{6300,
                   20,
                   60,
                   {"   60", "  120", "  6360", "   30", "  121"},
                   "V  =  0.00096 *  6300 * (20 - 10 )",
                   "V = 60.48 gallons " + kApprox + " 60 gallons"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) {
      // Test names must be unique and may hold only letters, digits and underscores. The load
      // alone is not enough, since 12300 occurs at both 35 and 20 Celsius.
      return "Gallons" + std::to_string(info.param.gallons) + "At" +
             std::to_string(info.param.end_temp);
    });

// Every problem the random draws can give: five different numbers in the boxes, the right one
// first, and a last solution line that matches the product worked out in whole numbers
// (gallons x degrees x 96 in hundred-thousandths of a gallon).
TEST(EveryProblem, ChoicesDifferAndTheSolutionEndsWithTheExactProduct) {
  // The set merges draws that lead to the same problem, so its size counts distinct problems and
  // each is checked once.
  std::set<std::pair<int, int>> problems;
  for (int temp_draw = 0; temp_draw < expansion::kDeliveryTempDraws; ++temp_draw) {
    for (int load_draw = 0; load_draw < expansion::kLoadDraws; ++load_draw) {
      const FluidProblem p = expansion::FluidProblemFromDraws(temp_draw, load_draw);
      problems.insert({p.Gallons, p.EndTemp});
    }
  }
  // Both ends count: (25500 - 5000) / 100 + 1 = 206 loads and 35 - 12 + 1 = 24 temperatures. A
  // smaller set means some problem can't be drawn.
  EXPECT_EQ(problems.size(), 206u * 24u) << "loads 5000..25500 by 100, 12..35 Celsius";
  for (const auto& [gallons, end_temp] : problems) {
    SCOPED_TRACE(std::to_string(gallons) + " gallons at " + std::to_string(end_temp));
    const FluidProblem p = Problem(gallons, end_temp);
    expansion::SetAnswerChoices(p);
    std::set<long> shown;
    for (int k = 1; k <= 5; ++k) {
      const std::string& line = ui::AnswerLine1[k];
      // The suffix is 8 characters long. ASSERT stops here if it is missing, since the number cut
      // out below would then be wrong.
      ASSERT_EQ(line.substr(line.size() - 8), " gallons");
      const long value = std::stol(line.substr(0, line.size() - 8));
      EXPECT_GT(value, 0) << "choice " << k;
      shown.insert(value);
    }
    // Equal numbers fall together in the set, so five entries mean that no two boxes show the same
    // value, whatever their padding.
    EXPECT_EQ(shown.size(), 5u) << "five different numbers";
    EXPECT_EQ(std::stol(ui::AnswerLine1[1]), p.Gain);

    // 0.00096 is 96 / 100000, so the product is exact in integers: 96 * 12300 * 25 = 29520000,
    // which is 295.2 gallons. The largest, 61200000, fits even a 32-bit long.
    const long hundred_thousandths = 96L * gallons * (end_temp - 10);
    const long whole = hundred_thousandths / 100000;
    // Adding 100000 keeps the leading zeros of the fraction, and substr drops the added 1. For
    // 9900 gallons at 13 Celsius the remainder 51200 becomes "151200", then "51200", and "512"
    // after trimming.
    std::string decimals = std::to_string(100000 + hundred_thousandths % 100000).substr(1);
    // For a whole product the string is all zeros; find_last_not_of then returns npos, npos + 1
    // wraps to 0, and everything is erased.
    decimals.erase(decimals.find_last_not_of('0') + 1);
    // Half a gallon is added before the division cuts off the fraction: 2851200 + 50000 gives 29
    // where plain division gives 28.
    const long rounded = (hundred_thousandths + 50000) / 100000;
    EXPECT_EQ(rounded, p.Gain);
    std::string result = kDelta + "V = " + std::to_string(whole);
    // Only a product with a fraction gets the approximate sign and the rounded value. The closing
    // " gallons" is added in the comparison because both forms end with it.
    if (!decimals.empty()) {
      result += "." + decimals + " gallons " + kApprox + " " + std::to_string(rounded);
    }
    expansion::SetAnswerExplanation(p);
    EXPECT_EQ(ui::AnswerExplain[4], result + " gallons");
  }
}

class NewProblemTest : public testing_support::ScreenTest {};

TEST_F(NewProblemTest, DataStayInRangeAndFollowTheTimeOfDay) {
  std::set<int> temps;
  for (int run = 0; run < 300; ++run) {
    // Seconds and minutes advance with the run while the hundredths step by 13, so all 300 times
    // differ. They are fixed, so the count of temperatures below comes out the same on each test
    // run.
    device.SetTimeOfDay(platform::TimeOfDay{9, run / 60, run % 60, (run * 13) % 100});
    const FluidProblem p = expansion::NewFluidProblem();
    ASSERT_GE(p.Gallons, 5000);
    ASSERT_LE(p.Gallons, 25500);
    EXPECT_EQ(p.Gallons % 100, 0);
    ASSERT_GE(p.EndTemp, 12);
    ASSERT_LE(p.EndTemp, 35);
    EXPECT_EQ(p.StartTemp, 10);
    EXPECT_EQ(p.TempRise, p.EndTemp - 10);
    EXPECT_DOUBLE_EQ(p.Beta, 0.00096);
    temps.insert(p.EndTemp);
  }
  // 24 values within the asserted range of 12 to 35 mean that both ends and everything between
  // were drawn.
  EXPECT_EQ(temps.size(), 24u);

  // The same time of day gives the same problem.
  device.SetTimeOfDay(platform::TimeOfDay{10, 20, 30, 40});
  const FluidProblem a = expansion::NewFluidProblem();
  // The clock is set again so that the second draw starts from the same time, whatever happened to
  // the clock during the first.
  device.SetTimeOfDay(platform::TimeOfDay{10, 20, 30, 40});
  const FluidProblem b = expansion::NewFluidProblem();
  EXPECT_EQ(a.Gallons, b.Gallons);
  EXPECT_EQ(a.EndTemp, b.EndTemp);
}

TEST(PageTexts, NumbersSitInTheirFields) {
  const auto texts = expansion::ProblemPageTexts(Problem(12300, 35));
  // ASSERT, because the checks below index as far as texts[14].
  ASSERT_EQ(texts.size(), 15u);
  EXPECT_EQ(texts[2].text, "the side. He loads up his truck with  12300 gallons of");
  EXPECT_EQ(texts[4].text, " 10 Celsius. Then he drives around very slowly,");
  EXPECT_EQ(texts[6].text, "day, so the gas warms up to  35 Celsius before it is");
  EXPECT_EQ(expansion::ProblemPageTexts(Problem(5000, 12))[2].text,
            "the side. He loads up his truck with   5000 gallons of");
  // The bold labels come after the lines whose leading blanks they cover.
  EXPECT_EQ(texts[8].text, "PROBLEM:  ");
  // Styles are compared by address: the text must point to the shared style object itself, not to
  // an equal copy.
  EXPECT_EQ(texts[8].style, &ui::BodyTextBold);
  EXPECT_EQ(texts[8].y, texts[9].y);
  EXPECT_EQ(texts[12].text, kBeta);
  EXPECT_EQ(texts[12].style, &ui::SansText);
  EXPECT_EQ(texts[14].text, "DATA:    ");
  EXPECT_EQ(texts[14].y, texts[13].y);

  EXPECT_EQ(expansion::ClosingPageTexts(Problem(12300, 35))[1].text,
            "  295 gallons of gasoline are worth a lot of money.");
  EXPECT_EQ(expansion::AnswerDataLine(Problem(5000, 12)),
            "DATA: V|o=  5000 T|o= 10 T|f= 12 " + kBeta + "=0.00096");
}

}  // namespace
