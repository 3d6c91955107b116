// Contents: the problem's numbers; the page texts; the answer choices and solution; the three
// pages; the page cycle.
#include "expansion/fluid_problem.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "expansion/number_text.h"
#include "ui/answer_panel.h"
#include "ui/button_bar.h"
#include "ui/draw_helpers.h"
#include "ui/markup_text.h"
#include "ui/paragraph.h"
#include "ui/platform/announcements.h"
#include "ui/platform/fonts.h"
#include "ui/platform/graphics.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/random.h"
#include "ui/screen.h"
#include "ui/text_box.h"

namespace expansion {

namespace {

// Buttons of the page-turning bars.
constexpr int kBackButton = 4;
constexpr int kEscapeButton = 5;
constexpr int kAheadButton = 6;

// The sans-serif font draws these codes as Greek letters and as an approximately-equal sign.
const std::string kDelta(1, static_cast<char>(platform::fonts::kSansCapitalDelta));
const std::string kBeta(1, static_cast<char>(platform::fonts::kSansSmallBeta));
const std::string kApproxEqual(1, static_cast<char>(platform::fonts::kSansApproxEqual));

// Polls the bar until one of the page's buttons is pressed; letters and other buttons are ignored.
int WaitForButton(std::initializer_list<int> known) {
  for (;;) {
    platform::IdleUntilInput();
    const int pressed = ui::PollButtonBar();
    for (const int button : known) {
      if (pressed == button) return pressed;
    }
  }
}

namespace description = platform::description;
constexpr auto kTitle = description::Role::kTitle;
constexpr auto kFigure = description::Role::kFigure;

void DrawTexts(const std::vector<PageText>& texts) {
  for (size_t i = 0; i < texts.size();) {
    const PageText& t = texts[i];
    const description::RoleScope role(t.role);
    std::vector<ui::ParagraphLine> lines{{t.text, t.x, t.y, t.style}};
    size_t next = i + 1;
    while (t.paragraph > 0 && next < texts.size() && texts[next].paragraph == t.paragraph) {
      lines.push_back({texts[next].text, texts[next].x, texts[next].y, texts[next].style});
      ++next;
    }
    if (lines.size() > 1) {
      ui::DrawParagraph(lines);
    } else {
      ui::DrawStyledText(t.text, t.x, t.y, *t.style);
    }
    i = next;
  }
}

std::string Gallons(double value, int width) { return WriteReal(value, width, 0) + " gallons"; }

}  // namespace

// --- The problem's numbers ---

FluidProblem NewFluidProblem() {
  platform::Randomize();
  const int temp_draw = platform::Random(kDeliveryTempDraws);
  const int load_draw = platform::Random(kLoadDraws);
  return FluidProblemFromDraws(temp_draw, load_draw);
}

FluidProblem FluidProblemFromDraws(int temp_draw, int load_draw) {
  FluidProblem problem;
  problem.Beta = kGasolineBeta;
  problem.StartTemp = 10;
  problem.EndTemp = static_cast<int16_t>(12 + temp_draw);
  problem.TempRise = static_cast<int16_t>(problem.EndTemp - problem.StartTemp);
  problem.Gallons = static_cast<int16_t>(5000 + 100 * RoundHalfAway(load_draw / 160.0));
  return problem;
}

double GainProduct(const FluidProblem& problem) {
  return problem.Gallons * (problem.TempRise * problem.Beta);
}

double ComputeGain(const FluidProblem& problem) { return RoundHalfAway(GainProduct(problem)); }

// --- Page texts ---

std::vector<PageText> ProblemPageTexts(const FluidProblem& p) {
  constexpr auto kText = description::Role::kText;
  return {
      {"FLUID  EXPANSION  PROBLEM", 160, 25, &ui::HeadingText, kTitle},
      {"A gasoline tank trucker wants to make a little extra money on", 10, 75, &ui::BodyText,
       kText, 1},
      {"the side. He loads up his truck with " + WriteInteger(p.Gallons, 6) + " gallons of", 10, 94,
       &ui::BodyText, kText, 1},
      {"gasoline pumped from a cool underground tank at the temperature", 10, 113, &ui::BodyText,
       kText, 1},
      {WriteInteger(p.StartTemp, 3) + " Celsius. Then he drives around very slowly,", 10, 132,
       &ui::BodyText, kText, 1},
      {"delivering gas to retail gas stations on his route. It is a hot", 10, 152, &ui::BodyText,
       kText, 1},
      {"day, so the gas warms up to " + WriteInteger(p.EndTemp, 3) + " Celsius before it is", 10,
       171, &ui::BodyText, kText, 1},
      {"delivered.", 10, 190, &ui::BodyText, kText, 1},
      {"PROBLEM:  ", 10, 225, &ui::BodyTextBold, kText, 2},
      {"           How much volume does the gasoline gain while it", 10, 225, &ui::BodyText, kText,
       2},
      {"warms up?", 118, 242, &ui::BodyText, kText, 2},
      {"-1", 226, 265, &ui::SmallText},
      {kBeta, 88, 270, &ui::SansText},
      // The data, read with the problem before the page's buttons.
      {"          = 0.00096  C  for gasoline.", 10, 272, &ui::BodyText},
      {"DATA:    ", 10, 272, &ui::BodyTextBold},
  };
}

std::vector<PageText> ClosingPageTexts(const FluidProblem& p) {
  constexpr auto kText = description::Role::kText;
  return {
      {"FLUID  EXPANSION", 210, 20, &ui::HeadingText, kTitle},
      {WriteReal(p.Gain, 5, 0) + " gallons of gasoline are worth a lot of money.", 60, 80,
       &ui::BodyText},
      {"To prevent cheating by selling expanded gasoline, real gas", 40, 99, &ui::BodyText, kText,
       1},
      {"sales are supposed to keep track of the delivery temperature", 30, 118, &ui::BodyText,
       kText, 1},
      {"and adjust the price for thermal expansion.", 110, 137, &ui::BodyText, kText, 1},
  };
}

std::string AnswerDataLine(const FluidProblem& p) {
  return "DATA: V|o=" + WriteInteger(p.Gallons, 6) + " T|o=" + WriteInteger(p.StartTemp, 3) +
         " T|f=" + WriteInteger(p.EndTemp, 3) + " " + kBeta + "=0.00096";
}

std::string AnswerDataWords(const FluidProblem& p) {
  return "DATA: V₀ = " + std::to_string(p.Gallons) +
         " gallons at T₀ = " + std::to_string(p.StartTemp) +
         " Celsius, warmed to T_f = " + std::to_string(p.EndTemp) +
         " Celsius; β = " + WriteDecimals(p.Beta, kGasolineBetaDecimals) + " per Celsius.";
}

// --- Choices and solution ---

void SetAnswerChoices(const FluidProblem& p) {
  // The gain counted from 0 Celsius instead of from the tank's temperature.
  const double from_zero = RoundHalfAway(p.Gallons * p.Beta * p.EndTemp);
  // At 20 Celsius the delivery temperature is twice the rise, so that slip often comes to twice
  // the gain; then the second box offers the gain of a single degree (the rise left out), so
  // that no two boxes show the same number. No other pair of choices can meet.
  const double twice = p.Gain + p.Gain;
  const double second = twice == from_zero ? RoundHalfAway(p.Gallons * p.Beta) : twice;
  ui::AnswerLine1.Clear();
  ui::AnswerLine2.Clear();
  ui::AnswerLine1.Set(1, Gallons(p.Gain, 5));
  ui::AnswerLine1.Set(2, Gallons(second, 5));
  ui::AnswerLine1.Set(3, Gallons(p.Gallons + p.Gain, 6));
  ui::AnswerLine1.Set(4, Gallons(RoundHalfAway(p.Gain / 2), 5));
  ui::AnswerLine1.Set(5, Gallons(from_zero, 5));
}

void SetAnswerExplanation(const FluidProblem& p) {
  ui::AnswerExplain.Clear();
  ui::AnswerExplain.Set(1, "WRONG");
  ui::AnswerExplain.Set(2, kDelta + "V = " + kBeta + " V|o " + kDelta + "T");
  ui::AnswerExplain.Set(3, kDelta + "V  =  " + WriteDecimals(p.Beta, kGasolineBetaDecimals) +
                               " * " + WriteInteger(p.Gallons, 5) + " * (" +
                               WriteInteger(p.EndTemp, 2) + " - " + WriteInteger(p.StartTemp, 2) +
                               " )");
  // The product with the decimals it has, in gallons, and then the whole gallons of the choices
  // unless it is whole already.
  const std::string product = WriteDecimals(GainProduct(p), kGasolineBetaDecimals);
  const std::string gain = WriteReal(p.Gain, 0, 0);
  std::string result = kDelta + "V = " + product + " gallons";
  if (product != gain) result += " " + kApproxEqual + " " + gain + " gallons";
  ui::AnswerExplain.Set(4, result);
}

// --- Pages ---

FluidPage ShowProblemPage(FluidProblem& problem) {
  ui::ClearScreen();
  ui::ShowEscapeAheadBar();
  problem.Gain = ComputeGain(problem);
  DrawTexts(ProblemPageTexts(problem));
  return WaitForButton({kAheadButton, kEscapeButton}) == kAheadButton ? FluidPage::kAnswer
                                                                      : FluidPage::kLeave;
}

FluidPage ShowAnswerPage(const FluidProblem& problem) {
  ui::ClearScreen();
  ui::TextLines right_answer_lines;
  right_answer_lines.Set(1, "Right answer !");
  SetAnswerExplanation(problem);

  {
    // Read after the question, with the problem's text before the choices: the heading, the
    // question, the data. The heading stands above the screen, where nothing but a clear of
    // the screen reaches it.
    const description::RoleScope heading(kTitle);
    description::AddText(10, 0, kAnswerHeading, 10, -20, 200, -10);
  }
  {
    const description::Unrecorded in_words;
    ui::DrawMarkupText(AnswerDataLine(problem), 10, 15, ui::SansTextBold);
  }
  if (description::Recording()) {
    platform::SetTextStyle(ui::SansTextBold.Font, 0, ui::SansTextBold.Size);
    const int cap = platform::fonts::CapHeight(ui::SansTextBold.Font, ui::SansTextBold.Size);
    const int width = platform::TextWidth(AnswerDataLine(problem));
    description::AddText(10, 36, AnswerDataWords(problem), 9, 15 - cap - ui::kMarkupShift,
                         10 + width, 15 + ui::kMarkupShift);
  }
  ui::DrawMarkupText(kAnswerQuestion, 10, 35, ui::SansTextBold);

  SetAnswerChoices(problem);
  ui::AskAnswer(70, 60, ui::AnswerLine1, ui::AnswerLine2, 1, ui::PanelStyle);
  platform::announcements::Say(ui::PickSentence());

  // The marking is written in red; the style is black again before anything else draws.
  ui::SansTextBold.Color = 4;
  {
    // The marking: the result and the worked solution, whose first line is its heading.
    const description::RoleScope result(kFigure);
    if (ui::AnswerRight) {
      const description::RoleScope heading(kTitle);
      ui::DrawTextBox(right_answer_lines, 460, 300, ui::HeadingText, ui::BoxFrame);
      ui::PlayRewardTune();
    } else {
      ui::ShowCorrectAnswer(5, 325, ui::AnswerExplain, ui::SansTextBold, ui::BoxFrame);
    }
  }
  ui::SansTextBold.Color = 15;

  ui::ShowBackEscapeAheadBar();
  switch (WaitForButton({kAheadButton, kBackButton, kEscapeButton})) {
    case kAheadButton:
      return FluidPage::kClosing;
    case kBackButton:
      return FluidPage::kProblem;
    default:
      return FluidPage::kLeave;
  }
}

FluidPage ShowClosingPage(const FluidProblem& problem) {
  ui::ClearScreen();
  ui::ShowBackEscapeBar();
  DrawTexts(ClosingPageTexts(problem));
  return WaitForButton({kBackButton, kEscapeButton}) == kBackButton ? FluidPage::kProblem
                                                                    : FluidPage::kLeave;
}

// --- The page cycle ---

void RunFluidProblem() {
  FluidProblem problem = NewFluidProblem();
  FluidPage page = FluidPage::kProblem;
  while (page != FluidPage::kLeave) {
    switch (page) {
      case FluidPage::kProblem:
        page = ShowProblemPage(problem);
        break;
      case FluidPage::kAnswer:
        page = ShowAnswerPage(problem);
        break;
      case FluidPage::kClosing:
        page = ShowClosingPage(problem);
        break;
      case FluidPage::kLeave:
        break;
    }
  }
  ui::ClearScreen();
}

}  // namespace expansion
