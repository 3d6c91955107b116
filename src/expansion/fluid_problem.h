// The fluid expansion word problem, entered from its menu line: a tanker load of gasoline warmed
// from the underground tank's 10 Celsius to a random delivery temperature. Three pages - the
// problem, the answer page with the five-choice panel and its marking, and a closing page - go
// round on page-turning button bars until Escape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/platform/screen_description.h"
#include "ui/types.h"

namespace expansion {

// Volume expansion coefficient of gasoline, per degree Celsius: the value stated on screen and
// used in every computation.
inline constexpr double kGasolineBeta = 0.00096;
// Its decimals: with whole gallons and degrees no gain has more.
inline constexpr int kGasolineBetaDecimals = 5;

// The random draws of a problem: the delivery temperature is 12 + a draw 0 .. 23, the load
// 5000 + 100 * round(draw / 160) gallons with a draw 0 .. 32766.
inline constexpr int kDeliveryTempDraws = 24;
inline constexpr int kLoadDraws = 32767;

// One problem, drawn afresh each time the menu line is chosen and shared by the three pages.
struct FluidProblem {
  int16_t Gallons = 5000;  // the load: 5000 to 25500 in steps of 100
  int16_t StartTemp = 10;  // the underground tank, Celsius
  int16_t EndTemp = 12;    // delivery temperature, 12 to 35 Celsius
  int16_t TempRise = 2;    // EndTemp - StartTemp
  double Beta = kGasolineBeta;
  double Gain = 0.0;  // the volume gained in gallons, whole; set by the problem page
};

// Runs the pages; returns to the menu with the screen cleared.
void RunFluidProblem();

// A new problem from a generator seeded by the time of day. Gain is left for the problem page.
FluidProblem NewFluidProblem();
// The problem those two draws give (each within its range), Gain left as in NewFluidProblem.
FluidProblem FluidProblemFromDraws(int temp_draw, int load_draw);
// Gallons * (TempRise * Beta): the gain before rounding, as the worked solution writes it.
double GainProduct(const FluidProblem& problem);
// GainProduct rounded to a whole number, halves away from zero.
double ComputeGain(const FluidProblem& problem);

// One piece of text of a page, drawn with DrawStyledText, and what it is on the page.
struct PageText {
  std::string text;
  int x = 0;
  int y = 0;
  const ui::TextStyle* style = nullptr;
  platform::description::Role role = platform::description::Role::kText;
  // Texts one after another with the same paragraph number (above 0) are one paragraph: the
  // description reads them as one text, its sentences whole.
  int paragraph = 0;
};
// The problem page's texts in drawing order (the bold labels go over the leading blanks of the
// lines drawn after them: the label reads first).
std::vector<PageText> ProblemPageTexts(const FluidProblem& problem);
std::vector<PageText> ClosingPageTexts(const FluidProblem& problem);
// The answer page's data line and question, in markup.
std::string AnswerDataLine(const FluidProblem& problem);
inline constexpr const char* kAnswerQuestion = "How much volume does the gasoline gain ?";
// The answer page's words a screen reader reads that it draws no text for: its heading, and its
// data line in words and units, read after the question (the drawn line's symbols and
// subscripts as the description writes them).
inline constexpr const char* kAnswerHeading = "FLUID  EXPANSION  PROBLEM:  YOUR  ANSWER";
std::string AnswerDataWords(const FluidProblem& problem);

// Fills the panel's choices (AnswerLine1 1..5, the correct one first, AnswerLine2 emptied; no two
// show the same number) and the worked solution (AnswerExplain 1..4, the rest emptied).
void SetAnswerChoices(const FluidProblem& problem);
void SetAnswerExplanation(const FluidProblem& problem);

// The pages. Each draws itself, waits for one of its buttons and says where to go next.
enum class FluidPage { kProblem, kAnswer, kClosing, kLeave };
FluidPage ShowProblemPage(FluidProblem& problem);
FluidPage ShowAnswerPage(const FluidProblem& problem);
FluidPage ShowClosingPage(const FluidProblem& problem);

}  // namespace expansion
